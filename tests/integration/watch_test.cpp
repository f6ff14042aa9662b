// vessora-cli watch on a folder of its own, with the real tools: files that
// arrive are extracted once, only after they are complete, and SIGTERM ends
// the watch with nothing left running and nothing half-written.

#include <signal.h>

#include <nlohmann/json.hpp>

#include "integration_util.h"

namespace vessora::testing {
namespace {

constexpr const char* kSettleSeconds = "1";

// A running `vessora-cli watch`, its standard output gathered.
class Watch {
 public:
  Watch(const fs::path& folder, const std::vector<std::string>& choices) {
    std::string line = platform::QuoteArgument(VESSORA_CLI) + " watch " +
                       platform::QuoteArgument(folder.string()) + " --settle-time " +
                       kSettleSeconds;
    for (const std::string& word : choices) line += " " + platform::QuoteArgument(word);
    started_ = child_.Start(line, platform::ChildProcess::Streams::SeparateNoInput) ==
               platform::StartResult::Started;
    // Started once it says it watches; what comes before may be missed.
    started_ = started_ && WaitUntil([this] {
                 Gather();
                 return !err_.empty();
               }, 30);
  }
  bool started() const { return started_; }

  // Ends it with SIGTERM; its exit status, or -1 when it did not end.
  int Terminate() {
    ::kill(static_cast<pid_t>(child_.Pid()), SIGTERM);
    platform::ExitInfo exit;
    if (!WaitUntil([&] {
          Gather();
          return child_.PollExit(&exit);
        }, 60))
      return -1;
    Gather();
    return exit.exitStatus;
  }

  // The lines on standard output that name `path`.
  std::size_t LinesFor(const fs::path& path) {
    Gather();
    std::size_t count = 0;
    const std::string start = path.string() + "\t";
    for (std::size_t at = 0; (at = out_.find(start, at)) != std::string::npos; at += start.size())
      if (at == 0 || out_[at - 1] == '\n') ++count;
    return count;
  }
  const std::string& out() const { return out_; }
  const std::string& err() const { return err_; }
  long pid() const { return child_.Pid(); }

 private:
  void Gather() {
    char buffer[4096];
    while (std::size_t n = child_.Read(buffer, sizeof buffer, platform::ChildProcess::Pipe::Output))
      out_.append(buffer, n);
    while (std::size_t n = child_.Read(buffer, sizeof buffer, platform::ChildProcess::Pipe::Error))
      err_.append(buffer, n);
  }

