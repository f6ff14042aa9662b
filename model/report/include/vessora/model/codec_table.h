#pragma once

// Output file extensions for Matroska codec identifiers.

#include <string>
#include <string_view>

namespace vessora {

// The extension (no dot) for `codec`: the extension of the last table row
// whose key contains `codec` as a whole (compared with case). Empty when no
// row matches; an empty identifier matches none.
std::string CodecToExtension(std::string_view codec);

}  // namespace vessora
