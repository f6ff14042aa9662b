// Subtitles as SRT through the whole run, as a user gets it: vessora-cli
// extracts the test set's PGS and VobSub tracks (and an ASS track muxed from
// the fixtures) with --subtitles srt and both, and the SRT files that come
// out are read back by ffmpeg and scored against the truth. The run leaves
// nothing but its outputs; a missing language is named with its package.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "scorer.h"
#include "subtitle_set.h"
#include "vessora/model/text_subtitles.h"
#include "vessora/platform/command_line.h"
#include "vessora/platform/process.h"

namespace vessora::subtitles::testset {
namespace {

namespace fs = std::filesystem;

// How a program ended and all it printed (standard output, then error).
struct Ran {
  int exitCode = -1;
  std::string output;
};

Ran RunProgram(std::initializer_list<std::string> words) {
  std::string line;
  for (const std::string& w : words) line += platform::QuoteArgument(w) + " ";
  const platform::CaptureResult captured = platform::ExecuteAndCapture(line);
  return {captured.exit.exitStatus, captured.output + captured.errors};
}

// The files in `folder`, hidden ones included, by name.
std::set<std::string> FilesIn(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
  return names;
}

class SrtRun : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("vessora-srt-run-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  static std::string SetFile(const std::string& name) {
    return std::string(VESSORA_SUBTITLE_SET_DIR) + "/" + name;
  }

  // The cues of an SRT file as the converter reads SRT (the document's
  // own cues, cleaned), and whether ffmpeg reads it whole.
  static std::vector<Cue> ReadSrt(const fs::path& path) {
    const platform::CaptureResult ffmpeg = platform::ExecuteAndCapture(
        "ffmpeg -nostdin -v error -i " + platform::QuoteArgument(path.string()) +
        " -c:s srt -f srt -");
    EXPECT_EQ(ffmpeg.exit.exitStatus, 0) << ffmpeg.errors;
    EXPECT_EQ(ffmpeg.errors, "");
    const TextResult read = ConvertTextSubtitles(path.string(), TextFormat::Srt);
    EXPECT_EQ(read.code, TextResult::Code::Converted);
    return read.cues;
  }

