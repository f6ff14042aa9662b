#include "vessora/platform/staging.h"

#include <windows.h>

#include <cstring>
#include <vector>

#include "../common/staging_internal.h"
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

bool NameTaken(DWORD code) { return code == ERROR_ALREADY_EXISTS || code == ERROR_FILE_EXISTS; }

// The folder a path's last part is in ("." for a bare name).
std::string FolderOf(const std::string& path) {
  const std::size_t separator = path.find_last_of("\\/");
  if (separator == std::string::npos) return ".";
  // A file right below a drive root (C:\name) is in "C:\", not in "C:",
  // which is the drive's current folder.
  const bool root = separator == 0 || (separator == 2 && path[1] == ':');
  return path.substr(0, root ? separator + 1 : separator);
}

// FILETIME counts 100 ns from 1601; the stamp counts ns from 1970.
std::int64_t NsSinceEpoch(const FILETIME& time) {
  constexpr std::int64_t k1601To1970 = 116444736000000000LL;
  const std::int64_t ticks =
      static_cast<std::int64_t>((static_cast<std::uint64_t>(time.dwHighDateTime) << 32) |
                                time.dwLowDateTime);
  return (ticks - k1601To1970) * 100;
}

// A handle that closes itself.
struct Handle {
  HANDLE h = INVALID_HANDLE_VALUE;
  explicit Handle(HANDLE handle) : h(handle) {}
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  ~Handle() {
    if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
  }
  bool ok() const { return h != INVALID_HANDLE_VALUE; }
};

// Opens a regular file on a disk for reading; an invalid handle for
// anything else (a folder, a device such as CON, a pipe).
HANDLE OpenRegularForReading(const std::string& path) {
  HANDLE file = CreateFileW(LongPath(path).c_str(), GENERIC_READ,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (file == INVALID_HANDLE_VALUE) return file;
  if (GetFileType(file) != FILE_TYPE_DISK) {
    CloseHandle(file);
    return INVALID_HANDLE_VALUE;
  }
  return file;
}

// Reads up to `size` bytes, fewer only at the end of the file; -1 on an
// error.
long long ReadFull(HANDLE file, char* into, DWORD size) {
  DWORD got = 0;
  while (got < size) {
    DWORD n = 0;
    if (!ReadFile(file, into + got, size - got, &n, nullptr)) return -1;
    if (n == 0) break;
    got += n;
  }
  return got;
}

}  // namespace

std::optional<FileStamp> StampOf(const std::string& path) {
  if (path.empty()) return std::nullopt;
  // No data access asked for, and a reparse point opened as itself: the
  // stamp is of what stands at `path`, never of what a link leads to.
  Handle file(CreateFileW(LongPath(path).c_str(), FILE_READ_ATTRIBUTES,
                          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                          OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT,
                          nullptr));
  if (!file.ok()) return std::nullopt;
  BY_HANDLE_FILE_INFORMATION info{};
  if (!GetFileInformationByHandle(file.h, &info)) return std::nullopt;
  FileStamp stamp;
  stamp.identity = {info.dwVolumeSerialNumber,
                    (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
  stamp.size = (static_cast<std::uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
  stamp.modifiedNs = NsSinceEpoch(info.ftLastWriteTime);
  return stamp;
}

MoveOutcome MoveFileNoReplace(const std::string& from, const std::string& to) {
  // Without MOVEFILE_REPLACE_EXISTING the file system itself refuses a taken
  // name, in the same step as the move. Without MOVEFILE_COPY_ALLOWED a
  // move to another volume fails instead of copying.
  if (MoveFileExW(LongPath(from).c_str(), LongPath(to).c_str(), MOVEFILE_WRITE_THROUGH))
    return {MoveResult::Moved, std::nullopt};
  const DWORD code = GetLastError();
  if (NameTaken(code)) return {MoveResult::TargetTaken, Reason(to, code)};
  if (OwnAttributes(from) == INVALID_FILE_ATTRIBUTES)
    return {MoveResult::Failed, Reason(from, GetLastError())};
  // Some refusals (a folder or a file being deleted at `to`) come as other
  // codes; what counts is that something stands there.
  if (OwnAttributes(to) != INVALID_FILE_ATTRIBUTES)
    return {MoveResult::TargetTaken, Reason(to, ERROR_ALREADY_EXISTS)};
  return {MoveResult::Failed, Reason(to, code)};
}

MoveOutcome ReplaceFileIfUnchanged(const std::string& from, const std::string& to,
                                   const FileStamp& expected) {
  // Windows cannot trade two names in one step, and ReplaceFileW checks
  // nothing about the file it replaces: the old file is moved aside, checked
  // there, and only then is the new one moved in.
  return internal::ReplaceByMovingAside(from, to, expected, FolderOf(from));
}

bool FilesHaveSameContents(const std::string& a, const std::string& b) {
  Handle fa(OpenRegularForReading(a));
  if (!fa.ok()) return false;
  Handle fb(OpenRegularForReading(b));
  if (!fb.ok()) return false;
  LARGE_INTEGER sa{}, sb{};
  if (!GetFileSizeEx(fa.h, &sa) || !GetFileSizeEx(fb.h, &sb) || sa.QuadPart != sb.QuadPart)
    return false;
  constexpr DWORD kPiece = 64 * 1024;
  std::vector<char> pa(kPiece), pb(kPiece);
  for (;;) {
    const long long na = ReadFull(fa.h, pa.data(), kPiece);
    const long long nb = ReadFull(fb.h, pb.data(), kPiece);
    if (na < 0 || nb < 0 || na != nb ||
        std::memcmp(pa.data(), pb.data(), static_cast<std::size_t>(na)) != 0)
      return false;
    if (na == 0) return true;
  }
}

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
  // A staging folder's path ends in a separator: joined with a name it
  // would hold a doubled one, which the \\?\ form does not forgive.
  RemoveTreeW(win32::WithoutTrailingSeparators(LongPath(path)));
  return OwnAttributes(path) == INVALID_FILE_ATTRIBUTES;
}

bool RemoveEmptyFolder(const std::string& path) {
  const DWORD attributes = OwnAttributes(path);
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_REPARSE_POINT))
    return false;
  return RemoveDirectoryW(LongPath(path).c_str()) != 0;
}

long CurrentProcessId() { return static_cast<long>(GetCurrentProcessId()); }

std::optional<std::uint64_t> ProcessStartTime(long pid) {
  if (pid <= 0) return std::nullopt;
  HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION | SYNCHRONIZE, FALSE,
                               static_cast<DWORD>(pid));
  if (!process) return std::nullopt;
  FILETIME created{}, exited{}, kernel{}, user{};
  const BOOL got = GetProcessTimes(process, &created, &exited, &kernel, &user);
  // A process that has ended but whose handle someone still holds keeps
  // its id: it runs no more.
  const bool running = WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
  CloseHandle(process);
  if (!got || !running) return std::nullopt;
  return (static_cast<std::uint64_t>(created.dwHighDateTime) << 32) | created.dwLowDateTime;
}

bool ProcessRunning(long pid) {
  if (pid <= 0) return false;
  HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(pid));
  if (!process) return GetLastError() == ERROR_ACCESS_DENIED;
  const bool running = WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
  CloseHandle(process);
  return running;
}

}  // namespace vessora::platform
