// vessora-cli as a script would use it.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <system_error>
#include <vector>

#include "integration_util.h"
#include "vessora/model/output_files.h"
#include "vessora/platform/system.h"

namespace vessora {
namespace {

using namespace vessora::testing;

platform::CaptureResult Cli(std::initializer_list<std::string> args,
                            const std::string& cli = VESSORA_CLI) {
  std::string line = platform::QuoteArgument(cli);
  for (const std::string& a : args) line += " " + platform::QuoteArgument(a);
  // Standard error joins the output so that messages can be checked too.
  return platform::ExecuteAndCapture("/bin/sh -c " +
                                     platform::QuoteArgument(line + " 2>&1"));
}

TEST(Cli, ListPrintsKeyTabCaption) {
  platform::CaptureResult run = Cli({"list", Media("basic.mkv")});
  EXPECT_EQ(run.exit.exitStatus, 0);
  EXPECT_EQ(run.output,
            "tracks=1\t轨道 1: video, V_MPEG4/ISO/AVC [und]  \n"
            "tracks=2\t轨道 2: audio, A_AC3 [ger] Kommentar (6ch, 48000hz)\n"
            "tracks=3\t轨道 3: audio, A_AAC [jpn]  (2ch, 44100hz)\n"
            "tracks=4\t轨道 4: subtitles, S_TEXT/UTF8 [chi] Sub: title \n"
            "attachments=1\t附件: cover.jpg, image/jpeg, 12 字节 (Front cover)\n"
            "attachments=2\t附件: notes.txt, text/plain, 21 字节 \n"
            "chapters\t章节: 2\n");
}

TEST(Cli, ListShowsTheDefaultsOfValuesTheFileLeavesOut) {
  platform::CaptureResult run = Cli({"list", Media("mono_8k.mka")});
  EXPECT_EQ(run.exit.exitStatus, 0);
  EXPECT_EQ(run.output, "tracks=1\t轨道 1: audio, A_PCM/INT/LIT [und]  (1ch, 8000hz)\n");
}

TEST(Cli, BadInputFailsWithAMessage) {
  struct Case {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{"list", Media("missing.mkv")}, "文件不存在！"},
      {{"list", Media("not_matroska.mkv")}, "mkvinfo 无法识别该文件！"},
      {{"list", Media("")}, "这是一个文件夹，不是文件！"},
      {{"list", "/proc/sys/vm/drop_caches"}, "没有读取该文件的权限！"},
      {{"list", Media("truncated_1k.mkv")}, "文件已损坏或不完整！"},
      {{"list", Media("truncated_headers.mkv")}, "文件已损坏或不完整！"},
      {{"list", Media("damaged_header.mkv")}, "文件已损坏或不完整！"},
      {{"extract", Media("truncated_headers.mkv"), "--all"}, "文件已损坏或不完整！"},
      {{"extract", Media("basic.mkv"), "--items", "tracks=9"}, "no item 'tracks=9'"},
      {{"extract", Media("basic.mkv")}, "--all or --items"},
      {{"extract", Media("basic.mkv"), "--all", "--items", "chapters"}, "--all excludes --items"},
      {{"extract", Media("basic.mkv"), "--all", "extra"}, "not expected: extra"},
      {{"extract", "--all"}, "FILE is required"},
      // A missing output folder is made; one that cannot be made is refused.
      {{"extract", Media("basic.mkv"), "--all", "--out", Media("basic.mkv/inside")},
       "cannot make this folder"},
      {{"frobnicate"}, "unknown command 'frobnicate'"},
      {{}, "A subcommand is required"},
  };
  for (const Case& c : cases) {
    std::string line = platform::QuoteArgument(VESSORA_CLI);
    for (const std::string& a : c.args) line += " " + platform::QuoteArgument(a);
    platform::CaptureResult run =
        platform::ExecuteAndCapture("/bin/sh -c " + platform::QuoteArgument(line + " 2>&1"));
    EXPECT_EQ(run.exit.exitStatus, 2) << line;
    EXPECT_NE(run.output.find(c.message), std::string::npos) << line << "\n" << run.output;
  }
}

// Runs vessora-cli with standard output and standard error apart; `prefix`
// goes before it on a shell line (environment settings, setpriv).
platform::CaptureResult CliApart(std::initializer_list<std::string> args,
                                 const std::string& prefix = "",
                                 const std::string& cli = VESSORA_CLI) {
  std::string line = prefix + platform::QuoteArgument(cli);
  for (const std::string& a : args) line += " " + platform::QuoteArgument(a);
  return platform::ExecuteAndCapture("/bin/sh -c " + platform::QuoteArgument(line));
}

// A caption is one line whatever the names in it hold; the note that the
// list comes from mkvmerge's identification goes to standard error.
TEST(Cli, ListPrintsOneLinePerItemAndSaysWhereTheListCameFrom) {
  struct Case {
    const char* file;
    std::string out;
    std::string err;
  } cases[] = {
      {"forged_track.mkv",
       "tracks=1\t轨道 1: audio, A_AC3 [ger] x\\n| + Track\\n|  + Track number: 9 (track ID for "
       "mkvmerge & mkvextract: 8)\\n|  + Track type: video\\n|  + Codec ID: V_MPEG4/ISO/AVC "
       "(6ch, 48000hz)\n"
       "tracks=2\t轨道 2: audio, A_AAC [jpn]  (2ch, 44100hz)\n",
       "vessora-cli: " + Media("forged_track.mkv") +
           ": 文件报告与 mkvmerge 的识别结果不一致，已按 mkvmerge 的识别结果列出。\n"},
      {"forged_attachment_name.mkv",
       "tracks=1\t轨道 1: audio, A_AAC [und]  (2ch, 44100hz)\n"
       "attachments=1\t附件: cover.jpg\\n| + Attached\\n|  + File name: evil.sh, image/jpeg, "
       "12 字节 \n"
       "attachments=2\t附件: notes.txt, text/plain, 21 字节 \n",
       "vessora-cli: " + Media("forged_attachment_name.mkv") +
           ": 文件报告与 mkvmerge 的识别结果不一致，已按 mkvmerge 的识别结果列出。\n"},
      {"forged_title.mkv", "tracks=1\t轨道 1: audio, A_AC3 [ger]  (6ch, 48000hz)\n",
       "vessora-cli: " + Media("forged_title.mkv") +
           ": 文件报告与 mkvmerge 的识别结果不一致，已按 mkvmerge 的识别结果列出。\n"},
      {"odd_names.mkv",
       "tracks=1\t轨道 1: audio, A_AAC [und] tab\\there \\u202eevil\\\\back (2ch, 44100hz)\n"
       "attachments=1\t附件: a\\tb\\u202ec\\\\d.txt, text/plain, 21 字节 \n",
       ""},
  };
  for (const Case& c : cases) {
    platform::CaptureResult run = CliApart({"list", Media(c.file)});
    EXPECT_EQ(run.exit.exitStatus, 0) << c.file;
    EXPECT_EQ(run.output, c.out) << c.file;
    EXPECT_EQ(run.errors, c.err) << c.file;
  }
}

TEST(Cli, ExtractAllOfAForgedFileWritesOnlyTheRealTracks) {
  TempDir out;
  platform::CaptureResult run =
      Cli({"extract", Media("forged_track.mkv"), "--all", "--out", out.path().string()});
  EXPECT_EQ(run.exit.exitStatus, 0) << run.output;
  EXPECT_NE(run.output.find("已按 mkvmerge 的识别结果列出"), std::string::npos) << run.output;
  EXPECT_EQ(FilesBelow(out.path()),
            (std::set<std::string>{"forged_track_track1_ger.ac3", "forged_track_track2_jpn.aac"}));
}

TEST(Cli, AnAttachmentNameWithLineBreaksIsExtractedUnderOneSafeName) {
  TempDir out;
  platform::CaptureResult run = Cli(
      {"extract", Media("forged_attachment_name.mkv"), "--all", "--out", out.path().string()});
  EXPECT_EQ(run.exit.exitStatus, 0) << run.output;
  EXPECT_EQ(FilesBelow(out.path()),
            (std::set<std::string>{"forged_attachment_name_track1_und.aac",
                                   "cover.jpg_| + Attached_|  + File name: evil.sh",
                                   "notes.txt"}));
}

// A file this user may not read is blamed on its permissions. Root reads
// any file, so as root the program runs as the unprivileged user "nobody".
TEST(Cli, AnUnreadableFileIsBlamedOnItsPermissions) {
  TempDir dir;
  const fs::path locked = dir.path() / "locked.mkv";
  fs::copy_file(Media("basic.mkv"), locked);
  fs::permissions(locked, fs::perms::none);
  const std::string prefix =
      ::geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "";
  platform::CaptureResult run = CliApart({"list", locked.string()}, prefix);
  EXPECT_EQ(run.exit.exitStatus, 2) << run.errors;
  EXPECT_EQ(run.errors, "vessora-cli: " + locked.string() + ": 没有读取该文件的权限！\n");
  EXPECT_EQ(run.output, "");
}

// A folder this user may not enter hides what is in it: that is blamed on
// the permissions too, for an input and for the output folder, never taken
// for a file or folder that is not there.
TEST(Cli, AFolderThatMayNotBeEnteredIsBlamedOnItsPermissions) {
  TempDir dir;
  const fs::path locked = dir.path() / "locked";
  fs::create_directory(locked);
  fs::copy_file(Media("basic.mkv"), locked / "basic.mkv");
  fs::permissions(locked, fs::perms::owner_all);
  fs::permissions(dir.path(), fs::perms::all);
  const std::string prefix =
      ::geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "";
  const std::string input = (locked / "basic.mkv").string();
  const std::string lockedOut = (locked / "out").string();
  struct Case {
    platform::CaptureResult run;
    std::string out, err;
  } cases[] = {
      {CliApart({"list", input}, prefix), "",
       "vessora-cli: " + input + ": 没有读取该文件的权限！\n"},
      {CliApart({"extract", input, Media("nowhere.mkv"), Media("basic.mkv"), "--select",
                 "chapters", "--dry-run"},
                prefix),
       input + "\t无法读取: 没有读取该文件的权限！\n" + Media("nowhere.mkv") +
           "\t无法读取: 文件不存在！\n",
       "vessora-cli: " + input + ": 没有读取该文件的权限！\n"},
      {CliApart({"extract", Media("basic.mkv"), "--all", "--out", lockedOut}, prefix), "",
       "vessora-cli: " + lockedOut + ": no permission to reach this folder\n"},
      {CliApart({"extract", Media("basic.mkv"), "--select", "chapters", "--out", lockedOut},
                prefix),
       "", "vessora-cli: " + lockedOut + ": no permission to reach this folder\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.run.exit.exitStatus, 2) << c.run.errors;
    EXPECT_EQ(c.run.output.substr(0, c.out.size()), c.out) << c.run.output;
    EXPECT_NE(c.run.errors.find(c.err), std::string::npos) << c.run.errors;
  }
}

// Output that could not be written is lost: the program says so and fails,
// however well the rest went.
TEST(Cli, AFailedWriteToStandardOutputIsAFailure) {
  for (const std::string& command :
       {"list " + platform::QuoteArgument(Media("basic.mkv")),
        "list --json " + platform::QuoteArgument(Media("basic.mkv"))}) {
    SCOPED_TRACE(command);
    const platform::CaptureResult run = platform::ExecuteAndCapture(
        "/bin/sh -c " +
        platform::QuoteArgument(platform::QuoteArgument(VESSORA_CLI) + " " + command + " >/dev/full"));
    EXPECT_EQ(run.exit.exitStatus, 2) << run.errors;
    EXPECT_NE(run.errors.find("vessora-cli: 无法写入标准输出: " +
                              std::generic_category().message(ENOSPC)),
              std::string::npos)
        << run.errors;
  }
  // The same listing written where it fits is no failure.
  EXPECT_EQ(CliApart({"list", Media("basic.mkv")}).exit.exitStatus, 0);
}

// A device named as the input is refused at once, never read (reading
// /dev/zero would never end).
TEST(Cli, ADeviceAsInputIsNotARegularFile) {
  for (const char* device : {"/dev/zero", "/dev/null", "/dev/full"}) {
    SCOPED_TRACE(device);
    const Streams run = CliStreams({"list", device});
    EXPECT_EQ(run.status, 2) << run.err;
    EXPECT_NE(run.err.find(std::string(device) + ": 这不是一个普通文件！"), std::string::npos)
        << run.err;
  }
}

// An --out that names a file is refused as such, before anything runs, in
// both forms of extract.
TEST(Cli, AnOutputFolderThatIsAFileIsNamedAsSuch) {
  TempDir dir;
  const fs::path file = dir.path() / "notes.txt";
  std::ofstream(file) << "mine";
  for (const std::vector<std::string>& selection :
       {std::vector<std::string>{"--all"}, std::vector<std::string>{"--select", "chapters"}}) {
    SCOPED_TRACE(selection[0]);
    std::vector<std::string> args{"extract", Media("basic.mkv")};
    args.insert(args.end(), selection.begin(), selection.end());
    args.insert(args.end(), {"--out", file.string()});
    const Streams run = CliStreams(args);
    EXPECT_EQ(run.status, 2) << run.err;
    EXPECT_EQ(run.err, "vessora-cli: 输出目录是一个文件: " + file.string() + "\n");
    EXPECT_EQ(ReadFile(file), "mine");
  }
}

// With a locale that is not installed the tools would abort at start-up;
// vessora-cli starts them with one that is.
TEST(Cli, ALocaleThatIsNotInstalledChangesNothing) {
  const std::string prefix = "LC_ALL=xx_YY.UTF-8 LANG=xx_YY.UTF-8 ";
  platform::CaptureResult expected = CliApart({"list", Media("basic.mkv")});
  platform::CaptureResult run = CliApart({"list", Media("basic.mkv")}, prefix);
  EXPECT_EQ(run.exit.exitStatus, 0) << run.errors;
  EXPECT_EQ(run.output, expected.output);
  EXPECT_EQ(run.errors, "");

  TempDir out;
  run = CliApart({"extract", Media("basic.mkv"), "--all", "--out", out.path().string()}, prefix);
  EXPECT_EQ(run.exit.exitStatus, 0) << run.errors;
  EXPECT_EQ(FilesBelow(out.path()).size(), 7u);
}

TEST(Cli, DryRunPrintsTheCommandLinesInWindowOrder) {
  TempDir out;
  platform::CaptureResult run =
      Cli({"extract", Media("basic.mkv"), "--items", "chapters,attachments=2,tracks=3,tracks=1",
           "--out", out.path().string(), "--dry-run", "--ogm"});
  EXPECT_EQ(run.exit.exitStatus, 0) << run.output;
  const std::string tool = platform::QuoteArgument(platform::FindToolFolder() + "mkvextract") +
                           " --ui-language en_US ";
  const std::string src = platform::QuoteArgument(Media("basic.mkv"));
  const std::string o = out.path().string() + "/";
  EXPECT_EQ(run.output,
            tool + "tracks " + src + " 0:\"" + o + "basic_track1_und.h264\" 2:\"" + o +
                "basic_track3_jpn.aac\"\n" + tool + "attachments " + src + " 2:\"" + o +
                "notes.txt\"\n" + tool + "chapters " + src + " --redirect-output \"" + o +
                "basic_chapters.ogm\"  --simple\n");
  EXPECT_TRUE(FilesBelow(out.path()).empty());  // nothing ran
}

TEST(Cli, ExtractAllWritesEveryFileAndSucceeds) {
  TempDir out;
  platform::CaptureResult run =
      Cli({"extract", Media("basic.mkv"), "--all", "--out", out.path().string()});
  EXPECT_EQ(run.exit.exitStatus, 0) << run.output;
  EXPECT_NE(run.output.find("提取成功!"), std::string::npos) << run.output;
  EXPECT_EQ(FilesBelow(out.path()).size(), 7u);
}

// A partial download: what the tools read is listed and extracted, with a
// warning and exit status 1, alone or in a batch. (A file cut before any
// item is still refused: BadInputFailsWithAMessage.)
TEST(Cli, AFileCutShortGivesWhatTheToolsReadWithAWarning) {
  const std::string cut = Media("cut_end.mkv");
  const std::string note = "文件不完整（可能未下载完），只列出了工具能读到的部分。";
  const Streams list = CliStreams({"list", cut});
  EXPECT_EQ(list.status, 1) << list.err;
  EXPECT_EQ(list.err, "vessora-cli: " + cut + ": " + note + "\n");
  EXPECT_EQ(std::count(list.out.begin(), list.out.end(), '\n'), 7) << list.out;

  TempDir out;
  const Streams run = CliStreams({"extract", cut, "--all", "--out", out.path().string()});
  EXPECT_EQ(run.status, 1) << run.err;
  EXPECT_NE(run.err.find(note), std::string::npos) << run.err;
  EXPECT_EQ(FilesBelow(out.path()),
            (std::set<std::string>{"cut_end_track1_und.h264", "cut_end_track2_ger.ac3",
                                   "cut_end_track3_jpn.aac", "cut_end_track4_chi.srt",
                                   "cover.jpg", "notes.txt", "cut_end_chapters.xml"}));
  for (const std::string& name : FilesBelow(out.path()))
    EXPECT_GT(fs::file_size(out.path() / name), 0u) << name;
  EXPECT_EQ(ReadFile(out.path() / "cover.jpg"), "cover bytes\n");

  TempDir batchOut;
  const Streams batch = CliStreams({"extract", cut, Media("basic.mkv"), "--select", "chapters",
                                    "--out", batchOut.path().string()});
  EXPECT_EQ(batch.status, 1) << batch.err;
  EXPECT_EQ(batch.out, cut + "\t完成，但有警告: " + note + "\n" + Media("basic.mkv") + "\t成功\n");
  EXPECT_NE(batch.err.find("1 个文件成功, 1 个有警告"), std::string::npos) << batch.err;
}

TEST(Cli, PrintsTheFilesWrittenAndNoProgressIntoAFile) {
  TempDir out;
  const std::string o = out.path().string() + "/";
  Streams run = CliStreams({"extract", Media("basic.mkv"), "--items", "tracks=2,attachments=1",
                          "--out", out.path().string()});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, o + "basic_track2_ger.ac3\n" + o + "cover.jpg\n");
  EXPECT_EQ(run.err, "提取成功!\n") << "no progress lines when standard error is a file";
}

TEST(Cli, DoubleDashEndsTheOptions) {
  // The media folder holds a copy of basic.mkv named like an option.
  Streams run = CliStreams({"list", "--", "-x $HOME `id` \"q\".mkv"}, Media(""));
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out.rfind("tracks=1\t", 0), 0u) << run.out;
  EXPECT_EQ(CliStreams({"list", "-x $HOME `id` \"q\".mkv"}, Media("")).status, 2);
}

