#pragma once

// How the POSIX layer tells the file system of a folder from the system's
// table of mounts, reachable from the platform tests so that file systems
// this machine cannot mount are tested on their table lines. Not for use
// outside the platform layer.

#include <optional>
#include <string>
#include <string_view>

#include "vessora/platform/file_names.h"

namespace vessora::platform::posix {

// The file system type of the mount of device `major`:`minor` in the text
// of /proc/self/mountinfo (its 'fstype' field, as "vfat", "fuseblk",
// "fuse.ntfs-3g"); nullopt when no line names that device or the text is
// not in that form.
std::optional<std::string> MountTypeOfDevice(std::string_view mountinfo, unsigned major,
                                             unsigned minor);

// The name rules for a file system of the mount type `type`: Windows for
// FAT, exFAT, NTFS (also through FUSE) and SMB/CIFS; POSIX otherwise.
NameRules NameRulesOfMountType(std::string_view type);

}  // namespace vessora::platform::posix
