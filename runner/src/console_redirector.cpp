#include "vessora/runner/console_redirector.h"

#include <algorithm>
#include <cstring>

#include "vessora/platform/process.h"

namespace vessora {
namespace {

// Folds every CR CR LF into a single CR, left to right. A Windows console
// writes that sequence for a line that a progress update overwrote; the
// fold keeps progress lines readable wherever the tool runs.
std::string FoldCrCrLf(std::string text) {
  std::size_t at = text.find("\r\r\n");
  if (at == std::string::npos) return text;
  std::string out;
  out.reserve(text.size());
  std::size_t from = 0;
  while (at != std::string::npos) {
    out.append(text, from, at - from);
    out += '\r';
    from = at + 3;
    at = text.find("\r\r\n", from);
  }
  out.append(text, from, std::string::npos);
  return out;
}

bool IsProgressLine(std::string_view line) {
  return line.substr(0, 9) == "Progress:";
}

// Keeps `text` within CommandResult::kMaxKeptOutput bytes: its first and last
// halves, so that both the tool's start and its final error survive a flood.
void KeepBounded(std::string& kept, std::string_view text) {
  constexpr std::size_t kLimit = CommandResult::kMaxKeptOutput;
  constexpr std::string_view kMarker = "\n[...]\n";
  if (kept.size() + text.size() <= kLimit) {
    kept.append(text);
    return;
  }
  const std::size_t head = kLimit / 2;
  const std::size_t tail = kLimit - head - kMarker.size();
  std::string joined;
  if (kept.size() > head && kept.compare(head, kMarker.size(), kMarker) == 0) {
    // Already cut once: the head stays, the tail moves on.
    joined = kept.substr(head + kMarker.size());
    joined.append(text);
    kept.resize(head + kMarker.size());
  } else {
    joined = kept.size() > head ? kept.substr(head) : std::string();
    joined.append(text);
    kept.resize(std::min(kept.size(), head));
    kept.append(kMarker);
  }
  if (joined.size() > tail) joined.erase(0, joined.size() - tail);
  kept.append(joined);
}

// A single read of the child's output, however busy the child is, so that a
// flood of output cannot keep a poll cycle from ending.
constexpr std::size_t kMaxBytesPerCycle = 4 * 1024 * 1024;

}  // namespace

std::string LastErrorLine(std::string_view output) {
  std::string_view lastError, lastOther;
  std::size_t start = 0;
  while (start <= output.size()) {
    std::size_t end = output.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = output.size();
    std::string_view line = output.substr(start, end - start);
    while (!line.empty() && static_cast<unsigned char>(line.back()) <= ' ')
      line.remove_suffix(1);
    while (!line.empty() && static_cast<unsigned char>(line.front()) <= ' ')
      line.remove_prefix(1);
    if (!line.empty()) {
      if (line.substr(0, 6) == "Error:") lastError = line;
      else if (!IsProgressLine(line)) lastOther = line;
    }
    start = end + 1;
  }
  return std::string(lastError.empty() ? lastOther : lastError);
}

bool HasWarningLine(std::string_view output) {
  if (output.substr(0, 3) == "\xEF\xBB\xBF") output.remove_prefix(3);
  std::size_t start = 0;
  while (start < output.size()) {
    std::size_t end = output.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = output.size();
    std::string_view line = output.substr(start, end - start);
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    if (line.substr(0, 8) == "Warning:") return true;
    start = end + 1;
  }
  return false;
}

int LastProgress(std::string_view output) {
  for (std::size_t at = output.rfind("Progress:"); at != std::string_view::npos;
       at = at == 0 ? std::string_view::npos : output.rfind("Progress:", at - 1)) {
    std::size_t i = at + 9;
    while (i < output.size() && output[i] == ' ') ++i;
    int value = 0;
    std::size_t digits = 0;
    while (i < output.size() && output[i] >= '0' && output[i] <= '9' && digits < 4) {
      value = value * 10 + (output[i] - '0');
      ++i;
      ++digits;
    }
    // A line cut off while it was read is no percentage.
    if (digits > 0 && i < output.size() && output[i] == '%') return value;
  }
  return -1;
}

std::string ReadableToolOutput(std::string_view output) {
  std::string text;
  std::size_t start = 0;
  while (start < output.size()) {
    std::size_t end = output.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = output.size();
    std::string_view line = output.substr(start, end - start);
    if (!line.empty() && !IsProgressLine(line)) text.append(line).append("\n");
    start = end + 1;
  }
  return text;
}

std::string TConsoleRedirector::ItemName(std::string_view item) {
  std::size_t eq = item.find('=');
  return eq == std::string_view::npos ? std::string() : std::string(item.substr(0, eq));
}

std::string TConsoleRedirector::ItemCommand(std::string_view item) {
  std::size_t eq = item.find('=');
  return eq == std::string_view::npos ? std::string() : std::string(item.substr(eq + 1));
}

TConsoleRedirector::TConsoleRedirector() = default;

TConsoleRedirector::~TConsoleRedirector() {
  Terminate();
  // A thread that never started has nothing to stop.
  if (FThread.joinable()) FThread.join();
}

void TConsoleRedirector::Terminate() {
  FTerminated = true;
  // Cut the poll period short so that the child is ended at once, and let
  // a thread body that holds the next command for a pause go.
  std::lock_guard guard(FChildLock);
  if (FChild) FChild->Interrupt();
  FResumed.notify_all();
}

void TConsoleRedirector::Run(const std::string& cmd) {
  std::lock_guard guard(FLocker);
  Queue.push_back(cmd);
  if (!FStarted) {
    FStarted = true;
    FThread = std::thread(&TConsoleRedirector::Execute, this);
  }
}

void TConsoleRedirector::Abort() {
  {
    std::lock_guard guard(FLocker);
    // A runner that has worked off its queue has nothing left to abort, and
    // its outcome must stay the one its commands gave.
    if (FTerminated) return;
    FAborted = true;
    Queue.clear();
  }
  Terminate();
}

void TConsoleRedirector::WaitUntilEnded() {
  if (FThread.joinable()) FThread.join();
}

void TConsoleRedirector::SuspendProcess() {
  std::lock_guard guard(FChildLock);
  FPaused = true;
  if (FChild) FChild->Suspend();
}

void TConsoleRedirector::ResumeProcess() {
  std::lock_guard guard(FChildLock);
  FPaused = false;
  if (FChild) FChild->Resume();
  FResumed.notify_all();
}

std::string TConsoleRedirector::CurrentQueueItemName() {
  std::lock_guard guard(FLocker);
  return Queue.empty() ? std::string() : ItemName(Queue.front());
}

void TConsoleRedirector::SendBuff(std::string_view text) {
  std::lock_guard guard(FLocker);
  SendCmd.append(text);
  SendCmd += "\r\n";
}

std::vector<CommandResult> TConsoleRedirector::Results() {
  std::lock_guard guard(FLocker);
  return FResults;
}

void TConsoleRedirector::Execute() {
  for (;;) {
    std::string item;
    {
      std::lock_guard guard(FLocker);
      // Marking ourselves terminated in the same hold of the lock in which
      // the queue is found empty is what lets the owner hand over an item
      // safely: it tests Terminated() under this lock before calling Run().
      if (Queue.empty() || FTerminated) {
        Terminate();
        return;
      }
      Output.clear();
      item = Queue.front();
    }
    {
      // A pause between two commands holds the next one.
      std::unique_lock guard(FChildLock);
      FResumed.wait(guard, [this] { return !FPaused || FTerminated; });
    }
    if (FTerminated) continue;  // aborted while held: ends above
    RunCommand(ItemName(item), ItemCommand(item));
    {
      std::lock_guard guard(FLocker);
      if (!Queue.empty()) Queue.pop_front();
    }
  }
}

void TConsoleRedirector::RunCommand(const std::string& name, const std::string& cmd) {
  FCmdPath = cmd;
  FErrorCode = kRunnerNoOutcome;
  CommandResult result;
  result.name = name;
  result.commandLine = cmd;

  platform::ChildProcess child;
  platform::Error startError;
  // The commands are the MKVToolNix tools', which read an option file
  // where a command line would be too long for the system.
  switch (child.Start(cmd, platform::ChildProcess::Streams::MergedWithInput, &startError,
                      platform::ChildProcess::LongLines::OptionFile)) {
    case platform::StartResult::PipeFailed:
      FErrorCode = kRunnerPipeError;
      result.errorCode = kRunnerPipeError;
      result.startError = startError.Text();
      break;
    case platform::StartResult::SpawnFailed:
      FErrorCode = kRunnerProcessError;
      result.errorCode = kRunnerProcessError;
      result.startError = startError.Text();
      Terminate();
      break;
    case platform::StartResult::Started: {
      {
        // A pause that came while the child was being started finds it here.
        std::lock_guard guard(FChildLock);
        FChild = &child;
        if (FPaused) child.Suspend();
      }
      FChildPid = child.Pid();
      std::string local;
      while (!FTerminated) {
        // One poll period, cut short when the child ends or we are aborted.
        child.WaitForExitOrInterrupt(kPollMilliseconds);
        platform::ExitInfo exit;
        if (child.PollExit(&exit)) {
          // What the child printed just before it ended is still in the
          // pipe; take it, or the tool's last error line would be lost.
          CollectWaitingOutput(child, local);
          {
            std::lock_guard guard(FLocker);
            if (!local.empty()) {
              KeepBounded(result.output, local);
              AppendOutput(std::move(local));
            }
            local.clear();
            result.lastErrorLine = LastErrorLine(Output);
            result.warned = HasWarningLine(Output);
            result.progress = LastProgress(Output);
          }
          FErrorCode = kRunnerChildEnded;
          result.errorCode = kRunnerChildEnded;
          result.exitStatus = exit.exitStatus;
          result.signal = exit.signal;
          break;
        }
        CollectWaitingOutput(child, local);
        std::lock_guard guard(FLocker);
        if (!local.empty()) {
          KeepBounded(result.output, local);
          AppendOutput(std::move(local));
          local.clear();
        }
        if (!SendCmd.empty()) {
          // A child that does not read its input must not be able to hold
          // the lock: what the pipe does not take at once is dropped.
          child.WriteInput(SendCmd.data(), SendCmd.size());
          SendCmd.clear();
        }
      }
      {
        std::lock_guard guard(FChildLock);
        FChild = nullptr;
      }
      FChildPid = 0;
      if (result.errorCode != kRunnerChildEnded) {
        // Stopped before the child ended: abort or destruction.
        child.Kill();
        result.killed = true;
      }
      break;
    }
  }
  std::lock_guard guard(FLocker);
  FResults.push_back(std::move(result));
}

void TConsoleRedirector::CollectWaitingOutput(platform::ChildProcess& child,
                                              std::string& local) {
  char buffer[kPieceSize];
  std::size_t taken = 0;
  std::size_t waiting;
  while (taken < kMaxBytesPerCycle && (waiting = child.BytesWaiting()) > 0) {
    std::size_t readNow = 0;
    for (;;) {
      std::memset(buffer, 0, sizeof buffer);
      std::size_t n = child.Read(buffer, sizeof buffer);
      if (n == 0) break;
      // A piece's text ends at its first zero byte.
      local.append(buffer, strnlen(buffer, n));
      readNow += n;
      if (n < sizeof buffer || readNow >= waiting) break;
    }
    if (readNow == 0) break;
    taken += readNow;
  }
}

void TConsoleRedirector::AppendOutput(std::string text) {
  Output += FoldCrCrLf(std::move(text));
}

}  // namespace vessora
