// Where Windows sets limits that the plain calls run into: paths beyond
// MAX_PATH, command lines beyond what CreateProcessW takes, command lines
// that cmd.exe reads by rules of its own, and what a tool's end looks like
// from outside (a crash's status, a pause held twice).

#include <windows.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "vessora/platform/command_line.h"
#include "vessora/platform/files.h"
#include "vessora/platform/folders.h"
#include "vessora/platform/process.h"
#include "vessora/platform/system.h"
#include "vessora/runner/console_redirector.h"
#include "vessora/runner/run_outcome.h"
#include "win_test_util.h"

namespace vessora {
namespace {

namespace fs = std::filesystem;
using platform::QuoteArgument;
using wintest::TempFolder;
using wintest::U8Path;

const std::string kChild = QuoteArgument(VESSORA_TEST_CHILD);

// The extended form of an absolute path, for checks that must not depend
// on the code under test.
std::wstring Extended(const std::string& path) { return L"\\\\?\\" + standin::Widen(path); }

bool ExistsExtended(const std::string& path) {
  return GetFileAttributesW(Extended(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::string ReadExtended(const std::string& path) { return standin::ReadWholeFile("\\\\?\\" + path); }

// A folder more than 300 characters deep inside `base` (which ends in a
// separator), made by the code under test; returned with its separator.
std::string DeepFolder(const std::string& base, const std::string& tag) {
  std::string folder = base;
  for (int i = 0; standin::Widen(folder).size() <= 300; ++i) folder += tag + std::to_string(i) + std::string(90, 'd') + "\\";
  EXPECT_FALSE(platform::CreateFolders(folder).has_value());
  EXPECT_TRUE(ExistsExtended(folder));
  return folder;
}

// A temporary folder that is removed through the extended form, which the
// plain calls of std::filesystem cannot do for what lies deep inside.
class DeepTemp {
 public:
  explicit DeepTemp(const std::string& name) : temp_(name) {}
  ~DeepTemp() {
    std::error_code ec;
    fs::remove_all(fs::path(Extended(temp_.Folder())), ec);
  }
  std::string Folder() const { return temp_.Folder(); }

 private:
  TempFolder temp_;
};

TEST(LongPaths, EveryFileCallReachesBeyondMaxPath) {
  DeepTemp temp("vessora long 长");
  const std::string folder = DeepFolder(temp.Folder(), "层");
  const std::string file = folder + "文件 name.txt";
  ASSERT_GT(file.size(), 300u);
  EXPECT_FALSE(platform::PathTaken(file));
  ASSERT_TRUE(standin::WriteWholeFile("\\\\?\\" + file, "0123456789"));
  EXPECT_TRUE(platform::PathTaken(file));
  EXPECT_TRUE(platform::FileExists(file));
  EXPECT_TRUE(platform::DirectoryExists(folder));
  EXPECT_EQ(platform::KindOfPath(file), platform::PathKind::File);
  EXPECT_TRUE(platform::ReadPermitted(file));
  EXPECT_EQ(platform::ReadFileStart(file, 4), "0123");

  std::vector<platform::FolderEntry> entries;
  const auto error = platform::ListFolder(folder, entries);
  ASSERT_FALSE(error.has_value()) << error->Text();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].name, "文件 name.txt");
  EXPECT_EQ(entries[0].kind, platform::PathKind::File);

  EXPECT_FALSE(platform::ReplaceFileAtomically(folder + "new\\settings.ini", "[General]\r\n"));
  EXPECT_EQ(ReadExtended(folder + "new\\settings.ini"), "[General]\r\n");
  EXPECT_TRUE(platform::FolderWritable(folder));

  EXPECT_TRUE(platform::RemoveFile(file));
  EXPECT_FALSE(ExistsExtended(file));
}

TEST(LongPaths, ToolsGetTheExtendedFormOfLongPathsOnly) {
  const std::string shortPath = "C:\\media\\movie.mkv";
  EXPECT_EQ(platform::ToolPath(shortPath), shortPath);
  const std::string deep = "C:\\media\\" + std::string(300, 'x') + "\\movie.mkv";
  EXPECT_EQ(platform::ToolPath(deep), "\\\\?\\" + deep);
  const std::string unc = "\\\\server\\share\\" + std::string(300, 'x') + "\\movie.mkv";
  EXPECT_EQ(platform::ToolPath(unc), "\\\\?\\UNC\\server\\share\\" + std::string(300, 'x') + "\\movie.mkv");
  EXPECT_EQ(platform::ToolPath("\\\\?\\" + deep), "\\\\?\\" + deep);
}

TEST(OptionFile, ALineTooLongForCreateProcessGoesThroughAnOptionFile) {
  const std::string big(40000, 'x');
  const std::string line = kChild + " exit 0 " + QuoteArgument(big) + " " + QuoteArgument("中文 \"q\" %PATH%");
  {
    platform::ChildProcess refused;
    platform::Error error;
    EXPECT_EQ(refused.Start(line, platform::ChildProcess::Streams::SeparateNoInput, &error),
              platform::StartResult::SpawnFailed);
    EXPECT_FALSE(error.message.empty());
  }
  platform::ChildProcess child;
  ASSERT_EQ(child.Start(line, platform::ChildProcess::Streams::SeparateNoInput, nullptr,
                        platform::ChildProcess::LongLines::OptionFile),
            platform::StartResult::Started);
  const std::string file = child.OptionFile();
  ASSERT_FALSE(file.empty());
  EXPECT_EQ(nlohmann::json::parse(standin::ReadWholeFile(file)),
            nlohmann::json(std::vector<std::string>{"exit", "0", big, "中文 \"q\" %PATH%"}));
  std::string errors;
  char buffer[4096];
  while (child.WaitReadable(-1)) {
    std::size_t n;
    while ((n = child.Read(buffer, sizeof buffer, platform::ChildProcess::Pipe::Error)) > 0)
      errors.append(buffer, n);
    while (child.Read(buffer, sizeof buffer) > 0) {
    }
  }
  // The test child knows no option files: it names what it got.
  EXPECT_NE(errors.find("unknown mode @" + file), std::string::npos) << errors;
  child.WaitExit();
  EXPECT_FALSE(platform::PathTaken(file));
}

// A pause that is asked twice (the batch asks again every poll while
// paused) is still undone by one resume.
TEST(Pause, ASecondSuspendIsUndoneByOneResume) {
  platform::ChildProcess child;
  ASSERT_EQ(child.Start(kChild + " progress 30 20", platform::ChildProcess::Streams::SeparateNoInput),
            platform::StartResult::Started);
  child.Suspend();
  child.Suspend();
  Sleep(200);
  child.Resume();
  std::string out;
  char buffer[4096];
  while (child.WaitReadable(-1)) out.append(buffer, child.Read(buffer, sizeof buffer));
  EXPECT_NE(out.find("Progress: 30%"), std::string::npos);
  EXPECT_EQ(child.WaitExit().exitStatus, 0);
}

// A crash ends a process with its NTSTATUS, here given as the exit code.
TEST(RunOutcome, ACrashCodeReadsInHex) {
  TConsoleRedirector runner;
  runner.Run("tracks=" + kChild + " exit -1073741819");
  runner.WaitUntilEnded();
  const RunOutcome outcome = ClassifyRun(runner);
  EXPECT_EQ(outcome.kind, RunOutcomeKind::Failed);
  EXPECT_EQ(outcome.cause, RunFailure::CrashStatus);
  EXPECT_EQ(static_cast<unsigned>(outcome.number), 0xC0000005u);
}

// The lines shown to be copied, saved as a .bat file and run by cmd.exe,
// give the program exactly the words they were built from: %NAME% and
// !NAME! of names are not expanded, & and ^ do nothing of their own, also
// after a quote inside a word has turned cmd.exe's quoting around.
TEST(ScriptLine, ABatchFileOfTheLinesGivesTheToolItsWords) {
  TempFolder temp("vessora bat 批处理");
  wintest::ScopedEnvironment defined(L"X", "expanded");
  const std::vector<std::string> words = {
      "C:\\%PATH%\\!X!\\movie 1.mkv", "%X%", "!X!", "a & b | c > d ^ e (f)", "100%",
      "quote\" & %X% ^ here", "tail\\",
  };
  std::string line = QuoteArgument(VESSORA_PRINT_ARGS);
  std::string expected;
  for (const std::string& word : words) {
    line += " " + QuoteArgument(word);
    expected += std::to_string(word.size()) + ":" + word + "\n";
  }
  const std::string bat = temp.Folder() + "run" + platform::ScriptExtension();
  ASSERT_TRUE(standin::WriteWholeFile(bat, "@echo off\r\n" + platform::ScriptLine(line) + "\r\n"));
  const wintest::Finished run =
      wintest::RunToEnd("cmd.exe /d /c " + QuoteArgument(bat));
  ASSERT_TRUE(run.started);
  EXPECT_EQ(run.out, expected) << run.err;
}

// vessora-cli.exe with a source and an output folder far beyond MAX_PATH,
// and with a command line far beyond what CreateProcessW takes.
class CliLimits : public ::testing::Test {
 protected:
  CliLimits()
      : install_("Vessora limits"),
        report_(L"VESSORA_STANDIN_REPORT", wintest::Native(VESSORA_TEST_MEDIA "/basic.mkv.report")),
        exit_(L"VESSORA_STANDIN_EXIT", "0"),
        step_(L"VESSORA_STANDIN_STEP_MS", "0") {
    for (const char* name : {"mkvinfo.exe", "mkvextract.exe"})
      fs::copy_file(U8Path(wintest::Native(VESSORA_STANDIN_FOLDER) + name), install_.Path() / name);
    fs::copy_file(U8Path(VESSORA_CLI), install_.Path() / "vessora-cli.exe");
  }

  std::string Cli(const std::string& arguments) const {
    // The Simplified Chinese texts, whatever Wine's display language.
    return QuoteArgument(install_.Folder() + "vessora-cli.exe") + " --language zh_CN " + arguments;
  }

  // basic.mkv copied to `folder`.
  static std::string PlaceSource(const std::string& folder,
                                 const std::string& name = "电影 basic.mkv") {
    const std::string source = folder + name;
    EXPECT_TRUE(CopyFileW(standin::Widen(wintest::Native(VESSORA_TEST_MEDIA "/basic.mkv")).c_str(),
                          Extended(source).c_str(), TRUE));
    return source;
  }

  TempFolder install_;
  wintest::ScopedEnvironment report_;
  wintest::ScopedEnvironment exit_;
  wintest::ScopedEnvironment step_;
};

TEST_F(CliLimits, SourceAndOutputFoldersBeyondMaxPath) {
  DeepTemp temp("vessora deep 深");
  const std::string source = PlaceSource(DeepFolder(temp.Folder(), "源"));
  const std::string out = DeepFolder(temp.Folder(), "出");

  const wintest::Finished list = wintest::RunToEnd(Cli("list " + QuoteArgument(source)));
  EXPECT_EQ(list.status, 0) << list.err;
  EXPECT_NE(list.out.find("attachments=2\t"), std::string::npos) << list.out;

  const std::string items = " --items tracks=2,attachments=1 --out " + QuoteArgument(out);
  const std::string argsFile = temp.Folder() + "args.txt";
  std::string args;
  {
    wintest::ScopedEnvironment record(L"VESSORA_STANDIN_ARGS_FILE", argsFile);
    const wintest::Finished first = wintest::RunToEnd(Cli("extract " + QuoteArgument(source) + items));
    EXPECT_EQ(first.status, 0) << first.err;
    args = standin::ReadWholeFile(argsFile);
  }
  // Wine opens long plain paths, Windows does not (without its long-path
  // policy): the tool must have been given the extended form.
  EXPECT_NE(args.find("\n\\\\?\\" + source + "\n"), std::string::npos) << args;
  // It writes aside, into a folder of its own in the output folder, also in
  // the extended form; the file is moved over its name once it succeeded.
  const std::size_t attachment = args.find("\n1:\\\\?\\" + out + ".vessora-tmp-");
  ASSERT_NE(attachment, std::string::npos) << args;
  EXPECT_EQ(args.substr(args.find('\n', attachment + 1) - 10, 11), "\\cover.jpg\n") << args;
  EXPECT_EQ(ReadExtended(out + "电影 basic_track2_ger.ac3"), "stand-in tracks 1\n");
  EXPECT_EQ(ReadExtended(out + "cover.jpg"), "stand-in attachments 1\n");

  // The files are there now: a second run asks first (and, without
  // --overwrite, writes nothing).
  ASSERT_TRUE(standin::WriteWholeFile("\\\\?\\" + out + "cover.jpg", "mine"));
  const wintest::Finished again = wintest::RunToEnd(Cli("extract " + QuoteArgument(source) + items));
  EXPECT_EQ(again.status, 2);
  EXPECT_NE(again.err.find("exist already"), std::string::npos) << again.err;
  EXPECT_EQ(ReadExtended(out + "cover.jpg"), "mine");

  // A failed run leaves no half-written file behind.
  const std::string fresh = DeepFolder(temp.Folder(), "败");
  wintest::ScopedEnvironment failing(L"VESSORA_STANDIN_EXIT", "2");
  const wintest::Finished failed = wintest::RunToEnd(
      Cli("extract " + QuoteArgument(source) + " --items tracks=2 --out " + QuoteArgument(fresh)));
  EXPECT_EQ(failed.status, 2);
  EXPECT_FALSE(ExistsExtended(fresh + "电影 basic_track2_ger.ac3")) << failed.err;
  EXPECT_NE(failed.err.find("不完整的输出文件"), std::string::npos) << failed.err;
}

TEST_F(CliLimits, FourHundredAttachmentsUnderALongFolderGoThroughAnOptionFile) {
  DeepTemp temp("vessora many 多");
  const std::string source = PlaceSource(temp.Folder());
  const std::string out = DeepFolder(temp.Folder(), "出");

  // The real report of basic.mkv with 400 more attachments of 90-character
  // names in front of its own two.
  std::string report = standin::ReadWholeFile(wintest::Native(VESSORA_TEST_MEDIA "/basic.mkv.report"));
  const std::string list = "|+ Attachments\n";
  const std::size_t at = report.find(list);
  ASSERT_NE(at, std::string::npos);
  std::vector<std::string> names;
  std::string added;
  for (int i = 0; i < 400; ++i) {
    std::string name = "字体 " + std::to_string(i) + " ";
    name += std::string(90 - 4 - name.size(), 'f') + ".ttf";
    names.push_back(name);
    added += "| + Attached\n|  + File name: " + name +
             "\n|  + MIME type: font/ttf\n|  + File data: size 3\n|  + File UID: " +
             std::to_string(1000 + i) + "\n";
  }
  report.insert(at + list.size(), added);
  const std::string reportFile = temp.Folder() + "many.report";
  ASSERT_TRUE(standin::WriteWholeFile(reportFile, report));
  wintest::ScopedEnvironment forged(L"VESSORA_STANDIN_REPORT", reportFile);
  const std::string optionLog = temp.Folder() + "option-file.log";
  wintest::ScopedEnvironment logged(L"VESSORA_STANDIN_OPTION_LOG", optionLog);

  const wintest::Finished run =
      wintest::RunToEnd(Cli("extract " + QuoteArgument(source) + " --all --out " + QuoteArgument(out)));
  EXPECT_EQ(run.status, 0) << run.err;
  for (int i = 0; i < 400; ++i) {
    SCOPED_TRACE(names[i]);
    ASSERT_EQ(ReadExtended(out + names[i]), "stand-in attachments " + std::to_string(i + 1) + "\n");
  }
  EXPECT_EQ(ReadExtended(out + "notes.txt"), "stand-in attachments 402\n");
  const std::string optionFile = standin::ReadWholeFile(optionLog);
  EXPECT_FALSE(optionFile.empty()) << "the tool got its arguments on the command line";
  EXPECT_FALSE(platform::PathTaken(optionFile));
}

// The dry run's lines run as a .bat file: a source whose name holds
// %NAME% and !NAME! reaches the tool as it is.
TEST_F(CliLimits, DryRunLinesRunAsABatchFile) {
  // ASCII only: a .bat file is read in the console's code page.
  TempFolder media("vessora %X% !X! & (1)");
  wintest::ScopedEnvironment defined(L"X", "expanded");
  const std::string source = PlaceSource(media.Folder(), "movie %PATH%.mkv");
  // The "tool" of the copied line prints the words it got.
  fs::remove(install_.Path() / "mkvextract.exe");
  fs::copy_file(U8Path(VESSORA_PRINT_ARGS), install_.Path() / "mkvextract.exe");
  const wintest::Finished dry =
      wintest::RunToEnd(Cli("extract " + QuoteArgument(source) + " --items tracks=4 --dry-run"));
  ASSERT_EQ(dry.status, 0) << dry.err;
  // In a plain folder: cmd.exe /c would expand the %X% of the media folder.
  const TempFolder scripts("vessora scripts");
  const std::string bat = scripts.Folder() + "extract.bat";
  ASSERT_TRUE(standin::WriteWholeFile(bat, "@echo off\r\n" + dry.out));
  const wintest::Finished run = wintest::RunToEnd("cmd.exe /d /c " + QuoteArgument(bat));
  ASSERT_TRUE(run.started);
  const std::string output = media.Folder() + "movie %PATH%_track4_chi.srt";
  EXPECT_NE(run.out.find(std::to_string(source.size()) + ":" + source + "\n"), std::string::npos)
      << dry.out << run.out << run.err;
  EXPECT_NE(run.out.find(":" + output + "\n"), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("expanded"), std::string::npos) << run.out;
}

}  // namespace
}  // namespace vessora
