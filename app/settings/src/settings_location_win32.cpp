// Where the settings live on Windows: vessora.ini beside the executable (a
// portable copy, and where an installed copy keeps them while it may write
// there), else %APPDATA%\Vessora\vessora.ini, the user's roaming
// application data. Decided without writing anything.

#include <windows.h>

#include <string>

#include "vessora/app/profile_file.h"
#include "vessora/platform/system.h"

namespace vessora {
namespace {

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

std::string SettingsFilePath() { return platform::ApplicationFolder() + kSettingsFileName; }

std::string SettingsFallbackPath() {
  std::string appData = RoamingAppData();
  // A relative value would put the file wherever the program was started.
  const bool absolute =
      (appData.size() > 2 && appData[1] == ':' && (appData[2] == '\\' || appData[2] == '/')) ||
      appData.rfind("\\\\", 0) == 0;
  if (!absolute) return {};
  if (appData.back() != '\\' && appData.back() != '/') appData += '\\';
  return appData + "Vessora\\" + kSettingsFileName;
}

}  // namespace vessora
