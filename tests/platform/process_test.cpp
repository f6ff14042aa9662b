#include "vessora/platform/process.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "vessora/platform/command_line.h"

namespace vessora::platform {
namespace {

const std::string kChild = QuoteArgument(VESSORA_TEST_CHILD);

// Reads everything until the output pipe ends.
std::string Drain(ChildProcess& child) {
  std::string all;
  char buffer[4096];
  while (child.WaitReadable(5000)) {
    std::size_t n;
    while ((n = child.Read(buffer, sizeof buffer)) > 0) all.append(buffer, n);
    while (child.Read(buffer, sizeof buffer, ChildProcess::Pipe::Error) > 0) {
    }
  }
  return all;
}

bool ProcessExists(long pid) { return pid > 0 && ::kill(static_cast<pid_t>(pid), 0) == 0; }

char ProcessState(long pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  // A process that ends meanwhile fails the read, and libstdc++ throws.
  try {
    std::getline(stat, line);
  } catch (const std::ios_base::failure&) {
    return '?';
  }
  std::size_t close = line.rfind(')');
  return close == std::string::npos || close + 2 >= line.size() ? '?' : line[close + 2];
}

TEST(Process, StartFailuresAreReportedNotRun) {
  struct Case {
    std::string line;
    StartResult expected;
  } cases[] = {
      {"", StartResult::SpawnFailed},
      {"   ", StartResult::SpawnFailed},
      {"\"/nonexistent/tool\" --x", StartResult::SpawnFailed},
      {"/etc/hostname", StartResult::SpawnFailed},  // not executable
      {"\"unterminated", StartResult::SpawnFailed},
  };
  for (const Case& c : cases) {
    ChildProcess child;
    Error error;
    EXPECT_EQ(child.Start(c.line, ChildProcess::Streams::MergedWithInput, &error), c.expected)
        << c.line;
    EXPECT_NE(error.code, 0u) << c.line;
    EXPECT_FALSE(error.message.empty()) << c.line;
    EXPECT_EQ(child.Pid(), 0);
  }
}

// One argument beyond the kernel's limit for a single one (32 pages): such
// a command only starts with its arguments in an option file, which the
// child names as "@FILE" and which is gone once the child is reaped.
TEST(Process, ALineTooLongForTheSystemGoesThroughAnOptionFile) {
  const std::string big(200 * 1024, 'x');
  const std::string line =
      kChild + " exit 0 " + QuoteArgument(big) + " " + QuoteArgument("ü \"q\" $HOME");
  {
    ChildProcess refused;
    Error error;
    EXPECT_EQ(refused.Start(line, ChildProcess::Streams::SeparateNoInput, &error),
              StartResult::SpawnFailed);
    EXPECT_EQ(error.code, static_cast<unsigned long>(E2BIG));
  }
  ChildProcess child;
  ASSERT_EQ(child.Start(line, ChildProcess::Streams::SeparateNoInput, nullptr,
                        ChildProcess::LongLines::OptionFile),
            StartResult::Started);
  const std::string file = child.OptionFile();
  ASSERT_FALSE(file.empty());
  std::ifstream in(file);
  EXPECT_EQ(nlohmann::json::parse(in),
            nlohmann::json(std::vector<std::string>{"exit", "0", big, "ü \"q\" $HOME"}));
  // The test child knows no option files: it names what it got.
  std::string errors;
  char buffer[4096];
  while (child.WaitReadable(5000)) {
    std::size_t n;
    while ((n = child.Read(buffer, sizeof buffer, ChildProcess::Pipe::Error)) > 0)
      errors.append(buffer, n);
    while (child.Read(buffer, sizeof buffer) > 0) {
    }
  }
  EXPECT_NE(errors.find("unknown mode @" + file), std::string::npos) << errors;
  child.WaitExit();
  EXPECT_FALSE(std::filesystem::exists(file));

  ChildProcess fits;
  ASSERT_EQ(fits.Start(kChild + " exit 0", ChildProcess::Streams::SeparateNoInput, nullptr,
                       ChildProcess::LongLines::OptionFile),
            StartResult::Started);
  EXPECT_EQ(fits.OptionFile(), "");
  EXPECT_EQ(fits.WaitExit().exitStatus, 0);
}

TEST(Process, MergesStderrIntoTheOutputPipe) {
  ChildProcess child;
  ASSERT_EQ(child.Start(kChild + " stderr 3 exit 0", ChildProcess::Streams::MergedWithInput),
            StartResult::Started);
  EXPECT_EQ(Drain(child), "012done\n");
  EXPECT_EQ(child.WaitExit().exitStatus, 0);
}

TEST(Process, ReportsExitStatusAndSignal) {
  ChildProcess exits;
  ASSERT_EQ(exits.Start(kChild + " exit 2", ChildProcess::Streams::MergedWithInput),
            StartResult::Started);
  ExitInfo e = exits.WaitExit();
  EXPECT_EQ(e.exitStatus, 2);
  EXPECT_EQ(e.signal, 0);
  EXPECT_FALSE(e.killed);

  ChildProcess crashes;
  ASSERT_EQ(crashes.Start(kChild + " crash", ChildProcess::Streams::MergedWithInput),
            StartResult::Started);
  ExitInfo c = crashes.WaitExit();
  EXPECT_EQ(c.exitStatus, -1);
  EXPECT_EQ(c.signal, SIGABRT);
}

TEST(Process, EchoesInputWrittenToIt) {
  ChildProcess child;
  ASSERT_EQ(child.Start(kChild + " echo", ChildProcess::Streams::MergedWithInput),
            StartResult::Started);
  EXPECT_EQ(child.WriteInput("abc\r\n", 5), 5u);
  // Reading the echo back: wait until it arrives.
  std::string got;
  char buffer[64];
  for (int i = 0; i < 100 && got.size() < 5; ++i) {
    child.WaitReadable(100);
    std::size_t n = child.Read(buffer, sizeof buffer);
    got.append(buffer, n);
  }
  EXPECT_EQ(got, "abc\r\n");
  child.Kill();
}

TEST(Process, KillEndsAChildThatIgnoresSigtermAndReapsIt) {
  ChildProcess child;
  ASSERT_EQ(child.Start(kChild + " ignore-term 60000", ChildProcess::Streams::MergedWithInput),
            StartResult::Started);
  long pid = child.Pid();
  ASSERT_GT(pid, 0);
  child.Kill();
  EXPECT_EQ(child.Pid(), 0);
  EXPECT_FALSE(ProcessExists(pid));  // gone and reaped, not a zombie
  ExitInfo info;
  EXPECT_TRUE(child.PollExit(&info));
  EXPECT_TRUE(info.killed);
  EXPECT_EQ(info.signal, SIGKILL);
}

TEST(Process, SuspendStopsAndResumeContinuesTheChild) {
  ChildProcess child;
  ASSERT_EQ(child.Start(kChild + " sleep 5000", ChildProcess::Streams::MergedWithInput),
            StartResult::Started);
  long pid = child.Pid();
  child.Suspend();
  char state = '?';
  for (int i = 0; i < 50 && (state = ProcessState(pid)) != 'T'; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(state, 'T');
  child.Resume();
  for (int i = 0; i < 50 && (state = ProcessState(pid)) == 'T'; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_NE(state, 'T');
  // A suspended child is killed without being resumed first.
  child.Suspend();
  child.Kill();
  EXPECT_FALSE(ProcessExists(pid));
}

TEST(Process, ReapedChildIsNeverSignalled) {
  ChildProcess child;
  ASSERT_EQ(child.Start(kChild + " exit 0", ChildProcess::Streams::MergedWithInput),
            StartResult::Started);
  child.WaitExit();
  EXPECT_EQ(child.Pid(), 0);
  child.Suspend();  // must be no-ops now: the pid may belong to someone else
  child.Resume();
  child.Kill();
}

TEST(Process, DestructorKillsARunningChild) {
  long pid;
  {
    ChildProcess child;
    ASSERT_EQ(child.Start(kChild + " sleep 60000", ChildProcess::Streams::MergedWithInput),
              StartResult::Started);
    pid = child.Pid();
  }
  EXPECT_FALSE(ProcessExists(pid));
}

TEST(Process, ChildRunsInItsOwnProcessGroup) {
  ChildProcess child;
  ASSERT_EQ(child.Start(kChild + " pid", ChildProcess::Streams::MergedWithInput),
            StartResult::Started);
  std::string line;
  char buffer[64];
  for (int i = 0; i < 100 && line.find('\n') == std::string::npos; ++i) {
    child.WaitReadable(100);
    line.append(buffer, child.Read(buffer, sizeof buffer));
  }
  long pid = 0, group = 0;
  ASSERT_EQ(std::sscanf(line.c_str(), "%ld %ld", &pid, &group), 2);
  EXPECT_EQ(pid, child.Pid());
  EXPECT_EQ(group, pid);
  EXPECT_NE(group, static_cast<long>(::getpgrp()));
  child.Kill();
}

// Started with SIGCHLD ignored (which a parent may leave us), the kernel
// would reap our children itself and no exit status could be read. Runs in a
// freshly started test process, since the set-up happens once per process.
[[noreturn]] void RunChildWithSigchldIgnored() {
  ::signal(SIGCHLD, SIG_IGN);
  ChildProcess child;
  if (child.Start(kChild + " exit 3", ChildProcess::Streams::MergedWithInput) !=
      StartResult::Started)
    std::_Exit(10);
  std::_Exit(child.WaitExit().exitStatus == 3 ? 0 : 11);
}

TEST(ProcessDeathTest, ExitStatusIsReadEvenIfSigchldWasIgnored) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(RunChildWithSigchldIgnored(), ::testing::ExitedWithCode(0), "");
}

TEST(Capture, ReturnsStdoutAndSurvivesAFloodOnStderr) {
  // Far more than a pipe buffer on stderr before stdout: reading only one
  // pipe at a time would deadlock here.
  CaptureResult run = ExecuteAndCapture(kChild + " stderr 1000000 print 5");
  ASSERT_TRUE(run.started);
  EXPECT_EQ(run.output, "done\n01234");
  EXPECT_EQ(run.exit.exitStatus, 0);
  // Of the flood only the end is kept, and that whole: the child writes
  // "0123456789..." over again, starting afresh every 4096 bytes.
  EXPECT_GE(run.errors.size(), 64u * 1024);
  EXPECT_LE(run.errors.size(), 128u * 1024);
  std::string flood;
  for (std::size_t i = 0; i < 1000000; ++i) flood += static_cast<char>('0' + i % 4096 % 10);
  EXPECT_TRUE(flood.ends_with(run.errors));
}

TEST(Capture, KeepsStandardErrorApart) {
  CaptureResult run = ExecuteAndCapture(
      "/bin/sh -c \"echo out; echo 'Error: first' >&2; echo 'Error: last' >&2; exit 2\"");
  ASSERT_TRUE(run.started);
  EXPECT_EQ(run.output, "out\n");
  EXPECT_EQ(run.errors, "Error: first\nError: last\n");
  EXPECT_EQ(run.exit.exitStatus, 2);
}

TEST(Capture, CollectsLargeOutputWhole) {
  CaptureResult run = ExecuteAndCapture(kChild + " print 3000000");
  ASSERT_TRUE(run.started);
  EXPECT_EQ(run.output.size(), 3000000u);
}

// A stop ends a capture whose child would run for a minute: the child is
// killed and reaped; one requested before the call starts nothing.
TEST(Capture, AStopEndsTheChildAndAnEarlyOneStartsNone) {
  std::stop_source early;
  early.request_stop();
  const CaptureResult never = ExecuteAndCapture(kChild + " ignore-term 60000", early.get_token());
  EXPECT_TRUE(never.cancelled);
  EXPECT_FALSE(never.started);

  std::stop_source stop;
  std::jthread stopper([&stop] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    stop.request_stop();
  });
  const CaptureResult run = ExecuteAndCapture(kChild + " ignore-term 60000", stop.get_token());
  EXPECT_TRUE(run.cancelled);
  if (run.started) {
    EXPECT_TRUE(run.exit.killed);
    EXPECT_EQ(run.exit.signal, SIGKILL);
  }
}

TEST(Capture, AMissingProgramGivesNothing) {
  CaptureResult run = ExecuteAndCapture("\"/nonexistent/mkvinfo\" x");
  EXPECT_FALSE(run.started);
  EXPECT_TRUE(run.output.empty());
  ASSERT_TRUE(run.startError.has_value());
  EXPECT_EQ(run.startError->code, static_cast<unsigned long>(ENOENT));
  EXPECT_EQ(run.startError->message, std::strerror(ENOENT));
}

// Sets environment variables for one test and puts the old values back.
class ScopedEnvironment {
 public:
  explicit ScopedEnvironment(const std::vector<std::pair<const char*, const char*>>& values) {
    for (const char* name : kLocaleVariables) {
      const char* old = std::getenv(name);
      saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
      ::unsetenv(name);
    }
    for (auto [name, value] : values) ::setenv(name, value, 1);
  }
  ~ScopedEnvironment() {
    for (const auto& [name, value] : saved_) {
      if (value)
        ::setenv(name.c_str(), value->c_str(), 1);
      else
        ::unsetenv(name.c_str());
    }
  }

