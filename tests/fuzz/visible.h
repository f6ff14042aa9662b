#pragma once

// Shows bytes of a fuzz input in a fault message: control characters,
// DEL and the backslash as \xNN, everything else as it is; cut after `max`
// bytes.

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

namespace vessora::fuzz {

inline std::string Visible(std::string_view text, std::size_t max = 400) {
  std::string out;
  for (std::size_t i = 0; i < text.size() && i < max; ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0x20 && c != 0x7f && c != '\\') {
      out += static_cast<char>(c);
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02x", c);
      out += hex;
    }
  }
  if (text.size() > max) out += "...";
  return out;
}

}  // namespace vessora::fuzz
