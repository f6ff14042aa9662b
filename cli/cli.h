#pragma once

// vessora-cli: the item list and the extraction of the window, for scripts.
//
//   vessora-cli list FILE
//   vessora-cli list --json FILE...
//   vessora-cli extract FILE (--all | --items KEY[,KEY...]) [--out DIR]
//                            [--ogm] [--container raw|mka] [--no-bom]
//                            [--dry-run] [--overwrite | --skip-existing]
//   vessora-cli extract FILE|FOLDER... --select RULE [--select RULE...]
//                            [--name TEMPLATE|@media] [--out DIR] [--recursive]
//                            [--ogm] [--container raw|mka] [--no-bom]
//                            [--dry-run] [--overwrite | --skip-existing]
//   vessora-cli history [--failed] [--json] [--limit N]
//
// The second form extracts what the rules take from every file (a folder
// stands for its Matroska files), one mkvextract call per file, and prints
// one line per file: its path, a tab, its outcome.
//
// `history` prints the record of outputs (history.h); it needs no tool.
//
// A dry run whose standard output is closed (`| head`) stops there, with
// exit status 141 (as a shell reports a program that SIGPIPE ended).
//
// "--" ends the options, so a file whose name starts with "-" can be named.

#include <iosfwd>
#include <string>
#include <vector>

namespace vessora::cli {

// Exit statuses: every tool run exited 0; the worst was a warning; anything
// else (a failure, bad input, an abort).
enum ExitStatus : int { kExitOk = 0, kExitWarnings = 1, kExitFailure = 2 };

struct CliOptions {
  // Show the extraction's percentage on `err` on a line that rewrites
  // itself with CR: only for a terminal, never into a file.
  bool progress = false;
};

// Runs the command line `args` (without the program name). Output (the item
// list, the command lines of a dry run, the files an extraction wrote) goes
// to `out`; messages and progress to `err`. Ctrl+C, SIGTERM and SIGHUP during
// an extraction abort it; its unfinished outputs are removed.
int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
           const CliOptions& options = {});

// The exit status of the program whose command ended with `status`, once
// standard output (std::cout and stdout) has been flushed: a write to it
// that failed (a full disk, /dev/full, an I/O error) means output was lost,
// which is said on `err` ("Could not write to standard output: REASON")
// and makes the status kExitFailure; a reader that has gone (a closed pipe)
// gives 141 without a message, as for a dry run. Otherwise `status`.
int FinishStandardOutput(int status, std::ostream& err);

}  // namespace vessora::cli
