#pragma once

// MKVToolNix option files: a command's arguments in a file instead of on
// its command line, for commands longer than the system lets a program be
// started with. Shared by the process implementations of every OS.

#include <string>
#include <vector>

#include "vessora/platform/error.h"

namespace vessora::platform::detail {

// Writes `arguments` as an option file (a UTF-8 JSON array of strings, no
// byte order mark) into the temporary folder and returns its path; "" when
// it cannot be written or an argument is no valid UTF-8 (the file's
// encoding), and `error` says why.
std::string WriteOptionFile(const std::vector<std::string>& arguments, Error* error);

}  // namespace vessora::platform::detail
