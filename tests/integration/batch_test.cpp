// Many files at once, through vessora-cli and through the batch run itself,
// on generated files with the real tools.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <fstream>
#include <map>
#include <sstream>
#include <vector>

#include "integration_util.h"
#include "vessora/model/batch.h"
#include "vessora/model/item_list.h"
#include "vessora/platform/system.h"
#include "texts.h"

namespace vessora {
namespace {

using namespace vessora::testing;

std::string Season(const std::string& name = {}) {
  return Media("season") + (name.empty() ? "" : "/" + name);
}

TEST(BatchCli, RulesTemplatesAndFoldersPickAndNameTheFiles) {
  struct Case {
    const char* what;
    std::vector<std::string> args;  // before --out
    std::set<std::string> files;
    int status;
  } cases[] = {
      {"a folder, a BCP 47 value and chapters; the broken episode fails alone",
       {Season(), "--select", "subtitles:zh-Hans", "--select", "chapters", "--name",
        "{name}.{lang}.{ext}"},
       {"ep1.chi.srt", "ep1.xml", "ep2.chi.srt", "ep2.xml", "ep10.chi.srt", "ep10.xml"},
       2},
      {"subfolders of the output folder, recursion, the forced flag",
       {Season(), "--recursive", "--select", "subs:fre;forced", "--name",
        "{type}/{name}.{lang}.{forced}.{ext}"},
       {"subtitles/ep1.fre.forced.srt", "subtitles/ep2.fre.forced.srt",
        "subtitles/ep3.fre.forced.srt", "subtitles/ep10.fre.forced.srt"},
       2},
      {"two tracks named alike get a numbered suffix",
       {Season("ep1.mkv"), Season("ep2.mkv"), "--select", "subs:fre", "--name",
        "{name}.{lang}.{ext}"},
       {"ep1.fre.srt", "ep1.fre_2.srt", "ep2.fre.srt", "ep2.fre_2.srt"},
       0},
      {"the default names, a cleared default flag",
       {Season("ep1.mkv"), "--select", "audio:jpn", "--select", "subs:zh-Hant;!default"},
       {"ep1_track1_jpn.aac", "ep1_track3_chi.srt"},
       0},
      {"nothing the rules take is a warning", {Season("ep1.mkv"), "--select", "subs:kor"}, {}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir out;
    std::vector<std::string> args = {"extract"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    args.insert(args.end(), {"--out", out.path().string()});
    const Streams run = CliStreams(args);
    EXPECT_EQ(run.status, c.status) << run.out << run.err;
    EXPECT_EQ(FilesBelow(out.path()), c.files) << run.err;
  }
}

TEST(BatchCli, OneLinePerFileInReadingOrderAndASummary) {
  TempDir out;
  const Streams run = CliStreams({"extract", Season(), "--select", "chapters", "--out",
                                  out.path().string()});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, Season("ep1.mkv") + "\t成功\n" + Season("ep2.mkv") + "\t成功\n" +
                         Season("ep5.mkv") + "\t无法读取: 文件已损坏或不完整！\n" +
                         Season("ep10.mkv") + "\t成功\n");
  EXPECT_NE(run.err.find("3 个文件成功, 1 个失败"), std::string::npos) << run.err;

  const Streams dry = CliStreams({"extract", Season("ep1.mkv"), Season("ep10.mkv"), "--select",
                                  "chapters", "--dry-run"});
  EXPECT_EQ(dry.status, 0) << dry.err;
  const std::string tool = platform::QuoteArgument(platform::FindToolFolder() + "mkvextract");
  EXPECT_EQ(dry.out, tool + " --ui-language en_US " + platform::QuoteArgument(Season("ep1.mkv")) +
                         " chapters " + platform::QuoteArgument(Season("ep1_chapters.xml")) +
                         "\n" + tool + " --ui-language en_US " +
                         platform::QuoteArgument(Season("ep10.mkv")) + " chapters " +
                         platform::QuoteArgument(Season("ep10_chapters.xml")) + "\n");
  EXPECT_FALSE(fs::exists(Season("ep1_chapters.xml"))) << "a dry run writes nothing";
}

TEST(BatchCli, BadRulesAndTemplatesAreRefusedBeforeAnythingRuns) {
  struct Case {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{"extract", Season(), "--select", "sutbitles"}, "未知的项目类型"},
      {{"extract", Season(), "--select", "chapters", "--name", "../{name}.{ext}"}, "--name"},
      {{"extract", Season(), "--select", "chapters", "--name", "{nope}"}, "未知的占位符"},
      {{"extract", Season(), "--name", "{name}"}, "--select"},
      {{"extract", Season(), "--select", "chapters", "--all"}, "excludes"},
      {{"extract", Media("nowhere"), "--select", "chapters"}, "文件不存在"},
  };
  for (const Case& c : cases) {
    const Streams run = CliStreams(c.args);
    EXPECT_EQ(run.status, 2) << c.message;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "") << c.message;
  }
}

// One mkvextract call per file writes exactly what a call per mode writes.
TEST(BatchCli, ASinglePassWritesTheSameBytesAsSeparateCalls) {
  for (bool ogm : {false, true}) {
    SCOPED_TRACE(ogm ? "OGM chapters" : "XML chapters");
    TempDir single, separate;
    std::vector<std::string> args = {
        "extract", Media("basic.mkv"), "--select", "audio:jpn", "--select", "subtitles",
        "--select", "chapters", "--select", "tags", "--select", "attachments", "--select",
        "timestamps:jpn", "--select", "cuesheet", "--out", single.path().string()};
    if (ogm) args.push_back("--ogm");
    const Streams run = CliStreams(args);
    ASSERT_EQ(run.status, 0) << run.err;

    const std::string tool = platform::FindToolFolder() + "mkvextract";
    const std::string source = Media("basic.mkv");
    const std::string o = separate.path().string() + "/";
    const std::string chapters = o + (ogm ? "basic_chapters.ogm" : "basic_chapters.xml");
    const std::vector<std::vector<std::string>> calls = {
        {"tracks", "2:" + o + "basic_track3_jpn.aac", "3:" + o + "basic_track4_chi.srt"},
        {"attachments", "1:" + o + "cover.jpg", "2:" + o + "notes.txt"},
        ogm ? std::vector<std::string>{"chapters", "--simple", chapters}
            : std::vector<std::string>{"chapters", chapters},
        {"tags", o + "basic_tags.xml"},
        {"timestamps_v2", "2:" + o + "basic_track3_jpn_timestamps.txt"},
        {"cuesheet", o + "basic.cue"},
    };
    for (const auto& call : calls) {
      std::string line = platform::QuoteArgument(tool) + " " + platform::QuoteArgument(source);
      for (const std::string& word : call) line += " " + platform::QuoteArgument(word);
      ASSERT_EQ(platform::ExecuteAndCapture(line).exit.exitStatus, 0) << line;
    }
    const std::set<std::string> files = FilesBelow(single.path());
    EXPECT_EQ(files, FilesBelow(separate.path()));
    EXPECT_EQ(files.size(), 8u);
    for (const std::string& file : files)
      EXPECT_EQ(ReadFile(single.path() / file), ReadFile(separate.path() / file)) << file;
  }
}

TEST(BatchCli, ExistingOutputsStopOnlyTheirOwnFile) {
  TempDir out;
  const std::vector<std::string> base = {"extract", Season("ep1.mkv"), Season("ep2.mkv"),
                                         "--select", "chapters", "--out", out.path().string()};
  std::ofstream(out.path() / "ep2_chapters.xml") << "the user's own";
  const Streams refused = CliStreams(base);
  EXPECT_EQ(refused.status, 2);
  EXPECT_EQ(refused.out, Season("ep1.mkv") + "\t成功\n" + Season("ep2.mkv") + "\t输出文件已存在\n");
  EXPECT_NE(refused.err.find("ep2_chapters.xml"), std::string::npos) << refused.err;
  EXPECT_NE(refused.err.find("--overwrite"), std::string::npos) << refused.err;
  EXPECT_EQ(ReadFile(out.path() / "ep2_chapters.xml"), "the user's own");

  std::vector<std::string> overwrite = base;
  overwrite.push_back("--overwrite");
  const Streams replaced = CliStreams(overwrite);
  EXPECT_EQ(replaced.status, 0) << replaced.err;
  EXPECT_NE(ReadFile(out.path() / "ep2_chapters.xml").find("<Chapters>"), std::string::npos);
}

TEST(BatchCli, EveryFileNamedHasItsLineAndCountsMissingOnesIncluded) {
  TempDir out;
  const Streams run = CliStreams({"extract", Season("ep1.mkv"), Media("nowhere.mkv"),
                                  Media("not_matroska.mkv"), "--select", "chapters", "--out",
                                  out.path().string()});
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.out.find(Media("nowhere.mkv") + "\t无法读取: 文件不存在！\n"), std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find(Season("ep1.mkv") + "\t成功\n"), std::string::npos) << run.out;
  EXPECT_NE(run.err.find("1 个文件成功, 2 个失败"), std::string::npos) << run.err;
}