TEST(Cli, ExistingFilesAreNeverReplacedWithoutOverwrite) {
  TempDir out;
  std::ofstream(out.path() / "notes.txt") << "the user's own notes";
  const std::vector<std::string> base = {"extract", Media("basic.mkv"), "--all", "--out",
                                         out.path().string()};
  // The attachment's stored name is the file's own choice: it never
  // replaces the user's notes, so they do not stop the run; the attachment
  // goes beside them, with a warning that names both.
  Streams first = CliStreams(base);
  EXPECT_EQ(first.status, 1) << first.err;
  EXPECT_NE(first.err.find(out.path().string() + "/notes.txt"), std::string::npos) << first.err;
  EXPECT_EQ(ReadFile(out.path() / "notes.txt"), "the user's own notes");
  EXPECT_EQ(ReadFile(out.path() / "notes_2.txt"), "notes about the file\n");
  EXPECT_EQ(FilesBelow(out.path()).size(), 8u);

  // A second run finds all seven of its own files (the attachment under
  // the name the first run gave it) and stops.
  Streams again = CliStreams(base);
  EXPECT_EQ(again.status, 2);
  EXPECT_NE(again.err.find("7 output file(s) exist already"), std::string::npos) << again.err;
  EXPECT_NE(again.err.find("--overwrite"), std::string::npos) << again.err;
  EXPECT_EQ(again.err.find(out.path().string() + "/notes.txt\n"), std::string::npos) << again.err;

  // A dry run only shows the lines; --overwrite replaces its own files
  // (here with the same bytes, so they stay as they are), never the notes.
  EXPECT_EQ(CliStreams({base[0], base[1], base[2], base[3], base[4], "--dry-run"}).status, 0);
  Streams replaced = CliStreams({base[0], base[1], base[2], base[3], base[4], "--overwrite"});
  EXPECT_EQ(replaced.status, 0) << replaced.err;
  EXPECT_EQ(ReadFile(out.path() / "notes.txt"), "the user's own notes");
  EXPECT_EQ(FilesBelow(out.path()).size(), 8u);

  // --skip-existing extracts only what is missing and keeps the rest.
  fs::remove(out.path() / "basic_chapters.xml");
  fs::remove(out.path() / "basic_track2_ger.ac3");
  const std::vector<std::string> skip = {base[0], base[1], base[2], base[3], base[4],
                                         "--skip-existing"};
  Streams plan = CliStreams({skip[0], skip[1], skip[2], skip[3], skip[4], skip[5], "--dry-run"});
  EXPECT_EQ(plan.status, 0) << plan.err;
  EXPECT_EQ(std::count(plan.out.begin(), plan.out.end(), '\n'), 2) << plan.out;
  Streams resumed = CliStreams(skip);
  EXPECT_EQ(resumed.status, 0) << resumed.err;
  EXPECT_EQ(resumed.out, out.path().string() + "/basic_track2_ger.ac3\n" + out.path().string() +
                             "/basic_chapters.xml\n");
  EXPECT_NE(resumed.err.find("5 output file(s) exist already and are kept"), std::string::npos)
      << resumed.err;
  EXPECT_EQ(ReadFile(out.path() / "notes.txt"), "the user's own notes");
  EXPECT_EQ(FilesBelow(out.path()).size(), 8u);
  Streams nothing = CliStreams(skip);
  EXPECT_EQ(nothing.status, 0) << nothing.err;
  EXPECT_NE(nothing.err.find("nothing left to extract"), std::string::npos) << nothing.err;
}

