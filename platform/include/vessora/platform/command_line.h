#pragma once

// Quoting paths into command lines and splitting command lines into words.
//
// The two are exact inverses: SplitCommandLine(QuoteArgument(s)) gives back
// {s} for every s. On POSIX the rules are a subset of the POSIX shell's, so a
// line built here can also be pasted into a terminal and runs the same words.
// On Windows they are the C runtime's and CommandLineToArgvW's (the child
// gets exactly these words); ScriptLine makes a line exact for cmd.exe.

#include <string>
#include <string_view>
#include <vector>

namespace vessora::platform {

// Quotes one argument. A text with nothing special in it beyond blanks keeps
// the plain "..." look; anything a shell or the splitter would read
// differently (quotes, backslash, $, backquote, !, control characters) is
// quoted so that it survives both.
std::string QuoteArgument(std::string_view argument);

// A command line as a line of a script that runs it, for the command lines
// shown to be copied (the batch preview, --dry-run). On POSIX it is the
// line itself: QuoteArgument's quoting is the shell's. On Windows it is a
// line of a .bat file for cmd.exe with delayed expansion off (its
// default): every % is doubled (cmd.exe expands %NAME% inside double
// quotes too), and where cmd.exe is outside quotes (a \" in an argument
// toggles its quote state, as every " does) ^ & | < > ( ) are escaped with
// ^; ! stays, being literal there. Such a line is not for the prompt,
// where %% stays %%.
std::string ScriptLine(std::string_view commandLine);

// The file name extension of the scripts ScriptLine's lines are for:
// ".bat" on Windows, ".sh" on POSIX.
const char* ScriptExtension();

// Splits a command line into its words. Returns an empty list for a blank
// line. `ok` (when given) is set to false on an unterminated quote, in which
// case the words read so far are returned.
std::vector<std::string> SplitCommandLine(std::string_view commandLine,
                                          bool* ok = nullptr);

}  // namespace vessora::platform
