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

struct RunOutcome {
  RunOutcomeKind kind = RunOutcomeKind::NoOutcome;
  // For Failed: the tool's last error line (or what ended it); for
  // PipeError/ProcessError: the runner's text for the code.
  std::string detail;
  // The index (in Results()) of the command that gave this outcome; -1 when
  // no single command did (success, abort, nothing ran).
  int command = -1;
  // For Failed: the file system the command wrote to was full when it
  // failed (OutputGuard::Finish finds out; the tool's own message rarely
  // says so).
  bool diskFull = false;
};

// The outcome of a run from its aborted flag and its commands' results.
RunOutcome ClassifyResults(bool aborted, const std::vector<CommandResult>& results);

// Precondition: the runner has ended (WaitUntilEnded), so nothing changes
// any more.
RunOutcome ClassifyRun(TConsoleRedirector& runner);

// The status-line text for an outcome, as the window shows it.
std::string OutcomeStatusText(const RunOutcome& outcome);

}  // namespace vessora