  platform::ChildProcess child_;
  bool started_ = false;
  std::string out_, err_;
};

// The processes whose command line names `text` (the tools a watch of a
// folder runs name its files).
std::set<long> ProcessesNaming(const std::string& text) {
  std::set<long> found;
  for (auto& entry : fs::directory_iterator("/proc")) {
    const std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::string line = ReadProcFile(entry.path() / "cmdline");
    if (line.find(text) != std::string::npos && std::stol(name) != ::getpid())
      found.insert(std::stol(name));
  }
  return found;
}

void Pause(double seconds) {
  std::this_thread::sleep_for(std::chrono::milliseconds(static_cast<int>(seconds * 1000)));
}

TEST(Watch, FilesAreExtractedOnceAndOnlyWhenComplete) {
  TempDir folder;
  // One file there before the watch: found by the scan at its start.
  fs::copy_file(Media("library/ep2.mkv"), folder.path() / "early.mkv");
  Watch watch(folder.path(), {"--select", "subtitles:eng;forced", "--name", "@media"});
  ASSERT_TRUE(watch.started()) << watch.err();

  // A copy that stalls half-way for longer than the settle time: its
  // writer still has it open, so nothing may read it yet.
  const std::string episode = ReadFile(Media("library/ep1.mkv"));
  {
    std::ofstream growing(folder.path() / "ep1.mkv", std::ios::binary);
    growing.write(episode.data(), static_cast<std::streamsize>(episode.size() / 2));
    growing.flush();
    Pause(3 * std::stod(kSettleSeconds));
    EXPECT_FALSE(fs::exists(folder.path() / "ep1.en.forced.srt"));
    EXPECT_EQ(watch.LinesFor(folder.path() / "ep1.mkv"), 0u) << watch.out();
    growing.write(episode.data() + episode.size() / 2,
                  static_cast<std::streamsize>(episode.size() - episode.size() / 2));
  }
  // A download that is renamed into place once it is whole.
  fs::copy_file(Media("library/ep2.mkv"), folder.path() / "ep2.mkv.part");
  fs::rename(folder.path() / "ep2.mkv.part", folder.path() / "ep2.mkv");
  // In a subfolder made after the watch began.
  fs::create_directories(folder.path() / "Season 2");
  fs::copy_file(Media("library/ep1.mkv"), folder.path() / "Season 2" / "s2e1.mkv");

  const std::vector<fs::path> outputs = {folder.path() / "early.en.forced.srt",
                                         folder.path() / "ep1.en.forced.srt",
                                         folder.path() / "ep2.en.forced.srt",
                                         folder.path() / "Season 2" / "s2e1.en.forced.srt"};
  EXPECT_TRUE(WaitUntil([&] {
    return std::all_of(outputs.begin(), outputs.end(), [](const fs::path& p) { return fs::exists(p); });
  }, 60)) << watch.out() << watch.err();
  // The whole file was read: the forced track holds its line.
  EXPECT_NE(ReadFile(outputs[1]).find("SIGN"), std::string::npos);
  // Long enough for a second run of any of them (its own outputs among
  // them) to show.
  Pause(3 * std::stod(kSettleSeconds));
  for (const char* name : {"early.mkv", "ep1.mkv", "ep2.mkv", "Season 2/s2e1.mkv"})
    EXPECT_EQ(watch.LinesFor(folder.path() / name), 1u) << name << "\n" << watch.out();

  // A replacement (a better copy under the same name) is extracted again,
  // once, though its outputs are complete.
  fs::copy_file(Media("library/ep2.mkv"), folder.path() / "ep1.new");
  fs::rename(folder.path() / "ep1.new", folder.path() / "ep1.mkv");
  EXPECT_TRUE(WaitUntil([&] { return watch.LinesFor(folder.path() / "ep1.mkv") == 2; }, 60))
      << watch.out();
  Pause(3 * std::stod(kSettleSeconds));
  EXPECT_EQ(watch.Terminate(), 0) << watch.err();
  EXPECT_EQ(watch.LinesFor(folder.path() / "ep1.mkv"), 2u) << watch.out();
  const nlohmann::json runs =
      nlohmann::json::parse(CliStreams({"history", "--json", "--limit", "50"}).out);
  const std::string source = (folder.path() / "ep1.mkv").string();
  const auto newest = std::find_if(runs.begin(), runs.end(),
                                   [&](const nlohmann::json& run) { return run["source"] == source; });
  ASSERT_NE(newest, runs.end());
  EXPECT_EQ((*newest)["outcome"], "succeeded");
  EXPECT_EQ(watch.out().find(".srt"), std::string::npos) << watch.out();
  EXPECT_EQ(watch.out().find(".part"), std::string::npos) << watch.out();

  // Started again, it finds everything done: nothing is written anew.
  const auto written = fs::last_write_time(outputs[1]);
  Watch again(folder.path(), {"--select", "subtitles:eng;forced", "--name", "@media"});
  ASSERT_TRUE(again.started()) << again.err();
  EXPECT_TRUE(WaitUntil([&] { return again.LinesFor(folder.path() / "ep2.mkv") == 1; }, 60));
  EXPECT_EQ(again.Terminate(), 0);
  EXPECT_EQ(fs::last_write_time(outputs[1]), written);
  EXPECT_EQ(FilesBelow(folder.path()).size(), 8u);
}

TEST(Watch, SigtermMidRunLeavesNoToolAndNoHalfWrittenFile) {
  TempDir folder, out;
  Watch watch(folder.path(), {"--select", "audio", "--out", out.path().string()});
  ASSERT_TRUE(watch.started()) << watch.err();
  fs::copy_file(Media("big.mkv"), folder.path() / "big.mkv.part");
  fs::rename(folder.path() / "big.mkv.part", folder.path() / "big.mkv");
  ASSERT_TRUE(GrowingBelow(out.path(), "big_track1_und.wav", 60)) << watch.err();
  EXPECT_FALSE(ProcessesNaming(folder.path().string()).empty());
  EXPECT_EQ(watch.Terminate(), 0) << watch.err();
  EXPECT_TRUE(ProcessesNaming(folder.path().string()).empty());
  EXPECT_TRUE(FilesBelow(out.path()).empty());
}

}  // namespace
}  // namespace vessora::testing
