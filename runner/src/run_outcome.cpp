#include "vessora/runner/run_outcome.h"

#include <string>

#include "vessora/runner/console_redirector.h"

namespace vessora {
namespace {

// Higher is worse; the run takes the worst of its commands.
int Severity(RunOutcomeKind kind) {
  switch (kind) {
    case RunOutcomeKind::Success: return 0;
    case RunOutcomeKind::Warnings: return 1;
    case RunOutcomeKind::Failed: return 2;
    case RunOutcomeKind::NoOutcome: return 3;
    case RunOutcomeKind::PipeError: return 4;
    case RunOutcomeKind::ProcessError: return 5;
    case RunOutcomeKind::Aborted: return 6;
  }
  return 3;
}

RunOutcome Judge(const CommandResult& r) {
  using enum RunFailure;
  switch (r.errorCode) {
    case kRunnerPipeError:
      return {RunOutcomeKind::PipeError, PipeError, r.startError};
    case kRunnerProcessError:
      return {RunOutcomeKind::ProcessError, ProcessError, r.startError};
    case kRunnerChildEnded:
      // The tool finished, but its files could not be put in place.
      if (r.placement != None) return {RunOutcomeKind::Failed, r.placement, r.placementDetail};
      if (r.signal != 0) {
        if (r.lastErrorLine.empty()) return {RunOutcomeKind::Failed, Signal, {}, r.signal};
        return {RunOutcomeKind::Failed, ToolLine, r.lastErrorLine};
      }
      if (r.exitStatus == 0) return {RunOutcomeKind::Success, None, {}};
      if (r.EndedWithWarnings())
        return {RunOutcomeKind::Warnings, r.lastErrorLine.empty() ? None : ToolLine,
                r.lastErrorLine};
      // Only Windows gives a status that reads negative: the NTSTATUS of
      // a crash (0xC0000005 and the like). Whatever the tool printed last
      // was not the cause.
      if (r.exitStatus < 0)
        return {RunOutcomeKind::Failed, CrashStatus, {},
                static_cast<long long>(static_cast<unsigned>(r.exitStatus))};
      // An exit 1 that is no warning (the tool was ended from outside)
      // names its status unless the tool said what went wrong.
      if (r.lastErrorLine.empty() ||
          (r.exitStatus == 1 && r.lastErrorLine.rfind("Error:", 0) != 0))
        return {RunOutcomeKind::Failed, ExitStatus, {}, r.exitStatus};
      return {RunOutcomeKind::Failed, ToolLine, r.lastErrorLine};
    default:
      return {RunOutcomeKind::NoOutcome, None, {}};
  }
}

}  // namespace

RunOutcome ClassifyRun(TConsoleRedirector& runner) {
  return ClassifyResults(runner.Aborted(), runner.Results());
}

RunOutcome ClassifyResults(bool aborted, const std::vector<CommandResult>& results) {
  if (aborted) return {RunOutcomeKind::Aborted, RunFailure::None, {}};
  if (results.empty()) return {RunOutcomeKind::NoOutcome, RunFailure::None, {}};
  RunOutcome worst{RunOutcomeKind::Success, RunFailure::None, {}};
  for (std::size_t i = 0; i < results.size(); ++i) {
    RunOutcome judged = Judge(results[i]);
    // The first command of the worst kind names the fault; a command that
    // finished but was not put in place because another one failed
    // (NothingReplaced) only when no other command failed on its own.
    const bool namesTheCause = Severity(judged.kind) == Severity(worst.kind) &&
                               worst.cause == RunFailure::NothingReplaced &&
                               judged.cause != RunFailure::NothingReplaced;
    if (Severity(judged.kind) > Severity(worst.kind) || namesTheCause) {
      worst = judged;
      worst.command = static_cast<int>(i);
    }
  }
  if (worst.kind == RunOutcomeKind::Success) worst.command = -1;
  return worst;
}

}  // namespace vessora
