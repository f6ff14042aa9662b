#pragma once

// The outcome of a whole extraction run, decided in one place from the
// runner's flags and the exit status of every command it ran.

#include <string>
#include <vector>

namespace vessora {

class TConsoleRedirector;
struct CommandResult;

enum class RunOutcomeKind {
  Success,       // every command ran and exited 0
  Warnings,      // every command ran; the worst ended with warnings (exit
                 // status 1, see CommandResult::EndedWithWarnings)
  Failed,        // a command exited with 2 or more (or 1 without warnings),
                 // or was ended by a signal
  PipeError,     // a command could not get its pipes
  ProcessError,  // a command could not be started
  Aborted,       // the user aborted the run
  NoOutcome,     // nothing ran, or the run was stopped without an abort
};

// What made a command fail (or, for Warnings, what the tool said), with
// the data in RunOutcome::detail and RunOutcome::number. The front ends
// word it.
enum class RunFailure {
  None,
  ToolLine,         // detail: the tool's last error (or warning) line
  Signal,           // number: the signal that ended the tool, which said nothing
  ExitStatus,       // number: the exit status; the tool said nothing to go by
  CrashStatus,      // number: Windows' NTSTATUS of a crash, known by its hex
  PipeError,        // detail: the system's reason the pipes could not be made
  ProcessError,     // detail: the system's reason the tool could not start
  NothingReplaced,  // finished, but another command of the same run failed,
                    // so none of its files replaced an earlier one
  ShortWrite,       // detail: the file the tool wrote short (a full disk)
  FolderInTheWay,   // detail: the folder that stands at an output's name
  NotMovedIn,       // detail: the system's reason a finished file could not
                    // be moved to its name
  NotStaged,        // detail: the system's reason the temporary folder
                    // could not be made; nothing ran
};

struct RunOutcome {
  RunOutcomeKind kind = RunOutcomeKind::NoOutcome;
  RunFailure cause = RunFailure::None;
  // See RunFailure; UTF-8, from the tool or the system, never our words.
  std::string detail;
  long long number = 0;
  // The index (in Results()) of the command that gave this outcome; -1 when
  // no single command did (success, abort, nothing ran).
  int command = -1;
  // For Failed: the file system the command wrote to was full when it
  // failed (OutputGuard::Finish finds out; the tool's own message rarely
  // says so).
  bool diskFull = false;
  // With diskFull: the folder (ending in a separator) whose file system
  // was full, and the bytes left there when that was found.
  std::string fullFolder = {};
  long long spaceLeft = 0;
};

// The outcome of a run from its aborted flag and its commands' results.
[[nodiscard]] RunOutcome ClassifyResults(bool aborted, const std::vector<CommandResult>& results);

// Precondition: the runner has ended (WaitUntilEnded), so nothing changes
// any more.
[[nodiscard]] RunOutcome ClassifyRun(TConsoleRedirector& runner);

}  // namespace vessora