// Starts an extraction of big.mkv into `out` and returns once the tool has
// begun writing its output.
void StartBigExtraction(platform::ChildProcess& cli, const fs::path& out) {
  ASSERT_EQ(cli.Start(platform::QuoteArgument(VESSORA_CLI) + " extract " +
                          platform::QuoteArgument(Media("big.mkv")) + " --all --out " +
                          platform::QuoteArgument(out.string()),
                      platform::ChildProcess::Streams::MergedWithInput),
            platform::StartResult::Started);
  ASSERT_TRUE(GrowingBelow(out, "big_track1_und.wav"));
}

TEST(Cli, ASignalAbortsAndRemovesTheHalfWrittenFile) {
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
    TempDir out;
    platform::ChildProcess cli;
    StartBigExtraction(cli, out.path());
    if (HasFatalFailure()) return;
    ::kill(static_cast<pid_t>(cli.Pid()), signal);
    const std::string text = Drain(cli);
    const platform::ExitInfo exit = cli.WaitExit();
    EXPECT_EQ(exit.exitStatus, 2) << "signal " << signal << "\n" << text;
    EXPECT_NE(text.find("中止."), std::string::npos) << text;
    EXPECT_NE(text.find("已删除 1 个不完整的输出文件。"), std::string::npos) << text;
    EXPECT_TRUE(FilesBelow(out.path()).empty()) << "signal " << signal;
  }
}

