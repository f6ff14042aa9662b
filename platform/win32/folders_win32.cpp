#include "vessora/platform/folders.h"

#include <windows.h>

#include "text_win32.h"

namespace vessora::platform {

using win32::Narrow;
using win32::Widen;

std::optional<Error> ListFolder(const std::string& folder, std::vector<FolderEntry>& entries) {
  entries.clear();
  std::string prefix = folder;
  if (!prefix.empty() && prefix.back() != '\\' && prefix.back() != '/') prefix += '\\';
  WIN32_FIND_DATAW data{};
  // FindExInfoBasic: the short 8.3 names are never wanted.
  std::wstring pattern = win32::WithoutTrailingSeparators(win32::LongPath(folder));
  if (!pattern.empty() && pattern.back() != L'\\') pattern += L'\\';
  pattern += L'*';
  HANDLE find = FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &data,
                                 FindExSearchNameMatch, nullptr, 0);
  if (find == INVALID_HANDLE_VALUE) {
    const DWORD code = GetLastError();
    // An empty folder (even without "." and "..", as a drive's root) is no
    // failure.
    if (code == ERROR_FILE_NOT_FOUND && DirectoryExists(folder)) return std::nullopt;
    return SystemError(code, folder);
  }
  do {
    const std::string name = Narrow(data.cFileName);
    if (name == "." || name == "..") continue;
    FolderEntry item;
    item.name = name;
    item.isLink = (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
    item.kind = KindOfPath(prefix + name);
    entries.push_back(std::move(item));
  } while (FindNextFileW(find, &data));
  const DWORD code = GetLastError();
  FindClose(find);
  if (code != ERROR_NO_MORE_FILES) return SystemError(code, folder);
  return std::nullopt;
}

std::optional<Error> CreateFolders(const std::string& folder) {
  if (folder.empty()) return SystemError(ERROR_PATH_NOT_FOUND);
  // From the top down; "C:" and "\\server\share" are never made, only
  // looked at: DirectoryExists answers for them.
  for (std::size_t at = 1; at <= folder.size(); ++at) {
    if (at != folder.size() && folder[at] != '\\' && folder[at] != '/') continue;
    const std::string part = folder.substr(0, at);
    if (part.back() == ':' || DirectoryExists(part)) continue;
    if (!CreateDirectoryW(win32::LongPath(part).c_str(), nullptr)) {
      const DWORD code = GetLastError();
      if (code != ERROR_ALREADY_EXISTS && code != ERROR_ACCESS_DENIED &&
          code != ERROR_BAD_NETPATH && code != ERROR_BAD_NET_NAME && code != ERROR_INVALID_NAME)
        return SystemError(code, part);
    }
  }
  if (!DirectoryExists(folder)) return SystemError(ERROR_PATH_NOT_FOUND, folder);
  return std::nullopt;
}

std::string EnvironmentValue(const char* name) {
  return win32::Environment(Widen(name).c_str());
}

// %LOCALAPPDATA%\Vessora: the user's local (not roaming) application data,
// since the state names files of this machine.
std::string StateFolder() {
  std::string folder = win32::Environment(L"LOCALAPPDATA");
  const bool absolute =
      (folder.size() > 2 && folder[1] == ':' && (folder[2] == '\\' || folder[2] == '/')) ||
      folder.rfind("\\\\", 0) == 0;
  if (!absolute) return {};
  if (folder.back() != '\\' && folder.back() != '/') folder += '\\';
  return folder + "Vessora";
}

}  // namespace vessora::platform
