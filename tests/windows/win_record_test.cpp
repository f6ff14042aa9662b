// The record of outputs under Windows: the default rules compare paths
// case-blind, two writers share the file in WAL mode, and vessora-cli.exe
// prints what the library wrote.

#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "vessora/model/record.h"
#include "vessora/platform/command_line.h"
#include "win_test_util.h"

namespace vessora {
namespace {

namespace fs = std::filesystem;
using wintest::TempFolder;

RecordedOutput Output(const std::string& source, const std::string& path) {
  RecordedOutput output;
  output.source = source;
  output.item = "tracks=0";
  output.wanted = output.path = path;
  output.stamp = {7, 8, 9, 10};
  output.complete = true;
  return output;
}

TEST(WinRecord, PathsAreComparedCaseBlindAndTwoWritersShareTheFile) {
  TempFolder folder("记录 'r'");
  const std::string file = folder.Folder() + "状态\\record.sqlite";
  const std::string source = "C:\\Filme\\Ä 第1集.mkv";
  constexpr int kRuns = 60;
  const auto writer = [&](const std::string& program) {
    TRecord record(file);
    ASSERT_EQ(record.GetState(), TRecord::State::Ready) << record.Problem();
    for (int i = 0; i < kRuns; ++i) {
      RecordedRun run;
      run.program = program;
      run.source = source;
      const std::int64_t id = record.BeginRun(run);
      record.AddOutput(id, Output(source, "C:\\Out\\" + program + std::to_string(i) + " Ä.srt"));
      record.FinishRun(id, RecordedOutcome::Succeeded, {}, true);
    }
    EXPECT_EQ(record.GetState(), TRecord::State::Ready) << record.Problem();
  };
  std::thread one(writer, "one");
  std::thread two(writer, "two");
  one.join();
  two.join();

  TRecord record(file);
  EXPECT_EQ(record.Rules(), NameRules::Windows);
  EXPECT_EQ(record.Runs({false, 1000, 0}).size(), 2u * kRuns);
  const std::vector<RecordedOutput> at = record.OutputsAt("c:/out/ONE5 ä.SRT");
  ASSERT_EQ(at.size(), 1u);
  EXPECT_EQ(at[0].path, "C:\\Out\\one5 Ä.srt");
  EXPECT_EQ(JudgeOutput(record, "C:/OUT/two7 Ä.srt", "c:\\filme\\ä 第1集.MKV",
                        RecordStamp{7, 8, 9, 10}),
            Standing::OursComplete);

  // vessora-cli.exe reads the same file.
  wintest::ScopedEnvironment variable(L"VESSORA_RECORD", file);
  const wintest::Finished history = wintest::RunToEnd(
      platform::QuoteArgument(wintest::Native(VESSORA_CLI)) + " --language en history --limit 1");
  ASSERT_TRUE(history.started);
  EXPECT_EQ(history.status, 0) << history.err;
  EXPECT_NE(history.out.find("\t" + source + "\tSucceeded\r\n  C:\\Out\\"), std::string::npos)
      << history.out;
}

}  // namespace
}  // namespace vessora
