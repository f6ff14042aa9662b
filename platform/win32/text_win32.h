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

// The form of a UTF-8 path to hand to every Win32 file call: absolute, and
// with the \\?\ prefix (\\?\UNC\server\share\... for a UNC path), which
// lifts the MAX_PATH limit whatever the system's long-path policy says.
// The path is first made absolute by GetFullPathNameW, which also does what
// a plain call would do to it (/ becomes \, "." and ".." go, trailing dots
// and blanks of a name go), so the prefixed form names the same file as
// the plain one. A path already in the \\?\ form, and a device path
// (\\.\NUL, as GetFullPathNameW turns "x\NUL" into), stay as they are.
// Empty stays empty.
std::wstring LongPath(std::string_view path);
std::wstring LongPath(const std::wstring& path);

// `path` (a LongPath form) without the separators at its end, so that a
// name can be joined to it with one separator: in the \\?\ form a doubled
// separator is not read as one, and the call fails (ERROR_INVALID_NAME). A
// drive's root keeps its separator ("\\?\C:\").
std::wstring WithoutTrailingSeparators(std::wstring path);

// The plain form of a path LongPath (or GetFinalPathNameByHandleW) gave:
// the prefix taken off again.
std::wstring PlainPath(const std::wstring& path);

}  // namespace vessora::platform::win32