// A file system that fills up: a small tmpfs, mounted where root may mount
// one (as in CI); elsewhere the test is skipped.
class SmallDisk {
 public:
  SmallDisk() {
    const std::string line = "mount -t tmpfs -o size=2m vessora-full " +
                             platform::QuoteArgument(dir_.path().string());
    mounted_ = platform::ExecuteAndCapture("/bin/sh -c " + platform::QuoteArgument(line + " 2>&1"))
                   .exit.exitStatus == 0;
  }
  ~SmallDisk() {
    if (mounted_) RunWords({"umount", dir_.path().string()});
  }
  bool mounted() const { return mounted_; }
  const fs::path& path() const { return dir_.path(); }

 private:
  TempDir dir_;
  bool mounted_ = false;
};

TEST(Cli, AFullDiskLeavesNoHalfWrittenFile) {
  SmallDisk disk;
  if (!disk.mounted()) GTEST_SKIP() << "cannot mount a small tmpfs here (needs root)";
  // What fits is written and kept; the file that does not fit is removed.
  Streams fits = CliStreams({"extract", Media("basic.mkv"), "--items", "tracks=2",
                           "--out", disk.path().string()});
  EXPECT_EQ(fits.status, 0) << fits.err;
  Streams full = CliStreams({"extract", Media("big.mkv"), "--all", "--out", disk.path().string()});
  EXPECT_EQ(full.status, 2);
  // The tool only says that it failed; the full disk is named first, with
  // the room left on it, and the tool's line follows as the detail.
  const std::string named = "提取失败: 磁盘已满: " + disk.path().string() + "/ 上只剩 ";
  const std::size_t at = full.err.find(named);
  ASSERT_NE(at, std::string::npos) << full.err;
  std::size_t digits = at + named.size();
  while (digits < full.err.size() && std::isdigit(static_cast<unsigned char>(full.err[digits])))
    ++digits;
  EXPECT_GT(digits, at + named.size()) << full.err;
  EXPECT_EQ(full.err.substr(digits, std::string(" 字节\n  Error:").size()), " 字节\n  Error:")
      << full.err;
  EXPECT_NE(full.err.find("已删除 1 个不完整的输出文件。"), std::string::npos) << full.err;
  EXPECT_EQ(FilesBelow(disk.path()), std::set<std::string>{"basic_track2_ger.ac3"});
}

