#include "vessora/platform/system.h"

#include "vessora/platform/file_names.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <vector>

#include "text_win32.h"
#include "vessora/platform/command_line.h"
#include "vessora/platform/process.h"
#include "vessora/platform/version.h"

namespace vessora::platform {
namespace {

using win32::Narrow;
using win32::Widen;

std::string WithSeparator(std::string folder) {
  if (folder.empty() || (folder.back() != '\\' && folder.back() != '/')) folder += '\\';
  return folder;
}

DWORD Attributes(const std::string& path) {
  if (path.empty()) return INVALID_FILE_ATTRIBUTES;
  return GetFileAttributesW(win32::LongPath(path).c_str());
}

bool IsAbsolute(const std::string& path) {
  return (path.size() > 2 && path[1] == ':' && (path[2] == '\\' || path[2] == '/')) ||
         path.rfind("\\\\", 0) == 0;
}

// The fixed file version of the root block of the version resource; 0 when
// the file has none.
std::uint32_t VersionResourceNumber(const std::wstring& path) {
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &ignored);
  if (size == 0) return 0;
  std::vector<unsigned char> block(size);
  if (!GetFileVersionInfoW(path.c_str(), 0, size, block.data())) return 0;
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  if (!VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&fixed), &length) ||
      fixed == nullptr || length < sizeof(VS_FIXEDFILEINFO))
    return 0;
  return PackVersion(HIWORD(fixed->dwFileVersionMS), LOWORD(fixed->dwFileVersionMS),
                     HIWORD(fixed->dwFileVersionLS), LOWORD(fixed->dwFileVersionLS));
}

// The folder of MKVToolNix as its installer records it: the default value
// of the App Paths key of mkvtoolnix-gui.exe (the GUI's full path), per user
// first, then for the machine, in the 64-bit and the 32-bit view of the
// registry (a 32-bit installer writes into the latter). Each folder found
// that holds both tools counts; the first one is returned, else "".
std::string FolderFromAppPaths() {
  constexpr const wchar_t* kKey =
      L"Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\mkvtoolnix-gui.exe";
  for (HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
    for (REGSAM view : {KEY_WOW64_64KEY, KEY_WOW64_32KEY}) {
      HKEY key = nullptr;
      if (RegOpenKeyExW(root, kKey, 0, KEY_QUERY_VALUE | view, &key) != ERROR_SUCCESS) continue;
      DWORD type = 0;
      DWORD bytes = 0;
      std::wstring value;
      if (RegQueryValueExW(key, nullptr, nullptr, &type, nullptr, &bytes) == ERROR_SUCCESS &&
          (type == REG_SZ || type == REG_EXPAND_SZ) && bytes > 0 && bytes < 65536) {
        value.resize(bytes / sizeof(wchar_t) + 1);
        if (RegQueryValueExW(key, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(value.data()),
                             &bytes) != ERROR_SUCCESS)
          value.clear();
        // The stored string need not end in a null character.
        value.resize(std::min<std::size_t>(value.size(), bytes / sizeof(wchar_t)));
        if (const std::size_t end = value.find(L'\0'); end != std::wstring::npos)
          value.resize(end);
      }
      RegCloseKey(key);
      if (type == REG_EXPAND_SZ && !value.empty()) {
        std::wstring expanded(32768, L'\0');
        const DWORD n = ExpandEnvironmentStringsW(value.c_str(), expanded.data(), 32768);
        value = n > 0 && n <= 32768 ? expanded.substr(0, n - 1) : std::wstring();
      }
      std::string path = Narrow(value);
      if (path.size() >= 2 && path.front() == '"' && path.back() == '"')
        path = path.substr(1, path.size() - 2);
      const std::size_t slash = path.find_last_of("\\/");
      if (!IsAbsolute(path) || slash == std::string::npos) continue;
      const std::string folder = path.substr(0, slash + 1);
      if (HoldsBothTools(folder)) return folder;
    }
  }
  return {};
}

}  // namespace

char PathSeparator() { return '\\'; }

const char* LineEnd() { return "\r\n"; }

std::string ApplicationFolder() {
  std::wstring buffer(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (n == 0) return {};
    if (n < buffer.size()) {
      buffer.resize(n);
      break;
    }
    buffer.resize(buffer.size() * 2);  // cut off: try a larger buffer
  }
  const std::size_t slash = buffer.find_last_of(L"\\/");
  if (slash == std::wstring::npos) return {};
  return Narrow(std::wstring_view(buffer).substr(0, slash + 1));
}

std::string ExecutableName(std::string_view tool) { return std::string(tool) + ".exe"; }

// The Windows builds of MKVToolNix take the plain language code.
std::string EnglishUiLanguage() { return "en"; }

