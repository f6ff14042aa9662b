// The extractor against the real MKVToolNix tools.

#include "vessora/model/extractor.h"

#include <gtest/gtest.h>

#include <fstream>

#include "integration_util.h"
#include "vessora/model/item_list.h"
#include "vessora/model/output_files.h"
#include "vessora/platform/system.h"
#include "vessora/platform/version.h"
#include "vessora/runner/run_outcome.h"

namespace vessora {
namespace {

using namespace vessora::testing;

const std::string kTools = platform::FindToolFolder();

std::string ToolPath(const char* tool) { return kTools + tool; }

// Extracts the checked keys of `file` into `out` the way the window does.
RunOutcome ExtractKeys(TMkvExtractor& extractor, const std::vector<std::string>& keys,
                       const std::string& out) {
  extractor.ExtractAll(GroupCheckedKeys(keys), out, false);
  EXPECT_TRUE(WaitForRun(extractor));
  return ClassifyRun(*extractor.Console);
}

TEST(RealTools, AreFoundAndCountTracksFromZero) {
  ASSERT_FALSE(kTools.empty());
  EXPECT_TRUE(TMkvExtractor::IsMkvtoolnixHere());
  TMkvExtractor extractor;
  EXPECT_GE(extractor.ToolVersion, platform::PackVersion(21, 0, 0, 0));
  EXPECT_EQ(extractor.TrackIndexBase, 0);
  // Today's mkvinfo refuses --no-gui.
  EXPECT_EQ(extractor.InfoCommandLine("x.mkv").find("--no-gui"), std::string::npos);
}

TEST(RealTools, ListsEveryItemOfARealFile) {
  TMkvExtractor extractor;
  ASSERT_TRUE(extractor.LoadFromFile(Media("basic.mkv")));
  EXPECT_EQ(extractor.FMKVFileName, Media("basic.mkv"));
  TrackItems items = ComposeTrackItems(extractor.info);
  std::vector<std::string> keys = {"tracks=1",      "tracks=2",      "tracks=3", "tracks=4",
                                   "attachments=1", "attachments=2", "chapters"};
  EXPECT_EQ(items.Keys, keys);
  std::vector<std::string> captions = {
      "轨道 1: video, V_MPEG4/ISO/AVC [und]  ",
      "轨道 2: audio, A_AC3 [ger] Kommentar (6ch, 48000hz)",
      "轨道 3: audio, A_AAC [jpn]  (2ch, 44100hz)",
      "轨道 4: subtitles, S_TEXT/UTF8 [chi] Sub: title ",
      "附件: cover.jpg, image/jpeg, 12 字节 (Front cover)",
      "附件: notes.txt, text/plain, 21 字节 ",
      "章节: 2",
  };
  EXPECT_EQ(items.Captions, captions);
}

TEST(RealTools, CountsEditionsWhenThereAreSeveral) {
  TMkvExtractor extractor;
  ASSERT_TRUE(extractor.LoadFromFile(Media("two_editions.mkv")));
  TrackItems items = ComposeTrackItems(extractor.info);
  ASSERT_FALSE(items.Captions.empty());
  EXPECT_EQ(items.Captions.back(), "章节: 2");
}

TEST(RealTools, AFileWithoutItemsOpensEmpty) {
  TMkvExtractor extractor;
  ASSERT_TRUE(extractor.LoadFromFile(Media("no_items.mkv")));
  EXPECT_TRUE(ComposeTrackItems(extractor.info).Keys.empty());
}

TEST(RealTools, FilesThatAreNotMatroskaDoNotLoad) {
  for (const char* name : {"not_matroska.mkv", "empty.mkv"}) {
    TMkvExtractor extractor;
    ASSERT_TRUE(extractor.LoadFromFile(Media("basic.mkv")));
    EXPECT_FALSE(extractor.LoadFromFile(Media(name))) << name;
    EXPECT_TRUE(extractor.FMKVFileName.empty()) << name;
  }
}

TEST(RealTools, AMissingFileChangesNothing) {
  TMkvExtractor extractor;
  ASSERT_TRUE(extractor.LoadFromFile(Media("basic.mkv")));
  int count = extractor.info.Count();
  EXPECT_FALSE(extractor.LoadFromFile(Media("does-not-exist.mkv")));
  EXPECT_EQ(extractor.FMKVFileName, Media("basic.mkv"));
  EXPECT_EQ(extractor.info.Count(), count);
}

// Everything extracted through the extractor must be byte-identical to what
// mkvextract writes when run directly.
TEST(RealTools, ExtractAllMatchesADirectRun) {
  TempDir ours, direct;
  TMkvExtractor extractor;
  ASSERT_TRUE(extractor.LoadFromFile(Media("basic.mkv")));
  TrackItems items = ComposeTrackItems(extractor.info);
  RunOutcome outcome = ExtractKeys(extractor, items.Keys, ours.prefix());
  EXPECT_EQ(outcome.kind, RunOutcomeKind::Success) << outcome.detail;
  EXPECT_EQ(extractor.CommandsPassedToConsole.size(), 3u);

  std::set<std::string> expected = {
      "basic_track1_und.h264", "basic_track2_ger.ac3", "basic_track3_jpn.aac",
      "basic_track4_chi.srt",  "cover.jpg",            "notes.txt",
      "basic_chapters.xml"};
  EXPECT_EQ(FilesBelow(ours.path()), expected);

  const std::string d = direct.prefix();
  ASSERT_EQ(RunWords({ToolPath("mkvextract"), "--ui-language", "en_US", "tracks", Media("basic.mkv"),
                 "0:" + d + "t1", "1:" + d + "t2", "2:" + d + "t3", "3:" + d + "t4"})
                .exit.exitStatus,
            0);
  ASSERT_EQ(RunWords({ToolPath("mkvextract"), "--ui-language", "en_US", "attachments",
                 Media("basic.mkv"), "1:" + d + "a1", "2:" + d + "a2"})
                .exit.exitStatus,
            0);
  ASSERT_EQ(RunWords({ToolPath("mkvextract"), "--ui-language", "en_US", "chapters", Media("basic.mkv"),
                 "--redirect-output", d + "c"})
                .exit.exitStatus,
            0);
  const std::pair<const char*, const char*> pairs[] = {
      {"basic_track1_und.h264", "t1"}, {"basic_track2_ger.ac3", "t2"},
      {"basic_track3_jpn.aac", "t3"},  {"basic_track4_chi.srt", "t4"},
      {"cover.jpg", "a1"},             {"notes.txt", "a2"},
      {"basic_chapters.xml", "c"}};
  for (auto [mine, theirs] : pairs) {
    std::string a = ReadFile(ours.path() / mine), b = ReadFile(direct.path() / theirs);
    EXPECT_FALSE(a.empty()) << mine;
    EXPECT_EQ(a, b) << mine;
  }
  // The attachments are the files that went in.
  EXPECT_EQ(ReadFile(ours.path() / "cover.jpg"), ReadFile(Media("src/cover.jpg")));
  EXPECT_EQ(ReadFile(ours.path() / "notes.txt"), ReadFile(Media("src/notes.txt")));
}

TEST(RealTools, ChaptersInTheSimpleOgmForm) {
  TempDir ours;
  TMkvExtractor extractor;
  ASSERT_TRUE(extractor.LoadFromFile(Media("basic.mkv")));
  extractor.OGM_Chapters = true;
  RunOutcome outcome = ExtractKeys(extractor, {"chapters"}, ours.prefix());
  EXPECT_EQ(outcome.kind, RunOutcomeKind::Success) << outcome.detail;
  std::string ogm = ReadFile(ours.path() / "basic_chapters.ogm");
  EXPECT_NE(ogm.find("CHAPTER01=00:00:00.000"), std::string::npos) << ogm;
  EXPECT_NE(ogm.find("CHAPTER02NAME=Ending"), std::string::npos) << ogm;
}

TEST(RealTools, HostileAttachmentNamesStayInsideTheOutputFolder) {
  TempDir sandbox;
  const fs::path out = sandbox.path() / "out";
  fs::create_directories(out);
  fs::remove("/tmp/vessora-absolute-evil.txt");
  TMkvExtractor extractor;
  ASSERT_TRUE(extractor.LoadFromFile(Media("hostile.mkv")));
  TrackItems items = ComposeTrackItems(extractor.info);
  std::vector<std::string> attachments;
  for (const std::string& key : items.Keys)
    if (key.rfind("attachments=", 0) == 0) attachments.push_back(key);
  ASSERT_EQ(attachments.size(), 9u);
  RunOutcome outcome = ExtractKeys(extractor, attachments, out.string() + "/");
  EXPECT_EQ(outcome.kind, RunOutcomeKind::Success) << outcome.detail;

  std::set<std::string> expected = {"escape.txt",
                                    "nested.txt",
                                    "vessora-absolute-evil.txt",
                                    "$(touch pwned).txt",
                                    "quote\"s and 'single'.txt",
                                    "attachment_6",
                                    "-rf",
                                    // named like the source, and a second "nested.txt"
                                    "attachment_8",
                                    "attachment_9"};
  EXPECT_EQ(FilesBelow(out), expected);
  // Nothing beside or above the output folder, nothing absolute, nothing run.
  EXPECT_EQ(FilesBelow(sandbox.path()).size(), expected.size());
  EXPECT_FALSE(fs::exists("/tmp/vessora-absolute-evil.txt"));
  EXPECT_FALSE(fs::exists("pwned"));
  for (const std::string& name : expected)
    EXPECT_EQ(ReadFile(out / name), ReadFile(Media("src/notes.txt"))) << name;
}

// An attachment named like its own source file must not overwrite it, also
// when the output folder is a link to the source's folder.
TEST(RealTools, AnAttachmentNamedLikeTheSourceNeverOverwritesIt) {
  TempDir dir;
  fs::create_directories(dir.path() / "src");
  const fs::path source = dir.path() / "src" / "hostile.mkv";
  fs::copy_file(Media("hostile.mkv"), source);
  fs::create_directory_symlink(dir.path() / "src", dir.path() / "link");
  const std::string before = ReadFile(source);
  TMkvExtractor extractor;
  ASSERT_TRUE(extractor.LoadFromFile(source.string()));
  RunOutcome outcome =
      ExtractKeys(extractor, {"attachments=8"}, (dir.path() / "link").string() + "/");
  EXPECT_EQ(outcome.kind, RunOutcomeKind::Success) << outcome.detail;
  EXPECT_EQ(ReadFile(source), before);
  EXPECT_EQ(ReadFile(dir.path() / "src" / "attachment_8"), ReadFile(Media("src/notes.txt")));
}

TEST(RealTools, ASourceNamedLikeAnOptionWithShellSyntaxWorks) {
  TempDir out;
  TMkvExtractor extractor;
  const std::string name = "-x $HOME `id` \"q\".mkv";
  // Opened by a relative name from its folder: it must still never read as
  // an option of the tool.
  std::error_code ec;
  fs::path previous = fs::current_path();
  fs::current_path(VESSORA_TEST_MEDIA);
  bool loaded = extractor.LoadFromFile(name);
  fs::current_path(previous);
  ASSERT_TRUE(loaded);
  EXPECT_EQ(ComposeTrackItems(extractor.info).Keys.size(), 7u);
  RunOutcome outcome = ExtractKeys(extractor, {"tracks=4", "attachments=2"}, out.prefix());
  EXPECT_EQ(outcome.kind, RunOutcomeKind::Success) << outcome.detail;
  std::set<std::string> expected = {"-x $HOME `id` \"q\"_track4_chi.srt", "notes.txt"};
  EXPECT_EQ(FilesBelow(out.path()), expected);
}

TEST(RealTools, AFailingExtractionIsReportedWithTheToolsError) {
  TMkvExtractor extractor;
  ASSERT_TRUE(extractor.LoadFromFile(Media("basic.mkv")));
  // /proc takes no new files: the tool cannot open its output.
  RunOutcome outcome = ExtractKeys(extractor, {"tracks=1"}, "/proc/");
  EXPECT_EQ(outcome.kind, RunOutcomeKind::Failed);
  EXPECT_EQ(outcome.detail.rfind("Error:", 0), 0u) << outcome.detail;
  EXPECT_EQ(extractor.Console->ErrorCode(), kRunnerChildEnded);
}

// The commands of one run all go to one runner: a first command that fails
// at once cannot end the runner before the others are queued, so the run's
// outcome still reports it.
TEST(RealTools, AChaptersErrorWrittenIntoItsFileIsReportedAndTheFileRemoved) {
  // With --redirect-output the tool writes its complaint into the output
  // file, not on the console: the source turns into junk after loading.
  TempDir dir;
  const fs::path source = dir.path() / "src.mkv";
  fs::copy_file(Media("basic.mkv"), source);
  TMkvExtractor extractor;
  ASSERT_TRUE(extractor.LoadFromFile(source.string()));
  std::ofstream(source, std::ios::trunc) << "no longer Matroska";
  fs::create_directory(dir.path() / "out");
  const RunPlan plan = extractor.PlanRun({{"chapters", "0,"}}, dir.prefix() + "out/");
  OutputGuard guard(plan);
  extractor.StartRun(plan);
  ASSERT_TRUE(WaitForRun(extractor));
  const FinishedRun run = guard.Finish(*extractor.Console);
  EXPECT_EQ(run.Outcome.kind, RunOutcomeKind::Failed);
  EXPECT_EQ(run.Outcome.detail.rfind("Error: (mkvextract) The file", 0), 0u) << run.Outcome.detail;
  EXPECT_EQ(run.Removed, std::vector<std::string>{dir.prefix() + "out/src_chapters.xml"});
  EXPECT_TRUE(FilesBelow(dir.path() / "out").empty());
}

TEST(RealTools, AllCommandsOfARunGoToOneRunner) {
  TempDir dir;
  // A stand-in mkvextract that fails its tracks command at once and
  // succeeds otherwise.
  std::ofstream(dir.path() / "mkvinfo") << "#!/bin/sh\nexit 0\n";
  std::ofstream(dir.path() / "mkvextract")
      << "#!/bin/sh\ncase \"$3\" in tracks) echo 'Error: stand-in'; exit 2;; esac\nexit 0\n";
  for (const char* tool : {"mkvinfo", "mkvextract"})
    fs::permissions(dir.path() / tool, fs::perms::owner_all);
  for (int round = 0; round < 20; ++round) {
    TMkvExtractor extractor(dir.prefix());
    ASSERT_TRUE(extractor.info.ParseFromText(
        "+ EBML head\n+ Segment\n|+ Segment tracks\n| + A track\n"
        "|+ Attachments\n| + Attached\n|  + File name: a.txt\n"));
    extractor.FMKVFileName = Media("basic.mkv");
    extractor.ExtractAll({{"tracks", "1,"}, {"attachments", "1,"}, {"chapters", "0,"}},
                         dir.prefix(), false);
    ASSERT_TRUE(WaitForRun(extractor));
    EXPECT_EQ(extractor.Console->Results().size(), 3u);
    EXPECT_EQ(ClassifyRun(*extractor.Console).kind, RunOutcomeKind::Failed);
  }
}

TEST(RealTools, AMissingToolIsAProcessError) {
  TempDir empty;
  TMkvExtractor extractor(empty.prefix());  // a folder without the tools
  EXPECT_EQ(extractor.ToolVersion, 0u);
  EXPECT_EQ(extractor.TrackIndexBase, 1);
  extractor.FMKVFileName = Media("basic.mkv");
  extractor.Extract("chapters", "0,", empty.prefix(), false);
  ASSERT_TRUE(WaitForRun(extractor));
  EXPECT_EQ(extractor.Console->ErrorCode(), kRunnerProcessError);
  EXPECT_EQ(ClassifyRun(*extractor.Console).kind, RunOutcomeKind::ProcessError);
}

TEST(RealTools, PauseReallyStopsTheToolAndResumeFinishesIt) {
  TempDir out;
  TMkvExtractor extractor;
  ASSERT_TRUE(extractor.LoadFromFile(Media("big.mkv")));
  extractor.Extract("tracks", "1,", out.prefix(), false);
  long pid = 0;
  for (int i = 0; i < 2000 && !(pid = extractor.Console->ProcessId()); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ASSERT_GT(pid, 0);
  extractor.Pause();
  EXPECT_TRUE(extractor.IsPaused());
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  const fs::path file = out.path() / "big_track1_und.wav";
  auto sizeNow = [&] { return fs::exists(file) ? fs::file_size(file) : 0; };
  const auto size = sizeNow();
  const int progress = extractor.Progress();
  std::this_thread::sleep_for(std::chrono::milliseconds(700));
  EXPECT_TRUE(extractor.IsProcessActive());
  EXPECT_EQ(sizeNow(), size);
  EXPECT_EQ(extractor.Progress(), progress);
  EXPECT_LT(progress, 100);
  extractor.Resume();
  EXPECT_FALSE(extractor.IsPaused());
  ASSERT_TRUE(WaitForRun(extractor));
  EXPECT_EQ(ClassifyRun(*extractor.Console).kind, RunOutcomeKind::Success);
  EXPECT_EQ(extractor.Progress(), 100);
  EXPECT_GT(sizeNow(), size);
}

TEST(RealTools, AbortLeavesNoProcessBehind) {
  TempDir out;
  TMkvExtractor extractor;
  ASSERT_TRUE(extractor.LoadFromFile(Media("big.mkv")));
  extractor.Extract("tracks", "1,", out.prefix(), false);
  extractor.Extract("chapters", "0,", out.prefix(), false);  // queued behind it
  long pid = 0;
  for (int i = 0; i < 2000 && !(pid = extractor.Console->ProcessId()); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ASSERT_GT(pid, 0);
  extractor.Pause();  // aborting a stopped tool must still end it
  extractor.Abort();
  EXPECT_FALSE(extractor.IsPaused());
  ASSERT_TRUE(WaitForRun(extractor));
  EXPECT_EQ(ClassifyRun(*extractor.Console).kind, RunOutcomeKind::Aborted);
  // The runner reports itself terminated at once and ends the tool in the
  // moment after; give it that moment, no more.
  EXPECT_TRUE(WaitUntil([] { return OurChildren().empty(); }));
  EXPECT_TRUE(WaitUntil([&] { return extractor.Console->Results().size() == 1; }));
  extractor.Console.reset();  // joins the runner's thread
  EXPECT_EQ(OurChildren(), std::set<long>{});
}

TEST(RealTools, DestroyingTheExtractorMidRunLeavesNoProcessBehind) {
  TempDir out;
  {
    TMkvExtractor extractor;
    ASSERT_TRUE(extractor.LoadFromFile(Media("big.mkv")));
    extractor.Extract("tracks", "1,", out.prefix(), false);
    for (int i = 0; i < 2000 && !extractor.Console->ProcessId(); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_EQ(OurChildren(), std::set<long>{});
}

TEST(RealTools, ANewRunAfterTheLastOneEndedGetsANewRunner) {
  TempDir out;
  TMkvExtractor extractor;
  ASSERT_TRUE(extractor.LoadFromFile(Media("basic.mkv")));
  extractor.Extract("chapters", "0,", out.prefix(), false);
  ASSERT_TRUE(WaitForRun(extractor));
  extractor.Extract("attachments", "1,", out.prefix(), false);
  ASSERT_TRUE(WaitForRun(extractor));
  EXPECT_EQ(extractor.Console->Results().size(), 1u);
  EXPECT_EQ(ClassifyRun(*extractor.Console).kind, RunOutcomeKind::Success);
}

}  // namespace
}  // namespace vessora
