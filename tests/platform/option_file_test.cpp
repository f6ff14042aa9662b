// Option files hold every output path of a command: each is named after
// the process that wrote it, and those of processes that have ended (a run
// killed hard) are removed when the next one is written.

#include "common/option_file.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <string>

#include "vessora/platform/staging.h"

namespace vessora::platform::detail {
namespace {

namespace fs = std::filesystem;

TEST(OptionFiles, AreNamedAfterTheirProcessAndStaleOnesGoWhenOneIsWritten) {
  const fs::path folder =
      fs::temp_directory_path() / ("vessora_options_" + std::to_string(::getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder);
  const char* oldTmp = std::getenv("TMPDIR");
  const std::string savedTmp = oldTmp ? oldTmp : "";
  ::setenv("TMPDIR", folder.c_str(), 1);

  const long self = CurrentProcessId();
  const auto start = ProcessStartTime(self);
  ASSERT_TRUE(start);
  const std::string me = std::to_string(self);
  const std::string gone = std::to_string(INT_MAX - 1);
  struct Case {
    std::string name;
    bool stale;
  };
  const Case cases[] = {
      {"vessora-arguments-" + me + "-" + std::to_string(*start) + "-aB3xYz.json", false},
      {"vessora-arguments-" + me + "-" + std::to_string(*start + 1) + "-aB3xYz.json", true},
      {"vessora-arguments-" + gone + "-" + std::to_string(*start) + "-aB3xYz.json", true},
      {"vessora-arguments-" + gone + "-0-aB3xYz.json", true},
      {"vessora-arguments-" + me + "-0-aB3xYz.json", false},  // start unknown: the id decides
      {"vessora-arguments-aB3xYz.json", false},                // no owner in the name
      {"vessora-arguments-" + gone + "-1-aB3xYz.txt", false},
      {"other-" + gone + "-1-aB3xYz.json", false},
  };
  for (const Case& c : cases) std::ofstream(folder / c.name) << "[]";
  fs::create_directory(folder / ("vessora-arguments-" + gone + "-1-folder.json"));

  Error error;
  const std::string path = WriteOptionFile({"--ui-language", "en_US", "/out/a b.srt"}, &error);
  ASSERT_FALSE(path.empty()) << error.Text();
  const std::string name = fs::path(path).filename().string();
  EXPECT_TRUE(name.starts_with("vessora-arguments-" + me + "-" + std::to_string(*start) + "-"))
      << name;
  EXPECT_TRUE(fs::exists(path));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(fs::exists(folder / c.name), !c.stale);
  }
  EXPECT_TRUE(fs::exists(folder / ("vessora-arguments-" + gone + "-1-folder.json")));

  if (oldTmp)
    ::setenv("TMPDIR", savedTmp.c_str(), 1);
  else
    ::unsetenv("TMPDIR");
  fs::remove_all(folder);
}

}  // namespace
}  // namespace vessora::platform::detail
