#include "vessora/platform/folders.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>

namespace vessora::platform {

std::optional<Error> ListFolder(const std::string& folder, std::vector<FolderEntry>& entries) {
  entries.clear();
  DIR* dir = opendir(folder.c_str());
  if (!dir) return LastError(folder);
  const std::string prefix =
      folder.empty() || folder.back() == '/' ? folder : folder + '/';
  errno = 0;
  while (const dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    FolderEntry item;
    item.name = name;
    const std::string path = prefix + name;
    struct stat own {};
    item.isLink = lstat(path.c_str(), &own) == 0 && S_ISLNK(own.st_mode);
    item.kind = KindOfPath(path);
    entries.push_back(std::move(item));
    errno = 0;
  }
  const int failed = errno;
  closedir(dir);
  if (failed != 0) return SystemError(static_cast<unsigned long>(failed), folder);
  return std::nullopt;
}

std::optional<Error> CreateFolders(const std::string& folder) {
  if (folder.empty()) return SystemError(ENOENT);
  // Each missing folder from the top down; one that appears meanwhile (made
  // by another process) is as good as one we made.
  for (std::size_t at = 1; at <= folder.size(); ++at) {
    if (at != folder.size() && folder[at] != '/') continue;
    const std::string part = folder.substr(0, at);
    if (DirectoryExists(part)) continue;
    if (mkdir(part.c_str(), 0777) != 0 && errno != EEXIST) return LastError(part);
  }
  if (!DirectoryExists(folder)) return SystemError(ENOTDIR, folder);
  return std::nullopt;
}

std::string EnvironmentValue(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? std::string(value) : std::string();
}

// The XDG Base Directory rules: a relative $XDG_STATE_HOME is invalid and
// ignored, as the tool version cache does with $XDG_CACHE_HOME.
std::string StateFolder() {
  std::string folder = EnvironmentValue("XDG_STATE_HOME");
  if (folder.empty() || folder.front() != '/') {
    const std::string home = EnvironmentValue("HOME");
    if (home.empty() || home.front() != '/') return {};
    folder = home + "/.local/state";
  }
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder + "/vessora";
}

}  // namespace vessora::platform