TEST(BatchCli, AFileOfAnotherContainerIsNamedAsWhatItIs) {
  TempDir out;
  const Streams run = CliStreams({"extract", Media("src/subs.srt"), Season("ep1.mkv"), "--select",
                                  "chapters", "--out", out.path().string()});
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.out.find(Media("src/subs.srt") +
                         "\t无法读取: 这不是 Matroska 文件（mkvmerge 识别为 SRT subtitles）！\n"),
            std::string::npos)
      << run.out;
}

TEST(BatchCli, ALinkedSubfolderInTheOutputFolderIsNeverFollowed) {
  TempDir out, elsewhere;
  fs::create_directory_symlink(elsewhere.path(), out.path() / "ep1");
  const Streams run = CliStreams({"extract", Season("ep1.mkv"), Season("ep2.mkv"), "--select",
                                  "subs:fre", "--name", "{name}/{track}.{ext}", "--out",
                                  out.path().string()});
  EXPECT_EQ(run.status, 2) << run.out << run.err;
  EXPECT_TRUE(FilesBelow(elsewhere.path()).empty());
  EXPECT_NE(run.out.find(Season("ep1.mkv") + "\t失败: 无法创建文件夹: "), std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find(Season("ep2.mkv") + "\t成功"), std::string::npos) << run.out;
  EXPECT_FALSE(FilesBelow(out.path() / "ep2").empty());
}

