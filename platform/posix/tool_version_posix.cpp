#include "vessora/platform/tool_version.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <vector>

#include "vessora/platform/system.h"

namespace vessora::platform {
namespace {

// A tool file's identity as the cache keys it: size, modification time
// (nanoseconds) and inode, as text. The inode tells apart a file replaced
// (as package managers do, by renaming a new file over it) within the
// coarse tick of the file system's clock.
struct Stamp {
  std::string size;
  std::string mtime;
  std::string inode;
};

bool StampOf(const std::string& path, Stamp* stamp) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) return false;
  stamp->size = std::to_string(static_cast<unsigned long long>(st.st_size));
  stamp->mtime = std::to_string(static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL +
                                static_cast<long long>(st.st_mtim.tv_nsec));
  stamp->inode = std::to_string(static_cast<unsigned long long>(st.st_ino));
  return true;
}

// One line of the cache: "VERSION<TAB>SIZE<TAB>MTIME<TAB>INODE<TAB>PATH".
struct Entry {
  std::uint32_t version = 0;
  Stamp stamp;
  std::string path;
};

bool ParseLine(std::string_view line, Entry* entry) {
  std::string_view fields[5];
  for (int i = 0; i < 4; ++i) {
    const std::size_t tab = line.find('\t');
    if (tab == std::string_view::npos) return false;
    fields[i] = line.substr(0, tab);
    line.remove_prefix(tab + 1);
  }
  fields[4] = line;
  if (fields[0].empty() || fields[4].empty()) return false;
  char* end = nullptr;
  const std::string number(fields[0]);
  const unsigned long version = std::strtoul(number.c_str(), &end, 10);
  if (*end != '\0' || version == 0 || version > 0xFFFFFFFFul) return false;
  entry->version = static_cast<std::uint32_t>(version);
  entry->stamp = {std::string(fields[1]), std::string(fields[2]), std::string(fields[3])};
  entry->path = std::string(fields[4]);
  return true;
}

std::vector<Entry> ReadCache(const std::string& cacheFile) {
  // A cache far beyond a few tool lines is not ours to read through.
  const std::string text = ReadFileStart(cacheFile, 1 << 16);
  std::vector<Entry> entries;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) break;  // an unfinished last line counts as missing
    Entry entry;
    if (ParseLine(std::string_view(text).substr(start, end - start), &entry))
      entries.push_back(std::move(entry));
    start = end + 1;
  }
  return entries;
}

void WriteCache(const std::string& cacheFile, const std::vector<Entry>& entries) {
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(cacheFile).parent_path(), ec);
  const std::string temporary = cacheFile + ".tmp." + std::to_string(getpid());
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    for (const Entry& e : entries)
      out << e.version << '\t' << e.stamp.size << '\t' << e.stamp.mtime << '\t' << e.stamp.inode
          << '\t' << e.path << '\n';
    out.flush();
    if (!out) {
      std::remove(temporary.c_str());
      return;
    }
  }
  if (std::rename(temporary.c_str(), cacheFile.c_str()) != 0) std::remove(temporary.c_str());
}

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? std::string(value) : std::string();
}

}  // namespace

std::string ToolVersionCacheFile() {
  std::string folder = Environment("XDG_CACHE_HOME");
  if (folder.empty() || folder.front() != '/') {
    const std::string home = Environment("HOME");
    if (home.empty() || home.front() != '/') return {};
    folder = home + "/.cache";
  }
  return folder + "/vessora/tool-versions";
}

std::uint32_t ToolVersionNumber(const std::string& executablePath, const std::string& cacheFile) {
  Stamp stamp;
  // Tabs and line breaks cannot be stored in a line; such a path is asked
  // every time.
  if (cacheFile.empty() || executablePath.find_first_of("\t\n") != std::string::npos ||
      !StampOf(executablePath, &stamp))
    return FileVersionNumber(executablePath);

  std::vector<Entry> entries = ReadCache(cacheFile);
  for (const Entry& e : entries)
    if (e.path == executablePath && e.stamp.size == stamp.size && e.stamp.mtime == stamp.mtime &&
        e.stamp.inode == stamp.inode)
      return e.version;

  const std::uint32_t version = FileVersionNumber(executablePath);
  if (version == 0) return 0;
  std::vector<Entry> kept;
  Stamp ignored;
  for (Entry& e : entries)
    if (e.path != executablePath && StampOf(e.path, &ignored)) kept.push_back(std::move(e));
  kept.push_back({version, stamp, executablePath});
  WriteCache(cacheFile, kept);
  return version;
}

std::uint32_t ToolVersionNumber(const std::string& executablePath) {
  return ToolVersionNumber(executablePath, ToolVersionCacheFile());
}

}  // namespace vessora::platform
