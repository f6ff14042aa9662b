// vessora-cli as a script would use it.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "integration_util.h"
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

TEST(Cli, BadInputFailsWithAMessage) {
  struct Case {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{"list", Media("missing.mkv")}, "文件不存在！"},
      {{"list", Media("not_matroska.mkv")}, "mkvinfo 无法识别该文件！"},
      {{"extract", Media("basic.mkv"), "--items", "tracks=9"}, "no item 'tracks=9'"},
      {{"extract", Media("basic.mkv")}, "usage:"},
      {{"extract", Media("basic.mkv"), "--all", "--items", "chapters"}, "usage:"},
      {{"extract", Media("basic.mkv"), "--all", "--out", Media("nowhere")}, "no such folder"},
      {{"frobnicate"}, "unknown command"},
      {{}, "usage:"},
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

TEST(Cli, AToolsWarningGivesExitStatus1) {
  FakeTools tools("echo 'Warning: the stand-in tool warns'\nexit 1\n");
  TempDir out;
  platform::CaptureResult run =
      Cli({"extract", Media("basic.mkv"), "--all", "--out", out.path().string()}, tools.cli());
  EXPECT_EQ(run.exit.exitStatus, 1) << run.output;
  EXPECT_NE(run.output.find("提取完成，但有警告。"), std::string::npos) << run.output;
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
          if (ReadFile("/proc/" + std::to_string(pid) + "/cmdline").find("sleep") !=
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

}  // namespace
}  // namespace vessora
