#pragma once

// vessora-cli: the item list and the extraction of the window, for scripts.
//
//   vessora-cli list FILE
//   vessora-cli extract FILE (--all | --items KEY[,KEY...]) [--out DIR]
//                            [--ogm] [--dry-run]

#include <iosfwd>
#include <string>
#include <vector>

namespace vessora::cli {

// Exit statuses: every tool run exited 0; the worst was a warning; anything
// else (a failure, bad input, an abort).
enum ExitStatus : int { kExitOk = 0, kExitWarnings = 1, kExitFailure = 2 };

// Runs the command line `args` (without the program name). Output goes to
// `out`, messages and progress to `err`.
int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace vessora::cli
