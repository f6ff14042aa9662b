#pragma once

// Text from a file (names, descriptions) made safe to print as one line.

#include <string>
#include <string_view>

namespace vessora {

// `text` (UTF-8) with every character that could break a printed line or
// reorder it shown as an escape, so that one printed line stays one item:
// TAB, LF and CR as \t, \n and \r; the other C0 controls, DEL, the C1
// controls, the line and paragraph separators U+2028/U+2029 and the bidi
// controls (U+061C, U+200E, U+200F, U+202A-U+202E, U+2066-U+2069) as \uXXXX
// in lower-case hex; a backslash as \\, so that every escape reads back
// unambiguously; and a byte that is not part of valid UTF-8 as \xXX.
// Everything else is kept as it is.
std::string EscapeControlCharacters(std::string_view text);

// The same for a path, or a message that names one: with `backslashPaths`
// (the caller's OS separates folders with a backslash, as Windows does)
// backslashes stay single, so that "C:\Videos\x.mkv" reads as the path it
// is. (Windows names hold no C0 control characters, so "\n" in such a path
// is never a line break's escape.) The report module knows no OS, so the
// caller says which rule holds.
std::string EscapePathText(std::string_view text, bool backslashPaths);

}  // namespace vessora
