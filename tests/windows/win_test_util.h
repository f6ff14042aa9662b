#pragma once

// Helpers of the Windows suites: folders with awkward names in the temporary
// folder, programs run to their end with both streams kept, processes looked
// at by id.

#include <windows.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "stand_in_common.h"
#include "vessora/platform/process.h"

namespace vessora::wintest {

namespace fs = std::filesystem;

// A path given with forward slashes, as Windows itself writes it.
inline std::string Native(std::string path) {
  for (char& c : path)
    if (c == '/') c = '\\';
  return path;
}

inline fs::path U8Path(const std::string& utf8) { return fs::path(standin::Widen(utf8)); }
inline std::string U8(const fs::path& path) { return standin::Narrow(path.wstring()); }

// A fresh folder under the temporary folder, removed with all it holds.
class TempFolder {
 public:
  explicit TempFolder(const std::string& name) {
    wchar_t temp[MAX_PATH + 1];
    GetTempPathW(MAX_PATH + 1, temp);
    path_ = fs::path(temp) / U8Path(name + " " + std::to_string(GetCurrentProcessId()) + "-" +
                                    std::to_string(++counter_));
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  ~TempFolder() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  const fs::path& Path() const { return path_; }
  // The folder with its trailing separator, in UTF-8.
  std::string Folder() const { return U8(path_) + "\\"; }

 private:
  fs::path path_;
  static inline int counter_ = 0;
};

struct Finished {
  bool started = false;
  int status = -1;
  std::string out;
  std::string err;
};

// Runs `commandLine` to its end; standard output and error kept apart.
inline Finished RunToEnd(const std::string& commandLine) {
  Finished r;
  platform::ChildProcess child;
  if (child.Start(commandLine, platform::ChildProcess::Streams::SeparateNoInput) !=
      platform::StartResult::Started)
    return r;
  r.started = true;
  char buffer[4096];
  while (child.WaitReadable(-1)) {
    std::size_t n;
    while ((n = child.Read(buffer, sizeof buffer, platform::ChildProcess::Pipe::Output)) > 0)
      r.out.append(buffer, n);
    while ((n = child.Read(buffer, sizeof buffer, platform::ChildProcess::Pipe::Error)) > 0)
      r.err.append(buffer, n);
  }
  r.status = child.WaitExit().exitStatus;
  return r;
}

// True when process `pid` ends within `seconds` (or was never there).
inline bool ProcessEnds(DWORD pid, int seconds) {
  HANDLE h = OpenProcess(SYNCHRONIZE, FALSE, pid);
  if (h == nullptr) return true;
  const bool ended = WaitForSingleObject(h, static_cast<DWORD>(seconds) * 1000) == WAIT_OBJECT_0;
  CloseHandle(h);
  return ended;
}

inline bool ProcessRuns(DWORD pid) {
  HANDLE h = OpenProcess(SYNCHRONIZE, FALSE, pid);
  if (h == nullptr) return false;
  const bool running = WaitForSingleObject(h, 0) == WAIT_TIMEOUT;
  CloseHandle(h);
  return running;
}

// Waits (bounded) until `done` holds; false on time-out.
template <typename Done>
bool Eventually(Done done, int seconds = 20) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

// Sets an environment variable for this process and the children it starts
// from now on, and puts the old value back at the end of the scope.
class ScopedEnvironment {
 public:
  ScopedEnvironment(const wchar_t* name, const std::string& value) : name_(name) {
    wchar_t old[32768];
    const DWORD n = GetEnvironmentVariableW(name, old, 32768);
    had_ = n > 0 && n < 32768;
    if (had_) old_.assign(old, n);
    SetEnvironmentVariableW(name, standin::Widen(value).c_str());
  }
  ~ScopedEnvironment() { SetEnvironmentVariableW(name_.c_str(), had_ ? old_.c_str() : nullptr); }
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

 private:
  std::wstring name_;
  std::wstring old_;
  bool had_ = false;
};

}  // namespace vessora::wintest