// A Matroska file at `path` made by mkvmerge, with the notes as attachments
// under `names`.
void MakeWithAttachments(const fs::path& path, const std::vector<std::string>& names,
                         const std::string& trackName = {}) {
  std::string line = "mkvmerge -q -o " + platform::QuoteArgument(path.string());
  if (!trackName.empty()) line += " --track-name " + platform::QuoteArgument("0:" + trackName);
  line += " " + platform::QuoteArgument(Media("src/audio_aac.mka"));
  for (const std::string& name : names)
    line += " --attachment-name " + platform::QuoteArgument(name) +
            " --attachment-mime-type text/plain --attach-file " +
            platform::QuoteArgument(Media("src/notes.txt"));
  ASSERT_EQ(platform::ExecuteAndCapture(line).exit.exitStatus, 0) << line;
}

// A season in which one file's attachment is named like the next episode:
// with --overwrite, neither that attachment nor a template's one name may
// replace a file of the batch (also through a hard link); the dry run says
// what it renames. The same font of three episodes keeps its name.
TEST(BatchCli, NoOutputLandsOnAnotherFileOfTheBatch) {
  TempDir dir;
  const fs::path season = dir.path() / "season";
  fs::create_directories(season);
  MakeWithAttachments(season / "Show - 01.mkv", {"Show - 02.mkv", "font.ttf"});
  MakeWithAttachments(season / "Show - 02.mkv", {"font.ttf"});
  MakeWithAttachments(season / "Show - 03.mkv", {"fonts/font.ttf"});
  const std::string episode2 = ReadFile(season / "Show - 02.mkv");
  const std::string notes = ReadFile(Media("src/notes.txt"));

  const std::vector<std::string> beside = {"extract", season.string(), "--select", "attachments",
                                           "--overwrite"};
  std::vector<std::string> dry = beside;
  dry.push_back("--dry-run");
  const Streams planned = CliStreams(dry);
  EXPECT_EQ(planned.status, 0) << planned.err;
  EXPECT_NE(planned.out.find((season / "Show - 02_2.mkv").string()), std::string::npos)
      << planned.out;
  EXPECT_NE(planned.err.find((season / "Show - 02.mkv").string() +
                             " is an input of this run; written as " +
                             (season / "Show - 02_2.mkv").string()),
            std::string::npos)
      << planned.err;
  EXPECT_NE(planned.err.find("font.ttf is another output of this run; written as " +
                             (season / "font_2.ttf").string()),
            std::string::npos)
      << planned.err;
  EXPECT_EQ(ReadFile(season / "Show - 02.mkv"), episode2) << "a dry run writes nothing";

  const Streams run = CliStreams(beside);
  EXPECT_EQ(run.status, 0) << run.out << run.err;
  EXPECT_EQ(ReadFile(season / "Show - 02.mkv"), episode2);
  // The three fonts hold the same bytes: they end as one file.
  EXPECT_EQ(FilesBelow(season),
            (std::set<std::string>{"Show - 01.mkv", "Show - 02.mkv", "Show - 03.mkv",
                                   "Show - 02_2.mkv", "font.ttf"}));
  for (const char* name : {"Show - 02_2.mkv", "font.ttf"})
    EXPECT_EQ(ReadFile(season / name), notes) << name;

  // One name for every output, in a folder where that name is a hard link
  // to an episode.
  const fs::path links = dir.path() / "links";
  fs::create_directories(links);
  fs::create_hard_link(season / "Show - 02.mkv", links / "ep2.mkv");
  const Streams oneName =
      CliStreams({"extract", (season / "Show - 01.mkv").string(),
                  (season / "Show - 02.mkv").string(), "--select", "attachments", "--name",
                  "ep2.mkv", "--out", links.string(), "--overwrite"});
  EXPECT_EQ(oneName.status, 0) << oneName.out << oneName.err;
  EXPECT_EQ(ReadFile(season / "Show - 02.mkv"), episode2);
  EXPECT_EQ(FilesBelow(links),
            (std::set<std::string>{"ep2.mkv", "ep2_2.mkv", "ep2_3.mkv", "ep2_4.mkv"}));
}

