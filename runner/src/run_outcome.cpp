#include "vessora/runner/run_outcome.h"

#include <cstdio>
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
      if (r.EndedWithWarnings()) return {RunOutcomeKind::Warnings, r.lastErrorLine};
      if (r.exitStatus < 0) {
        // Only Windows gives a status that reads negative: the NTSTATUS of
        // a crash (0xC0000005 and the like), which is known by its hex.
        // Whatever the tool printed last was not the cause.
        char code[16];
        std::snprintf(code, sizeof code, "0x%08X", static_cast<unsigned>(r.exitStatus));
        return {RunOutcomeKind::Failed, std::string("exit status ").append(code)};
      }
      // An exit 1 that is no warning (the tool was ended from outside)
      // names its status unless the tool said what went wrong.
      if (r.lastErrorLine.empty() ||
          (r.exitStatus == 1 && r.lastErrorLine.rfind("Error:", 0) != 0))
        return {RunOutcomeKind::Failed,
                std::string("exit status ").append(std::to_string(r.exitStatus))};
      return {RunOutcomeKind::Failed, r.lastErrorLine};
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
    case RunOutcomeKind::ProcessError:
      if (outcome.diskFull) return "提取失败 (磁盘已满): " + outcome.detail;
      return "提取失败: " + outcome.detail;
    case RunOutcomeKind::Aborted: return "中止.";
    case RunOutcomeKind::NoOutcome: return "Error.";
  }
  return "Error.";
}

}  // namespace vessora
