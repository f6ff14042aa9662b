#pragma once

// What the tool version cache keys a tool file by; one implementation per
// OS (tool_version_posix.cpp, tool_version_win32.cpp).

#include <string>

namespace vessora::platform {

// A tool file's identity, as text: its size, its modification time in the
// OS's finest unit, and its file id (the inode; on Windows the volume's
// serial number and the file index). The id tells apart a file replaced by
// another (as package managers and installers do, by renaming a new file
// over it) within the coarse tick of the file system's clock.
struct ToolFileStamp {
  std::string size;
  std::string mtime;
  std::string id;
};

// The stamp of the file at `path`; false when it cannot be looked at.
bool StampOfToolFile(const std::string& path, ToolFileStamp* stamp);

}  // namespace vessora::platform
