// Where the tool version cache lives on POSIX systems, and how a tool file
// is stamped there.

#include <sys/stat.h>

#include <cstdlib>

#include "../common/tool_version_stamp.h"
#include "vessora/platform/tool_version.h"

namespace vessora::platform {
namespace {

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? std::string(value) : std::string();
}

}  // namespace

bool StampOfToolFile(const std::string& path, ToolFileStamp* stamp) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) return false;
  stamp->size = std::to_string(static_cast<unsigned long long>(st.st_size));
  stamp->mtime = std::to_string(static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL +
                                static_cast<long long>(st.st_mtim.tv_nsec));
  stamp->id = std::to_string(static_cast<unsigned long long>(st.st_ino));
  return true;
}

std::string ToolVersionCacheFile() {
  std::string folder = Environment("XDG_CACHE_HOME");
  if (folder.empty() || folder.front() != '/') {
    const std::string home = Environment("HOME");
    if (home.empty() || home.front() != '/') return {};
    folder = home + "/.cache";
  }
  return folder + "/vessora/tool-versions";
}

}  // namespace vessora::platform
