#pragma once

// A background worker that runs queued console command lines one after
// another as child processes, collects their output, can feed them input,
// stop and continue them, and be aborted.
//
// A queue item is "name=command line": the name labels the work for display,
// the command line (everything after the first "=") is run without a shell.

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "vessora/runner/run_outcome.h"

namespace vessora {

namespace platform {
class ChildProcess;
}

// Runner error codes (ErrorCode()).
enum RunnerErrorCode : int {
  kRunnerNoOutcome = 0,     // stopped before its child ended, or nothing ran
  kRunnerPipeError = 1,     // a pipe could not be made; the command did not start
  kRunnerProcessError = 2,  // the child could not be started; the runner terminated
  kRunnerChildEnded = 3,    // the child ended, whatever its exit status
};

// How one command of the queue ended. Kept for every command the runner
// took up, so that the owner can judge the whole run and not only the last
// command.
struct CommandResult {
  std::string name;         // the queue item's name
  std::string commandLine;  // the command line that was run
  int errorCode = kRunnerNoOutcome;
  int exitStatus = -1;      // the child's exit status; -1 unless it exited
  int signal = 0;           // the signal that ended the child, 0 if none
  bool killed = false;      // ended by us (abort or destruction)
  std::string lastErrorLine;  // the tool's last error line, if it printed one
  // The tool printed a line that starts with "Warning:".
  bool warned = false;
  // The last percentage of the tool's "Progress: N%" lines; -1 when it
  // printed none (it prints none for attachments, nor on the console for
  // chapters and tags, whose output is redirected into their file).
  int progress = -1;
  std::string startError;     // the system's reason for codes 1 and 2
  // Set by whoever puts the tool's files in place (OutputGuard::Finish)
  // when a command that finished failed all the same; the data beside it
  // as RunOutcome::detail has it.
  RunFailure placement = RunFailure::None;
  std::string placementDetail;
  // Everything the command printed (standard output and error in one
  // stream), for showing a failure in full. A flood keeps its start and its
  // end: at most kMaxKeptOutput bytes, the middle replaced by a marker.
  std::string output;
  static constexpr std::size_t kMaxKeptOutput = 256 * 1024;

  // True when the command ran to its end and the tool reported success
  // (exit status 0) or only warnings. Anything else (not started, killed,
  // ended by a signal or from outside, a failure status) left its outputs
  // unfinished.
  bool Finished() const {
    return errorCode == kRunnerChildEnded && signal == 0 && !killed &&
           (exitStatus == 0 || EndedWithWarnings());
  }

  // Exit status 1 means "warnings" only when the tool said so and got to
  // its end: it printed a warning line, and its progress reached 100 %
  // where it shows progress at all (a tracks command always does). A tool
  // ended from outside (Task Manager, taskkill /F) exits with 1 as well,
  // without either.
  bool EndedWithWarnings() const {
    return exitStatus == 1 && warned &&
           (progress == 100 || (progress < 0 && name != "tracks"));
  }
};

class TConsoleRedirector {
 public:
  // Creates the runner with its thread not started.
  TConsoleRedirector();
  // Stops the thread (a command in hand is ended, its child killed and
  // reaped), waits for it, then releases the queue.
  ~TConsoleRedirector();
  TConsoleRedirector(const TConsoleRedirector&) = delete;
  TConsoleRedirector& operator=(const TConsoleRedirector&) = delete;

  // Appends a queue item and starts the thread if it has not started. An
  // item handed to a terminated runner is never run.
  void Run(const std::string& cmd);

  // Empties the queue, marks the runner aborted and makes it end the running
  // child at once; the runner then terminates. Does nothing on a runner that
  // has already terminated.
  void Abort();

  // Blocks until the runner's thread has ended: once Terminated() holds,
  // after an Abort too, the child in hand has then been killed and reaped
  // and every result is in Results(). Returns at once when the thread never
  // started. Only for the owner's thread, and only once Terminated() holds
  // (else it waits for the whole queue).
  void WaitUntilEnded();

  // Pause / continue the run: the child that runs now is stopped (its
  // whole process group), and while paused no further command starts: a
  // pause that lands between two commands holds the next one until
  // ResumeProcess (or Abort). Pausing twice is pausing once.
  void SuspendProcess();
  void ResumeProcess();
  bool Paused() const { return FPaused.load(); }

  // How the last command ended (RunnerErrorCode).
  int ErrorCode() const { return FErrorCode.load(); }

  // The name of the front queue item, empty when the queue is empty.
  std::string CurrentQueueItemName();

  // Queues `text` followed by CR LF for the child's standard input; written
  // in the next poll cycle.
  void SendBuff(std::string_view text);

  // True once the queue is worked off, after Abort, or after a child could
  // not be started. Stays true.
  bool Terminated() const { return FTerminated.load(); }
  bool Aborted() const { return FAborted.load(); }

  // The lock guarding Queue, Output, SendCmd and the results. Re-entrant.
  std::recursive_mutex& Locker() { return FLocker; }

  // Process id of the child that runs now, 0 when none.
  long ProcessId() const { return FChildPid.load(); }

  // Every command's result so far, in the order they ran (takes the lock).
  std::vector<CommandResult> Results();

  // Guarded by Locker(). Output holds what the running (or last) command
  // printed on standard output and standard error, in one stream; it is
  // emptied when the next command starts.
  std::string Output;
  std::string SendCmd;
  std::deque<std::string> Queue;

  // The name and the command line of a queue item.
  static std::string ItemName(std::string_view item);
  static std::string ItemCommand(std::string_view item);

  // The poll period: output and pending input are handled once a period;
  // the child's end and an abort are noticed at once.
  static constexpr int kPollMilliseconds = 100;
  // The size of one read from the child's output.
  static constexpr std::size_t kPieceSize = 512;

 private:
  void Execute();  // the thread body
  void RunCommand(const std::string& name, const std::string& cmd);
  void CollectWaitingOutput(platform::ChildProcess& child, std::string& local);
  void AppendOutput(std::string text);
  void Terminate();

  std::recursive_mutex FLocker;
  std::atomic<bool> FTerminated{false};
  std::atomic<bool> FAborted{false};
  std::atomic<int> FErrorCode{kRunnerNoOutcome};
  std::atomic<long> FChildPid{0};
  std::string FCmdPath;
  std::vector<CommandResult> FResults;  // guarded by FLocker

  // The child in hand, for Suspend/Resume from the owner's thread, and the
  // pause: FPaused changes under FChildLock, and FResumed wakes a thread
  // body that holds the next command while paused.
  std::mutex FChildLock;
  platform::ChildProcess* FChild = nullptr;
  std::atomic<bool> FPaused{false};
  std::condition_variable FResumed;

  bool FStarted = false;  // guarded by FLocker
  std::thread FThread;
};

// Finds the line a failing tool ended with: its last line that starts with
// "Error:", else its last non-blank line that is not a progress line.
std::string LastErrorLine(std::string_view output);

// Whether a line of `output` starts with "Warning:" (after blanks, and
// after a byte order mark at the very start).
bool HasWarningLine(std::string_view output);

// The percentage of the last "Progress: N%" in `output`; -1 when none.
int LastProgress(std::string_view output);

// A tool's output as a person reads it: one line per line (CR, CR LF and LF
// all end a line), without the progress lines that rewrote each other.
std::string ReadableToolOutput(std::string_view output);

}  // namespace vessora
