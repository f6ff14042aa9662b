// Running a command to its end and keeping its standard output: the same on
// every OS, on top of ChildProcess.

#include <vector>

#include "vessora/platform/process.h"

namespace vessora::platform {

CaptureResult ExecuteAndCapture(const std::string& commandLine) {
  return ExecuteAndCapture(commandLine, std::stop_token());
}

CaptureResult ExecuteAndCapture(const std::string& commandLine, std::stop_token stop) {
  CaptureResult result;
  if (stop.stop_requested()) {
    result.cancelled = true;
    return result;
  }
  ChildProcess child;
  if (child.Start(commandLine, ChildProcess::Streams::SeparateNoInput, &result.startError) !=
      StartResult::Started)
    return result;
  result.started = true;
  constexpr std::size_t kErrorTail = 64 * 1024;
  std::vector<char> buffer(64 * 1024);
  // A child may be silent for long (mkvinfo on a slow disk): the wait is cut
  // into short steps so that a stop is seen soon, and only when one can come.
  constexpr int kStopCheckMs = 20;
  const int step = stop.stop_possible() ? kStopCheckMs : -1;
  while (child.WaitReadable(step)) {
    if (stop.stop_requested()) {
      child.Kill();
      result.cancelled = true;
      break;
    }
    std::size_t n;
    while ((n = child.Read(buffer.data(), buffer.size(), ChildProcess::Pipe::Output)) > 0)
      result.output.append(buffer.data(), n);
    while ((n = child.Read(buffer.data(), buffer.size(), ChildProcess::Pipe::Error)) > 0) {
      result.errors.append(buffer.data(), n);
      // Trimmed in large steps, so that a flood costs no quadratic copying.
      if (result.errors.size() > 2 * kErrorTail)
        result.errors.erase(0, result.errors.size() - kErrorTail);
    }
  }
  // A child that closed its pipes may still run: waited for in steps too.
  if (step >= 0 && !result.cancelled) {
    while (!child.PollExit(nullptr)) {
      if (stop.stop_requested()) {
        child.Kill();
        result.cancelled = true;
        break;
      }
      child.WaitForExitOrInterrupt(step);
    }
  }
  result.exit = child.WaitExit();
  return result;
}

}  // namespace vessora::platform