// Names from a file never make a hidden file or one whose shown name lies
// about its extension, in the single-file extraction and in a batch.
TEST(BatchCli, NamesFromAFileAreVisibleAndShowWhatTheyAre) {
  TempDir dir;
  const fs::path source = dir.path() / "ep1.mkv";
  MakeWithAttachments(source, {"cover\u202Egpj.exe", ".bash_profile", ".."}, "../../x");
  const fs::path single = dir.path() / "single";
  fs::create_directories(single);
  const Streams all = CliStreams({"extract", source.string(), "--all", "--out", single.string()});
  EXPECT_EQ(all.status, 0) << all.err;
  EXPECT_EQ(FilesBelow(single), (std::set<std::string>{"ep1_track1_und.aac", "cover_gpj.exe",
                                                        "_bash_profile", "attachment_3"}));
  const fs::path batch = dir.path() / "batch";
  fs::create_directories(batch);
  const Streams titled = CliStreams({"extract", source.string(), "--select", "*", "--name",
                                     "{title}/{title}.{ext}", "--out", batch.string()});
  EXPECT_EQ(titled.status, 0) << titled.err;
  EXPECT_EQ(FilesBelow(batch),
            (std::set<std::string>{"_._.._x/_._.._x.aac", "cover_gpj/cover_gpj.exe",
                                   "_bash_profile/_bash_profile", "_/_", "ep1/ep1.xml"}));
}

