#pragma once

// The version of an MKVToolNix tool, remembered between runs.
//
// Asking a tool for its version (`mkvextract --version`) costs a process
// start, some tens of milliseconds, on every start of either program. The
// answer only changes when the tool file does, so it is kept in the user's
// cache folder, one line per tool file, keyed by the file's path, size,
// modification time and file id (inode; on Windows volume and file index).

#include <cstdint>
#include <string>

namespace vessora::platform {

// The cache file: $XDG_CACHE_HOME/vessora/tool-versions (an absolute
// $XDG_CACHE_HOME only), else ~/.cache/vessora/tool-versions; on Windows
// %LOCALAPPDATA%\Vessora\tool-versions. Empty when none can be named.
std::string ToolVersionCacheFile();

// FileVersionNumber(executablePath), taken from `cacheFile` when it holds a
// line for this path with the file's present size, modification time and
// file id;
// otherwise the tool is asked, and a non-zero answer is stored (0, an
// unreadable version, is not, so it is asked again next time). Storing
// drops the lines of tool files that no longer exist and replaces the file
// atomically, so programs starting side by side never read half a file.
// A cache that cannot be read or written only costs the tool's run; an
// empty `cacheFile` means no cache.
std::uint32_t ToolVersionNumber(const std::string& executablePath, const std::string& cacheFile);

// The same with ToolVersionCacheFile().
std::uint32_t ToolVersionNumber(const std::string& executablePath);

}  // namespace vessora::platform
