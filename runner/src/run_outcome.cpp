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
  switch (r.errorCode) {
    case kRunnerPipeError:
      return {RunOutcomeKind::PipeError, "Pipe Error."};
    case kRunnerProcessError:
      return {RunOutcomeKind::ProcessError, "Process Error."};
    case kRunnerChildEnded:
      if (r.signal != 0)
        return {RunOutcomeKind::Failed,
                r.lastErrorLine.empty()
                    ? std::string("mkvextract ended by signal ").append(std::to_string(r.signal))
                    : r.lastErrorLine};
      if (r.exitStatus == 0) return {RunOutcomeKind::Success, {}};
      if (r.exitStatus == 1) return {RunOutcomeKind::Warnings, r.lastErrorLine};
      return {RunOutcomeKind::Failed,
              r.lastErrorLine.empty()
                  ? std::string("exit status ").append(std::to_string(r.exitStatus))
                  : r.lastErrorLine};
    default:
      return {RunOutcomeKind::NoOutcome, {}};
  }
}

}  // namespace

RunOutcome ClassifyRun(TConsoleRedirector& runner) {
  return ClassifyResults(runner.Aborted(), runner.Results());
}

RunOutcome ClassifyResults(bool aborted, const std::vector<CommandResult>& results) {
  if (aborted) return {RunOutcomeKind::Aborted, {}};
  if (results.empty()) return {RunOutcomeKind::NoOutcome, {}};
  RunOutcome worst{RunOutcomeKind::Success, {}};
  for (std::size_t i = 0; i < results.size(); ++i) {
    RunOutcome judged = Judge(results[i]);
    // The first command of the worst kind names the fault.
    if (Severity(judged.kind) > Severity(worst.kind)) {
      worst = judged;
      worst.command = static_cast<int>(i);
    }
  }
  if (worst.kind == RunOutcomeKind::Success) worst.command = -1;
  return worst;
}

std::string OutcomeStatusText(const RunOutcome& outcome) {
  switch (outcome.kind) {
    case RunOutcomeKind::Success: return "提取成功!";
    case RunOutcomeKind::Warnings: return "提取完成，但有警告。";
    case RunOutcomeKind::Failed:
    case RunOutcomeKind::PipeError:
    case RunOutcomeKind::ProcessError: return "提取失败: " + outcome.detail;
    case RunOutcomeKind::Aborted: return "中止.";
    case RunOutcomeKind::NoOutcome: return "Error.";
  }
  return "Error.";
}

}  // namespace vessora
