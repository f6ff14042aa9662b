#include "vessora/platform/version.h"

#include <cctype>
#include <cstdio>

namespace vessora::platform {

std::uint32_t PackVersion(std::uint32_t major, std::uint32_t minor,
                          std::uint32_t release, std::uint32_t build) {
  // Deliberately no masking: a part above 255 carries into the byte above,
  // exactly as the packed number has always been formed.
  return (major << 24) + (minor << 16) + (release << 8) + build;
}

std::string FormatVersion(std::uint32_t version) {
  char text[32];
  std::snprintf(text, sizeof text, "%u.%u.%u.%u", (version >> 24) & 0xFFu,
                (version >> 16) & 0xFFu, (version >> 8) & 0xFFu,
                version & 0xFFu);
  return text;
}

std::uint32_t ParseToolVersion(std::string_view versionText) {
  std::string_view line = versionText.substr(0, versionText.find_first_of("\r\n"));
  // Find a word that starts with "v" followed by a digit: "mkvextract v74.0.0 (...)".
  for (std::size_t i = 0; i + 1 < line.size(); ++i) {
    bool wordStart = i == 0 || line[i - 1] == ' ';
    if (!wordStart || line[i] != 'v' ||
        !std::isdigit(static_cast<unsigned char>(line[i + 1])))
      continue;
    std::uint32_t parts[4] = {0, 0, 0, 0};
    std::size_t p = i + 1;
    for (int part = 0; part < 4 && p < line.size(); ++part) {
      if (!std::isdigit(static_cast<unsigned char>(line[p]))) break;
      std::uint32_t value = 0;
      while (p < line.size() && std::isdigit(static_cast<unsigned char>(line[p]))) {
        value = value * 10 + static_cast<std::uint32_t>(line[p] - '0');
        if (value > 0xFFFFu) value = 0xFFFFu;  // the parts are 16-bit fields
        ++p;
      }
      parts[part] = value;
      if (p < line.size() && line[p] == '.') ++p;
      else break;
    }
    return PackVersion(parts[0], parts[1], parts[2], parts[3]);
  }
  return 0;
}

}  // namespace vessora::platform
