#include "vessora/app/profile_file.h"

namespace vessora {
namespace {

std::string Joined(std::string folder, const std::string& name) {
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder + name;
}

}  // namespace

std::string ChooseSettingsFilePath(const SettingsLocation& location) {
  const std::string beside = Joined(location.executableFolder, kSettingsFileName);
  // A file the user put beside the program makes a portable copy.
  if (location.fileBesideExecutable) return beside;

  // The XDG rules ignore a relative $XDG_CONFIG_HOME.
  std::string configHome;
  if (!location.configHome.empty() && location.configHome.front() == '/')
    configHome = location.configHome;
  else if (!location.home.empty())
    configHome = Joined(location.home, ".config");
  else
    return beside;
  return Joined(Joined(configHome, "vessora"), kSettingsFileName);
}

}  // namespace vessora
