#include "vessora/platform/staging.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace vessora::platform {
namespace {

Error Reason(const std::string& path, int error) {
  return SystemError(static_cast<unsigned long>(error), path);
}

}  // namespace

std::optional<Error> CreateFoldersBelow(const std::string& base, const std::string& folder) {
  std::string root = base;
  while (root.size() > 1 && root.back() == '/') root.pop_back();
  if (folder.size() <= root.size() || folder.compare(0, root.size(), root) != 0 ||
      (root != "/" && folder[root.size()] != '/'))
    return Reason(folder, EINVAL);
  struct stat st {};
  if (stat(root.c_str(), &st) != 0) return Reason(root, errno);
  if (!S_ISDIR(st.st_mode)) return Reason(root, ENOTDIR);
  // Part by part from the top: lstat sees a link itself, and mkdir never
  // follows one at the last part (it fails with EEXIST), so a link is
  // noticed whether it stood there before or appeared meanwhile.
  for (std::size_t at = root.size() + 1; at <= folder.size(); ++at) {
    if (at != folder.size() && folder[at] != '/') continue;
    if (folder[at - 1] == '/') continue;  // "a//b", a trailing separator
    const std::string part = folder.substr(0, at);
    if (lstat(part.c_str(), &st) != 0) {
      if (errno != ENOENT) return Reason(part, errno);
      if (mkdir(part.c_str(), 0777) != 0 && errno != EEXIST) return Reason(part, errno);
      if (lstat(part.c_str(), &st) != 0) return Reason(part, errno);
    }
    if (S_ISLNK(st.st_mode)) return Reason(part, ELOOP);
    if (!S_ISDIR(st.st_mode)) return Reason(part, ENOTDIR);
  }
  return std::nullopt;
}

std::optional<Error> CreateNewFolder(const std::string& path) {
  if (mkdir(path.c_str(), 0700) != 0) return Reason(path, errno);
  return std::nullopt;
}

std::optional<Error> MoveFileOver(const std::string& from, const std::string& to) {
  struct stat st {};
  if (lstat(to.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return Reason(to, EISDIR);
  if (std::rename(from.c_str(), to.c_str()) != 0) return Reason(to, errno);
  return std::nullopt;
}

bool RemoveTree(const std::string& path) {
  // remove_all removes a link as itself and never descends through one.
  std::error_code ec;
  std::filesystem::remove_all(path, ec);
  struct stat st {};
  return lstat(path.c_str(), &st) != 0 && errno == ENOENT;
}

bool RemoveEmptyFolder(const std::string& path) { return rmdir(path.c_str()) == 0; }

long CurrentProcessId() { return static_cast<long>(::getpid()); }

bool ProcessRunning(long pid) {
  if (pid <= 0) return false;
  return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

}  // namespace vessora::platform
