#include "vessora/platform/file_names.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <locale.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/vfs.h>
#include <unistd.h>
#include <wctype.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

#include "file_names_posix.h"

namespace vessora::platform {
namespace {

// The nearest path at or above `path` that exists ("." or "/" at the
// latest), with its stat in `st`; nullopt when not even that can be looked
// at.
std::optional<std::string> NearestExisting(std::string path, struct stat& st) {
  if (path.empty()) path = ".";
  for (;;) {
    if (stat(path.c_str(), &st) == 0) return path;
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) {
      if (path == ".") return std::nullopt;
      path = ".";
    } else if (slash == 0) {
      if (path == "/") return std::nullopt;
      path = "/";
    } else {
      path.erase(slash);
    }
  }
}

// Whether names in the folder `path` ignore case: an ext4 (or f2fs) folder
// made case-folding.
bool FoldsCase(const std::string& path) {
#ifdef FS_CASEFOLD_FL
  const int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  int flags = 0;
  const bool folds = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 && (flags & FS_CASEFOLD_FL) != 0;
  close(fd);
  return folds;
#else
  (void)path;
  return false;
#endif
}

// What statfs tells of the file system when the table of mounts does not:
// its magic number, for the Windows file systems the kernel itself serves.
NameRules NameRulesOfMagic(const std::string& path) {
  struct statfs fs {};
  if (statfs(path.c_str(), &fs) != 0) return NameRules::Posix;
  switch (static_cast<unsigned long>(fs.f_type)) {
    case 0x4d44:      // FAT (vfat, msdos)
    case 0x2011BAB0:  // exFAT
    case 0x7366746e:  // NTFS (ntfs3)
    case 0x5346544e:  // NTFS (the old ntfs driver)
    case 0xFF534D42:  // CIFS
    case 0xFE534D42:  // SMB2/3
    case 0x517B:      // SMB
      return NameRules::Windows;
    default:
      return NameRules::Posix;
  }
}

}  // namespace

namespace posix {

std::optional<std::string> MountTypeOfDevice(std::string_view mountinfo, unsigned major,
                                             unsigned minor) {
  // A line: id parent major:minor root mount-point options [optional
  // fields...] - fstype source super-options. Blanks inside paths are
  // written as \040, so blanks part the fields.
  const std::string device = std::to_string(major) + ":" + std::to_string(minor);
  std::istringstream lines{std::string(mountinfo)};
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    std::vector<std::string> parts{std::istream_iterator<std::string>(fields),
                                   std::istream_iterator<std::string>()};
    if (parts.size() < 10 || parts[2] != device) continue;
    for (std::size_t i = 6; i + 1 < parts.size(); ++i)
      if (parts[i] == "-") return parts[i + 1];
  }
  return std::nullopt;
}

NameRules NameRulesOfMountType(std::string_view type) {
  // FUSE file systems show as "fuse.<name>", or as "fuseblk" for those on
  // a block device: in practice ntfs-3g and exfat-fuse, both Windows file
  // systems, and the Windows rules are the safe ones where a guess is made
  // (their names are valid everywhere).
  if (type == "fuseblk") return NameRules::Windows;
  if (type.starts_with("fuse.")) type.remove_prefix(5);
  static constexpr std::string_view kWindowsTypes[] = {
      "vfat", "msdos", "fat", "exfat", "exfat-fuse", "ntfs", "ntfs3", "ntfs-3g",
      "lowntfs-3g", "cifs", "smb3", "smbfs"};
  for (std::string_view windows : kWindowsTypes)
    if (type == windows) return NameRules::Windows;
  return NameRules::Posix;
}

}  // namespace posix

NameRules NativeNameRules() { return NameRules::Posix; }

NameRules NameRulesOfFolder(const std::string& folder) {
  // A missing folder would be made in its nearest existing ancestor, and
  // inherit its file system and its case folding.
  struct stat st {};
  const std::optional<std::string> existing = NearestExisting(folder, st);
  if (!existing) return NameRules::Posix;
  if (FoldsCase(*existing)) return NameRules::Windows;
  // The table of mounts names the type even for FUSE, where statfs only
  // says "FUSE"; its device numbers are those stat gives.
  std::ifstream table("/proc/self/mountinfo");
  const std::string text{std::istreambuf_iterator<char>(table), std::istreambuf_iterator<char>()};
  if (const auto type = posix::MountTypeOfDevice(text, major(st.st_dev), minor(st.st_dev)))
    return posix::NameRulesOfMountType(*type);
  return NameRulesOfMagic(*existing);
}

char32_t UpperCaseForNames(char32_t c) {
  if (c > 0xFFFF) return c;
  // The C.UTF-8 locale holds the whole Unicode case table, whatever
  // locale the user runs; made once, never freed.
  static const locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
  if (utf8 == static_cast<locale_t>(0)) {
    return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c;
  }
  const wint_t upper = towupper_l(static_cast<wint_t>(c), utf8);
  // A character whose upper case lies outside the plane keeps its own.
  return upper > 0xFFFF ? c : static_cast<char32_t>(upper);
}

std::optional<FileIdentity> IdentityOf(const std::string& path) {
  struct stat st {};
  if (path.empty() || stat(path.c_str(), &st) != 0) return std::nullopt;
  return FileIdentity{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
}

}  // namespace vessora::platform
