#pragma once

// What decides whether two paths name one file: the rules a system's file
// names follow, and the identity of an existing file. They differ per OS;
// the rules are a value so that either set can be applied (and tested) on
// any system.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vessora::platform {

// The file-name rules output names are made for.
enum class NameRules {
  // Any byte but '/' and NUL; case counts.
  Posix,
  // Win32 names: no <>:"|?*, no control characters, no device names (CON,
  // NUL, COM1.txt, ...), trailing dots and blanks dropped by the system,
  // case ignored.
  Windows,
};

// The rules of the running system.
NameRules NativeNameRules();

// The rules for names made in `folder`, by the file system it is on: on
// Windows always the Windows rules; on Linux the Windows rules for FAT
// (vfat, msdos), exFAT, NTFS (ntfs, ntfs3, and ntfs-3g, which shows as
// fuseblk), SMB/CIFS shares and any folder whose names ignore case (an
// ext4 case-folding folder), the POSIX rules otherwise (also when nothing
// can be told). A folder that does not exist yet is judged by its nearest
// existing ancestor. Looks at the system on every call.
NameRules NameRulesOfFolder(const std::string& folder);

// Whether Windows takes the name `name` (one path part) for a device: its
// part before the first dot, without the blanks that end it, is CON, PRN,
// AUX, NUL, CONIN$, CONOUT$, or COM or LPT with a digit 0-9 or a
// superscript one, two or three, in any case ("nul.txt", "Com1 .srt").
// Opening such a name anywhere opens the device.
bool IsWindowsDeviceName(std::string_view name);

// `c` as file systems that ignore case see it: its simple upper case (what
// NTFS's upcase table holds) for a character of the Basic Multilingual
// Plane; other characters are returned as they are.
char32_t UpperCaseForNames(char32_t c);

// What tells one existing file from every other: device and inode on
// POSIX, volume serial number and file ID on Windows.
struct FileIdentity {
  std::uint64_t volume = 0;
  std::uint64_t file = 0;
  bool operator==(const FileIdentity&) const = default;
  auto operator<=>(const FileIdentity&) const = default;
};

// The identity of what stands at `path` (links followed; a folder too);
// nullopt when nothing does or it cannot be looked at. Hard links and
// other paths to one file give the same identity.
std::optional<FileIdentity> IdentityOf(const std::string& path);

}  // namespace vessora::platform
