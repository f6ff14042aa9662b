#include "vessora/platform/files.h"

#include <windows.h>

#include <algorithm>
#include <atomic>

#include "text_win32.h"
#include "vessora/platform/folders.h"

namespace vessora::platform {
namespace {

using win32::Narrow;
using win32::Widen;

// A file reached through a symbolic link stays a link: the new contents go
// to the file it names.
std::wstring ResolveTarget(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0)
    return path;
  HANDLE file = CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                            nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return path;
  std::wstring resolved(32768, L'\0');
  const DWORD n = GetFinalPathNameByHandleW(file, resolved.data(),
                                            static_cast<DWORD>(resolved.size()), 0);
  CloseHandle(file);
  if (n == 0 || n >= resolved.size()) return path;
  resolved.resize(n);
  return win32::LongPath(resolved);
}

bool WriteAll(HANDLE file, const std::string& data) {
  std::size_t done = 0;
  while (done < data.size()) {
    DWORD wrote = 0;
    const DWORD now = static_cast<DWORD>(std::min<std::size_t>(data.size() - done, 1 << 20));
    if (!WriteFile(file, data.data() + done, now, &wrote, nullptr) || wrote == 0) return false;
    done += wrote;
  }
  return true;
}

std::wstring UniqueSuffix() {
  static std::atomic<unsigned> counter{0};
  return L".tmp" + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(++counter);
}

}  // namespace

std::optional<Error> ReadWholeFile(const std::string& path, std::string* data) {
  HANDLE file = CreateFileW(win32::LongPath(path).c_str(), GENERIC_READ,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    const DWORD code = GetLastError();
    if (code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND) return std::nullopt;
    return SystemError(code, path);
  }
  if (GetFileType(file) != FILE_TYPE_DISK) {
    CloseHandle(file);
    return InvalidArgumentError(path);
  }
  char buffer[65536];
  for (;;) {
    DWORD got = 0;
    if (!ReadFile(file, buffer, sizeof buffer, &got, nullptr)) {
      const Error reason = SystemError(GetLastError(), path);
      CloseHandle(file);
      return reason;
    }
    if (got == 0) break;
    data->append(buffer, got);
  }
  CloseHandle(file);
  return std::nullopt;
}

std::optional<Error> ReplaceFileAtomically(const std::string& path, const std::string& contents) {
  const std::wstring target = ResolveTarget(win32::LongPath(path));
  const std::wstring plain = win32::PlainPath(target);
  const std::size_t slash = plain.find_last_of(L"\\/");
  if (slash != std::wstring::npos && slash > 0) {
    if (auto folderError = CreateFolders(Narrow(plain.substr(0, slash)))) return folderError;
  }

  const std::wstring temporary = target + UniqueSuffix();
  HANDLE file = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE)
    return SystemError(GetLastError(), Narrow(win32::PlainPath(temporary)));
  auto fail = [&] {
    const DWORD code = GetLastError();
    if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
    DeleteFileW(temporary.c_str());
    return SystemError(code, Narrow(win32::PlainPath(temporary)));
  };
  if (!WriteAll(file, contents)) return fail();
  if (!FlushFileBuffers(file)) return fail();
  const BOOL closed = CloseHandle(file);
  file = INVALID_HANDLE_VALUE;
  if (!closed) return fail();

  // An existing file is replaced with ReplaceFileW, which keeps its
  // attributes and access rights; a new one is moved into place. Either
  // way the name changes over at once.
  const bool exists = GetFileAttributesW(target.c_str()) != INVALID_FILE_ATTRIBUTES;
  if (exists && ReplaceFileW(target.c_str(), temporary.c_str(), nullptr,
                             REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr))
    return std::nullopt;
  if (!MoveFileExW(temporary.c_str(), target.c_str(),
                   MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    const DWORD code = GetLastError();
    DeleteFileW(temporary.c_str());
    return SystemError(code, Narrow(plain));
  }
  return std::nullopt;
}

// Access rights decide, and only trying tells them all (a read-only
// attribute on a folder means nothing on Windows).
bool FolderWritable(const std::string& folder) {
  if (folder.empty()) return false;
  std::wstring probe = win32::LongPath(folder);
  if (probe.back() != L'\\' && probe.back() != L'/') probe += L'\\';
  probe += L".vessora-write-probe" + UniqueSuffix();
  HANDLE file = CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                            FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  CloseHandle(file);
  return true;
}

std::string WriteTemporaryFile(std::string_view prefix, std::string_view suffix,
                               const std::string& contents, Error* error) {
  wchar_t temp[MAX_PATH + 1];
  const DWORD n = GetTempPathW(MAX_PATH + 1, temp);
  if (n == 0 || n > MAX_PATH) {
    if (error) *error = SystemError(GetLastError());
    return {};
  }
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::wstring path = std::wstring(temp, n) + Widen(prefix) +
                              std::to_wstring(GetTickCount64()) + UniqueSuffix() + Widen(suffix);
    HANDLE file = CreateFileW(win32::LongPath(path).c_str(), GENERIC_WRITE, 0, nullptr,
                              CREATE_NEW, FILE_ATTRIBUTE_TEMPORARY, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
      const DWORD code = GetLastError();
      if (code == ERROR_FILE_EXISTS || code == ERROR_ALREADY_EXISTS) continue;
      if (error) *error = SystemError(code, Narrow(path));
      return {};
    }
    const bool written = WriteAll(file, contents);
    const DWORD code = GetLastError();
    if (!CloseHandle(file) || !written) {
      if (error) *error = SystemError(written ? GetLastError() : code, Narrow(path));
      DeleteFileW(win32::LongPath(path).c_str());
      return {};
    }
    return Narrow(path);
  }
  if (error) *error = SystemError(ERROR_FILE_EXISTS, Narrow(std::wstring(temp, n)));
  return {};
}

}  // namespace vessora::platform