// Runs a batch of `files` (audio into `out`), interrupts it with SIGINT
// once big.mkv's audio is being written, and gives what it printed and its
// exit status.
void InterruptBatch(const std::vector<std::string>& files, const fs::path& out, Streams& result) {
  platform::ChildProcess cli;
  std::string line = platform::QuoteArgument(VESSORA_CLI) + " extract";
  for (const std::string& file : files) line += " " + platform::QuoteArgument(file);
  ASSERT_EQ(cli.Start(line + " --select audio --out " + platform::QuoteArgument(out.string()),
                      platform::ChildProcess::Streams::MergedWithInput),
            platform::StartResult::Started);
  ASSERT_TRUE(GrowingBelow(out, "big_track1_und.wav"));
  ::kill(static_cast<pid_t>(cli.Pid()), SIGINT);
  result.out = Drain(cli);
  result.status = cli.WaitExit().exitStatus;
}

TEST(BatchCli, ASignalAbortsTheBatchAndRemovesTheHalfWrittenFile) {
  TempDir out;
  Streams run;
  InterruptBatch({Media("big.mkv"), Media("basic.mkv")}, out.path(), run);
  if (HasFatalFailure()) return;
  const std::string& text = run.out;
  EXPECT_EQ(run.status, 2) << text;
  EXPECT_NE(text.find(Media("big.mkv") + "\t已中止\n"), std::string::npos) << text;
  EXPECT_NE(text.find(Media("basic.mkv") + "\t未开始\n"), std::string::npos) << text;
  EXPECT_NE(text.find("0 个文件成功, 1 个失败, 1 个未开始"), std::string::npos) << text;
  EXPECT_NE(text.find("已删除 1 个不完整的输出文件。"), std::string::npos) << text;
  EXPECT_TRUE(FilesBelow(out.path()).empty());
}

// Every file below `dir` with its bytes and its inode: a file replaced,
// even by the same bytes, gets another inode.
std::map<std::string, std::pair<std::string, ino_t>> FilesWithInodes(const fs::path& dir) {
  std::map<std::string, std::pair<std::string, ino_t>> files;
  for (const std::string& name : FilesBelow(dir)) {
    struct stat st {};
    EXPECT_EQ(::stat((dir / name).c_str(), &st), 0) << name;
    files[name] = {ReadFile(dir / name), st.st_ino};
  }
  return files;
}

