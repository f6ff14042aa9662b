// vessora-cli.exe end to end under Windows rules, against the stand-in
// tools: the real reports of the test media, paths with blanks, quotes and
// Chinese characters, the exit statuses, a killed or aborted run that leaves
// no tool running, and a paused tool that really stops.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "vessora/platform/command_line.h"
#include "vessora/platform/system.h"
#include "vessora/runner/console_redirector.h"
#include "win_test_util.h"

namespace vessora {
namespace {

namespace fs = std::filesystem;
using platform::QuoteArgument;
using wintest::TempFolder;
using wintest::U8Path;

// A portable install with awkward names: vessora-cli.exe with both tools
// beside it, and the source file in a folder of its own.
class CliTest : public ::testing::Test {
 protected:
  CliTest()
      : install_("Vessora 工具 'x'"),
        media_("媒体 文件 'q'"),
        report_(L"VESSORA_STANDIN_REPORT", wintest::Native(VESSORA_TEST_MEDIA "/basic.mkv.report")),
        exit_(L"VESSORA_STANDIN_EXIT", "0"),
        step_(L"VESSORA_STANDIN_STEP_MS", "0") {
    for (const char* name : {"mkvinfo.exe", "mkvextract.exe"})
      fs::copy_file(U8Path(wintest::Native(VESSORA_STANDIN_FOLDER) + name), install_.Path() / name);
    fs::copy_file(U8Path(VESSORA_CLI), install_.Path() / "vessora-cli.exe");
    source_ = media_.Folder() + "电影 basic.mkv";
    fs::copy_file(U8Path(wintest::Native(VESSORA_TEST_MEDIA "/basic.mkv")), U8Path(source_));
  }

  std::string Cli(const std::string& arguments) const {
    // The Simplified Chinese texts, whatever Wine's display language.
    return QuoteArgument(install_.Folder() + "vessora-cli.exe") + " --language zh_CN " + arguments;
  }

