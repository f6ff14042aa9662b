// Which name rules a folder's file system needs: the Windows rules for the
// Windows file systems mounted on Linux, told from the table of mounts.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "posix/file_names_posix.h"
#include "vessora/platform/file_names.h"

namespace vessora::platform {
namespace {

// Lines as /proc/self/mountinfo writes them, one per kind of mount.
constexpr const char* kMountInfo =
    "22 28 0:21 / /proc rw,relatime - proc proc rw\n"
    "28 1 259:2 / / rw,relatime shared:1 - ext4 /dev/nvme0n1p2 rw,errors=remount-ro\n"
    "40 28 8:17 / /media/usb rw,nosuid,nodev shared:20 - vfat /dev/sdb1 rw,fmask=0022,"
    "codepage=437,iocharset=utf8,shortname=mixed,errors=remount-ro\n"
    "41 28 8:33 / /media/My\\040Passport rw,nosuid,nodev,relatime shared:21 - fuseblk /dev/sdc1 "
    "rw,user_id=0,group_id=0,allow_other,blksize=4096\n"
    "42 28 8:49 / /mnt/win rw,relatime shared:22 master:3 - ntfs3 /dev/sdd1 rw,iocharset=utf8\n"
    "43 28 8:65 / /mnt/card rw,relatime - exfat /dev/sde1 rw,iocharset=utf8\n"
    "44 28 0:50 / /mnt/share rw,relatime - cifs //nas/media rw,vers=3.1.1\n"
    "45 28 0:51 / /mnt/share3 rw,relatime - smb3 //nas/other rw\n"
    "46 28 0:52 / /home/me/sshfs rw,nosuid - fuse.sshfs me@host:/ rw,user_id=1000\n"
    "47 28 0:53 / /mnt/ntfs rw - fuse.ntfs-3g /dev/sdf1 rw\n"
    "48 28 0:54 / /mnt/fat rw - msdos /dev/sdg1 rw\n"
    "49 28 0:55 / /srv/data rw - xfs /dev/sdh1 rw\n";

TEST(NameRulesOfFolder, TellsTheFileSystemFromTheTableOfMounts) {
  struct Case {
    unsigned major, minor;
    const char* type;
    NameRules rules;
  };
  const Case cases[] = {
      {259, 2, "ext4", NameRules::Posix},         {8, 17, "vfat", NameRules::Windows},
      {8, 33, "fuseblk", NameRules::Windows},     {8, 49, "ntfs3", NameRules::Windows},
      {8, 65, "exfat", NameRules::Windows},       {0, 50, "cifs", NameRules::Windows},
      {0, 51, "smb3", NameRules::Windows},        {0, 52, "fuse.sshfs", NameRules::Posix},
      {0, 53, "fuse.ntfs-3g", NameRules::Windows}, {0, 54, "msdos", NameRules::Windows},
      {0, 55, "xfs", NameRules::Posix},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    const auto type = posix::MountTypeOfDevice(kMountInfo, c.major, c.minor);
    ASSERT_TRUE(type);
    EXPECT_EQ(*type, c.type);
    EXPECT_EQ(posix::NameRulesOfMountType(*type), c.rules);
  }
  // A device of no mount, a major:minor whose digits begin another's,
  // and text that is not the table.
  EXPECT_FALSE(posix::MountTypeOfDevice(kMountInfo, 8, 1));
  EXPECT_FALSE(posix::MountTypeOfDevice(kMountInfo, 25, 2));
  EXPECT_FALSE(posix::MountTypeOfDevice("8:17 - vfat\n", 8, 17));
  EXPECT_FALSE(posix::MountTypeOfDevice("", 8, 17));
}

// This machine's own folders: the table's type for the folder's device
// decides, also for a folder that is not made yet.
TEST(NameRulesOfFolder, JudgesAMissingFolderByItsNearestExistingAncestor) {
  namespace fs = std::filesystem;
  const fs::path root = fs::temp_directory_path() / ("vessora_rules_" + std::to_string(::getpid()));
  fs::create_directories(root);
  struct stat st {};
  ASSERT_EQ(::stat(root.c_str(), &st), 0);
  std::ifstream table("/proc/self/mountinfo");
  const std::string text{std::istreambuf_iterator<char>(table), std::istreambuf_iterator<char>()};
  const auto type = posix::MountTypeOfDevice(text, major(st.st_dev), minor(st.st_dev));
  if (!type) {
    fs::remove_all(root);
    GTEST_SKIP() << "the temporary folder's device is not in the table of mounts";
  }
  const NameRules expected = posix::NameRulesOfMountType(*type);
  EXPECT_EQ(NameRulesOfFolder(root.string()), expected) << *type;
  EXPECT_EQ(NameRulesOfFolder((root / "not" / "yet").string()), expected) << *type;
  EXPECT_EQ(NameRulesOfFolder((root / "not" / "yet").string() + "/"), expected) << *type;
  fs::remove_all(root);
}

}  // namespace
}  // namespace vessora::platform
