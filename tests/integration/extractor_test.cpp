// The extractor against the real MKVToolNix tools.

#include "vessora/model/extractor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <unistd.h>

#include "integration_util.h"
#include "vessora/model/batch_run.h"
#include "vessora/model/identification.h"
#include "vessora/model/item_list.h"
#include "vessora/model/output_files.h"
#include "vessora/model/load_result.h"
#include "vessora/platform/system.h"
#include "vessora/platform/version.h"
#include "vessora/runner/run_outcome.h"
#include "texts.h"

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
  EXPECT_EQ(extractor.FileName(), Media("basic.mkv"));
  TrackItems items = extractor.ItemList();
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
  EXPECT_EQ(cli::texts::ItemCaptions(items), captions);
}

TEST(RealTools, CountsEditionsWhenThereAreSeveral) {
  TMkvExtractor extractor;
  ASSERT_TRUE(extractor.LoadFromFile(Media("two_editions.mkv")));
  TrackItems items = extractor.ItemList();
  ASSERT_FALSE(cli::texts::ItemCaptions(items).empty());
  EXPECT_EQ(cli::texts::ItemCaptions(items).back(), "章节: 2");
}

TEST(RealTools, AFileWithoutItemsOpensEmpty) {
  TMkvExtractor extractor;
  ASSERT_TRUE(extractor.LoadFromFile(Media("no_items.mkv")));
  EXPECT_TRUE(extractor.ItemList().Keys.empty());
}

TEST(RealTools, FilesThatAreNotMatroskaDoNotLoad) {
  for (const char* name : {"not_matroska.mkv", "empty.mkv"}) {
    TMkvExtractor extractor;
    ASSERT_TRUE(extractor.LoadFromFile(Media("basic.mkv")));
    EXPECT_FALSE(extractor.LoadFromFile(Media(name))) << name;
    EXPECT_TRUE(extractor.FileName().empty()) << name;
  }
}

TEST(RealTools, AMissingFileChangesNothing) {
  TMkvExtractor extractor;
  ASSERT_TRUE(extractor.LoadFromFile(Media("basic.mkv")));
  int count = extractor.Report().Count();
  EXPECT_FALSE(extractor.LoadFromFile(Media("does-not-exist.mkv")));
  EXPECT_EQ(extractor.FileName(), Media("basic.mkv"));
  EXPECT_EQ(extractor.Report().Count(), count);
}

// A file opened normally is listed from its report, untouched: files made
// by mkvmerge and by another muxer, with hostile, odd and long names.
TEST(RealTools, HonestFilesAreListedFromTheirReport) {
  for (const char* name : {"basic.mkv", "two_editions.mkv", "no_items.mkv", "audio_only.mka",
                           "hostile.mkv", "long_name.mkv", "odd_names.mkv",
                           "ffmpeg_muxed.mkv", "big.mkv"}) {
    TMkvExtractor extractor;
    EXPECT_TRUE(extractor.LoadFromFile(Media(name))) << name;
    EXPECT_EQ(extractor.LoadResult().status, LoadStatus::Loaded) << name;
    EXPECT_FALSE(extractor.ListedFromIdentification()) << name;
  }
}

// The tree built from mkvmerge's identification of a real file lists what
// the report does (for files with one edition, whose chapters count the
// same either way).
TEST(RealTools, TheIdentificationOfARealFileListsWhatItsReportLists) {
  for (const char* name : {"basic.mkv", "ffmpeg_muxed.mkv", "hostile.mkv", "odd_names.mkv"}) {
    TMkvExtractor extractor;
    ASSERT_TRUE(extractor.LoadFromFile(Media(name))) << name;
    platform::CaptureResult run = platform::ExecuteAndCapture(extractor.IdentifyCommandLine(Media(name)));
    std::optional<Identification> identification = ParseIdentification(run.output);
    ASSERT_TRUE(identification) << name;
    TMkvInfo built;
    BuildTreeFromIdentification(*identification, built);
    EXPECT_EQ(cli::texts::ItemCaptions(ComposeTrackItems(built)), cli::texts::ItemCaptions(extractor.ItemList()))
        << name;
  }
}

