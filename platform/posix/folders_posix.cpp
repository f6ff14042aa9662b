#include "vessora/platform/folders.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>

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

}  // namespace vessora::platform