// An interrupted batch: the file being extracted is aborted, the files
// after it never start. A second run with --skip-existing finishes it and
// keeps every file of the first one as it was.
TEST(BatchCli, AnInterruptedBatchIsFinishedWithSkipExisting) {
  TempDir out;
  const std::vector<std::string> files = {Media("basic.mkv"), Media("big.mkv"),
                                          Season("ep1.mkv")};
  Streams run;
  InterruptBatch(files, out.path(), run);
  if (HasFatalFailure()) return;
  const std::string& text = run.out;
  EXPECT_EQ(run.status, 2) << text;
  EXPECT_NE(text.find(files[0] + "\t成功\n"), std::string::npos) << text;
  EXPECT_NE(text.find(files[1] + "\t已中止\n"), std::string::npos) << text;
  EXPECT_NE(text.find(files[2] + "\t未开始\n"), std::string::npos) << text;
  EXPECT_NE(text.find("1 个文件成功, 1 个失败, 1 个未开始\n"), std::string::npos) << text;
  const auto earlier = FilesWithInodes(out.path());
  ASSERT_EQ(earlier.size(), 2u) << text;  // basic.mkv's two audio tracks

  const std::vector<std::string> rest = {"extract", files[0], files[1], files[2], "--select",
                                         "audio", "--out", out.path().string(), "--skip-existing"};
  std::vector<std::string> dry = rest;
  dry.push_back("--dry-run");
  const Streams plan = CliStreams(dry);
  EXPECT_EQ(plan.status, 0) << plan.err;
  EXPECT_EQ(plan.out.find(files[0] + "\t已跳过（输出文件已存在）\n"), 0u) << plan.out;

  const Streams finished = CliStreams(rest);
  EXPECT_EQ(finished.status, 0) << finished.err;
  EXPECT_EQ(finished.out, files[0] + "\t已跳过（输出文件已存在）\n" + files[1] + "\t成功\n" +
                              files[2] + "\t成功\n");
  EXPECT_NE(finished.err.find("2 个文件成功, 1 个已跳过\n"), std::string::npos) << finished.err;
  auto now = FilesWithInodes(out.path());
  EXPECT_EQ(now.size(), 4u);
  for (const auto& [name, file] : earlier) EXPECT_EQ(now[name], file) << name;

  // Only what is missing is extracted; --overwrite and --skip-existing
  // exclude each other.
  fs::remove(out.path() / "ep1_track1_jpn.aac");
  const Streams again = CliStreams(rest);
  EXPECT_EQ(again.status, 0) << again.err;
  EXPECT_EQ(again.out, files[0] + "\t已跳过（输出文件已存在）\n" + files[1] +
                           "\t已跳过（输出文件已存在）\n" + files[2] + "\t成功\n");
  EXPECT_EQ(FilesWithInodes(out.path()).at("big_track1_und.wav"), now.at("big_track1_und.wav"));
  std::vector<std::string> both = rest;
  both.push_back("--overwrite");
  EXPECT_EQ(CliStreams(both).status, 2);
}

// A reader that stops early (`| head -1`) ends a dry run there: the files
// after it are not even read. The stand-in mkvmerge counts its calls.
TEST(BatchCli, ADryRunStopsWhenItsOutputIsClosed) {
  TempDir tools, files;
  fs::copy_file(VESSORA_CLI, tools.path() / "vessora-cli");
  const fs::path calls = tools.path() / "calls";
  for (const char* tool : {"mkvmerge", "mkvinfo", "mkvextract"}) {
    std::ofstream(tools.path() / tool)
        << "#!/bin/sh\necho x >> " << platform::QuoteArgument(calls.string()) << "\nexec "
        << platform::QuoteArgument(platform::FindToolFolder() + tool) << " \"$@\"\n";
    fs::permissions(tools.path() / tool, fs::perms::owner_all);
  }
  constexpr int kFiles = 20;
  for (int i = 1; i <= kFiles; ++i)
    fs::copy_file(Media("basic.mkv"), files.path() / ("f" + std::to_string(i) + ".mkv"));
  fs::remove(calls);
  const std::string line =
      "{ " + platform::QuoteArgument((tools.path() / "vessora-cli").string()) + " extract " +
      platform::QuoteArgument(files.path().string()) +
      " --select audio --dry-run; echo \"status $?\" >&2; } 2>&1 | head -1";
  const platform::CaptureResult run =
      platform::ExecuteAndCapture("/bin/sh -c " + platform::QuoteArgument(line));
  EXPECT_NE(run.output.find("f1.mkv\" tracks 1:"), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find("status"), std::string::npos) << run.output;
  // The status line went into the closed pipe too; the count tells.
  std::ifstream counted(calls);
  int n = 0;
  for (std::string entry; std::getline(counted, entry);) ++n;
  EXPECT_LT(n, kFiles) << "every file was read although nobody read the output";

  // Its exit status, with the reader gone: as for SIGPIPE.
  const std::string status =
      "{ " + platform::QuoteArgument((tools.path() / "vessora-cli").string()) + " extract " +
      platform::QuoteArgument(files.path().string()) +
      " --select audio --dry-run 2>/dev/null; echo $? >" +
      platform::QuoteArgument((files.path() / "status").string()) + "; } | head -1";
  platform::ExecuteAndCapture("/bin/sh -c " + platform::QuoteArgument(status));
  EXPECT_EQ(ReadFile(files.path() / "status"), "141\n");
}

