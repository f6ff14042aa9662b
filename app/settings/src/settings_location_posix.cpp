// The facts about the running system that decide where the settings live.

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

#include "vessora/app/profile_file.h"
#include "vessora/platform/system.h"

namespace vessora {
namespace {

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? std::string(value) : std::string();
}

std::string HomeFolder() {
  std::string home = Environment("HOME");
  if (!home.empty()) return home;
  // A service started without $HOME still has an entry in the user database.
  if (const passwd* entry = getpwuid(getuid()); entry != nullptr && entry->pw_dir != nullptr)
    return entry->pw_dir;
  return {};
}

}  // namespace

std::string SettingsFilePath() {
  SettingsLocation location;
  location.executableFolder = platform::ApplicationFolder();
  location.fileBesideExecutable =
      !location.executableFolder.empty() &&
      platform::FileExists(location.executableFolder + kSettingsFileName);
  location.configHome = Environment("XDG_CONFIG_HOME");
  location.home = HomeFolder();
  return ChooseSettingsFilePath(location);
}

// The XDG file, once chosen, is the one place: a portable copy that cannot
// be written is a failure to report, not a reason to write elsewhere.
std::string SettingsFallbackPath() { return {}; }

}  // namespace vessora