bool FileExists(const std::string& path) {
  const DWORD a = Attributes(path);
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool DirectoryExists(const std::string& path) {
  const DWORD a = Attributes(path);
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

PathKind KindOfPath(const std::string& path) {
  // A device name (CON, NUL, COM1.txt, in any folder) is the device, and
  // opening it may wait for a console's input: told by the name alone,
  // before anything is opened.
  const std::size_t cut = path.find_last_of("\\/:");
  if (IsWindowsDeviceName(cut == std::string::npos ? path : path.substr(cut + 1)))
    return PathKind::Other;
  const DWORD a = Attributes(path);
  if (a == INVALID_FILE_ATTRIBUTES) return PathKind::Missing;
  if (a & FILE_ATTRIBUTE_DIRECTORY) return PathKind::Folder;
  // Devices (NUL, COM1) answer to attributes too but are no files.
  HANDLE file = CreateFileW(win32::LongPath(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE |
                            FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return PathKind::File;
  const DWORD type = GetFileType(file);
  CloseHandle(file);
  return type == FILE_TYPE_DISK ? PathKind::File : PathKind::Other;
}

bool LookUpDenied(const std::string& path) {
  return Attributes(path) == INVALID_FILE_ATTRIBUTES && GetLastError() == ERROR_ACCESS_DENIED;
}

std::int64_t AvailableSpace(const std::string& folder) {
  ULARGE_INTEGER available{};
  if (folder.empty() ||
      !GetDiskFreeSpaceExW(win32::LongPath(folder).c_str(), &available, nullptr, nullptr))
    return -1;
  return static_cast<std::int64_t>(available.QuadPart);
}

bool ReadPermitted(const std::string& path) {
  // Opening is the only true test of the access rights (ACLs included).
  HANDLE file = CreateFileW(win32::LongPath(path).c_str(), GENERIC_READ,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, 0, nullptr);
  if (file != INVALID_HANDLE_VALUE) {
    CloseHandle(file);
    return true;
  }
  return GetLastError() != ERROR_ACCESS_DENIED;
}

// Windows itself resolves "." and ".." by the name before any link is
// followed, so the tidy path always names the same file.
std::string AbsolutePath(const std::string& path) {
  if (path.empty()) return {};
  const std::wstring wide = Widen(path);
  std::wstring buffer(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n =
        GetFullPathNameW(wide.c_str(), static_cast<DWORD>(buffer.size()), buffer.data(), nullptr);
    if (n == 0) return path;
    if (n < buffer.size()) {
      buffer.resize(n);
      return Narrow(buffer);
    }
    buffer.resize(n);
  }
}

bool HoldsBothTools(const std::string& folder) {
  return FileExists(folder + ExecutableName("mkvinfo")) &&
         FileExists(folder + ExecutableName("mkvextract"));
}

std::string FindToolFolder() {
  const std::string appFolder = ApplicationFolder();
  if (!appFolder.empty() && HoldsBothTools(appFolder)) return appFolder;
  const std::string pathEnv = win32::Environment(L"PATH");
  std::string_view rest(pathEnv);
  while (!rest.empty()) {
    const std::size_t semicolon = rest.find(';');
    std::string entry(rest.substr(0, semicolon));
    // PATH entries may be quoted; relative ones (and so the current folder)
    // are never trusted to supply the tools.
    if (entry.size() >= 2 && entry.front() == '"' && entry.back() == '"')
      entry = entry.substr(1, entry.size() - 2);
    if (IsAbsolute(entry)) {
      const std::string folder = WithSeparator(entry);
      if (HoldsBothTools(folder)) return folder;
    }
    if (semicolon == std::string_view::npos) break;
    rest.remove_prefix(semicolon + 1);
  }
  // Where the suite's installer put it: the folder it records, which the
  // user may have chosen, then its default folder.
  if (std::string folder = FolderFromAppPaths(); !folder.empty()) return folder;
  for (const wchar_t* variable : {L"ProgramFiles", L"ProgramFiles(x86)", L"ProgramW6432"}) {
    const std::string base = win32::Environment(variable);
    if (!IsAbsolute(base)) continue;
    const std::string folder = WithSeparator(base) + "MKVToolNix\\";
    if (HoldsBothTools(folder)) return folder;
  }
  return {};
}

std::uint32_t FileVersionNumber(const std::string& executablePath) {
  if (!FileExists(executablePath)) return 0;
  const std::uint32_t fromResource = VersionResourceNumber(Widen(executablePath));
  if (fromResource != 0) return fromResource;
  // A tool built without a version resource still says its version.
  const std::size_t dot = executablePath.find_last_of('.');
  if (dot == std::string::npos || _stricmp(executablePath.c_str() + dot, ".exe") != 0) return 0;
  const CaptureResult run = ExecuteAndCapture(QuoteArgument(executablePath) + " --version");
  if (!run.started) return 0;
  return ParseToolVersion(run.output);
}

bool PathTaken(const std::string& path) {
  // Not followed: a link that leads nowhere still stands there.
  return Attributes(path) != INVALID_FILE_ATTRIBUTES;
}

bool RemoveFile(const std::string& path) {
  if (path.empty()) return false;
  const std::wstring wide = win32::LongPath(path);
  const DWORD a = GetFileAttributesW(wide.c_str());
  if (a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY) != 0 &&
      (a & FILE_ATTRIBUTE_REPARSE_POINT) == 0)
    return false;
  if (DeleteFileW(wide.c_str())) return true;
  return !PathTaken(path);
}

std::string ReadFileStart(const std::string& path, std::size_t maxBytes) {
  if (path.empty()) return {};
  HANDLE file = CreateFileW(win32::LongPath(path).c_str(), GENERIC_READ,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return {};
  std::string text(maxBytes, '\0');
  std::size_t got = 0;
  while (got < maxBytes) {
    DWORD n = 0;
    const DWORD want = static_cast<DWORD>(std::min<std::size_t>(maxBytes - got, 1 << 20));
    if (!ReadFile(file, text.data() + got, want, &n, nullptr) || n == 0) break;
    got += n;
  }
  CloseHandle(file);
  text.resize(got);
  return text;
}

std::string ToolPath(const std::string& path) {
  // The limit of a folder's path, the lower of the two: a file inside a
  // folder that reached it already needs the long form.
  constexpr std::size_t kPlainLimit = MAX_PATH - 12;
  const std::wstring wide = Widen(path);
  const bool prefixed =
      wide.size() > 3 && wide.rfind(L"\\\\", 0) == 0 && (wide[2] == L'?' || wide[2] == L'.');
  if (wide.size() < kPlainLimit || prefixed) return path;
  return Narrow(win32::LongPath(wide));
}

// Split by SplitCommandLine, which follows the C runtime's rules (and
// CommandLineToArgvW's), rather than by CommandLineToArgvW itself: that
// lives in shell32, which loads user32, and a console program that loads
// user32 is no longer told of logoff and shutdown. The program's own word
// is split by the simpler rule the runtime has for it: up to the first
// blank, or to the closing quote.
std::vector<std::string> ProgramArguments(int, char**) {
  const std::string line = Narrow(GetCommandLineW());
  std::size_t at = 0;
  if (!line.empty() && line[0] == '"') {
    const std::size_t close = line.find('"', 1);
    at = close == std::string::npos ? line.size() : close + 1;
  } else {
    while (at < line.size() && line[at] != ' ' && line[at] != '\t') ++at;
  }
  return SplitCommandLine(std::string_view(line).substr(at));
}

namespace {
UINT g_consoleOutputCodePage = 0;
void RestoreConsoleOutputCodePage() {
  if (g_consoleOutputCodePage != 0) SetConsoleOutputCP(g_consoleOutputCodePage);
}
}  // namespace

void PrepareConsoleOutput() {
  // The console's code page belongs to the console, not to us: a cmd.exe
  // that started us would go on with UTF-8 (and show its own output in it)
  // unless the old one is put back at the end.
  const UINT previous = GetConsoleOutputCP();
  if (previous == 0 || previous == CP_UTF8) return;
  if (!SetConsoleOutputCP(CP_UTF8)) return;
  if (g_consoleOutputCodePage == 0) {
    g_consoleOutputCodePage = previous;
    std::atexit(RestoreConsoleOutputCodePage);
  }
}

// The C library's localtime on Windows follows TZ rules of its own; the
// system's conversion follows the time zone the user set in Windows.
std::string LocalTimeText(std::int64_t msSinceEpoch) {
  // FILETIME counts 100 ns from 1601-01-01; 11644473600 s lie between.
  const long long ticks = (msSinceEpoch + 11644473600000LL) * 10000LL;
  if (ticks < 0) return {};
  FILETIME utc{};
  utc.dwLowDateTime = static_cast<DWORD>(static_cast<unsigned long long>(ticks) & 0xFFFFFFFFu);
  utc.dwHighDateTime = static_cast<DWORD>(static_cast<unsigned long long>(ticks) >> 32);
  SYSTEMTIME universal{}, local{};
  if (!FileTimeToSystemTime(&utc, &universal) ||
      !SystemTimeToTzSpecificLocalTime(nullptr, &universal, &local))
    return {};
  char text[32];
  std::snprintf(text, sizeof text, "%04u-%02u-%02u %02u:%02u:%02u", local.wYear, local.wMonth,
                local.wDay, local.wHour, local.wMinute, local.wSecond);
  return text;
}

}  // namespace vessora::platform
