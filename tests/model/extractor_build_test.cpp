// The extractor's command building and progress reading, on a report tree
// given as text: no tool runs here.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixtures.h"
#include "vessora/model/extractor.h"
#include "vessora/model/report_names.h"

namespace vessora {
namespace {

// Tools that do not exist: nothing is ever started in these tests.
constexpr const char* kNoTools = "/nonexistent-tools/";

class ExtractBuild : public ::testing::Test {
 protected:
  ExtractBuild() : extractor(kNoTools) {
    EXPECT_TRUE(extractor.UseReport(
        NormalizeReportNames(test::ReadFixture("current_report.txt")), "/media/in/movie.mkv"));
  }
  std::string Build(const char* mode, const char* tracks, bool ogm = false) {
    extractor.OGM_Chapters = ogm;
    extractor.Extract(mode, tracks, "/out/", true);
    return extractor.CommandsPassedToConsole.back();
  }
  TMkvExtractor extractor;
};

const std::string kBase =
    "\"/nonexistent-tools/mkvextract\" --ui-language en_US ";

TEST_F(ExtractBuild, ToolWithoutVersionCountsFromOne) {
  EXPECT_EQ(extractor.ToolVersion, 0u);
  EXPECT_EQ(extractor.TrackIndexBase, 1);
}

TEST_F(ExtractBuild, BuildsTheSpecifiedCommandLines) {
  struct Case {
    const char* label;
    int indexBase;
    const char* mode;
    const char* tracks;
    bool ogm;
    std::string command;
    std::string lastOutput;
  } cases[] = {
      {"tracks from 0, trailing comma", 0, "tracks", "1,3,", false,
       kBase + "tracks \"/media/in/movie.mkv\" 0:\"/out/movie_track1_und.h264\" "
               "2:\"/out/movie_track3_chi.srt\"",
       "/out/movie_track3_chi.srt"},
      {"tracks from 1 keep the item numbers in the names", 1, "tracks", "1,3,", false,
       kBase + "tracks \"/media/in/movie.mkv\" 1:\"/out/movie_track1_und.h264\" "
               "3:\"/out/movie_track3_chi.srt\"",
       "/out/movie_track3_chi.srt"},
      {"blanks separate too; not a number counts as 1; a missing item is skipped", 0,
       "tracks", " 2 x, 9,,", false,
       kBase + "tracks \"/media/in/movie.mkv\" 1:\"/out/movie_track2_ger.aac\" "
               "0:\"/out/movie_track1_und.h264\"",
       "/out/movie_track1_und.h264"},
      {"attachment ids are item numbers whatever the tool counts tracks from", 0,
       "attachments", "2,1,", false,
       kBase + "attachments \"/media/in/movie.mkv\" 2:\"/out/s.srt\" 1:\"/out/att.txt\"",
       "/out/att.txt"},
      {"xml chapters end in one blank", 0, "chapters", "0,", false,
       kBase + "chapters \"/media/in/movie.mkv\" --redirect-output "
               "\"/out/movie_chapters.xml\" ",
       "/out/movie_chapters.xml"},
      {"ogm chapters end in two blanks and --simple", 0, "chapters", "0,", true,
       kBase + "chapters \"/media/in/movie.mkv\" --redirect-output "
               "\"/out/movie_chapters.ogm\"  --simple",
       "/out/movie_chapters.ogm"},
      {"tags are built like chapters", 0, "tags", "0,", false,
       kBase + "tags \"/media/in/movie.mkv\" --redirect-output \"/out/movie_tags.xml\" ",
       "/out/movie_tags.xml"},
      {"no usable entry builds nothing", 0, "tracks", "7,,", false, "", ""},
      {"an unknown mode builds nothing", 0, "subtitles", "1,", false, "", ""},
  };
  for (const Case& c : cases) {
    extractor.TrackIndexBase = c.indexBase;
    extractor.OGM_Chapters = c.ogm;
    std::string last = extractor.Extract(c.mode, c.tracks, "/out/", true);
    EXPECT_EQ(extractor.CommandsPassedToConsole.back(), c.command) << c.label;
    EXPECT_EQ(last, c.lastOutput) << c.label;
  }
  // Simulated calls are all recorded, the empty ones too, and start nothing.
  EXPECT_EQ(extractor.CommandsPassedToConsole.size(), std::size(cases));
  EXPECT_EQ(extractor.Console, nullptr);
}

TEST_F(ExtractBuild, MissingLanguageGivesEngAndUnknownCodecEndsInADot) {
  ASSERT_TRUE(extractor.UseReport(
      "+ EBML head\n"
      "+ Segment\n"
      "|+ Segment tracks\n"
      "| + A track\n"
      "|  + Codec ID: V_SOMETHING_NEW\n", "/media/in/movie.mkv"));
  extractor.TrackIndexBase = 0;
  EXPECT_EQ(extractor.Extract("tracks", "1,", "/out/", true), "/out/movie_track1_eng.");
}

// No two outputs of a run may be one file: an attachment whose name another
// output has keeps its name and extension with a number before the
// extension; only a name that is nothing once cleaned becomes attachment_N.
// A name like the source's is no clash in another folder.
TEST(ExtractCommand, AttachmentsNeverShareAFileWithAnotherOutput) {
  TMkvExtractor extractor(kNoTools);
  ASSERT_TRUE(extractor.UseReport(
      "+ EBML head\n+ Segment\n"
      "|+ Segment tracks\n| + A track\n|  + Codec ID: V_MPEG4/ISO/AVC\n|  + Language: und\n"
      "|+ Attachments\n"
      "| + Attached\n|  + File name: x/f.txt\n"
      "| + Attached\n|  + File name: y/f.txt\n"
      "| + Attached\n|  + File name: movie_track1_und.h264\n"
      "| + Attached\n|  + File name: movie.mkv\n"
      "| + Attached\n|  + File name: movie_chapters.xml\n"
      "| + Attached\n|  + File name: attachment_7\n"
      "| + Attached\n|  + File name: ..\n"
      "| + Attached\n|  + File name: cover.jpg\n", "/media/in/movie.mkv"));
  extractor.Extract("attachments", "1,2,3,4,5,6,7,8,", "/out/", true);
  EXPECT_EQ(extractor.CommandsPassedToConsole.back(),
            kBase + "attachments \"/media/in/movie.mkv\" 1:\"/out/f.txt\" "
                    "2:\"/out/f_2.txt\" 3:\"/out/movie_track1_und_2.h264\" 4:\"/out/movie.mkv\" "
                    "5:\"/out/movie_chapters_2.xml\" 6:\"/out/attachment_7\" "
                    "7:\"/out/attachment_7_2\" 8:\"/out/cover.jpg\"");
  // Alone, an attachment keeps its name: only what this call writes counts.
  extractor.Extract("attachments", "2,", "/out/", true);
  EXPECT_EQ(extractor.CommandsPassedToConsole.back(),
            kBase + "attachments \"/media/in/movie.mkv\" 2:\"/out/f.txt\"");
}

TEST(SafeNames, KeepOnlyTheLastComponentOfAStoredName) {
  struct Case {
    const char* stored;
    const char* attachment;
    const char* language;
  } cases[] = {
      {"cover.jpg", "cover.jpg", "cover.jpg"},
      {"../../etc/passwd", "passwd", "passwd"},
      {"/abs/evil.txt", "evil.txt", "evil.txt"},
      {"sub\\dir\\x.txt", "x.txt", "x.txt"},
      {"trailing/", "trailing", "trailing"},
      {"", "attachment_4", "eng"},
      {".", "attachment_4", "eng"},
      {"..", "attachment_4", "eng"},
      {"a/..", "attachment_4", "eng"},
      {"///", "attachment_4", "eng"},
      {"$(id) `x` \"q\"", "$(id) `x` \"q\"", "$(id) `x` \"q\""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SafeAttachmentFileName(c.stored, 4), c.attachment) << c.stored;
    EXPECT_EQ(SafeLanguagePart(c.stored), c.language) << c.stored;
  }
}

TEST(ExtractCommand, HostileNamesAreQuotedSoTheToolGetsThemWhole) {
  TMkvExtractor extractor(kNoTools);
  ASSERT_TRUE(extractor.UseReport(
      "+ EBML head\n+ Segment\n|+ Attachments\n| + Attached\n"
      "|  + File name: ../$(rm -rf ~)'x\".txt\n", "/in/-x $HOME.mkv"));
  extractor.Extract("attachments", "1,", "/out dir/", true);
  EXPECT_EQ(extractor.CommandsPassedToConsole.back(),
            kBase + "attachments '/in/-x $HOME.mkv' 1:'/out dir/$(rm -rf ~)'\\''x\".txt'");
}

// Progress reads the last progress line of the running tool's output.
TEST(Progress, ReadsOnlyALatestProgressLine) {
  struct Case {
    std::string output;
    int expected;
  } cases[] = {
      {"Extracting track 0 ...\nProgress: 45%\r", 45},
      {"Extracting track 0 ...\nProgress: 45%\r\n", 45},
      {"Progress: 44%\rProgress: 45%\rProgress: 100%\n", 100},
      {"Extracting track 0 ...\nProgress: 45%\rDone.\n", 0},
      {"Progress: 45%\r", 0},  // 18 characters or fewer: nothing is searched
      {"Extracting track 0 ...\nProgress: 45", 4},  // no per cent sign
      {"Extracting track 0 ...\nProgress:", 0},
      {"Extracting track 0 ...\nProgress: x%\n", 0},
      {"Extracting 中文文件名 ...\nProgress: 7%\n", 7},
      {"", 0},
  };
  for (const Case& c : cases) {
    TMkvExtractor extractor(kNoTools);
    extractor.Console = std::make_unique<TConsoleRedirector>();  // never started
    extractor.Console->Output = c.output;
    EXPECT_EQ(extractor.Progress(), c.expected) << c.output;
  }
}

TEST(Progress, WithoutARunnerEveryOperationOnlyKeepsTheFlag) {
  TMkvExtractor extractor(kNoTools);
  EXPECT_EQ(extractor.Progress(), 0);
  EXPECT_FALSE(extractor.IsProcessActive());
  extractor.Pause();
  EXPECT_TRUE(extractor.IsPaused());
  extractor.Resume();
  EXPECT_FALSE(extractor.IsPaused());
  extractor.Pause();
  extractor.Abort();
  EXPECT_FALSE(extractor.IsPaused());
  EXPECT_EQ(extractor.Console, nullptr);
}

TEST(LoadFromFile, AMissingPathRunsNothingAndChangesNothing) {
  TMkvExtractor extractor(kNoTools);
  ASSERT_TRUE(extractor.UseReport("+ a\n+ b\n", "/old.mkv"));
  EXPECT_FALSE(extractor.LoadFromFile("/nonexistent/file.mkv"));
  EXPECT_EQ(extractor.FileName(), "/old.mkv");
  EXPECT_EQ(extractor.Report().Count(), 2);
}

TEST(LoadFromFile, AToolThatCannotStartFailsTheLoad) {
  TMkvExtractor extractor(kNoTools);
  ASSERT_TRUE(extractor.UseReport("+ a\n+ b\n", "/old.mkv"));
  EXPECT_FALSE(extractor.LoadFromFile(VESSORA_FIXTURES_DIR "/current_report.txt"));
  EXPECT_TRUE(extractor.FileName().empty());
  EXPECT_EQ(extractor.Report().Count(), 0);
}

// A load cancelled before it ran starts no tool, and installing what it
// gives leaves the file loaded before as it was.
TEST(LoadJob, ACancelledLoadChangesNothing) {
  TMkvExtractor extractor(kNoTools);
  ASSERT_TRUE(extractor.UseReport("+ a\n+ b\n", "/old.mkv"));
  LoadJob job(extractor, VESSORA_FIXTURES_DIR "/current_report.txt");
  job.Cancel();
  LoadedReport loaded = job.Run();
  EXPECT_TRUE(loaded.cancelled);
  EXPECT_FALSE(extractor.Install(std::move(loaded)));
  EXPECT_EQ(extractor.FileName(), "/old.mkv");
  EXPECT_EQ(extractor.Report().Count(), 2);
  EXPECT_EQ(extractor.LoadResult().status, LoadStatus::Loaded);
}

TEST(InfoCommandLine, MakesThePathAbsoluteSoItNeverReadsAsAnOption) {
  TMkvExtractor extractor(kNoTools);
  std::string cmd = extractor.InfoCommandLine("-x.mkv");
  EXPECT_EQ(cmd.find(" \"-x.mkv\""), std::string::npos) << cmd;
  EXPECT_NE(cmd.find("/-x.mkv\""), std::string::npos) << cmd;
  EXPECT_EQ(cmd.rfind("\"/nonexistent-tools/mkvinfo\" --ui-language en_US --output-charset utf-8 ", 0),
            0u)
      << cmd;
}

}  // namespace
}  // namespace vessora
