#pragma once

// Version numbers in the packed 32-bit form used throughout the program.

#include <cstdint>
#include <string>
#include <string_view>

namespace vessora::platform {

// major*2^24 + minor*2^16 + release*2^8 + build in unsigned 32-bit
// arithmetic, without masking: a part above 255 carries into the next byte.
std::uint32_t PackVersion(std::uint32_t major, std::uint32_t minor,
                          std::uint32_t release, std::uint32_t build);

// "%d.%d.%d.%d" of the number's four bytes, most significant first.
std::string FormatVersion(std::uint32_t version);

// Reads the version from the first line of a tool's --version text, such as
// "mkvextract v74.0.0 ('You Oughta Know') 64-bit" -> 74.0.0.0. Missing parts
// are 0; no "v<digits>" word gives 0.
std::uint32_t ParseToolVersion(std::string_view versionText);

}  // namespace vessora::platform
