#pragma once

// UTF-8 inside the program, UTF-16 at every Windows call: the two
// conversions every Win32 file of the platform layer uses.

#include <string>
#include <string_view>

namespace vessora::platform::win32 {

// UTF-8 to UTF-16. Malformed sequences become U+FFFD.
std::wstring Widen(std::string_view text);

// UTF-16 to UTF-8. A lone surrogate becomes U+FFFD.
std::string Narrow(std::wstring_view text);

// The system's message for an error code from GetLastError(), in UTF-8,
// without the trailing line break.
std::string ErrorText(unsigned long code);

// An environment variable in UTF-8; empty when it is not set.
std::string Environment(const wchar_t* name);

}  // namespace vessora::platform::win32
