// `vessora-cli history` on a record of its own (VESSORA_RECORD), with runs
// written through the record library: what a user and a script read.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "vessora/model/record.h"
#include "vessora/platform/command_line.h"
#include "vessora/platform/process.h"

namespace vessora {
namespace {

namespace fs = std::filesystem;

constexpr std::int64_t kStart = 1'700'000'000'000;  // 2023-11-14 22:13:20 UTC

class HistoryTest : public ::testing::Test {
 protected:
  HistoryTest() {
    root_ = fs::temp_directory_path() /
            ("vessora_history_" + std::to_string(::getpid()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    fs::create_directories(root_);
    file_ = (root_ / "record.sqlite").string();
  }
  ~HistoryTest() override {
    std::error_code ec;
    fs::remove_all(root_, ec);
  }

  // vessora-cli with the record at `record` and the clock in UTC.
  platform::CaptureResult Cli(const std::vector<std::string>& args,
                              const std::string& record = {}) const {
    std::string line = "VESSORA_RECORD=" + platform::QuoteArgument(record.empty() ? file_ : record) +
                       " TZ=UTC0 " + platform::QuoteArgument(VESSORA_CLI);
    for (const std::string& a : args) line += " " + platform::QuoteArgument(a);
    return platform::ExecuteAndCapture("/bin/sh -c " + platform::QuoteArgument(line));
  }

  // Three runs a second apart: a succeeded one with an incomplete output,
  // a failed one with the tool's line, and one still running.
  void WriteRuns() {
    TRecord record(file_);
    ASSERT_EQ(record.GetState(), TRecord::State::Ready) << record.Problem();
    RecordedRun a;
    a.startedMs = kStart;
    a.program = "vessora";
    a.profile = "Anime";
    a.source = "/m/a.mkv";
    a.commands = {"mkvextract /m/a.mkv tracks 0:/o/a.h264 1:/o/a.aac"};
    const std::int64_t first = record.BeginRun(a);
    RecordedOutput video;
    video.source = a.source;
    video.item = "tracks=0";
    video.wanted = video.path = "/o/a.h264";
    video.stamp = {1, 2, 4096, 5};
    video.complete = true;
    RecordedOutput audio = video;
    audio.item = "tracks=1";
    audio.wanted = "/o/a.aac";
    audio.path = "/o/a_2.aac";
    audio.stamp.size = 77;
    audio.complete = false;
    record.AddOutputs(first, {video, audio});
    record.FinishRun(first, RecordedOutcome::Succeeded, {}, true);

    RecordedRun b = a;
    b.startedMs = kStart + 1000;
    b.program = "vessora-cli";
    b.profile.clear();
    b.source = "/m/b\nc.mkv";
    b.sourceComplete = false;
    const std::int64_t second = record.BeginRun(b);
    record.FinishRun(second, RecordedOutcome::Failed, "Error: boom", false);

    RecordedRun c = b;
    c.startedMs = kStart + 2000;
    c.source = "/m/c.mkv";
    record.BeginRun(c);
  }

  fs::path root_;
  std::string file_;
};

TEST_F(HistoryTest, AFreshRecordPrintsNothing) {
  const platform::CaptureResult result = Cli({"history"});
  EXPECT_EQ(result.exit.exitStatus, 0) << result.errors;
  EXPECT_EQ(result.output, "");
  EXPECT_EQ(result.errors, "");
  const platform::CaptureResult json = Cli({"history", "--json"});
  EXPECT_EQ(json.exit.exitStatus, 0) << json.errors;
  EXPECT_EQ(nlohmann::json::parse(json.output), nlohmann::json::array());
}

TEST_F(HistoryTest, PrintsRunsNewestFirstWithTheirOutputs) {
  WriteRuns();
  struct Case {
    const char* language;
    const char* expected;
  };
  const Case cases[] = {
      {"en",
       "2023-11-14 22:13:22\t/m/c.mkv\tNot finished\n"
       "2023-11-14 22:13:21\t/m/b\\nc.mkv\tFailed: Error: boom\n"
       "2023-11-14 22:13:20\t/m/a.mkv\tSucceeded\n"
       "  /o/a.h264\n"
       "  /o/a_2.aac\t(incomplete)\n"},
      {"zh_CN",
       "2023-11-14 22:13:22\t/m/c.mkv\t未结束\n"
       "2023-11-14 22:13:21\t/m/b\\nc.mkv\t失败: Error: boom\n"
       "2023-11-14 22:13:20\t/m/a.mkv\t成功\n"
       "  /o/a.h264\n"
       "  /o/a_2.aac\t(不完整)\n"},
      {"zh_TW",
       "2023-11-14 22:13:22\t/m/c.mkv\t未結束\n"
       "2023-11-14 22:13:21\t/m/b\\nc.mkv\t失敗: Error: boom\n"
       "2023-11-14 22:13:20\t/m/a.mkv\t成功\n"
       "  /o/a.h264\n"
       "  /o/a_2.aac\t(不完整)\n"},
  };
  for (const Case& c : cases) {
    const platform::CaptureResult result = Cli({"--language", c.language, "history"});
    EXPECT_EQ(result.exit.exitStatus, 0) << result.errors;
    EXPECT_EQ(result.output, c.expected) << c.language;
    EXPECT_EQ(result.errors, "");
  }
}

TEST_F(HistoryTest, FailedAndLimitChooseTheRuns) {
  WriteRuns();
  struct Case {
    std::vector<std::string> args;
    std::vector<std::string> sources;  // newest first
  };
  const Case cases[] = {
      {{"history", "--failed"}, {"/m/b\nc.mkv"}},
      {{"history", "--limit", "2"}, {"/m/c.mkv", "/m/b\nc.mkv"}},
      {{"history", "--limit", "1", "--failed"}, {"/m/b\nc.mkv"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = c.args;
    args.push_back("--json");
    const platform::CaptureResult result = Cli(args);
    ASSERT_EQ(result.exit.exitStatus, 0) << result.errors;
    std::vector<std::string> sources;
    for (const auto& run : nlohmann::json::parse(result.output)) sources.push_back(run["source"]);
    EXPECT_EQ(sources, c.sources) << c.args[1];
  }
  for (const char* bad : {"0", "-3", "many"}) {
    const platform::CaptureResult result = Cli({"history", "--limit", bad});
    EXPECT_EQ(result.exit.exitStatus, 2) << bad;
    EXPECT_EQ(result.output, "") << bad;
  }
}

TEST_F(HistoryTest, JsonHasEveryFieldUntranslated) {
  WriteRuns();
  const platform::CaptureResult result = Cli({"--language", "zh_CN", "history", "--json"});
  ASSERT_EQ(result.exit.exitStatus, 0) << result.errors;
  const nlohmann::json runs = nlohmann::json::parse(result.output);
  ASSERT_EQ(runs.size(), 3u);
  const nlohmann::json& running = runs[0];
  EXPECT_EQ(running["outcome"], "running");
  EXPECT_TRUE(running["ended"].is_null());
  EXPECT_EQ(running["started"], "2023-11-14T22:13:22.000Z");
  const nlohmann::json& failed = runs[1];
  EXPECT_EQ(failed["outcome"], "failed");
  EXPECT_EQ(failed["error_line"], "Error: boom");
  EXPECT_EQ(failed["source"], "/m/b\nc.mkv");
  EXPECT_EQ(failed["source_complete"], false);
  EXPECT_EQ(failed["program"], "vessora-cli");
  EXPECT_TRUE(failed["profile"].is_null());
  EXPECT_TRUE(failed["ended"].is_string());
  EXPECT_LT(failed["id"].get<std::int64_t>(), running["id"].get<std::int64_t>());
  const nlohmann::json& done = runs[2];
  EXPECT_EQ(done["outcome"], "succeeded");
  EXPECT_EQ(done["profile"], "Anime");
  EXPECT_TRUE(done["error_line"].is_null());
  EXPECT_EQ(done["source_complete"], true);
  EXPECT_EQ(done["commands"],
            nlohmann::json::array({"mkvextract /m/a.mkv tracks 0:/o/a.h264 1:/o/a.aac"}));
  EXPECT_EQ(done["outputs"],
            nlohmann::json::parse(R"([
              {"item": "tracks=0", "path": "/o/a.h264", "wanted": "/o/a.h264", "complete": true, "size": 4096},
              {"item": "tracks=1", "path": "/o/a_2.aac", "wanted": "/o/a.aac", "complete": false, "size": 77}
            ])"));
  // The exact field names, in order, that scripts read.
  const nlohmann::ordered_json ordered = nlohmann::ordered_json::parse(result.output);
  std::vector<std::string> keys;
  for (const auto& [key, value] : ordered[2].items()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"id", "started", "ended", "program", "profile", "source",
                                            "outcome", "source_complete", "error_line", "commands",
                                            "outputs"}));
}

TEST_F(HistoryTest, AnUnusableRecordIsNamedWithItsReasonAndKept) {
  const std::string garbage(4096, 'x');
  std::ofstream(file_, std::ios::binary) << garbage;
  std::ofstream(root_ / "file") << "x";
  struct Case {
    std::string record;
    std::string reason;
  };
  const Case cases[] = {
      {file_, "file is not a database"},
      {(root_ / "file" / "record.sqlite").string(), "Not a directory"},
  };
  for (const Case& c : cases) {
    for (const char* format : {"--limit=5", "--json"}) {
      const platform::CaptureResult result = Cli({"--language", "en", "history", format}, c.record);
      EXPECT_EQ(result.exit.exitStatus, 2) << c.record;
      EXPECT_EQ(result.output, "") << c.record;
      EXPECT_NE(result.errors.find(c.record), std::string::npos) << result.errors;
      EXPECT_NE(result.errors.find(c.reason), std::string::npos) << result.errors;
      EXPECT_NE(result.errors.find("cannot be used"), std::string::npos) << result.errors;
    }
  }
  std::ifstream in(file_, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), garbage);
}

}  // namespace
}  // namespace vessora