// On a terminal each file's progress line is ended before the file's
// result: no percentage runs into a result line, and a file that succeeded
// shows 100 %. `script` gives the program a terminal.
TEST(BatchCli, ProgressOnATerminalEndsBeforeEachResult) {
  if (!platform::FileExists("/usr/bin/script")) GTEST_SKIP() << "no script(1)";
  TempDir out;
  const std::string command = platform::QuoteArgument(VESSORA_CLI) + " extract " +
                              platform::QuoteArgument(Media("big.mkv")) + " " +
                              platform::QuoteArgument(Media("basic.mkv")) +
                              " --select audio --out " +
                              platform::QuoteArgument(out.path().string());
  const platform::CaptureResult run = platform::ExecuteAndCapture(
      "script -qec " + platform::QuoteArgument(command) + " /dev/null");
  EXPECT_EQ(run.exit.exitStatus, 0) << run.output;
  std::vector<std::string> lines;
  std::istringstream stream(run.output);
  for (std::string text; std::getline(stream, text);) {
    if (!text.empty() && text.back() == '\r') text.pop_back();  // the terminal's CR LF
    lines.push_back(text);
  }
  bool sawProgress = false;
  for (const std::string& text : lines) {
    const bool progress = text.find('\r') != std::string::npos || text.rfind("[", 0) == 0;
    if (progress) {
      sawProgress = true;
      const std::string last = text.substr(text.rfind('\r') + 1);
      EXPECT_NE(last.find(": 100% "), std::string::npos) << "a line left at " << last;
      EXPECT_EQ(text.find('\t'), std::string::npos) << "a result after progress: " << text;
    }
  }
  EXPECT_TRUE(sawProgress) << run.output;
  EXPECT_NE(run.output.find(Media("big.mkv") + "\t成功\r\n"), std::string::npos) << run.output;
}