  TempFolder install_;
  TempFolder media_;
  wintest::ScopedEnvironment report_;
  wintest::ScopedEnvironment exit_;
  wintest::ScopedEnvironment step_;
  std::string source_;
};

TEST_F(CliTest, ListShowsTheCaptionsOfTheRealReport) {
  const wintest::Finished run = wintest::RunToEnd(Cli("list " + QuoteArgument(source_)));
  ASSERT_TRUE(run.started);
  EXPECT_EQ(run.status, 0) << run.err;
  // The C runtime writes text-mode output: each line ends in CR LF.
  EXPECT_EQ(run.out,
            "tracks=1\t轨道 1: video, V_MPEG4/ISO/AVC [und]  \r\n"
            "tracks=2\t轨道 2: audio, A_AC3 [ger] Kommentar (6ch, 48000hz)\r\n"
            "tracks=3\t轨道 3: audio, A_AAC [jpn]  (2ch, 44100hz)\r\n"
            "tracks=4\t轨道 4: subtitles, S_TEXT/UTF8 [chi] Sub: title \r\n"
            "attachments=1\t附件: cover.jpg, image/jpeg, 12 字节 (Front cover)\r\n"
            "attachments=2\t附件: notes.txt, text/plain, 21 字节 \r\n"
            "chapters\t章节: 2\r\n");
}

// A device name as the input is refused at once as no regular file; read,
// CON would wait for the console's input.
TEST_F(CliTest, ADeviceNameAsInputIsRefusedAtOnce) {
  for (const std::string& device : {std::string("CON"), std::string("nul.mkv"),
                                    media_.Folder() + "Com1.mkv"}) {
    SCOPED_TRACE(device);
    const wintest::Finished run = wintest::RunToEnd(Cli("list " + QuoteArgument(device)));
    ASSERT_TRUE(run.started);
    EXPECT_EQ(run.status, 2) << run.err;
    EXPECT_NE(run.err.find("这不是一个普通文件！"), std::string::npos) << run.err;
  }
}

// An --out that names a file says so, in both forms of extract.
TEST_F(CliTest, AnOutputFolderThatIsAFileIsNamedAsSuch) {
  const std::string file = media_.Folder() + "notes.txt";
  std::ofstream(U8Path(file)) << "mine";
  for (const char* selection : {" --all", " --select chapters"}) {
    SCOPED_TRACE(selection);
    const wintest::Finished run = wintest::RunToEnd(
        Cli("extract " + QuoteArgument(source_) + selection + " --out " + QuoteArgument(file)));
    EXPECT_EQ(run.status, 2) << run.err;
    EXPECT_NE(run.err.find("vessora-cli: 输出目录是一个文件: " + file), std::string::npos)
        << run.err;
  }
}

// Paths read as Windows writes them, with single backslashes, in messages
// and in the batch's file lines.
TEST_F(CliTest, PathsAreShownWithSingleBackslashes) {
  const std::string missing = media_.Folder() + "子 文件夹\\missing.mkv";
  const wintest::Finished list = wintest::RunToEnd(Cli("list " + QuoteArgument(missing)));
  EXPECT_EQ(list.status, 2);
  EXPECT_EQ(list.err.find("vessora-cli: " + missing + ": "), 0u) << list.err;
  EXPECT_EQ(list.err.find("\\\\"), std::string::npos) << list.err;

  const wintest::Finished run = wintest::RunToEnd(
      Cli("extract " + QuoteArgument(media_.Folder()) + " --select chapters"));
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, source_ + "\t成功\r\n");
}

TEST_F(CliTest, ExtractAllWritesEveryOutputBesideTheSource) {
  const wintest::Finished run =
      wintest::RunToEnd(Cli("extract " + QuoteArgument(source_) + " --all"));
  ASSERT_TRUE(run.started);
  EXPECT_EQ(run.status, 0) << run.err;
  const std::string folder = media_.Folder();
  const std::vector<std::pair<std::string, std::string>> outputs = {
      {"电影 basic_track1_und.h264", "stand-in tracks 0\n"},
      {"电影 basic_track2_ger.ac3", "stand-in tracks 1\n"},
      {"电影 basic_track3_jpn.aac", "stand-in tracks 2\n"},
      {"电影 basic_track4_chi.srt", "stand-in tracks 3\n"},
      {"cover.jpg", "stand-in attachments 1\n"},
      {"notes.txt", "stand-in attachments 2\n"},
      {"电影 basic_chapters.xml", "stand-in chapters -\n"},
  };
  std::string listed;
  for (const auto& [name, bytes] : outputs) {
    SCOPED_TRACE(name);
    EXPECT_EQ(standin::ReadWholeFile(folder + name), bytes);
    listed += folder + name + "\r\n";
  }
  EXPECT_EQ(run.out, listed);
}

// A stored name with ":" would otherwise write into an alternate stream of
// a file "notes" (or of drive-relative "C:"), and "?" would fail.
TEST_F(CliTest, AttachmentNamesLoseWhatWindowsForbids) {
  TempFolder reports("reports");
  const std::string report = reports.Folder() + "forbidden.report";
  std::string text =
      standin::ReadWholeFile(wintest::Native(VESSORA_TEST_MEDIA "/basic.mkv.report"));
  const std::string stored = "File name: notes.txt";
  const std::size_t at = text.find(stored);
  ASSERT_NE(at, std::string::npos);
  text.replace(at, stored.size(), "File name: notes:x<y>?.txt");
  standin::WriteWholeFile(report, text);
  wintest::ScopedEnvironment forged(L"VESSORA_STANDIN_REPORT", report);

  const wintest::Finished run = wintest::RunToEnd(
      Cli("extract " + QuoteArgument(source_) + " --items attachments=2"));
  ASSERT_TRUE(run.started);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(standin::ReadWholeFile(media_.Folder() + "notes_x_y__.txt"), "stand-in attachments 2\n");
  EXPECT_FALSE(fs::exists(U8Path(media_.Folder() + "notes")));
}

// Names Windows would take for a device, cut short or fold onto another
// file's: each attachment gets a file of its own, none reaches a device.
TEST_F(CliTest, NamesWindowsCannotHoldEachGetAFileOfTheirOwn) {
  wintest::ScopedEnvironment report(L"VESSORA_STANDIN_REPORT",
                                    wintest::Native(VESSORA_TEST_MEDIA "/windows_names.mkv.report"));
  const TempFolder out("输出 names");
  const wintest::Finished run = wintest::RunToEnd(
      Cli("extract " + QuoteArgument(source_) +
          " --items attachments=1,attachments=2,attachments=3,attachments=4,attachments=5,"
          "attachments=6,attachments=7,attachments=8,attachments=9 --overwrite --out " +
          QuoteArgument(out.Folder())));
  ASSERT_TRUE(run.started);
  EXPECT_EQ(run.status, 0) << run.err;
  std::set<std::string> written;
  for (const auto& entry : fs::directory_iterator(out.Path()))
    written.insert(reinterpret_cast<const char*>(entry.path().filename().u8string().c_str()));
  EXPECT_EQ(written, (std::set<std::string>{"_CON", "_nul.txt", "_COM1.txt", "_CONIN$", "name_",
                                            "name___", "Font.ttf", "font_2.ttf", "FONT_3.TTF"}));
  for (int i = 1; i <= 9; ++i) {
    bool found = false;
    for (const std::string& name : written)
      found = found || standin::ReadWholeFile(out.Folder() + name) ==
                           "stand-in attachments " + std::to_string(i) + "\n";
    EXPECT_TRUE(found) << "attachment " << i << " has no file of its own";
  }
}

TEST_F(CliTest, ExitStatusFollowsTheWorstToolRun) {
  struct Case {
    const char* toolStatus;
    int cliStatus;
    bool outputsKept;
  } cases[] = {{"0", 0, true}, {"1", 1, true}, {"2", 2, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.toolStatus);
    const TempFolder out("输出 out");
    wintest::ScopedEnvironment status(L"VESSORA_STANDIN_EXIT", c.toolStatus);
    const wintest::Finished run = wintest::RunToEnd(
        Cli("extract " + QuoteArgument(source_) + " --items tracks=2 --overwrite --out " +
            QuoteArgument(out.Folder())));
    EXPECT_EQ(run.status, c.cliStatus) << run.err;
    EXPECT_EQ(platform::FileExists(out.Folder() + "电影 basic_track2_ger.ac3"), c.outputsKept);
  }
  // Files there already stop the run unless they may be replaced.
  const TempFolder out("输出 again");
  ASSERT_TRUE(standin::WriteWholeFile(out.Folder() + "电影 basic_track2_ger.ac3", "mine"));
  const wintest::Finished refused = wintest::RunToEnd(
      Cli("extract " + QuoteArgument(source_) + " --items tracks=2 --out " +
          QuoteArgument(out.Folder())));
  EXPECT_EQ(refused.status, 2);
  EXPECT_NE(refused.err.find("电影 basic_track2_ger.ac3"), std::string::npos) << refused.err;
  EXPECT_EQ(standin::ReadWholeFile(out.Folder() + "电影 basic_track2_ger.ac3"), "mine");
}

TEST_F(CliTest, DryRunLinesGiveTheToolItsWordsBack) {
  const wintest::Finished run = wintest::RunToEnd(
      Cli("extract " + QuoteArgument(source_) + " --items tracks=4,chapters --dry-run"));
  EXPECT_EQ(run.status, 0) << run.err;
  std::vector<std::string> lines;
  for (std::size_t start = 0, end; (end = run.out.find("\r\n", start)) != std::string::npos;
       start = end + 2)
    lines.push_back(run.out.substr(start, end - start));
  ASSERT_EQ(lines.size(), 2u) << run.out;
  EXPECT_EQ(platform::SplitCommandLine(lines[0]),
            (std::vector<std::string>{install_.Folder() + "mkvextract.exe", "--ui-language", "en",
                                      "tracks", source_,
                                      "3:" + media_.Folder() + "电影 basic_track4_chi.srt"}));
}

// A folder in one go: its Matroska files in reading order, one mkvextract
// call each with every selected item, names from a template with a
// subfolder, and the ":" of a track name never reaching the file system
// (it would write into an alternate stream of another file).
TEST_F(CliTest, AFolderIsExtractedWithOneCallPerFile) {
  const TempFolder season("季 season");
  for (const char* name : {"电影 ep10.mkv", "电影 ep2.MKV"})
    fs::copy_file(U8Path(source_), season.Path() / U8Path(name));
  ASSERT_TRUE(standin::WriteWholeFile(season.Folder() + "notes.txt", "x"));
  const TempFolder record("args");
  wintest::ScopedEnvironment args(L"VESSORA_STANDIN_ARGS_FILE", record.Folder() + "last.txt");
  const wintest::Finished run = wintest::RunToEnd(
      Cli("extract " + QuoteArgument(season.Folder()) +
          " --select subtitles:chi --select chapters --name " +
          QuoteArgument("{type}\\{name}.{lang}.{title}.{ext}")));
  EXPECT_EQ(run.status, 0) << run.err;
  const std::size_t ep2 = run.out.find("电影 ep2.MKV\t成功\r\n");
  const std::size_t ep10 = run.out.find("电影 ep10.mkv\t成功\r\n");
  EXPECT_NE(ep2, std::string::npos) << run.out;
  EXPECT_NE(ep10, std::string::npos) << run.out;
  EXPECT_LT(ep2, ep10) << "episode 2 before episode 10";
  for (const char* base : {"电影 ep2", "电影 ep10"}) {
    SCOPED_TRACE(base);
    EXPECT_EQ(standin::ReadWholeFile(season.Folder() + "subtitles\\" + base + ".chi.Sub_ title.srt"),
              "stand-in tracks 3\n");
    EXPECT_EQ(standin::ReadWholeFile(season.Folder() + "chapters\\" + base + ".xml"),
              "stand-in chapters -\n");
  }
  // The last file's one call: the source first, then each mode with its outputs.
  std::vector<std::string> words;
  const std::string text = standin::ReadWholeFile(record.Folder() + "last.txt");
  for (std::size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos;
       start = end + 1)
    words.push_back(text.substr(start, end - start));
  ASSERT_EQ(words.size(), 7u) << text;
  EXPECT_TRUE(words[2].ends_with("电影 ep10.mkv")) << words[2];
  EXPECT_EQ(words[3], "tracks");
  EXPECT_TRUE(words[4].starts_with("3:")) << words[4];
  EXPECT_EQ(words[5], "chapters");
  // The tool writes aside, into a folder of its own beside the final name,
  // and the file is moved over that name once the call has succeeded.
  EXPECT_NE(words[6].find("chapters\\.vessora-tmp-"), std::string::npos) << words[6];
  EXPECT_TRUE(words[6].ends_with("\\电影 ep10.xml")) << words[6];
}

// Killing vessora-cli.exe outright (no chance to clean up) still ends the
// tool: it lives in a job that closes with the last handle to it.
TEST_F(CliTest, AKilledVessoraTakesItsToolWithIt) {
  const TempFolder scratch("vessora pid");
  const std::string pidFile = scratch.Folder() + "tool.pid";
  wintest::ScopedEnvironment slow(L"VESSORA_STANDIN_STEP_MS", "1000");
  wintest::ScopedEnvironment pid(L"VESSORA_STANDIN_PID_FILE", pidFile);
  platform::ChildProcess cli;
  ASSERT_EQ(cli.Start(Cli("extract " + QuoteArgument(source_) + " --all"),
                      platform::ChildProcess::Streams::SeparateNoInput),
            platform::StartResult::Started);
  std::string toolPid;
  ASSERT_TRUE(wintest::Eventually([&] {
    toolPid = standin::ReadWholeFile(pidFile);
    return !toolPid.empty();
  }));
  const DWORD tool = static_cast<DWORD>(std::stoul(toolPid));
  ASSERT_TRUE(wintest::ProcessRuns(tool));
  HANDLE self = OpenProcess(PROCESS_TERMINATE, FALSE, static_cast<DWORD>(cli.Pid()));
  ASSERT_NE(self, nullptr);
  TerminateProcess(self, 9);
  CloseHandle(self);
  EXPECT_TRUE(wintest::ProcessEnds(tool, 20)) << "the tool outlived vessora-cli.exe";
  EXPECT_EQ(cli.WaitExit().exitStatus, 9);
}

// The runner on the stand-in tool: a pause stops its progress for real, an
// abort ends it and removes nothing itself (that is the caller's part).
TEST_F(CliTest, APausedToolStopsAndAnAbortedOneIsGone) {
  wintest::ScopedEnvironment slow(L"VESSORA_STANDIN_STEP_MS", "150");
  const TempFolder out("输出 pause");
  const std::string line = QuoteArgument(install_.Folder() + "mkvextract.exe") +
                           " --ui-language en tracks " + QuoteArgument(source_) + " 0:" +
                           QuoteArgument(out.Folder() + "v.h264");
  auto output = [](TConsoleRedirector& r) {
    std::lock_guard guard(r.Locker());
    return r.Output;
  };
  {
    TConsoleRedirector runner;
    runner.Run("tracks=" + line);
    ASSERT_TRUE(wintest::Eventually(
        [&] { return output(runner).find("Progress: 20%") != std::string::npos; }));
    runner.SuspendProcess();
    Sleep(400);  // lets what was written before the pause arrive
    const std::string paused = output(runner);
    Sleep(800);
    EXPECT_EQ(output(runner), paused) << "the tool went on while paused";
    EXPECT_EQ(paused.find("Progress: 100%"), std::string::npos);
    runner.ResumeProcess();
    ASSERT_TRUE(wintest::Eventually([&] { return runner.Terminated(); }));
    EXPECT_NE(output(runner).find("Progress: 100%"), std::string::npos);
    EXPECT_EQ(runner.Results().at(0).exitStatus, 0);
  }
  {
    TConsoleRedirector runner;
    runner.Run("tracks=" + line);
    long pid = 0;
    ASSERT_TRUE(wintest::Eventually([&] { return (pid = runner.ProcessId()) != 0; }));
    runner.SuspendProcess();
    runner.Abort();
    ASSERT_TRUE(wintest::Eventually([&] { return runner.Terminated(); }));
    EXPECT_TRUE(runner.Aborted());
    EXPECT_TRUE(wintest::ProcessEnds(static_cast<DWORD>(pid), 10));
  }
}

// The record of outputs lives under %LOCALAPPDATA%\Vessora, made on first
// use; `history` of a fresh record prints nothing, and one that cannot be
// read is named with single backslashes and exit status 2.
TEST_F(CliTest, HistoryMakesTheRecordUnderLocalAppDataAndReadsIt) {
  TempFolder appData("本地 应用 'a'");
  const std::string local = wintest::U8(appData.Path());
  wintest::ScopedEnvironment localAppData(L"LOCALAPPDATA", local);
  wintest::ScopedEnvironment noOverride(L"VESSORA_RECORD", "");
  const wintest::Finished text = wintest::RunToEnd(Cli("history"));
  ASSERT_TRUE(text.started);
  EXPECT_EQ(text.status, 0) << text.err;
  EXPECT_EQ(text.out, "");
  EXPECT_EQ(text.err, "");
  EXPECT_TRUE(fs::is_regular_file(appData.Path() / "Vessora" / "record.sqlite"));
  const wintest::Finished json = wintest::RunToEnd(Cli("history --json"));
  EXPECT_EQ(json.status, 0) << json.err;
  EXPECT_EQ(json.out, "[]\r\n");

  // VESSORA_RECORD names another file; this one is no database.
  const std::string damaged = media_.Folder() + "记录 'x'.sqlite";
  {
    std::ofstream garbage(U8Path(damaged), std::ios::binary);
    garbage << std::string(4096, 'x');
  }
  wintest::ScopedEnvironment record(L"VESSORA_RECORD", damaged);
  const wintest::Finished failed = wintest::RunToEnd(Cli("history"));
  EXPECT_EQ(failed.status, 2);
  EXPECT_EQ(failed.out, "");
  EXPECT_EQ(failed.err.find("vessora-cli: 输出记录 " + damaged + " 无法使用: "), 0u) << failed.err;
  EXPECT_EQ(fs::file_size(U8Path(damaged)), 4096u);
}

// convert under Windows names: an ASS file becomes an SRT beside it, and a
// second run keeps the SRT that is there.
TEST_F(CliTest, ConvertWritesTheSrtBesideTheSubtitlesAndKeepsAnExistingOne) {
  const std::string ass = media_.Folder() + "字幕 'x'.ass";
  {
    std::ofstream file(U8Path(ass), std::ios::binary);
    file << "[Script Info]\r\nScriptType: v4.00+\r\n\r\n[V4+ Styles]\r\n"
            "Format: Name, Fontname, Fontsize, PrimaryColour, SecondaryColour, OutlineColour, "
            "BackColour, Bold, Italic, Underline, StrikeOut, ScaleX, ScaleY, Spacing, Angle, "
            "BorderStyle, Outline, Shadow, Alignment, MarginL, MarginR, MarginV, Encoding\r\n"
            "Style: Default,Arial,20,&H00FFFFFF,&H000000FF,&H00000000,&H00000000,0,0,0,0,100,"
            "100,0,0,1,2,2,2,10,10,10,1\r\n\r\n[Events]\r\n"
            "Format: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\r\n"
            "Dialogue: 0,0:00:01.00,0:00:02.50,Default,,0,0,0,,{\\i1}你好{\\i0}\\Nworld\r\n";
  }
  const std::string srt = media_.Folder() + "字幕 'x'.srt";
  const wintest::Finished converted = wintest::RunToEnd(Cli("convert " + QuoteArgument(ass)));
  ASSERT_TRUE(converted.started);
  EXPECT_EQ(converted.status, 0) << converted.err;
  EXPECT_EQ(converted.out, srt + "\r\n");
  auto read = [&] {
    std::ifstream file(U8Path(srt), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
  };
  EXPECT_EQ(read(), "1\n00:00:01,000 --> 00:00:02,500\n<i>你好</i>\nworld\n\n");
  {
    std::ofstream mine(U8Path(srt), std::ios::binary);
    mine << "mine";
  }
  const wintest::Finished again = wintest::RunToEnd(Cli("convert " + QuoteArgument(ass)));
  EXPECT_EQ(again.status, 2);
  EXPECT_NE(again.err.find("--overwrite"), std::string::npos) << again.err;
  EXPECT_EQ(read(), "mine");
}

}  // namespace
}  // namespace vessora
