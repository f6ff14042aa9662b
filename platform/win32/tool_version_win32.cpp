// Where the tool version cache lives on Windows, and how a tool file is
// stamped there. A tool with a version resource would read its version
// cheaply, but the MKVToolNix command-line tools may lack one, and then
// each start would run `mkvextract --version`.

#include <windows.h>

#include "../common/tool_version_stamp.h"
#include "text_win32.h"
#include "vessora/platform/tool_version.h"

namespace vessora::platform {

bool StampOfToolFile(const std::string& path, ToolFileStamp* stamp) {
  if (path.empty()) return false;
  // No access right is needed to read a file's identity; sharing everything
  // never gets in the way of the tool or an installer.
  HANDLE file = CreateFileW(win32::Widen(path).c_str(), 0,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  BY_HANDLE_FILE_INFORMATION info{};
  const BOOL ok = GetFileInformationByHandle(file, &info);
  CloseHandle(file);
  if (!ok || (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return false;
  const auto join = [](DWORD high, DWORD low) {
    return std::to_string((static_cast<unsigned long long>(high) << 32) | low);
  };
  stamp->size = join(info.nFileSizeHigh, info.nFileSizeLow);
  stamp->mtime = join(info.ftLastWriteTime.dwHighDateTime, info.ftLastWriteTime.dwLowDateTime);
  stamp->id = std::to_string(info.dwVolumeSerialNumber) + ":" +
              join(info.nFileIndexHigh, info.nFileIndexLow);
  return true;
}

// %LOCALAPPDATA%\Vessora\tool-versions: the user's local (not roaming)
// application data, since the cache names files of this machine.
std::string ToolVersionCacheFile() {
  std::string folder = win32::Environment(L"LOCALAPPDATA");
  const bool absolute =
      (folder.size() > 2 && folder[1] == ':' && (folder[2] == '\\' || folder[2] == '/')) ||
      folder.rfind("\\\\", 0) == 0;
  if (!absolute) return {};
  if (folder.back() != '\\' && folder.back() != '/') folder += '\\';
  return folder + "Vessora\\tool-versions";
}

}  // namespace vessora::platform
