// Running a command to its end and keeping its standard output: the same on
// every OS, on top of ChildProcess.

#include <vector>

#include "vessora/platform/process.h"

namespace vessora::platform {

CaptureResult ExecuteAndCapture(const std::string& commandLine) {
  CaptureResult result;
  ChildProcess child;
  Error error;
  if (child.Start(commandLine, ChildProcess::Streams::SeparateNoInput, &error) !=
      StartResult::Started) {
    result.startError = std::move(error);
    return result;
  }
  result.started = true;
  constexpr std::size_t kErrorTail = 64 * 1024;
  std::vector<char> buffer(64 * 1024);
  while (child.WaitReadable(-1)) {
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
  result.exit = child.WaitExit();
  return result;
}

}  // namespace vessora::platform
