#include "vessora/platform/tool_version.h"

#include "vessora/platform/system.h"

namespace vessora::platform {

// The Windows tools carry their version in a version resource, which reads
// without starting the tool; remembering it would save nothing.
std::string ToolVersionCacheFile() { return {}; }

std::uint32_t ToolVersionNumber(const std::string& executablePath, const std::string&) {
  return FileVersionNumber(executablePath);
}

std::uint32_t ToolVersionNumber(const std::string& executablePath) {
  return FileVersionNumber(executablePath);
}

}  // namespace vessora::platform