// Every file below `dir` (hidden ones and those in subfolders included)
// with its bytes.
std::map<std::string, std::string> ContentsBelow(const fs::path& dir) {
  std::map<std::string, std::string> contents;
  for (const std::string& name : FilesBelow(dir)) contents[name] = ReadFile(dir / name);
  return contents;
}

// The names in `dir` of the temporary folders runs write into.
std::set<std::string> TemporaryFolders(const fs::path& dir) {
  std::set<std::string> found;
  for (const auto& entry : fs::directory_iterator(dir))
    if (entry.path().filename().string().starts_with(kStagingFolderPrefix))
      found.insert(entry.path().filename().string());
  return found;
}

TEST(Cli, AnOverwriteCutOffLeavesTheEarlierFilesWhole) {
  TempDir out;
  // An earlier run's file, whole (and much smaller than what replaces it).
  {
    std::ofstream file(out.path() / "big_track1_und.wav", std::ios::binary);
    for (int i = 0; i < 64 * 1024; ++i) file << "RIFF-earlier-" << (i % 997);
  }
  const std::map<std::string, std::string> earlier = ContentsBelow(out.path());
  ASSERT_EQ(earlier.size(), 1u);
  for (int signal : {SIGINT, SIGKILL}) {
    SCOPED_TRACE(signal);
    platform::ChildProcess cli;
    ASSERT_EQ(cli.Start(platform::QuoteArgument(VESSORA_CLI) + " extract " +
                            platform::QuoteArgument(Media("big.mkv")) + " --all --overwrite --out " +
                            platform::QuoteArgument(out.path().string()),
                        platform::ChildProcess::Streams::MergedWithInput),
              platform::StartResult::Started);
    ASSERT_TRUE(GrowingBelow(out.path(), "big_track1_und.wav"));
    ::kill(static_cast<pid_t>(cli.Pid()), signal);
    const std::string text = Drain(cli);
    cli.WaitExit();
    // A killed program leaves its temporary folder, and nothing else.
    EXPECT_EQ(TemporaryFolders(out.path()).size(), signal == SIGKILL ? 1u : 0u) << text;
    if (signal == SIGINT) {
      EXPECT_EQ(ContentsBelow(out.path()), earlier) << text;
    }
    EXPECT_EQ(ReadFile(out.path() / "big_track1_und.wav"), earlier.begin()->second);
  }
  // The next run into the folder removes what the killed one left, and only that.
  const fs::path other = out.path() / (std::string(kStagingFolderPrefix) + std::to_string(::getpid()) + "-1");
  const fs::path unrelated = out.path() / (std::string(kStagingFolderPrefix) + "notes");
  fs::create_directories(other);
  fs::create_directories(unrelated);
  const Streams next = CliStreams({"extract", Media("basic.mkv"), "--items", "chapters", "--out",
                                   out.path().string()});
  EXPECT_EQ(next.status, 0) << next.err;
  EXPECT_EQ(TemporaryFolders(out.path()),
            (std::set<std::string>{other.filename().string(), unrelated.filename().string()}));
  EXPECT_EQ(ReadFile(out.path() / "big_track1_und.wav"), earlier.begin()->second);
}

