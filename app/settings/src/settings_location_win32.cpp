// Where the settings live on Windows: vessora.ini beside the executable when
// this process may create files there (a portable copy), otherwise
// %APPDATA%\Vessora\vessora.ini, the user's roaming application data.

#include <windows.h>

#include <string>

#include "vessora/app/profile_file.h"
#include "vessora/platform/files.h"
#include "vessora/platform/system.h"

namespace vessora {
namespace {

constexpr const char* kFileName = "vessora.ini";

std::string RoamingAppData() {
  wchar_t value[32768];
  const DWORD n = GetEnvironmentVariableW(L"APPDATA", value, 32768);
  if (n == 0 || n >= 32768) return {};
  const int size = WideCharToMultiByte(CP_UTF8, 0, value, static_cast<int>(n), nullptr, 0,
                                       nullptr, nullptr);
  std::string narrow(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, value, static_cast<int>(n), narrow.data(), size, nullptr,
                      nullptr);
  return narrow;
}

}  // namespace

std::string SettingsFilePath() {
  const std::string beside = platform::ApplicationFolder() + kFileName;
  if (platform::FolderWritable(platform::ApplicationFolder())) return beside;
  std::string appData = RoamingAppData();
  // Without it no better place can be named: the file beside the executable
  // is returned anyway, so that a save fails visibly.
  if (appData.empty()) return beside;
  if (appData.back() != '\\' && appData.back() != '/') appData += '\\';
  return appData + "Vessora\\" + kFileName;
}

}  // namespace vessora
