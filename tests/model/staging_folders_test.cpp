// Which temporary folders left in an output folder are stale: those of
// processes that have ended, told by the process id and its start time,
// since ids are given again.

#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "vessora/model/output_files.h"
#include "vessora/platform/staging.h"

namespace vessora {
namespace {

namespace fs = std::filesystem;

TEST(StagingFolders, RemovesOnlyThoseOfProcessesThatEnded) {
  const fs::path root =
      fs::temp_directory_path() / ("vessora_stale_" + std::to_string(::getpid()));
  fs::remove_all(root);
  fs::create_directories(root);
  const long self = platform::CurrentProcessId();
  const auto start = platform::ProcessStartTime(self);
  ASSERT_TRUE(start);
  // An id no process can have (above the kernel's largest).
  const std::string gone = std::to_string(INT_MAX - 1);
  const std::string prefix(kStagingFolderPrefix);
  const std::string me = std::to_string(self);
  struct Case {
    std::string name;
    bool stale;
  };
  const Case cases[] = {
      {prefix + me + "-" + std::to_string(*start) + "-1", false},      // this process's
      {prefix + me + "-" + std::to_string(*start + 1) + "-1", true},   // an earlier one of the id
      {prefix + me + "-2", false},                                      // older form, id running
      {prefix + gone + "-2", true},                                     // older form, id free
      {prefix + gone + "-" + std::to_string(*start) + "-3", true},      // no such process
      {prefix + "notes", false},
      {prefix + me + "-x-1", false},
      {prefix + gone + "-1-2-3", false},
      {prefix + gone + "-", false},
      {prefix + "0-1", false},
  };
  for (const Case& c : cases) {
    fs::create_directory(root / c.name);
    std::ofstream(root / c.name / "staged.srt") << "x";
  }
  // Only folders count.
  std::ofstream(root / (prefix + gone + "-9")) << "a file";

  const std::vector<std::string> removed = RemoveStaleStagingFolders(root.string() + "/");
  const std::set<std::string> removedSet(removed.begin(), removed.end());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(fs::exists(root / c.name), !c.stale);
    EXPECT_EQ(removedSet.count(root.string() + "/" + c.name), c.stale ? 1u : 0u);
  }
  EXPECT_TRUE(fs::exists(root / (prefix + gone + "-9")));
  fs::remove_all(root);
}

TEST(StagingFolders, AProcessStartTimeNamesOneProcess) {
  const long self = platform::CurrentProcessId();
  const auto start = platform::ProcessStartTime(self);
  ASSERT_TRUE(start);
  EXPECT_EQ(platform::ProcessStartTime(self), start);
  EXPECT_FALSE(platform::ProcessStartTime(INT_MAX - 1));
  EXPECT_FALSE(platform::ProcessStartTime(0));
  // The parent started before this process: another process, another start
  // (or the same clock tick, never later).
  const auto parent = platform::ProcessStartTime(static_cast<long>(::getppid()));
  ASSERT_TRUE(parent);
  EXPECT_LE(*parent, *start);
}

}  // namespace
}  // namespace vessora