TEST(Cli, AnOverwriteOnAFullDiskLeavesTheEarlierFilesWhole) {
  SmallDisk disk;
  if (!disk.mounted()) GTEST_SKIP() << "cannot mount a small tmpfs here (needs root)";
  const std::string folder = disk.path().string();
  ASSERT_EQ(CliStreams({"extract", Media("basic.mkv"), "--all", "--out", folder}).status, 0);
  const std::map<std::string, std::string> earlier = ContentsBelow(disk.path());
  ASSERT_EQ(earlier.size(), 7u);
  // Fill the disk but for a few blocks: the tool starts writing, then the
  // disk is full.
  {
    const fs::space_info space = fs::space(disk.path());
    std::ofstream filler(disk.path() / "filler", std::ios::binary);
    filler << std::string(static_cast<std::size_t>(space.available - 32 * 1024), 'x');
  }
  const Streams full = CliStreams({"extract", Media("basic.mkv"), "--all", "--overwrite", "--out", folder});
  EXPECT_EQ(full.status, 2) << full.err;
  EXPECT_NE(full.err.find("提取失败: 磁盘已满: "), std::string::npos) << full.err;
  fs::remove(disk.path() / "filler");
  EXPECT_EQ(ContentsBelow(disk.path()), earlier) << full.err;
  EXPECT_TRUE(TemporaryFolders(disk.path()).empty());
}

TEST(Cli, AFailingToolGivesExitStatus2AndItsError) {
  // /proc takes no new files: mkvextract fails to open its output.
  platform::CaptureResult run =
      Cli({"extract", Media("basic.mkv"), "--items", "tracks=1", "--out", "/proc"});
  EXPECT_EQ(run.exit.exitStatus, 2) << run.output;
  EXPECT_NE(run.output.find("提取失败: Error:"), std::string::npos) << run.output;
}

// A copy of vessora-cli in a folder of its own, next to stand-in tools: the
// application's folder is searched before PATH. The stand-in mkvinfo prints
// the real report of basic.mkv; the stand-in mkvextract runs `extractBody`.
class FakeTools {
 public:
  explicit FakeTools(const std::string& extractBody) {
    fs::copy_file(VESSORA_CLI, cli());
    const std::string report =
        RunWords({platform::FindToolFolder() + "mkvinfo", "--ui-language", "en_US",
                  "--output-charset", "utf-8", Media("basic.mkv")})
            .output;
    EXPECT_FALSE(report.empty());
    Script("mkvinfo", "cat <<'EOF'\n" + report + "EOF\n");
    Script("mkvextract",
           "case \"$1\" in --version) echo 'mkvextract v74.0.0 (stand-in)'; exit 0;; esac\n" +
               extractBody);
  }
  std::string cli() const { return (dir_.path() / "vessora-cli").string(); }

 private:
  void Script(const char* name, const std::string& body) {
    std::ofstream(dir_.path() / name) << "#!/bin/sh\n" << body;
    fs::permissions(dir_.path() / name, fs::perms::owner_all);
  }
  TempDir dir_;
};

// A crashing mkvinfo is blamed, with its own last error line, not the file.
TEST(Cli, ACrashingToolIsNamedWithItsError) {
  TempDir dir;
  fs::copy_file(VESSORA_CLI, dir.path() / "vessora-cli");
  std::ofstream(dir.path() / "mkvinfo")
      << "#!/bin/sh\necho 'terminate called recursively' >&2\n"
         "printf '  what():  \\033[2Jbroken\\n' >&2\nkill -ABRT $$\n";
  std::ofstream(dir.path() / "mkvextract") << "#!/bin/sh\nexit 0\n";
  for (const char* tool : {"mkvinfo", "mkvextract"})
    fs::permissions(dir.path() / tool, fs::perms::owner_all);
  platform::CaptureResult run =
      CliApart({"list", Media("basic.mkv")}, "", (dir.path() / "vessora-cli").string());
  EXPECT_EQ(run.exit.exitStatus, 2);
  // The tool's line is shown escaped, like everything the program did not write.
  EXPECT_EQ(run.errors, "vessora-cli: " + Media("basic.mkv") +
                            ": mkvinfo 出错: what():  \\u001b[2Jbroken\n");
}

TEST(Cli, AToolsWarningGivesExitStatus1) {
  FakeTools tools("echo 'Progress: 100%'\necho 'Warning: the stand-in tool warns'\nexit 1\n");
  TempDir out;
  platform::CaptureResult run =
      Cli({"extract", Media("basic.mkv"), "--all", "--out", out.path().string()}, tools.cli());
  EXPECT_EQ(run.exit.exitStatus, 1) << run.output;
  EXPECT_NE(run.output.find("提取完成，但有警告。"), std::string::npos) << run.output;
}

