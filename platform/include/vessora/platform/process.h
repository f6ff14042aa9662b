#pragma once

// Child processes, as the runner and the report loader need them.
//
// One neutral interface; the implementation lives in one file per OS
// (posix/process_posix.cpp today). A child is started from a whole command
// line, never through a shell: the line is split into words with the rules of
// command_line.h, and the first word names the program.

#include <cstddef>
#include <memory>
#include <stop_token>
#include <string>

namespace vessora::platform {

// How a child ended. Valid once ChildProcess::PollExit or WaitExit said so.
struct ExitInfo {
  // The child's exit status when it returned normally, else -1.
  int exitStatus = -1;
  // The signal that ended it (0 when it exited normally).
  int signal = 0;
  // True when the child was ended by Kill() from this side.
  bool killed = false;
};

enum class StartResult {
  Started,
  PipeFailed,   // a pipe could not be made; nothing was started
  SpawnFailed,  // the program could not be run (missing, not executable, empty line)
};

// One child process with piped standard streams.
//
// The child gets its own process group (so suspending and killing reach
// everything it starts) and is killed when the thread that started it dies.
// On Windows the group is a job object of its own, which also ends the child
// when this process ends, however it ends; there `ExitInfo::signal` stays 0
// and a crash shows as a negative exit status (the exception code, an
// NTSTATUS such as 0xC0000005). The child gets a console of its own that
// has no window (so nothing flashes up, and a Ctrl+C in the console that
// started us never reaches it).
// Thread safety: Suspend(), Resume() and Pid() may be called from any thread
// while one other thread drives the child; all other members belong to that
// one thread. A reaped child is never signalled.
class ChildProcess {
 public:
  enum class Streams {
    // stdin from a pipe (WriteInput), stdout and stderr into one pipe.
    MergedWithInput,
    // stdin from the null device, stdout and stderr into separate pipes.
    SeparateNoInput,
  };
  enum class Pipe { Output, Error };

  ChildProcess();
  ~ChildProcess();  // kills and reaps a child that still runs
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // What Start does with a command line longer than the system lets a
  // program be started with: on Windows 32,767 characters; on POSIX the
  // argument space (ARG_MAX, shared with the environment) or 32 pages for
  // one argument.
  enum class LongLines {
    Refuse,  // the start fails (SpawnFailed)
    // The words after the program go into an option file as the MKVToolNix
    // tools read it (a UTF-8 JSON array of strings) in the temporary
    // folder, and the program gets "@FILE" as its one argument. The file
    // is removed once the child has ended and been reaped (or is killed,
    // or this object goes), and when the start fails.
    OptionFile,
  };

  // Starts `commandLine`. On failure `error` (when given) receives the
  // system's reason. Precondition: no child started yet by this object.
  StartResult Start(const std::string& commandLine, Streams streams,
                    std::string* error = nullptr, LongLines longLines = LongLines::Refuse);

  // The option file the child reads its arguments from while it exists;
  // empty when the child got them on its command line.
  std::string OptionFile() const;

  // Bytes that can be read from `pipe` right now without blocking.
  std::size_t BytesWaiting(Pipe pipe = Pipe::Output) const;

  // Reads at most `max` bytes that are waiting; never blocks. Returns the
  // number read, 0 when nothing is waiting or the pipe has ended.
  std::size_t Read(char* buffer, std::size_t max, Pipe pipe = Pipe::Output);

  // Waits up to `timeoutMs` until a pipe has data or has ended (-1: no
  // limit). Returns false when every pipe has ended.
  bool WaitReadable(int timeoutMs);

  // True once `pipe` reported its end (all writers closed).
  bool AtEnd(Pipe pipe = Pipe::Output) const;

  // Writes as much of `data` as the input pipe takes without blocking and
  // returns how much that was. 0 when there is no input pipe or it is closed.
  std::size_t WriteInput(const char* data, std::size_t size);

  // Non-blocking: true (and `info` filled) once the child has ended; the
  // child is then reaped. Keeps returning true with the same info.
  bool PollExit(ExitInfo* info);

  // Blocks until the child has ended and reaps it.
  ExitInfo WaitExit();

  // Waits up to `timeoutMs` for the child to end or for Interrupt(); does not
  // reap. Returns at once when either has happened already. Used as the
  // runner's poll period, so that an ended child or an abort is seen at once.
  void WaitForExitOrInterrupt(int timeoutMs);

  // Ends a WaitForExitOrInterrupt() in progress (and every later one).
  // Callable from any thread while the object lives.
  void Interrupt();

  // Ends the child and everything in its process group at once (a stopped
  // child included) and reaps it. Does nothing when it has already been reaped.
  void Kill();

  // Stop and continue the child's whole process group. No-ops when no child
  // runs or it has been reaped. A second Suspend before Resume changes
  // nothing, and Resume continues exactly what Suspend stopped: on Windows
  // the threads it suspended (their handles are kept), so that a thread
  // the tool holds suspended itself stays so.
  void Suspend();
  void Resume();

  // The child's process id while it runs and is not reaped, else 0.
  long Pid() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// What ExecuteAndCapture returns.
struct CaptureResult {
  bool started = false;
  std::string output;  // everything the child wrote to standard output
  // The end of what it wrote to standard error: at least the last 64 KiB
  // (a tool's error lines come last; a flood must not fill the memory).
  std::string errors;
  // Why the child could not be started (the system's reason); empty when it was.
  std::string startError;
  ExitInfo exit;
  // The caller asked to stop (see below): the child was killed and reaped,
  // or never started; what it wrote until then is kept.
  bool cancelled = false;
};

// Runs `commandLine` to its end with standard input from the null device and
// returns its standard output and the end of its standard error, both read
// side by side so that the child never blocks on a full pipe. Blocks the
// caller.
//
// Every child (here and through ChildProcess) inherits our environment, except
// that when the locale it names cannot be loaded the child gets
// LC_ALL=C.UTF-8: the MKVToolNix tools abort at start-up in a locale that is
// not installed.
CaptureResult ExecuteAndCapture(const std::string& commandLine);

// The same, ended early when `stop` is requested (from any thread): the
// child and its process group are killed and reaped within a few
// milliseconds, and `cancelled` is set. A stop requested before the call
// starts nothing.
CaptureResult ExecuteAndCapture(const std::string& commandLine, std::stop_token stop);

}  // namespace vessora::platform
