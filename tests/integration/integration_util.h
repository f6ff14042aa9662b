#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "vessora/model/extractor.h"
#include "vessora/model/output_files.h"
#include "vessora/platform/command_line.h"
#include "vessora/platform/process.h"

namespace vessora::testing {

namespace fs = std::filesystem;

inline std::string Media(const std::string& name) {
  return std::string(VESSORA_TEST_MEDIA) + "/" + name;
}

inline std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A file below /proc/PID: empty when the process ended meanwhile (reading
// the file of a process that is gone fails, and libstdc++ throws on a
// failed read).
inline std::string ReadProcFile(const fs::path& path) {
  try {
    return ReadFile(path);
  } catch (const std::ios_base::failure&) {
    return {};
  }
}

// A fresh folder below the build tree, removed afterwards.
class TempDir {
 public:
  TempDir() {
    static int counter = 0;
    path_ = fs::path(VESSORA_TEST_MEDIA) / "tmp" /
            (std::to_string(::getpid()) + "_" + std::to_string(counter++));
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  ~TempDir() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  const fs::path& path() const { return path_; }
  // The folder as a prefix for Extract: with its trailing separator.
  std::string prefix() const { return path_.string() + "/"; }

 private:
  fs::path path_;
};

// Every file below `root`, as paths relative to it.
inline std::set<std::string> FilesBelow(const fs::path& root) {
  std::set<std::string> files;
  for (auto& entry : fs::recursive_directory_iterator(root))
    if (entry.is_regular_file()) files.insert(fs::relative(entry.path(), root).string());
  return files;
}

// Runs a command line built from words and returns its output.
inline platform::CaptureResult RunWords(std::initializer_list<std::string> words) {
  std::string line;
  for (const std::string& w : words) line += platform::QuoteArgument(w) + " ";
  return platform::ExecuteAndCapture(line);
}

// Waits (bounded) for the extractor's run to end.
inline bool WaitForRun(TMkvExtractor& extractor, int seconds = 60) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (extractor.IsProcessActive()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

// Waits (bounded) until `done` holds; false on time-out.
template <typename Predicate>
bool WaitUntil(Predicate done, int seconds = 5) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

// Everything the child writes until its output ends (or stays silent for
// 10 s).
inline std::string Drain(platform::ChildProcess& child) {
  std::string text;
  char buffer[4096];
  while (child.WaitReadable(10000)) {
    std::size_t n = child.Read(buffer, sizeof buffer);
    if (n == 0 && child.AtEnd()) break;
    text.append(buffer, n);
  }
  return text;
}

// Waits (bounded) until a file named `name` below `dir` has begun to fill
// where the tool writes it: in a temporary folder (kStagingFolderPrefix),
// from where it takes its final place only once the tool has finished.
inline bool GrowingBelow(const fs::path& dir, const std::string& name, int seconds = 30) {
  return WaitUntil(
      [&] {
        std::error_code ec;
        for (auto it = fs::recursive_directory_iterator(dir, ec);
             !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
          std::error_code sizeError;
          if (it->path().filename() == name &&
              it->path().parent_path().filename().string().starts_with(kStagingFolderPrefix) &&
              fs::file_size(it->path(), sizeError) > 0 && !sizeError)
            return true;
        }
        return false;
      },
      seconds);
}

// True while `pid` runs: a zombie waiting for whoever adopted it to reap it
// has ended already.
inline bool StillRunning(long pid) {
  if (::kill(static_cast<pid_t>(pid), 0) != 0) return false;
  std::string stat = ReadProcFile("/proc/" + std::to_string(pid) + "/stat");
  std::size_t close = stat.rfind(')');
  return close != std::string::npos && close + 2 < stat.size() && stat[close + 2] != 'Z';
}

// The pids of the child processes of `parent` that still exist (zombies
// included); by default our own.
inline std::set<long> OurChildren(long parent = ::getpid()) {
  std::set<long> children;
  const long self = parent;
  for (auto& entry : fs::directory_iterator("/proc")) {
    std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::string stat = ReadProcFile(entry.path() / "stat");
    std::size_t close = stat.rfind(')');
    if (close == std::string::npos) continue;
    char state = 0;
    long ppid = 0;
    if (std::sscanf(stat.c_str() + close + 1, " %c %ld", &state, &ppid) == 2 && ppid == self)
      children.insert(std::stol(name));
  }
  return children;
}

// vessora-cli's standard output and standard error apart, as a script sees
// them, and its exit status; run in the folder `cwd`.
struct Streams {
  int status;
  std::string out, err;
};
inline Streams CliStreams(const std::vector<std::string>& args, const std::string& cwd = ".") {
  TempDir files;
  std::string line = "cd " + platform::QuoteArgument(cwd) + " && " +
                     platform::QuoteArgument(VESSORA_CLI);
  for (const std::string& a : args) line += " " + platform::QuoteArgument(a);
  const fs::path out = files.path() / "out", err = files.path() / "err";
  line += " >" + platform::QuoteArgument(out.string()) + " 2>" +
          platform::QuoteArgument(err.string());
  platform::CaptureResult run =
      platform::ExecuteAndCapture("/bin/sh -c " + platform::QuoteArgument(line));
  return {run.exit.exitStatus, ReadFile(out), ReadFile(err)};
}

}  // namespace vessora::testing