 private:
  static constexpr const char* kLocaleVariables[] = {"LC_ALL", "LC_CTYPE", "LC_MESSAGES",
                                                     "LC_NUMERIC", "LANG"};
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// A child whose inherited locale cannot be loaded gets LC_ALL=C.UTF-8, and
// only then; the rest of the environment is passed on as it is.
TEST(Capture, AChildGetsALocaleItCanLoad) {
  struct Case {
    std::vector<std::pair<const char*, const char*>> environment;
    const char* seen;  // LC_ALL|LANG|LC_MESSAGES|VESSORA_MARK in the child
  } cases[] = {
      {{{"LC_ALL", "xx_YY.UTF-8"}}, "C.UTF-8|||kept"},
      {{{"LANG", "xx_YY.UTF-8"}}, "C.UTF-8|xx_YY.UTF-8||kept"},
      {{{"LANG", "C.UTF-8"}, {"LC_MESSAGES", "xx_YY"}}, "C.UTF-8|C.UTF-8|xx_YY|kept"},
      {{{"LANG", "C.UTF-8"}}, "-|C.UTF-8||kept"},
      {{{"LC_ALL", "C"}, {"LANG", "xx_YY.UTF-8"}}, "C|xx_YY.UTF-8||kept"},
      {{}, "-|||kept"},
  };
  ::setenv("VESSORA_MARK", "kept", 1);
  for (const Case& c : cases) {
    ScopedEnvironment environment(c.environment);
    CaptureResult run = ExecuteAndCapture(
        "/bin/sh -c 'printf %s \"${LC_ALL--}|$LANG|$LC_MESSAGES|$VESSORA_MARK\"'");
    ASSERT_TRUE(run.started);
    EXPECT_EQ(run.output, c.seen);
  }
  ::unsetenv("VESSORA_MARK");
}

}  // namespace
}  // namespace vessora::platform
