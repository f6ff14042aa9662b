// The tool version cache, the same on every OS: only where the cache lives
// and how a tool file is stamped differ (tool_version_<os>.cpp).

#include "vessora/platform/tool_version.h"

#include <cstdlib>
#include <string_view>
#include <utility>
#include <vector>

#include "tool_version_stamp.h"
#include "vessora/platform/files.h"
#include "vessora/platform/system.h"

namespace vessora::platform {
namespace {

// One line of the cache: "VERSION<TAB>SIZE<TAB>MTIME<TAB>ID<TAB>PATH".
struct Entry {
  std::uint32_t version = 0;
  ToolFileStamp stamp;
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
  // A file written on Windows may end its lines with CR LF.
  if (!fields[4].empty() && fields[4].back() == '\r') fields[4].remove_suffix(1);
  if (fields[0].empty() || fields[4].empty()) return false;
  char* end = nullptr;
  const std::string number(fields[0]);
  const unsigned long long version = std::strtoull(number.c_str(), &end, 10);
  if (*end != '\0' || version == 0 || version > 0xFFFFFFFFull) return false;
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

bool SameStamp(const ToolFileStamp& a, const ToolFileStamp& b) {
  return a.size == b.size && a.mtime == b.mtime && a.id == b.id;
}

}  // namespace

std::uint32_t ToolVersionNumber(const std::string& executablePath, const std::string& cacheFile) {
  ToolFileStamp stamp;
  // Tabs and line breaks cannot be stored in a line; such a path is asked
  // every time.
  if (cacheFile.empty() || executablePath.find_first_of("\t\r\n") != std::string::npos ||
      !StampOfToolFile(executablePath, &stamp))
    return FileVersionNumber(executablePath);

  std::vector<Entry> entries = ReadCache(cacheFile);
  for (const Entry& e : entries)
    if (e.path == executablePath && SameStamp(e.stamp, stamp)) return e.version;

  const std::uint32_t version = FileVersionNumber(executablePath);
  if (version == 0) return 0;
  std::string text;
  ToolFileStamp ignored;
  for (const Entry& e : entries) {
    if (e.path == executablePath || !StampOfToolFile(e.path, &ignored)) continue;
    text += std::to_string(e.version) + '\t' + e.stamp.size + '\t' + e.stamp.mtime + '\t' +
            e.stamp.id + '\t' + e.path + '\n';
  }
  text += std::to_string(version) + '\t' + stamp.size + '\t' + stamp.mtime + '\t' + stamp.id +
          '\t' + executablePath + '\n';
  // A cache that cannot be written only costs the tool's run next time.
  (void)ReplaceFileAtomically(cacheFile, text);
  return version;
}

std::uint32_t ToolVersionNumber(const std::string& executablePath) {
  return ToolVersionNumber(executablePath, ToolVersionCacheFile());
}

}  // namespace vessora::platform
