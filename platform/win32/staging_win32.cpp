#include "vessora/platform/staging.h"

#include <windows.h>

#include "text_win32.h"

namespace vessora::platform {

using win32::LongPath;

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

Error Reason(const std::string& path, DWORD code) { return SystemError(code, path); }

// The attributes of what stands at `path` itself (a reparse point is not
// followed); INVALID_FILE_ATTRIBUTES when nothing does.
DWORD OwnAttributes(const std::string& path) {
  return GetFileAttributesW(LongPath(path).c_str());
}

bool RemoveTreeW(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return true;
  if (attributes & FILE_ATTRIBUTE_READONLY)
    SetFileAttributesW(path.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);
  if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) return DeleteFileW(path.c_str()) != 0;
  // A junction or a folder link: removed itself, its target left alone.
  if (!(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
    WIN32_FIND_DATAW data{};
    HANDLE find = FindFirstFileExW((path + L"\\*").c_str(), FindExInfoBasic, &data,
                                   FindExSearchNameMatch, nullptr, 0);
    if (find != INVALID_HANDLE_VALUE) {
      do {
        const std::wstring name = data.cFileName;
        if (name == L"." || name == L"..") continue;
        RemoveTreeW(path + L"\\" + name);
      } while (FindNextFileW(find, &data));
      FindClose(find);
    }
  }
  return RemoveDirectoryW(path.c_str()) != 0;
}

}  // namespace

std::optional<Error> CreateFoldersBelow(const std::string& base, const std::string& folder) {
  std::string root = base;
  while (root.size() > 1 && IsSeparator(root.back())) root.pop_back();
  if (folder.size() <= root.size() || folder.compare(0, root.size(), root) != 0 ||
      !IsSeparator(folder[root.size()]))
    return Reason(folder, ERROR_INVALID_PARAMETER);
  const DWORD rootAttributes = OwnAttributes(root);
  if (rootAttributes == INVALID_FILE_ATTRIBUTES) return Reason(root, GetLastError());
  if (!(rootAttributes & FILE_ATTRIBUTE_DIRECTORY)) return Reason(root, ERROR_DIRECTORY);
  for (std::size_t at = root.size() + 1; at <= folder.size(); ++at) {
    if (at != folder.size() && !IsSeparator(folder[at])) continue;
    if (IsSeparator(folder[at - 1])) continue;
    const std::string part = folder.substr(0, at);
    DWORD attributes = OwnAttributes(part);
    if (attributes == INVALID_FILE_ATTRIBUTES) {
      if (!CreateDirectoryW(LongPath(part).c_str(), nullptr) &&
          GetLastError() != ERROR_ALREADY_EXISTS)
        return Reason(part, GetLastError());
      attributes = OwnAttributes(part);
      if (attributes == INVALID_FILE_ATTRIBUTES) return Reason(part, GetLastError());
    }
    if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) return Reason(part, ERROR_CANT_ACCESS_FILE);
    if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) return Reason(part, ERROR_DIRECTORY);
  }
  return std::nullopt;
}

std::optional<Error> CreateNewFolder(const std::string& path) {
  if (!CreateDirectoryW(LongPath(path).c_str(), nullptr)) return Reason(path, GetLastError());
  return std::nullopt;
}

std::optional<Error> MoveFileOver(const std::string& from, const std::string& to) {
  const DWORD attributes = OwnAttributes(to);
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
    return Reason(to, ERROR_DIRECTORY);
  // MOVEFILE_WRITE_THROUGH: the call returns once the move is on the disk.
  if (!MoveFileExW(LongPath(from).c_str(), LongPath(to).c_str(),
                   MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    return Reason(to, GetLastError());
  return std::nullopt;
}

bool RemoveTree(const std::string& path) {
  RemoveTreeW(LongPath(path));
  return OwnAttributes(path) == INVALID_FILE_ATTRIBUTES;
}

bool RemoveEmptyFolder(const std::string& path) {
  const DWORD attributes = OwnAttributes(path);
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_REPARSE_POINT))
    return false;
  return RemoveDirectoryW(LongPath(path).c_str()) != 0;
}

long CurrentProcessId() { return static_cast<long>(GetCurrentProcessId()); }

bool ProcessRunning(long pid) {
  if (pid <= 0) return false;
  HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(pid));
  if (!process) return GetLastError() == ERROR_ACCESS_DENIED;
  const bool running = WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
  CloseHandle(process);
  return running;
}

}  // namespace vessora::platform