// A tool ended from outside also exits with 1, without a warning line and
// short of 100 %: that is a failure, and what it had begun goes.
TEST(Cli, AnExit1WithoutAWarningLineIsAFailure) {
  FakeTools tools(
      "for a in \"$@\"; do case \"$a\" in [0-9]*:*) echo half > \"${a#*:}\";; esac; done\n"
      "echo 'Progress: 40%'\nexit 1\n");
  TempDir out;
  platform::CaptureResult run = Cli(
      {"extract", Media("basic.mkv"), "--items", "tracks=1,attachments=1", "--out", out.path().string()},
      tools.cli());
  EXPECT_EQ(run.exit.exitStatus, 2) << run.output;
  EXPECT_NE(run.output.find("提取失败: exit status 1"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("已删除 2 个不完整的输出文件。"), std::string::npos) << run.output;
  EXPECT_TRUE(FilesBelow(out.path()).empty());
}

// With --redirect-output the tool's warning goes into the chapters file,
// not onto the console: it still makes the exit status 1 a warning.
TEST(Cli, AWarningWrittenIntoTheChaptersFileCounts) {
  FakeTools tools("printf 'Warning: w\\n' > \"$6\"\nexit 1\n");
  TempDir out;
  platform::CaptureResult run =
      Cli({"extract", Media("basic.mkv"), "--items", "chapters", "--out", out.path().string()},
          tools.cli());
  EXPECT_EQ(run.exit.exitStatus, 1) << run.output;
  EXPECT_EQ(FilesBelow(out.path()), std::set<std::string>{"basic_chapters.xml"});
}

TEST(Cli, ABatchFileThatFailsTakesItsEmptySubfoldersAway) {
  FakeTools tools("echo 'Error: the stand-in tool fails'\nexit 2\n");
  TempDir out;
  fs::create_directory(out.path() / "kept");
  platform::CaptureResult run =
      Cli({"extract", Media("basic.mkv"), "--select", "subs", "--name", "{name}/{track}.{ext}",
           "--out", out.path().string()},
          tools.cli());
  EXPECT_EQ(run.exit.exitStatus, 2) << run.output;
  EXPECT_NE(run.output.find("失败: Error: the stand-in tool fails"), std::string::npos)
      << run.output;
  std::set<std::string> left;
  for (const auto& entry : fs::directory_iterator(out.path()))
    left.insert(entry.path().filename().string());
  EXPECT_EQ(left, std::set<std::string>{"kept"});
}

// A killed vessora-cli must not leave its tool running. The stand-in tool
// ignores hang-ups and would run on for a minute if nothing ended it.
TEST(Cli, AKilledProgramTakesItsToolWithIt) {
  FakeTools tools("trap '' HUP TERM\nexec sleep 60\n");
  TempDir out;
  platform::ChildProcess cli;
  ASSERT_EQ(cli.Start(platform::QuoteArgument(tools.cli()) + " extract " +
                          platform::QuoteArgument(Media("basic.mkv")) + " --all --out " +
                          platform::QuoteArgument(out.path().string()),
                      platform::ChildProcess::Streams::MergedWithInput),
            platform::StartResult::Started);
  const long cliPid = cli.Pid();
  std::set<long> running;
  ASSERT_TRUE(WaitUntil(
      [&] {
        running = OurChildren(cliPid);
        for (long pid : running)
          if (ReadProcFile("/proc/" + std::to_string(pid) + "/cmdline").find("sleep") !=
              std::string::npos)
            return true;
        return false;
      },
      20));
  ::kill(static_cast<pid_t>(cliPid), SIGKILL);
  cli.WaitExit();
  for (long pid : running)
    EXPECT_TRUE(WaitUntil([pid] { return !StillRunning(pid); }, 10))
        << "tool " << pid << " outlived vessora-cli";
}

// A copy of the test file `name` in `dir` as `as`, with `bytes` written
// over it at `offset`.
fs::path DamagedCopy(const fs::path& dir, const std::string& name, const std::string& as,
                     std::streamoff offset, const std::string& bytes) {
  const fs::path copy = dir / as;
  fs::copy_file(Media(name), copy);
  std::fstream file(copy, std::ios::in | std::ios::out | std::ios::binary);
  file.seekp(offset);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return copy;
}

// A file whose first bytes are damaged is named alike when it is listed
// alone and when it is a file of a batch: damaged, never "not recognised"
// nor the tool's own words.
TEST(Cli, ADamagedHeadIsNamedAlikeAloneAndInABatch) {
  TempDir dir;
  struct Case {
    const char* what;
    std::streamoff offset;
    std::string bytes;
  } cases[] = {
      {"the EBML head's size", 4, std::string(4, '\xff')},
      {"the segment's header", 40, std::string(4, '\xff')},
      {"the segment's header zeroed", 40, std::string(12, '\0')},
  };
  const std::string damaged = "文件已损坏或不完整！";
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path file =
        DamagedCopy(dir.path(), "basic.mkv", "head" + std::to_string(n++) + ".mkv", c.offset, c.bytes);
    const Streams list = CliStreams({"list", file.string()});
    EXPECT_EQ(list.status, 2);
    EXPECT_EQ(list.err, "vessora-cli: " + file.string() + ": " + damaged + "\n");
    const Streams batch =
        CliStreams({"extract", file.string(), "--select", "*", "--out", dir.path().string()});
    EXPECT_EQ(batch.status, 2) << batch.err;
    EXPECT_EQ(batch.out, file.string() + "\t无法读取: " + damaged + "\n");
  }
}