// Names that forge report lines (see make_test_media.sh) neither add nor
// hide an item: the list holds exactly the real ones, says that it comes
// from the identification, and extracting everything succeeds and writes
// each track with its own codec's extension.
TEST(RealTools, ForgedReportLinesAddAndHideNothing) {
  struct Case {
    const char* file;
    std::vector<std::string> captionStarts;
    std::vector<std::string> trackFiles;
    std::set<std::string> attachmentContents;
    bool chapters;
  } cases[] = {
      {"forged_track.mkv",
       {"轨道 1: audio, A_AC3 [ger] x\n| + Track", "轨道 2: audio, A_AAC [jpn]  (2ch, 44100hz)"},
       {"forged_track_track1_ger.ac3", "forged_track_track2_jpn.aac"},
       {},
       false},
      {"forged_attachment.mkv",
       {"轨道 1: audio, A_AAC [und] x\n|+ Attachments",
        "附件: cover.jpg, image/jpeg, 12 字节 (Front\n| + Attached",
        "附件: notes.txt, text/plain, 21 字节 "},
       {"forged_attachment_track1_und.aac"},
       {"cover bytes\n", "notes about the file\n"},
       false},
      {"forged_chapters.mkv",
       {"轨道 1: video, V_MPEG4/ISO/AVC [und]  ", "章节: 2"},
       {"forged_chapters_track1_und.h264", "forged_chapters_chapters.xml"},
       {},
       true},
      {"forged_title.mkv", {"轨道 1: audio, A_AC3 [ger]  (6ch, 48000hz)"},
       {"forged_title_track1_ger.ac3"}, {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    TMkvExtractor extractor;
    ASSERT_TRUE(extractor.LoadFromFile(Media(c.file)));
    EXPECT_TRUE(extractor.ListedFromIdentification());
    const TrackItems items = extractor.ItemList();
    ASSERT_EQ(cli::texts::ItemCaptions(items).size(), c.captionStarts.size());
    for (std::size_t i = 0; i < cli::texts::ItemCaptions(items).size(); ++i)
      EXPECT_EQ(cli::texts::ItemCaptions(items)[i].rfind(c.captionStarts[i], 0), 0u) << cli::texts::ItemCaptions(items)[i];

    TempDir out;
    RunOutcome outcome = ExtractKeys(extractor, items.Keys, out.prefix());
    EXPECT_EQ(outcome.kind, RunOutcomeKind::Success) << outcome.detail;
    std::set<std::string> files = FilesBelow(out.path());
    EXPECT_EQ(files.size(), c.trackFiles.size() + c.attachmentContents.size());
    for (const std::string& track : c.trackFiles) EXPECT_EQ(files.count(track), 1u) << track;
    std::set<std::string> contents;
    for (const std::string& file : files)
      if (std::find(c.trackFiles.begin(), c.trackFiles.end(), file) == c.trackFiles.end())
        contents.insert(ReadFile(out.path() / file));
    EXPECT_EQ(contents, c.attachmentContents);
  }
  // What the tracks hold is what their names say.
  TMkvExtractor extractor;
  ASSERT_TRUE(extractor.LoadFromFile(Media("forged_track.mkv")));
  TempDir out;
  ASSERT_EQ(ExtractKeys(extractor, {"tracks=1"}, out.prefix()).kind, RunOutcomeKind::Success);
  TempDir direct;
  ASSERT_EQ(RunWords({ToolPath("mkvextract"), "tracks", Media("forged_track.mkv"),
                      "0:" + direct.prefix() + "a"})
                .exit.exitStatus,
            0);
  EXPECT_EQ(ReadFile(out.path() / "forged_track_track1_ger.ac3"), ReadFile(direct.path() / "a"));
}

// Without mkvmerge beside the other two tools there is nothing to check
// against: the report alone is listed, as it says.
TEST(RealTools, WithoutMkvmergeTheReportStandsAlone) {
  TempDir tools;
  for (const char* tool : {"mkvinfo", "mkvextract"})
    fs::create_symlink(ToolPath(tool), tools.path() / tool);
  TMkvExtractor extractor(tools.prefix());
  ASSERT_TRUE(extractor.LoadFromFile(Media("forged_track.mkv")));
  EXPECT_FALSE(extractor.ListedFromIdentification());
  EXPECT_EQ(extractor.ItemList().Keys.size(), 3u);  // the fake one too
  EXPECT_FALSE(extractor.LoadFromFile(Media("truncated_1k.mkv")));
  EXPECT_EQ(extractor.LoadResult().status, LoadStatus::Damaged);
}

// A file missing its end loads with what the tools read, whether from the
// report or from mkvmerge's identification alone (the batch), and says so;
// one cut before its track list gives nothing and is refused both ways.
TEST(RealTools, AFileCutShortLoadsWhatTheToolsRead) {
  TMkvExtractor extractor;
  ASSERT_TRUE(extractor.LoadFromFile(Media("cut_end.mkv")));
  EXPECT_TRUE(extractor.LoadResult().incomplete);
  EXPECT_FALSE(extractor.ListedFromIdentification());
  EXPECT_EQ(extractor.ItemList().Keys.size(), 7u);
  ASSERT_TRUE(extractor.LoadFromFile(Media("basic.mkv")));
  EXPECT_FALSE(extractor.LoadResult().incomplete);

  const LoadedFile loaded = LoadBatchFile(Media("cut_end.mkv"));
  ASSERT_TRUE(loaded.contents);
  EXPECT_TRUE(loaded.result.incomplete);
  EXPECT_TRUE(loaded.contents->incomplete);
  // Four tracks with their timestamps, two attachments, chapters and the cue
  // sheet (the file was written without tags).
  EXPECT_EQ(loaded.contents->items.size(), 12u);
  EXPECT_FALSE(LoadBatchFile(Media("basic.mkv")).contents->incomplete);
  for (const char* name : {"truncated_1k.mkv", "truncated_headers.mkv"}) {
    SCOPED_TRACE(name);
    const LoadedFile refused = LoadBatchFile(Media(name));
    EXPECT_FALSE(refused.contents);
    EXPECT_EQ(refused.result.status, LoadStatus::Damaged);
  }
}

// A name longer than a report line keeps its end, and so its extension.
TEST(RealTools, ALongAttachmentNameKeepsItsExtension) {
  const std::string name = std::string(250, 'n') + ".txt";
  TMkvExtractor extractor;
  ASSERT_TRUE(extractor.LoadFromFile(Media("long_name.mkv")));
  EXPECT_FALSE(extractor.ListedFromIdentification());
  const TrackItems items = extractor.ItemList();
  ASSERT_EQ(cli::texts::ItemCaptions(items).size(), 2u);
  EXPECT_EQ(cli::texts::ItemCaptions(items)[1], "附件: " + name + ", text/plain, 21 字节 ");
  TempDir out;
  ASSERT_EQ(ExtractKeys(extractor, {"attachments=1"}, out.prefix()).kind,
            RunOutcomeKind::Success);
  EXPECT_EQ(FilesBelow(out.path()), std::set<std::string>{name});
}

// Every way opening can fail is told apart. Before a tool runs (missing,
// folder, device, permission) nothing changes; after, the file name is gone.
TEST(RealTools, AFailedLoadSaysWhy) {
  TempDir dir;
  const fs::path locked = dir.path() / "locked.mkv";
  fs::copy_file(Media("basic.mkv"), locked);
  fs::permissions(locked, fs::perms::none);
  struct Case {
    std::string path;
    LoadStatus status;
    bool toolRan;
  } cases[] = {
      {Media("no_such_file.mkv"), LoadStatus::Missing, false},
      {Media(""), LoadStatus::Folder, false},
      {VESSORA_TEST_MEDIA, LoadStatus::Folder, false},
      {"/dev/null", LoadStatus::NotAFile, false},
      // Only writable, for root too.
      {"/proc/sys/vm/drop_caches", LoadStatus::PermissionDenied, false},
      // Root reads it anyway, and rightly lists it.
      {locked.string(), ::geteuid() == 0 ? LoadStatus::Loaded : LoadStatus::PermissionDenied,
       ::geteuid() == 0},
      {Media("not_matroska.mkv"), LoadStatus::NotMatroska, true},
      {Media("empty.mkv"), LoadStatus::NotMatroska, true},
      {Media("truncated_1k.mkv"), LoadStatus::Damaged, true},
      {Media("truncated_headers.mkv"), LoadStatus::Damaged, true},
      {Media("damaged_header.mkv"), LoadStatus::Damaged, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    TMkvExtractor extractor;
    ASSERT_TRUE(extractor.LoadFromFile(Media("basic.mkv")));
    EXPECT_EQ(extractor.LoadFromFile(c.path), c.status == LoadStatus::Loaded);
    EXPECT_EQ(extractor.LoadResult().status, c.status);
    if (c.status != LoadStatus::Loaded) {
      EXPECT_EQ(extractor.FileName(), c.toolRan ? "" : Media("basic.mkv"));
    }
  }
}

// A stand-in mkvinfo, for the failures the real one shows only in a broken
// system: the tool is blamed, with its own last error line.
TEST(RealTools, AToolThatFailsIsBlamedNotTheFile) {
  struct Case {
    const char* body;
    const char* detail;
    int signal;
    const char* message;
  } cases[] = {
      {"echo \"terminate called after throwing an instance of 'std::runtime_error'\" >&2\n"
       "echo '  what():  locale::facet::_S_create_c_locale name not valid' >&2\n"
       "kill -ABRT $$\n",
       "what():  locale::facet::_S_create_c_locale name not valid", 0,
       "mkvinfo 出错: what():  locale::facet::_S_create_c_locale name not valid"},
      {"echo '+ EBML head'\necho '(MKVInfo) Error: reading failed (out of memory).'\nexit 2\n",
       "(MKVInfo) Error: reading failed (out of memory).", 0,
       "mkvinfo 出错: (MKVInfo) Error: reading failed (out of memory)."},
      {"kill -KILL $$\n", "", 9, "mkvinfo 出错: 被信号 9 终止"},
  };
  for (const Case& c : cases) {
    TempDir tools;
    std::ofstream(tools.path() / "mkvinfo") << "#!/bin/sh\n" << c.body;
    fs::permissions(tools.path() / "mkvinfo", fs::perms::owner_all);
    fs::create_symlink(ToolPath("mkvextract"), tools.path() / "mkvextract");
    TMkvExtractor extractor(tools.prefix());
    EXPECT_FALSE(extractor.LoadFromFile(Media("basic.mkv")));
    EXPECT_EQ(extractor.LoadResult().status, LoadStatus::ToolFailed) << c.body;
    EXPECT_EQ(extractor.LoadResult().detail, c.detail);
    EXPECT_EQ(extractor.LoadResult().signal, c.signal);
    EXPECT_EQ(cli::texts::LoadFailure(extractor.LoadResult()), c.message);
  }
}

// A locale that is not installed makes the tools abort at start-up; started
// by us, they get one that is, for the report and the extraction alike.
TEST(RealTools, ALocaleThatIsNotInstalledStopsNoTool) {
  const char* old = std::getenv("LC_ALL");
  const std::string saved = old ? old : "";
  ::setenv("LC_ALL", "xx_YY.UTF-8", 1);
  {
    TMkvExtractor extractor;
    EXPECT_EQ(extractor.TrackIndexBase, 0);  // the version was read
    EXPECT_TRUE(extractor.LoadFromFile(Media("basic.mkv")));
    EXPECT_FALSE(extractor.ListedFromIdentification());
    EXPECT_EQ(extractor.ItemList().Keys.size(), 7u);
    TempDir out;
    RunOutcome outcome = ExtractKeys(extractor, {"tracks=2"}, out.prefix());
    EXPECT_EQ(outcome.kind, RunOutcomeKind::Success) << outcome.detail;
    EXPECT_EQ(FilesBelow(out.path()), std::set<std::string>{"basic_track2_ger.ac3"});
  }
  if (old)
    ::setenv("LC_ALL", saved.c_str(), 1);
  else
    ::unsetenv("LC_ALL");
}

// Everything extracted through the extractor must be byte-identical to what
// mkvextract writes when run directly.
TEST(RealTools, ExtractAllMatchesADirectRun) {
  TempDir ours, direct;
  TMkvExtractor extractor;
  ASSERT_TRUE(extractor.LoadFromFile(Media("basic.mkv")));
  TrackItems items = extractor.ItemList();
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
  TrackItems items = extractor.ItemList();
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
                                    // named like the source (in another folder), and a
                                    // second "nested.txt", which keeps name and extension
                                    "hostile.mkv",
                                    "nested_2.txt"};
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
  EXPECT_EQ(ReadFile(dir.path() / "src" / "hostile_2.mkv"), ReadFile(Media("src/notes.txt")));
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
  EXPECT_EQ(extractor.ItemList().Keys.size(), 7u);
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

// An attachments command longer than the system lets a program be started
// with (ARG_MAX): the tool gets its arguments from an option file, and
// every attachment is written.
TEST(RealTools, ACommandTooLongForTheSystemRunsThroughAnOptionFile) {
  const long space = ::sysconf(_SC_ARG_MAX);
  if (space <= 0 || space > 8L * 1024 * 1024) GTEST_SKIP() << "argument space " << space;
  TempDir dir;
  // An output folder near PATH_MAX, so that each argument is long.
  fs::path out = dir.path();
  while (out.string().size() < 3600) out /= std::string(200, 'd');
  fs::create_directories(out);
  const std::size_t count = static_cast<std::size_t>(space) / (out.string().size() + 16) + 10;
  fs::create_directory(dir.path() / "att");
  std::string mux = platform::QuoteArgument(ToolPath("mkvmerge")) + " -q -o " +
                    platform::QuoteArgument((dir.path() / "many.mkv").string()) + " " +
                    platform::QuoteArgument(Media("basic.mkv"));
  for (std::size_t i = 0; i < count; ++i) {
    const fs::path file = dir.path() / "att" / ("font" + std::to_string(i) + ".ttf");
    std::ofstream(file) << i;
    mux += " --attach-file " + platform::QuoteArgument(file.string());
  }
  ASSERT_EQ(platform::ExecuteAndCapture(mux).exit.exitStatus, 0);

  TMkvExtractor extractor;
  ASSERT_TRUE(extractor.LoadFromFile((dir.path() / "many.mkv").string()));
  std::vector<std::string> keys;
  for (const std::string& key : extractor.ItemList().Keys)
    if (key.rfind("attachments=", 0) == 0) keys.push_back(key);
  ASSERT_EQ(keys.size(), count + 2);  // basic.mkv's two and ours
  const RunPlan plan = extractor.PlanRun(GroupCheckedKeys(keys), out.string() + "/");
  ASSERT_EQ(plan.Commands.size(), 1u);
  EXPECT_GT(plan.Commands[0].CommandLine.size(), static_cast<std::size_t>(space));
  OutputGuard guard(plan);
  extractor.StartRun(plan);
  ASSERT_TRUE(WaitForRun(extractor, 120));
  const FinishedRun run = guard.Finish(*extractor.Console);
  EXPECT_EQ(run.Outcome.kind, RunOutcomeKind::Success) << run.Outcome.detail;
  EXPECT_EQ(run.Written.size(), count + 2);
  EXPECT_EQ(ReadFile(out / "font7.ttf"), "7");
  EXPECT_EQ(ReadFile(out / ("font" + std::to_string(count - 1) + ".ttf")),
            std::to_string(count - 1));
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
    ASSERT_TRUE(extractor.UseReport(
        "+ EBML head\n+ Segment\n|+ Segment tracks\n| + A track\n"
        "|+ Attachments\n| + Attached\n|  + File name: a.txt\n", Media("basic.mkv")));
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
  extractor.UseReport("", Media("basic.mkv"));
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
