// The tool version remembered per tool file: a start asks the tool only
// when the file is new or has changed.

#include "vessora/platform/tool_version.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "vessora/platform/version.h"

namespace vessora::platform {
namespace {

namespace fs = std::filesystem;

class ToolVersionCache : public testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/vessora-toolversion-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    tool_ = dir_ / "mkvextract";
    cache_ = (dir_ / "cache" / "vessora" / "tool-versions").string();
    WriteTool("12.0.0");
  }
  void TearDown() override { fs::remove_all(dir_); }

  // A stand-in tool that answers --version with `version` and counts its
  // runs in a file beside it.
  void WriteTool(const std::string& version) {
    std::ofstream(tool_) << "#!/bin/sh\necho run >> '" << (dir_ / "runs").string()
                         << "'\necho \"mkvextract v" << version << " ('x') 64-bit\"\n";
    fs::permissions(tool_, fs::perms::owner_all);
  }
  int Runs() const {
    std::ifstream in(dir_ / "runs");
    int lines = 0;
    for (std::string line; std::getline(in, line);) ++lines;
    return lines;
  }
  std::string CacheText() const {
    std::ifstream in(cache_);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  fs::path dir_;
  fs::path tool_;
  std::string cache_;
};

TEST_F(ToolVersionCache, AsksTheToolOnlyUntilItsAnswerIsStored) {
  EXPECT_EQ(ToolVersionNumber(tool_.string(), cache_), PackVersion(12, 0, 0, 0));
  EXPECT_EQ(Runs(), 1);
  EXPECT_EQ(ToolVersionNumber(tool_.string(), cache_), PackVersion(12, 0, 0, 0));
  EXPECT_EQ(ToolVersionNumber(tool_.string(), cache_), PackVersion(12, 0, 0, 0));
  EXPECT_EQ(Runs(), 1);
}

TEST_F(ToolVersionCache, AChangedToolIsAskedAgain) {
  EXPECT_EQ(ToolVersionNumber(tool_.string(), cache_), PackVersion(12, 0, 0, 0));
  // An update of the same length, distinguished only by its time.
  WriteTool("13.0.0");
  fs::last_write_time(tool_, fs::last_write_time(tool_) + std::chrono::seconds(5));
  EXPECT_EQ(ToolVersionNumber(tool_.string(), cache_), PackVersion(13, 0, 0, 0));
  EXPECT_EQ(Runs(), 2);
  EXPECT_EQ(ToolVersionNumber(tool_.string(), cache_), PackVersion(13, 0, 0, 0));
  EXPECT_EQ(Runs(), 2);
  // One line per tool file, not one per version seen.
  const std::string text = CacheText();
  EXPECT_EQ(text.find(std::to_string(PackVersion(12, 0, 0, 0))), std::string::npos) << text;
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
}

TEST_F(ToolVersionCache, AToolReplacedByAnotherFileIsAskedAgain) {
  EXPECT_EQ(ToolVersionNumber(tool_.string(), cache_), PackVersion(12, 0, 0, 0));
  // As a package manager replaces it: a new file renamed over the old one,
  // of the same size and (the file system's clock being coarse) perhaps the
  // same time.
  const auto time = fs::last_write_time(tool_);
  const fs::path old = dir_ / "old-mkvextract";
  fs::rename(tool_, old);
  WriteTool("13.0.0");
  fs::last_write_time(tool_, time);
  EXPECT_EQ(ToolVersionNumber(tool_.string(), cache_), PackVersion(13, 0, 0, 0));
  EXPECT_EQ(Runs(), 2);
}

TEST_F(ToolVersionCache, UnreadableCacheLinesAndGoneToolsAreDropped) {
  fs::create_directories(fs::path(cache_).parent_path());
  std::ofstream(cache_) << "garbage\n"
                        << "0\t1\t2\t3\t" << tool_.string() << "\n"  // version 0 never counts
                        << "1191182336\t10\t20\t30\t/nonexistent/mkvextract\n"
                        << "1191182336\t10\t20\t30\t" << tool_.string();  // no line end
  EXPECT_EQ(ToolVersionNumber(tool_.string(), cache_), PackVersion(12, 0, 0, 0));
  EXPECT_EQ(Runs(), 1);
  const std::string text = CacheText();
  EXPECT_EQ(text.find("garbage"), std::string::npos) << text;
  EXPECT_EQ(text.find("/nonexistent"), std::string::npos) << text;
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
}

TEST_F(ToolVersionCache, AnUnreadableVersionIsNotStored) {
  std::ofstream(tool_) << "#!/bin/sh\necho run >> '" << (dir_ / "runs").string()
                       << "'\necho no version\n";
  EXPECT_EQ(ToolVersionNumber(tool_.string(), cache_), 0u);
  EXPECT_EQ(ToolVersionNumber(tool_.string(), cache_), 0u);
  EXPECT_EQ(Runs(), 2);
  EXPECT_FALSE(fs::exists(cache_));
}

TEST_F(ToolVersionCache, WithoutAUsableCacheTheToolIsAskedEachTime) {
  // A cache folder that cannot be made: a file stands in its way.
  std::ofstream(dir_ / "blocked") << "";
  const std::string blocked = (dir_ / "blocked" / "tool-versions").string();
  for (const std::string& cache : {blocked, std::string()})
    EXPECT_EQ(ToolVersionNumber(tool_.string(), cache), PackVersion(12, 0, 0, 0));
  EXPECT_EQ(Runs(), 2);
  EXPECT_EQ(ToolVersionNumber((dir_ / "missing").string(), cache_), 0u);
}

TEST(ToolVersionCacheFile, FollowsTheXdgRules) {
  setenv("HOME", "/home/u", 1);
  setenv("XDG_CACHE_HOME", "/var/cache/u", 1);
  EXPECT_EQ(ToolVersionCacheFile(), "/var/cache/u/vessora/tool-versions");
  setenv("XDG_CACHE_HOME", "relative", 1);
  EXPECT_EQ(ToolVersionCacheFile(), "/home/u/.cache/vessora/tool-versions");
  unsetenv("XDG_CACHE_HOME");
  EXPECT_EQ(ToolVersionCacheFile(), "/home/u/.cache/vessora/tool-versions");
  unsetenv("HOME");
  EXPECT_EQ(ToolVersionCacheFile(), "");
}

}  // namespace
}  // namespace vessora::platform
