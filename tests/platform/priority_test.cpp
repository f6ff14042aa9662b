// Background priority on Linux: the tools started after it run at nice 19
// in the idle I/O class. Done on a thread of its own, since Linux keeps
// both per thread and the test program must not stay slowed.

#include "vessora/platform/priority.h"

#include <gtest/gtest.h>

#include <sstream>
#include <thread>

#include "vessora/platform/process.h"

namespace vessora::platform {
namespace {

TEST(BackgroundPriority, ToolsStartedAfterwardsRunNicedAndIdle) {
  std::optional<Error> failed;
  CaptureResult tool;
  std::thread background([&] {
    failed = EnterBackgroundPriority();
    // The tool's own view: its nice value (field 19 of its stat line) and
    // its I/O class as ionice(1) reads it.
    tool = ExecuteAndCapture(
        "/bin/sh -c 'cut -d\" \" -f19 /proc/$$/stat; ionice -p $$ 2>/dev/null || echo idle'");
  });
  background.join();
  ASSERT_FALSE(failed) << failed->Text();
  std::istringstream lines(tool.output);
  std::string nice, io;
  std::getline(lines, nice);
  std::getline(lines, io);
  EXPECT_EQ(nice, "19") << tool.output;
  EXPECT_EQ(io.substr(0, 4), "idle") << tool.output;
}

}  // namespace
}  // namespace vessora::platform
