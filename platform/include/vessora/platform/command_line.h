#pragma once

// Quoting paths into command lines and splitting command lines into words.
//
// The two are exact inverses: SplitCommandLine(QuoteArgument(s)) gives back
// {s} for every s. On POSIX the rules are a subset of the POSIX shell's, so a
// line built here can also be pasted into a terminal and runs the same words.
// On Windows they are the C runtime's and CommandLineToArgvW's (the child
// gets exactly these words), and a line pastes into cmd.exe.

#include <string>
#include <string_view>
#include <vector>

namespace vessora::platform {

// Quotes one argument. A text with nothing special in it beyond blanks keeps
// the plain "..." look; anything a shell or the splitter would read
// differently (quotes, backslash, $, backquote, !, control characters) is
// quoted so that it survives both.
std::string QuoteArgument(std::string_view argument);

// Splits a command line into its words. Returns an empty list for a blank
// line. `ok` (when given) is set to false on an unterminated quote, in which
// case the words read so far are returned.
std::vector<std::string> SplitCommandLine(std::string_view commandLine,
                                          bool* ok = nullptr);

}  // namespace vessora::platform