// The run as the window drives it: contents read beforehand, a snapshot to
// poll, pause, resume and abort.
TEST(BatchRun, PausesResumesAbortsAndReportsEveryFile) {
  const LoadedFile basic = LoadBatchFile(Media("basic.mkv"));
  ASSERT_TRUE(basic.contents.has_value());
  TempDir out;
  BatchOptions options;
  options.rules = {*ParseRule("audio").rule};
  options.naming.outFolder = out.path().string();

  TBatchRun run;
  ASSERT_TRUE(run.Start({{Media("big.mkv"), std::nullopt}, {Media("basic.mkv"), basic.contents}},
                        options));
  EXPECT_FALSE(run.Start({}, options)) << "a run runs once";
  ASSERT_TRUE(GrowingBelow(out.path(), "big_track1_und.wav"));
  run.Pause();
  BatchSnapshot paused = run.Snapshot();
  EXPECT_TRUE(paused.paused);
  EXPECT_EQ(paused.current, std::optional<std::size_t>(0));
  EXPECT_EQ(paused.files[0].state, BatchFileState::Running);
  ASSERT_TRUE(paused.files[0].contents.has_value());
  ASSERT_EQ(paused.files[0].selected.size(), 1u);
  EXPECT_EQ(cli::texts::DescribeItem(paused.files[0].contents->items[paused.files[0].selected[0]]),
            "音频 1 [und]");
  EXPECT_EQ(paused.files[1].state, BatchFileState::Waiting);
  run.Resume();
  EXPECT_FALSE(run.Snapshot().paused);
  run.Pause();
  run.Abort();  // while paused
  ASSERT_TRUE(run.WaitFor(30000));
  const BatchSnapshot last = run.Snapshot();
  EXPECT_TRUE(last.finished);
  EXPECT_EQ(last.files[0].outcome, BatchFileOutcome::Aborted);
  EXPECT_EQ(last.files[0].removed.size(), 1u);
  EXPECT_EQ(last.files[1].outcome, BatchFileOutcome::NotRun);
  EXPECT_EQ(cli::texts::BatchSummary(last), "0 个文件成功, 1 个失败, 1 个未开始");
  EXPECT_TRUE(FilesBelow(out.path()).empty());

  // A run of its own for the rest, to the end.
  TBatchRun rest;
  ASSERT_TRUE(rest.Start({{Media("basic.mkv"), basic.contents}}, options));
  rest.Wait();
  const BatchSnapshot done = rest.Snapshot();
  ASSERT_EQ(done.files.size(), 1u);
  const BatchFileStatus& file = done.files[0];
  EXPECT_EQ(file.outcome, BatchFileOutcome::Succeeded)
      << cli::texts::BatchDetailText(file.detail) << file.toolOutput;
  EXPECT_EQ(file.progress, 100);
  EXPECT_EQ(done.progress, 100);
  EXPECT_EQ(file.relativeNames,
            (std::vector<std::string>{"basic_track2_ger.ac3", "basic_track3_jpn.aac"}));
  EXPECT_EQ(file.written, file.outputs);
  EXPECT_NE(file.toolOutput.find("Extracting track 1"), std::string::npos) << file.toolOutput;
  EXPECT_EQ(cli::texts::BatchSummary(done), "1 个文件成功");
}

}  // namespace
}  // namespace vessora

namespace vessora {
namespace {

using namespace vessora::testing;

// The batch reads files from mkvmerge's identification alone. On every test
// file it must judge as the report-checking loader does and list the same
// items, forged and broken files included.
TEST(BatchLoad, TheIdentificationAloneJudgesAndListsAsTheCheckedReportDoes) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(Media("")))
    if (entry.is_regular_file()) names.push_back(entry.path().filename().string());
  for (const char* name : {"season/ep1.mkv", "season/ep5.mkv", "season/extra/ep3.MKV", "nowhere",
                           "season"})
    names.push_back(name);
  ASSERT_GT(names.size(), 20u);
  for (const std::string& name : names) {
    if (name == "big.mkv") continue;  // nothing it shows that the small ones do not
    SCOPED_TRACE(name);
    TMkvExtractor checked, identified;
    const bool loaded = checked.LoadFromFile(Media(name));
    EXPECT_EQ(identified.LoadFromIdentification(Media(name)), loaded);
    EXPECT_EQ(identified.LoadResult().status, checked.LoadResult().status)
        << identified.LoadResult().detail << " / " << checked.LoadResult().detail;
    if (!loaded) continue;
    EXPECT_EQ(identified.FileName(), checked.FileName());
    EXPECT_EQ(identified.ItemList().Keys, checked.ItemList().Keys);
    const FileContents a = ReadContents(identified), b = ReadContents(checked);
    ASSERT_EQ(a.items.size(), b.items.size());
    for (std::size_t i = 0; i < a.items.size(); ++i) {
      EXPECT_EQ(cli::texts::DescribeItem(a.items[i]), cli::texts::DescribeItem(b.items[i]));
      EXPECT_EQ(a.items[i].languageBcp47, b.items[i].languageBcp47);
      EXPECT_EQ(a.items[i].isDefault, b.items[i].isDefault);
      EXPECT_EQ(a.items[i].isForced, b.items[i].isForced);
      EXPECT_EQ(a.items[i].codecId, b.items[i].codecId);
    }
  }
}

}  // namespace
}  // namespace vessora
