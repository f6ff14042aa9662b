#include "vessora/runner/console_redirector.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>

#include <string>

#include "runner_test_util.h"

namespace vessora {
namespace {

using testing::Child;
using testing::OutputOf;
using testing::ProcessExists;
using testing::WaitForChild;
using testing::WaitTerminated;

TEST(Runner, RunsQueuedItemsInOrderAndKeepsEachResult) {
  TConsoleRedirector runner;
  testing::RunAll(runner, {"first=" + Child("sleep 300 exit 0"),
                           "second=" + Child("exit 1 \"Warning: something\"")});
  EXPECT_EQ(runner.CurrentQueueItemName(), "first");
  ASSERT_TRUE(WaitTerminated(runner));
  EXPECT_FALSE(runner.Aborted());
  EXPECT_EQ(runner.ErrorCode(), kRunnerChildEnded);
  EXPECT_EQ(runner.CurrentQueueItemName(), "");
  auto results = runner.Results();
  ASSERT_EQ(results.size(), 2u);
  EXPECT_EQ(results[0].name, "first");
  EXPECT_EQ(results[0].exitStatus, 0);
  EXPECT_EQ(results[1].name, "second");
  EXPECT_EQ(results[1].exitStatus, 1);
  EXPECT_EQ(results[1].lastErrorLine, "Warning: something");
  // Output belongs to the last command only.
  EXPECT_EQ(OutputOf(runner), "Warning: something\n");
}

TEST(Runner, CommandLineIsEverythingAfterTheFirstEquals) {
  TConsoleRedirector runner;
  runner.Run("name=" + Child("exit 0 a=b=c"));
  EXPECT_EQ(runner.CurrentQueueItemName(), "name");
  ASSERT_TRUE(WaitTerminated(runner));
  EXPECT_EQ(OutputOf(runner), "a=b=c\n");
}

TEST(Runner, AnItemThatCannotStartEndsTheRunWithCode2) {
  struct Case {
    const char* label;
    std::string first;
  } cases[] = {
      {"no equals sign", "no equals sign at all"},
      {"empty command line", "tracks="},
      {"missing program", "tracks=\"/nonexistent/mkvextract\" x"},
  };
  for (const Case& c : cases) {
    TConsoleRedirector runner;
    testing::RunAll(runner, {c.first, "two=" + Child("exit 0"), "three=" + Child("exit 0")});
    ASSERT_TRUE(WaitTerminated(runner)) << c.label;
    EXPECT_EQ(runner.ErrorCode(), kRunnerProcessError) << c.label;
    auto results = runner.Results();
    ASSERT_EQ(results.size(), 1u) << c.label;  // the others never started
    EXPECT_FALSE(results[0].startError.empty()) << c.label;
  }
}

// With no file descriptors left, the pipes cannot be made: that command
// gets code 1 and, unlike a failed start, the queue goes on. Runs in a child
// process of the test, whose descriptor limit it may lower freely; the exit
// status tells which check failed.
[[noreturn]] void RunQueueWithoutFreeDescriptors() {
  TConsoleRedirector runner;
  // Everything below the limit is in use: the next descriptor fails.
  const int lowestFree = ::dup(0);
  ::close(lowestFree);
  const rlimit limit{static_cast<rlim_t>(lowestFree), static_cast<rlim_t>(lowestFree)};
  if (::setrlimit(RLIMIT_NOFILE, &limit) != 0) std::_Exit(10);
  testing::RunAll(runner, {"one=" + Child("exit 0"), "two=" + Child("exit 0")});
  if (!WaitTerminated(runner)) std::_Exit(11);
  const auto results = runner.Results();
  if (results.size() != 2) std::_Exit(12);
  for (const CommandResult& r : results)
    if (r.errorCode != kRunnerPipeError || r.startError.empty()) std::_Exit(13);
  if (runner.ErrorCode() != kRunnerPipeError) std::_Exit(14);
  std::_Exit(0);
}

TEST(RunnerDeathTest, APipeFailureSkipsOnlyThatCommand) {
  EXPECT_EXIT(RunQueueWithoutFreeDescriptors(), ::testing::ExitedWithCode(0), "");
}

TEST(Runner, OutputPrintedJustBeforeTheEndIsKept) {
  // The child ends before the first poll cycle; what it printed must still
  // be collected so that a failing tool's last line can be shown.
  TConsoleRedirector runner;
  runner.Run("x=" + Child("exit 2 \"Error: The file could not be opened.\""));
  ASSERT_TRUE(WaitTerminated(runner));
  EXPECT_EQ(runner.ErrorCode(), kRunnerChildEnded);
  EXPECT_EQ(OutputOf(runner), "Error: The file could not be opened.\n");
  EXPECT_EQ(runner.Results().at(0).lastErrorLine, "Error: The file could not be opened.");
}

TEST(Runner, OutputPiecesAreFoldedAndCut) {
  struct Case {
    const char* label;
    std::string args;
    std::string expected;
  } cases[] = {
      {"1300 bytes arrive whole and in order", "print 1300", ""},
      {"CR CR LF becomes one CR", "bytes 410d0d0a42", "A\rB"},
      {"lone CR and CR LF pass", "bytes 410d420d0a43", "A\rB\r\nC"},
      {"a zero byte drops the rest of its piece", "bytes 41004243", "A"},
  };
  for (const Case& c : cases) {
    TConsoleRedirector runner;
    runner.Run("x=" + Child(c.args + " sleep 250"));
    ASSERT_TRUE(WaitTerminated(runner)) << c.label;
    std::string out = OutputOf(runner);
    if (c.expected.empty()) {
      ASSERT_EQ(out.size(), 1300u) << c.label;
      for (std::size_t i = 0; i < out.size(); ++i)
        ASSERT_EQ(out[i], static_cast<char>('0' + i % 10))
            << c.label << " at " << i;
    } else {
      EXPECT_EQ(out, c.expected) << c.label;
    }
  }
}

TEST(Runner, AbortEndsTheChildAndDropsTheQueue) {
  TConsoleRedirector runner;
  runner.Run("one=" + Child("ignore-term 60000"));
  runner.Run("two=" + Child("exit 0"));
  long pid = WaitForChild(runner);
  ASSERT_GT(pid, 0);
  runner.Abort();
  ASSERT_TRUE(WaitTerminated(runner));
  // Destruction joins the thread; the child has been reaped by then.
  auto results = runner.Results();
  EXPECT_TRUE(runner.Aborted());
  EXPECT_EQ(runner.ErrorCode(), kRunnerNoOutcome);
  EXPECT_EQ(runner.CurrentQueueItemName(), "");
  for (int i = 0; i < 200 && ProcessExists(pid); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_FALSE(ProcessExists(pid));
}

TEST(Runner, AbortWhileSuspendedStillEndsTheChild) {
  TConsoleRedirector runner;
  runner.Run("one=" + Child("sleep 60000"));
  long pid = WaitForChild(runner);
  ASSERT_GT(pid, 0);
  runner.SuspendProcess();
  runner.Abort();
  ASSERT_TRUE(WaitTerminated(runner));
  for (int i = 0; i < 200 && ProcessExists(pid); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_FALSE(ProcessExists(pid));
}

TEST(Runner, SuspendStopsProgressAndResumeContinuesIt) {
  TConsoleRedirector runner;
  runner.Run("p=" + Child("progress 100 20"));
  ASSERT_GT(WaitForChild(runner), 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  runner.SuspendProcess();
  std::this_thread::sleep_for(std::chrono::milliseconds(300));  // let the last bytes arrive
  std::string before = OutputOf(runner);
  std::this_thread::sleep_for(std::chrono::milliseconds(600));
  EXPECT_EQ(OutputOf(runner), before);  // nothing new while stopped
  runner.ResumeProcess();
  ASSERT_TRUE(WaitTerminated(runner));
  EXPECT_GT(OutputOf(runner).size(), before.size());
  EXPECT_EQ(runner.Results().at(0).exitStatus, 0);
}

// The pause button can land between two commands of a run: the next one
// must not start before the run is resumed, and an abort then runs nothing.
TEST(Runner, APauseBetweenCommandsHoldsTheNextOne) {
  for (const bool resume : {true, false}) {
    SCOPED_TRACE(resume ? "resumed" : "aborted");
    TConsoleRedirector runner;
    runner.SuspendProcess();
    testing::RunAll(runner, {"a=" + Child("exit 0"), "b=" + Child("exit 0")});
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_TRUE(runner.Results().empty());
    EXPECT_EQ(runner.ProcessId(), 0);
    EXPECT_FALSE(runner.Terminated());
    if (resume) runner.ResumeProcess();
    else runner.Abort();
    ASSERT_TRUE(WaitTerminated(runner));
    runner.WaitUntilEnded();
    EXPECT_EQ(runner.Results().size(), resume ? 2u : 0u);
  }
}

TEST(Runner, SuspendWithNoChildDoesNothing) {
  TConsoleRedirector runner;
  runner.SuspendProcess();
  runner.ResumeProcess();
  EXPECT_EQ(runner.CurrentQueueItemName(), "");
}

TEST(Runner, SendBuffFeedsTheChildsInput) {
  TConsoleRedirector runner;
  runner.Run("echo=" + Child("echo"));
  ASSERT_GT(WaitForChild(runner), 0);
  runner.SendBuff("abc");
  std::string out;
  for (int i = 0; i < 200 && out.empty(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    out = OutputOf(runner);
  }
  EXPECT_EQ(out, "abc\r\n");
  {
    std::lock_guard guard(runner.Locker());
    EXPECT_TRUE(runner.SendCmd.empty());
  }
  runner.Abort();
  ASSERT_TRUE(WaitTerminated(runner));
}

TEST(Runner, DestroyEndsARunningChild) {
  long pid;
  {
    TConsoleRedirector runner;
    runner.Run("x=" + Child("ignore-term 60000"));
    pid = WaitForChild(runner);
    ASSERT_GT(pid, 0);
  }
  EXPECT_FALSE(ProcessExists(pid));
}

TEST(Runner, DestroyOfANeverStartedRunnerReturns) {
  TConsoleRedirector runner;
  EXPECT_FALSE(runner.Terminated());
  EXPECT_EQ(runner.ErrorCode(), kRunnerNoOutcome);
}

TEST(Runner, ATerminatedRunnerNeverRunsAgain) {
  TConsoleRedirector runner;
  runner.Run("a=" + Child("exit 0"));
  ASSERT_TRUE(WaitTerminated(runner));
  runner.Run("b=" + Child("exit 3"));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_EQ(runner.Results().size(), 1u);
}

TEST(ToolOutput, WarningLinesAndTheLastProgressAreFound) {
  struct Case {
    std::string output;
    bool warned;
    int progress;
  } cases[] = {
      {"", false, -1},
      {"Progress: 10%\rProgress: 100%\n", false, 100},
      {"Progress: 10%\rProgress: 1", false, 10},  // the last one cut off
      {"\xEF\xBB\xBFWarning: at the start of a redirected file\n", true, -1},
      {"Progress: 55%\r\nWarning: w\r\nProgress: 56%\r", true, 56},
      {"no Warning: in the middle\n", false, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.output);
    EXPECT_EQ(HasWarningLine(c.output), c.warned);
    EXPECT_EQ(LastProgress(c.output), c.progress);
  }
}

TEST(LastErrorLine, PicksTheToolsErrorLine) {
  struct Case {
    const char* output;
    const char* expected;
  } cases[] = {
      {"", ""},
      {"Progress: 10%\rProgress: 100%\n", ""},
      {"Extracting track 0\nError: boom\nProgress: 50%\r", "Error: boom"},
      {"Error: first\nsomething else\n", "Error: first"},
      {"Warning: only a warning\n", "Warning: only a warning"},
      {"  Error: padded  \r\n", "Error: padded"},
  };
  for (const Case& c : cases) EXPECT_EQ(LastErrorLine(c.output), c.expected) << c.output;
}

}  // namespace
}  // namespace vessora