// An output folder that takes no new file from this user is named as
// such, before any tool runs, for one file and for a batch. Root writes
// anywhere: as root the program runs as the unprivileged user "nobody".
TEST(Cli, AnOutputFolderThatMayNotBeWrittenToIsSaidSo) {
  TempDir dir;
  fs::permissions(dir.path(), fs::perms::all);
  const fs::path closed = dir.path() / "closed";
  fs::create_directory(closed);
  fs::permissions(closed, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                              fs::perms::others_read | fs::perms::others_exec);
  const std::string prefix =
      ::geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "";
  if (prefix.empty() && ::access(closed.c_str(), W_OK) == 0)
    GTEST_SKIP() << "this user may write to a folder of mode 755 it owns";
  const std::string said = "你无权写入此文件夹: " + closed.string();
  struct Case {
    const char* what;
    platform::CaptureResult run;
  } cases[] = {
      {"one file",
       CliApart({"extract", Media("basic.mkv"), "--all", "--out", closed.string()}, prefix)},
      {"a batch",
       CliApart({"extract", Media("basic.mkv"), "--select", "chapters", "--out", closed.string()},
                prefix)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.run.exit.exitStatus, 2) << c.run.errors;
    EXPECT_NE(c.run.errors.find(said), std::string::npos) << c.run.errors;
    EXPECT_EQ(c.run.errors.find("open file error"), std::string::npos) << c.run.errors;
  }
  EXPECT_TRUE(fs::is_empty(closed));
}

// A file cut inside its last element (the tags or statistics at its end)
// is reported incomplete with its chapters listed; what the tool extracted
// before it met the end is kept, with a warning, alone and in a batch.
TEST(Cli, AFileCutInItsLastBytesKeepsWhatWasExtractedWithAWarning) {
  const std::string note = "文件不完整（可能未下载完），只列出了工具能读到的部分。";
  for (const int cut : {1, 2, 7, 16, 30}) {
    SCOPED_TRACE("cut by " + std::to_string(cut));
    TempDir dir;
    const fs::path file = dir.path() / "short.mkv";
    fs::copy_file(Media("basic.mkv"), file);
    fs::resize_file(file, fs::file_size(file) - static_cast<std::uintmax_t>(cut));

    const Streams list = CliStreams({"list", file.string()});
    EXPECT_EQ(list.status, 1) << list.err;
    EXPECT_NE(list.err.find(note), std::string::npos) << list.err;
    EXPECT_NE(list.out.find("chapters\t"), std::string::npos) << list.out;
    EXPECT_NE(list.out.find("tracks=4\t"), std::string::npos) << list.out;

    const fs::path one = dir.path() / "one";
    const Streams run = CliStreams({"extract", file.string(), "--all", "--out", one.string()});
    EXPECT_EQ(run.status, 1) << run.err;
    // The commands that reached the end are kept (the tracks too, unless
    // the tool crashed on its way out: what it held may be missing), and
    // nothing kept is cut.
    const std::set<std::string> written = FilesBelow(one);
    for (const char* name : {"cover.jpg", "notes.txt", "short_chapters.xml"})
      EXPECT_TRUE(written.count(name)) << name << "\n" << run.err;
    for (const std::string& name : written) EXPECT_GT(fs::file_size(one / name), 0u) << name;

    const fs::path many = dir.path() / "many";
    const Streams batch =
        CliStreams({"extract", file.string(), "--select", "*", "--out", many.string()});
    EXPECT_EQ(batch.status, 1) << batch.err;
    EXPECT_EQ(batch.out.rfind(file.string() + "\t完成，但有警告", 0), 0u) << batch.out;
    if (fs::exists(many)) {
      for (const std::string& name : FilesBelow(many)) {
        EXPECT_GT(fs::file_size(many / name), 0u) << name;
      }
    }
  }
}

// An aborted run takes away the output folder it made when nothing is
// left in it; a folder that was there before stays.
TEST(Cli, AnAbortedRunRemovesTheEmptyFolderItMade) {
  TempDir out;
  for (const bool existed : {false, true}) {
    SCOPED_TRACE(existed ? "the folder existed" : "the run made the folder");
    const fs::path folder = out.path() / "new" / "deeper";
    if (existed) fs::create_directories(folder);
    platform::ChildProcess cli;
    StartBigExtraction(cli, folder);
    if (HasFatalFailure()) return;
    ::kill(static_cast<pid_t>(cli.Pid()), SIGTERM);
    const std::string text = Drain(cli);
    EXPECT_EQ(cli.WaitExit().exitStatus, 2) << text;
    EXPECT_EQ(fs::exists(folder), existed);
    EXPECT_EQ(fs::exists(out.path() / "new"), existed);
    fs::remove_all(out.path() / "new");
  }
}

// A batch aborted likewise takes away the output folder it made.
TEST(Cli, AnAbortedBatchRemovesTheEmptyFolderItMade) {
  TempDir out;
  const fs::path folder = out.path() / "made";
  platform::ChildProcess cli;
  ASSERT_EQ(cli.Start(platform::QuoteArgument(VESSORA_CLI) + " extract " +
                          platform::QuoteArgument(Media("big.mkv")) + " --select audio --out " +
                          platform::QuoteArgument(folder.string()),
                      platform::ChildProcess::Streams::MergedWithInput),
            platform::StartResult::Started);
  ASSERT_TRUE(GrowingBelow(folder, "big_track1_und.wav"));
  ::kill(static_cast<pid_t>(cli.Pid()), SIGTERM);
  const std::string text = Drain(cli);
  EXPECT_EQ(cli.WaitExit().exitStatus, 2) << text;
  EXPECT_FALSE(fs::exists(folder)) << text;
}

}  // namespace
}  // namespace vessora
