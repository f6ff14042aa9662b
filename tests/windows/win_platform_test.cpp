// The Win32 platform layer: quoting by the C runtime's rules, child
// processes with their pipes, job and threads, and files whose names the
// ANSI code page cannot spell.

#include <windows.h>
#include <shellapi.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "vessora/platform/command_line.h"
#include "vessora/platform/process.h"
#include "vessora/platform/system.h"
#include "vessora/platform/tool_version.h"
#include "vessora/platform/version.h"
#include "vessora/version.h"
#include "win_test_util.h"

namespace vessora::platform {
namespace {

using wintest::TempFolder;

const std::string kChild = QuoteArgument(VESSORA_TEST_CHILD);
const std::string kPrintArgs = QuoteArgument(VESSORA_PRINT_ARGS);
const std::string kStandIns = wintest::Native(VESSORA_STANDIN_FOLDER);

// Words that each break a naive quoting in a different way.
const std::vector<std::string> kAwkwardWords = {
    "plain",
    "two words",
    "",
    "trailing backslash\\",
    "two trailing\\\\",
    "C:\\Program Files\\MKVToolNix\\",
    "\\\\server\\share\\file.mkv",
    "quote\"inside",
    "backslash before quote\\\"",
    "\"",
    "\\\"\\",
    "tab\there and\nline break",
    "%PATH% & | < > ^ ( ) !",
    "中文 路径\\电影.mkv",
    "日本語のファイル",
    "emoji 😀 🎬",
    "semi;colon,comma=equals",
};

std::vector<std::string> CRuntimeWords(const std::string& arguments) {
  // CommandLineToArgvW reads its first word by other rules; put a plain one first.
  int count = 0;
  wchar_t** words = CommandLineToArgvW(standin::Widen("x " + arguments).c_str(), &count);
  std::vector<std::string> out;
  for (int i = 1; i < count; ++i) out.push_back(standin::Narrow(words[i]));
  LocalFree(words);
  return out;
}

TEST(CommandLine, QuotingRoundTripsAndTheSystemReadsTheSameWords) {
  std::string line;
  for (const std::string& word : kAwkwardWords) {
    SCOPED_TRACE(word);
    const std::string quoted = QuoteArgument(word);
    bool ok = false;
    EXPECT_EQ(SplitCommandLine(quoted, &ok), std::vector<std::string>{word});
    EXPECT_TRUE(ok);
    EXPECT_EQ(CRuntimeWords(quoted), std::vector<std::string>{word});
    line += (line.empty() ? "" : " ") + quoted;
  }
  EXPECT_EQ(SplitCommandLine(line), kAwkwardWords);
  EXPECT_EQ(CRuntimeWords(line), kAwkwardWords);
}

TEST(CommandLine, AChildReceivesExactlyTheQuotedWords) {
  std::string line = kPrintArgs;
  std::string expected;
  for (const std::string& word : kAwkwardWords) {
    line += " " + QuoteArgument(word);
    expected += std::to_string(word.size()) + ":" + word + "\n";
  }
  const CaptureResult run = ExecuteAndCapture(line);
  ASSERT_TRUE(run.started);
  EXPECT_EQ(run.output, expected);
}

TEST(CommandLine, SplitsHandWrittenLinesLikeTheCRuntime) {
  const std::vector<std::string> lines = {
      R"(a b  c)",
      R"("a b" c)",
      R"(a\\b c\d)",
      R"(a\"b)",
      R"(a\\"b c" d)",
      R"(a\\\"b)",
      R"("a""b" c)",
      R"(x"y z"w)",
      R"("" "")",
      "\t lead and trail \t",
  };
  for (const std::string& line : lines) {
    SCOPED_TRACE(line);
    EXPECT_EQ(SplitCommandLine(line), CRuntimeWords(line));
  }
}

TEST(CommandLine, ReportsAnUnterminatedQuote) {
  bool ok = true;
  EXPECT_EQ(SplitCommandLine("a \"b c", &ok), (std::vector<std::string>{"a", "b c"}));
  EXPECT_FALSE(ok);
  EXPECT_TRUE(SplitCommandLine("  \t ").empty());
}

TEST(Process, StartFailuresAreReportedNotRun) {
  struct Case {
    const char* line;
    StartResult expected;
  } cases[] = {
      {"", StartResult::SpawnFailed},
      {"   ", StartResult::SpawnFailed},
      {"\"C:\\no such folder\\tool.exe\" x", StartResult::SpawnFailed},
      {"no-such-program-anywhere", StartResult::SpawnFailed},
      {"\"unterminated", StartResult::SpawnFailed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    ChildProcess child;
    Error why;
    EXPECT_EQ(child.Start(c.line, ChildProcess::Streams::MergedWithInput, &why), c.expected);
    EXPECT_NE(why.code, 0u);
    EXPECT_FALSE(why.message.empty());
    EXPECT_EQ(child.Pid(), 0);
  }
}

// A Windows code is looked up by its hex: the system's message carries it.
TEST(PlatformError, TheSystemsMessageEndsWithTheCodeInHex) {
  const Error denied = SystemError(ERROR_ACCESS_DENIED, "C:\\x");
  EXPECT_EQ(denied.code, 5u);
  ASSERT_GT(denied.message.size(), 13u);
  EXPECT_EQ(denied.message.substr(denied.message.size() - 13), " (0x00000005)") << denied.message;
  EXPECT_EQ(denied.Text(), denied.message + ": C:\\x");
  EXPECT_NE(SystemError(0xC0000005ul).message.find("(0xC0000005)"), std::string::npos);
  SetLastError(ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(LastError().code, 2u);
}

TEST(Process, MergesStderrIntoTheOutputPipeAndReportsExitStatuses) {
  const CaptureResult merged = [] {
    CaptureResult r;
    ChildProcess child;
    EXPECT_EQ(child.Start(kChild + " stderr 100000 exit 3", ChildProcess::Streams::MergedWithInput),
              StartResult::Started);
    char buffer[4096];
    while (child.WaitReadable(-1)) {
      std::size_t n;
      while ((n = child.Read(buffer, sizeof buffer)) > 0) r.output.append(buffer, n);
    }
    r.exit = child.WaitExit();
    return r;
  }();
  EXPECT_EQ(merged.output.size(), 100000u + 5u);
  EXPECT_EQ(merged.output.substr(merged.output.size() - 5), "done\n");
  EXPECT_EQ(merged.exit.exitStatus, 3);
  EXPECT_FALSE(merged.exit.killed);

  for (int status : {0, 1, 2, 255}) {
    const CaptureResult r = ExecuteAndCapture(kChild + " exit " + std::to_string(status));
    EXPECT_EQ(r.exit.exitStatus, status);
  }
  // Raw bytes pass unchanged: no LF becomes CR LF on the way.
  EXPECT_EQ(ExecuteAndCapture(kChild + " bytes 410d0d0a420a").output, "A\r\r\nB\n");
}

TEST(Process, EchoesInputWrittenToIt) {
  ChildProcess child;
  ASSERT_EQ(child.Start(kChild + " echo", ChildProcess::Streams::MergedWithInput),
            StartResult::Started);
  EXPECT_EQ(child.WriteInput("abc\r\n", 5), 5u);
  std::string got;
  char buffer[64];
  ASSERT_TRUE(wintest::Eventually([&] {
    child.WaitReadable(100);
    got.append(buffer, child.Read(buffer, sizeof buffer));
    return got.size() >= 5;
  }));
  EXPECT_EQ(got, "abc\r\n");
  child.Kill();
}

TEST(Process, KillEndsTheChildAndReapsIt) {
  ChildProcess child;
  ASSERT_EQ(child.Start(kChild + " sleep 60000", ChildProcess::Streams::MergedWithInput),
            StartResult::Started);
  const DWORD pid = static_cast<DWORD>(child.Pid());
  ASSERT_TRUE(wintest::ProcessRuns(pid));
  child.Kill();
  ExitInfo info;
  ASSERT_TRUE(child.PollExit(&info));
  EXPECT_TRUE(info.killed);
  EXPECT_EQ(child.Pid(), 0);
  EXPECT_TRUE(wintest::ProcessEnds(pid, 10));
  child.Kill();  // a reaped child: nothing happens
}

TEST(Process, SuspendStopsTheChildAndResumeContinuesIt) {
  ChildProcess child;
  ASSERT_EQ(child.Start(kChild + " progress 60 20", ChildProcess::Streams::MergedWithInput),
            StartResult::Started);
  std::string before;
  char buffer[4096];
  ASSERT_TRUE(wintest::Eventually([&] {
    child.WaitReadable(50);
    before.append(buffer, child.Read(buffer, sizeof buffer));
    return before.find("Progress: 3%") != std::string::npos;
  }));
  child.Suspend();
  // What was written before the stop may still be on its way.
  Sleep(300);
  while (std::size_t n = child.Read(buffer, sizeof buffer)) before.append(buffer, n);
  Sleep(500);
  EXPECT_EQ(child.BytesWaiting(), 0u) << "the child went on while suspended";
  child.Resume();
  std::string after;
  while (child.WaitReadable(-1)) after.append(buffer, child.Read(buffer, sizeof buffer));
  EXPECT_NE(after.find("Progress: 60%"), std::string::npos);
  EXPECT_EQ(child.WaitExit().exitStatus, 0);
}

TEST(Process, AKilledSuspendedChildEndsAndTheDestructorKillsARunningOne) {
  DWORD pid = 0;
  {
    ChildProcess child;
    ASSERT_EQ(child.Start(kChild + " progress 1000 20", ChildProcess::Streams::MergedWithInput),
              StartResult::Started);
    child.Suspend();
    pid = static_cast<DWORD>(child.Pid());
    ChildProcess other;
    ASSERT_EQ(other.Start(kChild + " sleep 60000", ChildProcess::Streams::SeparateNoInput),
              StartResult::Started);
    child.Kill();
    EXPECT_TRUE(child.WaitExit().killed);
    EXPECT_TRUE(wintest::ProcessEnds(pid, 10));
    pid = static_cast<DWORD>(other.Pid());
  }
  EXPECT_TRUE(wintest::ProcessEnds(pid, 10));
}

TEST(Process, WaitForExitOrInterruptReturnsOnEitherEvent) {
  ChildProcess child;
  ASSERT_EQ(child.Start(kChild + " sleep 60000", ChildProcess::Streams::MergedWithInput),
            StartResult::Started);
  std::thread interrupter([&] { child.Interrupt(); });
  child.WaitForExitOrInterrupt(-1);  // would hang without the interrupt
  interrupter.join();
  child.Kill();
  ChildProcess quick;
  ASSERT_EQ(quick.Start(kChild + " exit 0", ChildProcess::Streams::MergedWithInput),
            StartResult::Started);
  quick.WaitForExitOrInterrupt(-1);  // would hang if the end were not seen
  EXPECT_TRUE(quick.PollExit(nullptr));
}

// Children started side by side inherit only their own pipes: a capture
// ends when its child ends, however many long-running children started on
// other threads meanwhile.
TEST(Process, ChildrenStartedSideBySideDoNotHoldEachOthersPipes) {
  std::vector<std::unique_ptr<ChildProcess>> sleepers;
  std::atomic<bool> stop{false};
  std::thread starter([&] {
    while (!stop && sleepers.size() < 8) {
      auto child = std::make_unique<ChildProcess>();
      if (child->Start(kChild + " sleep 60000", ChildProcess::Streams::SeparateNoInput) ==
          StartResult::Started)
        sleepers.push_back(std::move(child));
    }
  });
  for (int i = 0; i < 6; ++i) {
    const CaptureResult r = ExecuteAndCapture(kChild + " print 10");
    EXPECT_EQ(r.output, "0123456789");
  }
  stop = true;
  starter.join();
  for (auto& s : sleepers) EXPECT_NE(s->Pid(), 0) << "a sleeper ended before the captures";
}

TEST(Capture, CollectsLargeOutputWholeAndSurvivesAFloodOnStderr) {
  const CaptureResult big = ExecuteAndCapture(kChild + " print 3000000");
  EXPECT_EQ(big.output.size(), 3000000u);
  const CaptureResult flood = ExecuteAndCapture(kChild + " stderr 3000000");
  EXPECT_EQ(flood.output, "done\n");
  EXPECT_FALSE(ExecuteAndCapture("\"C:\\no such folder\\x.exe\"").started);
}

TEST(System, ApplicationFolderHoldsThisProgram) {
  const std::string folder = ApplicationFolder();
  ASSERT_FALSE(folder.empty());
  EXPECT_EQ(folder.back(), '\\');
  EXPECT_TRUE(FileExists(folder + "vessora_windows_tests.exe"));
  EXPECT_EQ(PathSeparator(), '\\');
  EXPECT_EQ(ExecutableName("mkvinfo"), "mkvinfo.exe");
}

TEST(System, FilesWithNamesBeyondTheAnsiCodePage) {
  TempFolder temp("vessora 文件 😀");
  for (const std::string name : {"中文 名字.mkv", "日本語.txt", "emoji 🎬.srt", "it's (1).xml"}) {
    SCOPED_TRACE(name);
    const std::string path = temp.Folder() + name;
    EXPECT_FALSE(PathTaken(path));
    ASSERT_TRUE(standin::WriteWholeFile(path, "0123456789"));
    EXPECT_TRUE(FileExists(path));
    EXPECT_TRUE(PathTaken(path));
    EXPECT_FALSE(DirectoryExists(path));
    EXPECT_EQ(ReadFileStart(path, 4), "0123");
    EXPECT_EQ(ReadFileStart(path, 100), "0123456789");
    EXPECT_TRUE(RemoveFile(path));
    EXPECT_FALSE(PathTaken(path));
    EXPECT_EQ(ReadFileStart(path, 4), "");
  }
  const std::string sub = temp.Folder() + "子文件夹";
  ASSERT_TRUE(CreateDirectoryW(standin::Widen(sub).c_str(), nullptr));
  EXPECT_TRUE(DirectoryExists(sub));
  EXPECT_FALSE(FileExists(sub));
  EXPECT_TRUE(PathTaken(sub));
  EXPECT_FALSE(RemoveFile(sub));  // never a folder
  EXPECT_TRUE(DirectoryExists(sub));
  EXPECT_FALSE(PathTaken(""));
}

TEST(System, AbsolutePathTidiesAndUsesBackslashes) {
  TempFolder temp("vessora abs 路径");
  const std::string base = temp.Folder();
  EXPECT_EQ(AbsolutePath(base + "a/./b/../电影.mkv"), base + "a\\电影.mkv");
  EXPECT_EQ(AbsolutePath(""), "");
  SetCurrentDirectoryW(temp.Path().c_str());
  EXPECT_EQ(AbsolutePath("片 1.mkv"), base + "片 1.mkv");
}

TEST(System, FileVersionNumberFromTheResourceOrTheToolsOwnWords) {
  // Our own executables carry the project version in their resource.
  EXPECT_EQ(FileVersionNumber(ApplicationFolder() + "vessora_windows_tests.exe"),
            PackVersion(VESSORA_VERSION_MAJOR, VESSORA_VERSION_MINOR, VESSORA_VERSION_PATCH,
                        VESSORA_VERSION_TWEAK));
  // A tool without one says its version for --version.
  EXPECT_EQ(FileVersionNumber(kStandIns + "mkvextract.exe"), PackVersion(74, 0, 0, 0));
  TempFolder temp("vessora version");
  ASSERT_TRUE(standin::WriteWholeFile(temp.Folder() + "notes.txt", "v9.9.9"));
  EXPECT_EQ(FileVersionNumber(temp.Folder() + "notes.txt"), 0u);
  EXPECT_EQ(FileVersionNumber(temp.Folder() + "missing.exe"), 0u);
  EXPECT_EQ(FileVersionNumber(temp.Folder()), 0u);
}

// The tool's version is asked once per tool file (a tool without a version
// resource would otherwise run at every start) and kept in the user's local
// application data.
TEST(System, ToolVersionIsRememberedPerToolFile) {
  TempFolder temp("vessora 版本 cache");
  const std::string tool = temp.Folder() + "工具\\mkvextract.exe";
  ASSERT_TRUE(CreateDirectoryW(standin::Widen(temp.Folder() + "工具").c_str(), nullptr));
  std::filesystem::copy_file(wintest::U8Path(kStandIns + "mkvextract.exe"), wintest::U8Path(tool));
  const std::string cache = temp.Folder() + "本地\\Vessora\\tool-versions";
  const std::uint32_t v74 = PackVersion(74, 0, 0, 0);
  EXPECT_EQ(ToolVersionNumber(tool, cache), v74);
  std::string text = standin::ReadWholeFile(cache);
  ASSERT_EQ(text.find(std::to_string(v74) + "\t"), 0u) << text;
  EXPECT_TRUE(text.ends_with("\t" + tool + "\n")) << text;

  // The stored answer is what comes back: changed by hand, it shows that
  // the tool was not asked.
  const std::uint32_t v75 = PackVersion(75, 0, 0, 0);
  text.replace(0, std::to_string(v74).size(), std::to_string(v75));
  ASSERT_TRUE(standin::WriteWholeFile(cache, text));
  EXPECT_EQ(ToolVersionNumber(tool, cache), v75);

  // A tool replaced by another file (as an installer does) is asked again.
  const std::string fresh = temp.Folder() + "工具\\new.exe";
  std::filesystem::copy_file(wintest::U8Path(tool), wintest::U8Path(fresh));
  ASSERT_TRUE(MoveFileExW(standin::Widen(fresh).c_str(), standin::Widen(tool).c_str(),
                          MOVEFILE_REPLACE_EXISTING));
  EXPECT_EQ(ToolVersionNumber(tool, cache), v74);
  text = standin::ReadWholeFile(cache);
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;

  {
    wintest::ScopedEnvironment local(L"LOCALAPPDATA", temp.Folder() + "Local");
    EXPECT_EQ(ToolVersionCacheFile(), temp.Folder() + "Local\\Vessora\\tool-versions");
  }
  {
    wintest::ScopedEnvironment local(L"LOCALAPPDATA", "relative");
    EXPECT_EQ(ToolVersionCacheFile(), "");
  }
}

// The default value of the App Paths key of mkvtoolnix-gui.exe under `root`,
// as MKVToolNix's installer writes it; the key goes again with the object.
class ScopedAppPath {
 public:
  ScopedAppPath(HKEY root, const std::wstring& value, DWORD type = REG_SZ) : root_(root) {
    HKEY key = nullptr;
    ok_ = RegCreateKeyExW(root, kKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr) ==
              ERROR_SUCCESS &&
          RegSetValueExW(key, nullptr, 0, type, reinterpret_cast<const BYTE*>(value.c_str()),
                         static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t))) ==
              ERROR_SUCCESS;
    if (key != nullptr) RegCloseKey(key);
  }
  ~ScopedAppPath() { RegDeleteKeyW(root_, kKey); }
  ScopedAppPath(const ScopedAppPath&) = delete;
  ScopedAppPath& operator=(const ScopedAppPath&) = delete;
  bool ok() const { return ok_; }

 private:
  static constexpr const wchar_t* kKey =
      L"Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\mkvtoolnix-gui.exe";
  HKEY root_;
  bool ok_ = false;
};

// One test, so that the registry entries it makes never meet another test
// that looks for the tools.
TEST(System, ToolsAreFoundOnPathThenWhereTheInstallerPutsThem) {
  TempFolder temp("vessora 程序 files");
  const std::string installed = temp.Folder() + "MKVToolNix\\";
  const std::string custom = temp.Folder() + "自选 文件夹\\MKVToolNix 74\\";
  for (const std::string& folder : {installed, temp.Folder() + "自选 文件夹\\", custom}) {
    ASSERT_TRUE(CreateDirectoryW(standin::Widen(folder).c_str(), nullptr));
    if (folder == installed || folder == custom) {
      for (const char* tool : {"mkvinfo.exe", "mkvextract.exe"})
        ASSERT_TRUE(standin::WriteWholeFile(folder + tool, "MZ"));
    }
  }
  const std::string nowhere = temp.Folder() + "empty";
  {
    wintest::ScopedEnvironment path(L"PATH", nowhere + ";" + kStandIns);
    EXPECT_EQ(FindToolFolder(), kStandIns);
  }
  // A relative entry (the current folder) is never trusted.
  SetCurrentDirectoryW(standin::Widen(kStandIns).c_str());
  wintest::ScopedEnvironment path(L"PATH", ".;" + nowhere);
  wintest::ScopedEnvironment programFiles(L"ProgramFiles", nowhere);
  wintest::ScopedEnvironment programFilesX86(L"ProgramFiles(x86)", temp.Folder());
  wintest::ScopedEnvironment programW6432(L"ProgramW6432", nowhere);
  EXPECT_EQ(FindToolFolder(), installed);

  // The folder MKVToolNix's installer recorded comes before its default one.
  const std::wstring gui = standin::Widen(custom + "mkvtoolnix-gui.exe");
  {
    ScopedAppPath machine(HKEY_LOCAL_MACHINE, gui);
    ASSERT_TRUE(machine.ok());
    EXPECT_EQ(FindToolFolder(), custom);
  }
  {
    // Per user first, but only a folder that holds both tools counts.
    ScopedAppPath user(HKEY_CURRENT_USER, standin::Widen(nowhere + "\\mkvtoolnix-gui.exe"));
    ScopedAppPath machine(HKEY_LOCAL_MACHINE, L"\"" + gui + L"\"");
    ASSERT_TRUE(user.ok() && machine.ok());
    EXPECT_EQ(FindToolFolder(), custom);
  }
  {
    wintest::ScopedEnvironment base(L"VESSORA_TEST_BASE", temp.Folder() + "自选 文件夹");
    ScopedAppPath user(HKEY_CURRENT_USER, L"%VESSORA_TEST_BASE%\\MKVToolNix 74\\mkvtoolnix-gui.exe",
                       REG_EXPAND_SZ);
    ASSERT_TRUE(user.ok());
    EXPECT_EQ(FindToolFolder(), custom);
  }
  {
    // A relative or empty value names no folder.
    ScopedAppPath user(HKEY_CURRENT_USER, L"MKVToolNix\\mkvtoolnix-gui.exe");
    ScopedAppPath machine(HKEY_LOCAL_MACHINE, L"");
    EXPECT_EQ(FindToolFolder(), installed);
  }
}

}  // namespace
}  // namespace vessora::platform