  fs::path dir_;
};

TEST_F(SrtRun, ImageTracksBecomeSrtFilesAndNothingElse) {
  struct Case {
    const char* name;
    std::string srt;
  } cases[] = {
      {"en-pgs", "en-pgs_track1_eng.srt"},
      {"en-vobsub", "en-vobsub_track1_eng.srt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path out = dir_ / c.name;
    const Ran run =
        RunProgram({VESSORA_CLI, "extract", SetFile(std::string(c.name) + ".mkv"), "--all", "--subtitles",
             "srt", "--out", out.string()});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // No track as the file holds it, no temporary folder, no .sub.
    EXPECT_EQ(FilesIn(out), (std::set<std::string>{c.srt}));
    const Score score =
        ScoreCues(ReadTruth(SetFile(std::string(c.name) + ".tsv")), ReadSrt(out / c.srt));
    EXPECT_EQ(score.foundCues, score.truthCues);
    EXPECT_EQ(score.extraCues, 0);
    EXPECT_LE(score.maxTimingErrorMs, 10);
    EXPECT_LT(score.Cer(), 0.01);
  }
}

TEST_F(SrtRun, BothKeepsTheTrackBesideTheSrtAndARerunKeepsWhatIsDone) {
  const std::string source = SetFile("en-vobsub.mkv");
  const Ran run = RunProgram({VESSORA_CLI, "extract", source, "--all", "--subtitles", "both", "--out", dir_.string()});
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(FilesIn(dir_), (std::set<std::string>{"en-vobsub_track1_eng.idx",
                                                  "en-vobsub_track1_eng.sub",
                                                  "en-vobsub_track1_eng.srt"}));
  // The record holds both outputs as done: nothing is left to run.
  const Ran again =
      RunProgram({VESSORA_CLI, "extract", source, "--all", "--subtitles", "both", "--out", dir_.string(),
           "--skip-existing"});
  EXPECT_EQ(again.exitCode, 0) << again.output;
  EXPECT_NE(again.output.find("nothing left to extract"), std::string::npos) << again.output;
  // Without consent the SRT is not replaced.
  const Ran refused = RunProgram({VESSORA_CLI, "extract", source, "--all", "--subtitles", "srt", "--out", dir_.string()});
  EXPECT_EQ(refused.exitCode, 2) << refused.output;
}

TEST_F(SrtRun, TextTracksBecomeCleanSrt) {
  for (const char* fixture : {"showcase.ass", "showcase.ssa", "showcase.vtt"}) {
    SCOPED_TRACE(fixture);
    const fs::path folder = dir_ / fixture;
    fs::create_directories(folder);
    const fs::path mkv = folder / "text.mkv";
    const Ran mux = RunProgram({"mkvmerge", "-q", "-o", mkv.string(), "--language", "0:ja",
                                std::string(VESSORA_FIXTURES_DIR) + "/subtitles/" + fixture});
    ASSERT_EQ(mux.exitCode, 0) << mux.output;
    const fs::path out = folder / "out";
    const Ran run = RunProgram({VESSORA_CLI, "extract", mkv.string(), "--all", "--subtitles",
                                "srt", "--out", out.string()});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    ASSERT_EQ(FilesIn(out), (std::set<std::string>{"text_track1_jpn.srt"}));
    const std::vector<Cue> cues = ReadSrt(out / "text_track1_jpn.srt");
    ASSERT_FALSE(cues.empty());
    // What the converter promises of every cue: no override tag, no
    // drawing, no WebVTT cue setting.
    for (const Cue& cue : cues) {
      const std::string text = cue.text.rfind("{\\an", 0) == 0 ? cue.text.substr(6) : cue.text;
      EXPECT_EQ(text.find('{'), std::string::npos) << cue.text;
      EXPECT_EQ(text.find("m 0 0"), std::string::npos) << cue.text;
      EXPECT_EQ(text.find("line:"), std::string::npos) << cue.text;
    }
  }
}

TEST_F(SrtRun, MissingLanguageDataNamesThePackageAndLeavesNothing) {
  // Klingon: no Tesseract package of Debian's has it.
  const fs::path mkv = dir_ / "tlh.mkv";
  const Ran mux = RunProgram({"mkvmerge", "-q", "-o", mkv.string(), "--language",
                                           "0:tlh", SetFile("en-pgs.sup")});
  ASSERT_EQ(mux.exitCode, 0) << mux.output;
  const fs::path out = dir_ / "out";
  const Ran run = RunProgram({VESSORA_CLI, "--language", "en", "extract", mkv.string(),
                                           "--all", "--subtitles", "srt", "--out", out.string()});
  EXPECT_EQ(run.exitCode, 2) << run.output;
  EXPECT_NE(run.output.find("tesseract-ocr-tlh"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("tlh.traineddata"), std::string::npos) << run.output;
  // Neither the SRT nor the track it was to be made from, nor a temporary
  // folder; the folder the run made for nothing is gone too.
  EXPECT_FALSE(fs::exists(out)) << (fs::exists(out) ? *FilesIn(out).begin() : "");
}

TEST_F(SrtRun, ConvertWritesBesideTheInputAndReplacesOnlyWhenTold) {
  const fs::path sup = dir_ / "track.sup";
  fs::copy_file(SetFile("en-pgs.sup"), sup);
  const Ran first = RunProgram({VESSORA_CLI, "convert", sup.string()});
  ASSERT_EQ(first.exitCode, 0) << first.output;
  ASSERT_TRUE(fs::exists(dir_ / "track.srt"));
  std::ofstream(dir_ / "track.srt") << "mine";
  const Ran second =
      RunProgram({VESSORA_CLI, "--language", "en", "convert", sup.string()});
  EXPECT_EQ(second.exitCode, 2);
  EXPECT_NE(second.output.find("--overwrite"), std::string::npos) << second.output;
  std::ifstream kept(dir_ / "track.srt");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "mine");
  EXPECT_EQ(RunProgram({VESSORA_CLI, "convert", sup.string(), "--overwrite"}).exitCode, 0);
  EXPECT_FALSE(ReadSrt(dir_ / "track.srt").empty());
  // A name that says no format is refused before anything is read.
  const Ran unknown =
      RunProgram({VESSORA_CLI, "--language", "en", "convert", (dir_ / "track.bin").string()});
  EXPECT_EQ(unknown.exitCode, 2);
  EXPECT_NE(unknown.output.find("--format"), std::string::npos) << unknown.output;
  EXPECT_EQ(FilesIn(dir_), (std::set<std::string>{"track.sup", "track.srt"}));
}

}  // namespace
}  // namespace vessora::subtitles::testset
