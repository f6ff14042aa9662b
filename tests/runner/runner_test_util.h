#pragma once

#include <signal.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "vessora/platform/command_line.h"
#include "vessora/runner/console_redirector.h"

namespace vessora::testing {

inline std::string Child(const std::string& args) {
  return platform::QuoteArgument(VESSORA_TEST_CHILD) + " " + args;
}

// Hands over all items in one hold of the runner's lock, as the extractor
// does with its test of Terminated: the runner cannot find its queue empty
// (and end) between two of them, however quickly the first one fails.
inline void RunAll(TConsoleRedirector& runner, const std::vector<std::string>& items) {
  std::lock_guard guard(runner.Locker());
  for (const std::string& item : items) runner.Run(item);
}

// Waits (bounded) until the runner has terminated; false on time-out.
inline bool WaitTerminated(TConsoleRedirector& runner, int seconds = 20) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (!runner.Terminated()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

// Waits until the runner has a child running; returns its pid or 0.
inline long WaitForChild(TConsoleRedirector& runner, int seconds = 10) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (runner.ProcessId() == 0) {
    if (std::chrono::steady_clock::now() > deadline) return 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return runner.ProcessId();
}

inline bool ProcessExists(long pid) {
  return pid > 0 && ::kill(static_cast<pid_t>(pid), 0) == 0;
}

inline std::string OutputOf(TConsoleRedirector& runner) {
  std::lock_guard guard(runner.Locker());
  return runner.Output;
}

}  // namespace vessora::testing
