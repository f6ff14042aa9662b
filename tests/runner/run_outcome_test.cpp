#include "vessora/runner/run_outcome.h"

#include <gtest/gtest.h>

#include <vector>

#include "runner_test_util.h"
#include "vessora/runner/console_redirector.h"
#include "texts.h"

namespace vessora {
namespace {

using testing::Child;
using testing::WaitTerminated;

TEST(RunOutcome, JudgesTheWholeRunByEveryCommandsExit) {
  struct Case {
    const char* label;
    std::vector<std::string> items;
    RunOutcomeKind kind;
    const char* status;
  } cases[] = {
      {"all exit 0", {"a=" + Child("exit 0"), "b=" + Child("exit 0")}, RunOutcomeKind::Success,
       "提取成功!"},
      {"a warning", {"a=" + Child("exit 0"), "b=" + Child("exit 1 \"Warning: w\"")},
       RunOutcomeKind::Warnings, "提取完成，但有警告。"},
      {"an early failure is not hidden by a later success",
       {"a=" + Child("exit 2 \"Error: bad\""), "b=" + Child("exit 0")}, RunOutcomeKind::Failed,
       "提取失败: Error: bad"},
      {"failure beats warning",
       {"a=" + Child("exit 1 \"Warning: w\""), "b=" + Child("exit 2 \"Error: e\"")},
       RunOutcomeKind::Failed, "提取失败: Error: e"},
      {"a crash", {"a=" + Child("crash")}, RunOutcomeKind::Failed,
       "提取失败: about to crash"},
      {"a tool that cannot start", {"a=\"/nonexistent/mkvextract\""},
       RunOutcomeKind::ProcessError, "提取失败: Process Error."},
      // A tool ended from outside (taskkill /F, Task Manager) exits with 1
      // too: that is no warning unless the tool said so and got to its end.
      {"an exit 1 without a warning line", {"attachments=" + Child("exit 1 \"Extracting\"")},
       RunOutcomeKind::Failed, "提取失败: exit status 1"},
      {"an exit 1 whose tracks stopped short of 100 %",
       {"tracks=" + Child("progress 40 0 exit 1 \"Warning: w\"")}, RunOutcomeKind::Failed,
       "提取失败: exit status 1"},
      {"an exit 1 of tracks that never showed progress",
       {"tracks=" + Child("exit 1 \"Warning: w\"")}, RunOutcomeKind::Failed,
       "提取失败: exit status 1"},
      {"an exit 1 with a warning after 100 %",
       {"tracks=" + Child("progress 100 0 exit 1 \"Warning: w\"")}, RunOutcomeKind::Warnings,
       "提取完成，但有警告。"},
  };
  for (const Case& c : cases) {
    TConsoleRedirector runner;
    testing::RunAll(runner, c.items);
    ASSERT_TRUE(WaitTerminated(runner)) << c.label;
    RunOutcome outcome = ClassifyRun(runner);
    EXPECT_EQ(outcome.kind, c.kind) << c.label;
    EXPECT_EQ(cli::texts::RunStatus(outcome), c.status) << c.label;
  }
}

// The abort button stays enabled until the next tick: an abort that comes
// after the run has ended must not turn its success into "中止.".
TEST(RunOutcome, ACrashCodeIsShownInHex) {
  CommandResult crashed;
  crashed.errorCode = kRunnerChildEnded;
  crashed.exitStatus = static_cast<int>(0xC0000005u);
  crashed.lastErrorLine = "Progress: 40%";
  const RunOutcome outcome = ClassifyResults(false, {crashed});
  EXPECT_EQ(outcome.kind, RunOutcomeKind::Failed);
  EXPECT_EQ(outcome.cause, RunFailure::CrashStatus);
  EXPECT_EQ(cli::texts::RunDetail(outcome), "exit status 0xC0000005");
}

TEST(RunOutcome, AnAbortAfterTheEndChangesNothing) {
  TConsoleRedirector runner;
  runner.Run("a=" + Child("exit 0"));
  ASSERT_TRUE(WaitTerminated(runner));
  runner.Abort();
  EXPECT_FALSE(runner.Aborted());
  EXPECT_EQ(ClassifyRun(runner).kind, RunOutcomeKind::Success);
}

TEST(RunOutcome, AnAbortedRunIsAbortedWhateverRanBefore) {
  TConsoleRedirector runner;
  testing::RunAll(runner, {"a=" + Child("exit 0"), "b=" + Child("sleep 60000")});
  ASSERT_GT(testing::WaitForChild(runner), 0);
  runner.Abort();
  ASSERT_TRUE(WaitTerminated(runner));
  RunOutcome outcome = ClassifyRun(runner);
  EXPECT_EQ(outcome.kind, RunOutcomeKind::Aborted);
  EXPECT_EQ(cli::texts::RunStatus(outcome), "中止.");
}

}  // namespace
}  // namespace vessora

namespace vessora {
namespace {

// A command held back because a later one failed is not what went wrong:
// the later command's own reason is.
TEST(RunOutcome, TheFailingCommandNamesTheFaultNotTheOneItHeldBack) {
  CommandResult heldBack;
  heldBack.errorCode = kRunnerChildEnded;
  heldBack.exitStatus = 2;
  heldBack.placement = RunFailure::NothingReplaced;
  CommandResult failed;
  failed.errorCode = kRunnerChildEnded;
  failed.exitStatus = 2;
  failed.lastErrorLine = "Error: no language data";
  const RunOutcome outcome = ClassifyResults(false, {heldBack, failed});
  EXPECT_EQ(outcome.kind, RunOutcomeKind::Failed);
  EXPECT_EQ(outcome.cause, RunFailure::ToolLine);
  EXPECT_EQ(outcome.detail, "Error: no language data");
  EXPECT_EQ(outcome.command, 1);
}

}  // namespace
}  // namespace vessora
