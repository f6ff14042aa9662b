// Child processes on POSIX: fork + exec without a shell, pipes for the
// standard streams, a process group of the child's own for stopping and
// killing, PR_SET_PDEATHSIG so that a child never outlives us, and a locale
// the child can load.

#include "vessora/platform/process.h"

#include <fcntl.h>
#include <locale.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/eventfd.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

#include "../common/option_file.h"
#include "vessora/platform/command_line.h"
#include "vessora/platform/system.h"

namespace vessora::platform {
namespace {

void CloseFd(int& fd) {
  if (fd >= 0) {
    ::close(fd);
    fd = -1;
  }
}

// Writing to a pipe whose reader has gone raises SIGPIPE, whose default
// action ends the whole program: we want the write to fail instead. And a
// SIGCHLD that whoever started us left ignored makes the kernel reap our
// children behind our back, so that no exit status could ever be read.
void PrepareSignalsOnce() {
  static std::once_flag once;
  std::call_once(once, [] {
    ::signal(SIGPIPE, SIG_IGN);
    struct sigaction current {};
    if (::sigaction(SIGCHLD, nullptr, &current) == 0 && current.sa_handler == SIG_IGN)
      ::signal(SIGCHLD, SIG_DFL);
  });
}

// Resolves a program name the way a shell would, but in the parent, so that
// the child only has to call execv (malloc is off limits after fork).
std::string ResolveProgram(const std::string& name) {
  if (name.find('/') != std::string::npos) return name;
  const char* pathEnv = std::getenv("PATH");
  std::string_view rest = pathEnv ? pathEnv : "/usr/local/bin:/usr/bin:/bin";
  while (true) {
    std::size_t colon = rest.find(':');
    std::string candidate(rest.substr(0, colon));
    if (candidate.empty()) candidate.push_back('.');
    candidate += '/';
    candidate += name;
    if (::access(candidate.c_str(), X_OK) == 0 && FileExists(candidate))
      return candidate;
    if (colon == std::string_view::npos) break;
    rest.remove_prefix(colon + 1);
  }
  return name;  // execv will fail with ENOENT, which we report
}

// Whether the locale that LC_ALL, the LC_* variables and LANG name (as the C
// library resolves them, category by category) can be loaded. The MKVToolNix
// tools set up that locale through their C++ runtime at start-up and abort
// when any category of it is not installed; it is checked here, the way they
// would, so that a broken environment cannot make every tool crash.
bool UserLocaleLoads() {
  locale_t locale = ::newlocale(LC_ALL_MASK, "", static_cast<locale_t>(nullptr));
  if (locale == static_cast<locale_t>(nullptr)) return false;
  ::freelocale(locale);
  return true;
}

// The environment for a child whose inherited locale cannot be loaded: ours
// with LC_ALL set to C.UTF-8 (plain C where even that is missing), which
// overrides every other locale variable. Built before fork, since the child
// may not allocate. Empty when the inherited environment is fine.
std::vector<std::string> RepairedEnvironment() {
  if (UserLocaleLoads()) return {};
  const char* fallback = "C.UTF-8";
  if (locale_t c = ::newlocale(LC_ALL_MASK, fallback, static_cast<locale_t>(nullptr))) {
    ::freelocale(c);
  } else {
    fallback = "C";
  }
  std::vector<std::string> environment;
  for (char** entry = environ; entry && *entry; ++entry) {
    if (std::strncmp(*entry, "LC_ALL=", 7) != 0) environment.emplace_back(*entry);
  }
  environment.push_back(std::string("LC_ALL=") + fallback);
  return environment;
}

// Whether execve takes these words with this environment: the kernel's
// argument space (ARG_MAX: the strings and their pointers, environment
// included) and its limit for one string (32 pages, MAX_ARG_STRLEN).
bool FitsArgumentSpace(const std::vector<std::string>& words,
                       const std::vector<std::string>& environment) {
  long space = ::sysconf(_SC_ARG_MAX);
  if (space <= 0) space = 128 * 1024;
  long page = ::sysconf(_SC_PAGESIZE);
  if (page <= 0) page = 4096;
  const std::size_t maxString = static_cast<std::size_t>(page) * 32;
  std::size_t used = sizeof(char*);  // the list's end
  for (const std::string& word : words) {
    if (word.size() + 1 > maxString) return false;
    used += word.size() + 1 + sizeof(char*);
  }
  if (environment.empty()) {
    for (char** entry = environ; entry && *entry; ++entry)
      used += std::strlen(*entry) + 1 + sizeof(char*);
  } else {
    for (const std::string& entry : environment) used += entry.size() + 1 + sizeof(char*);
  }
  // Headroom for what the kernel puts there besides (the program's path).
  return used + 4096 <= static_cast<std::size_t>(space);
}

void RemoveOptionFile(std::string& path) {
  if (!path.empty()) ::unlink(path.c_str());
  path.clear();
}

ExitInfo ExitFromStatus(int status) {
  ExitInfo info;
  if (WIFEXITED(status)) info.exitStatus = WEXITSTATUS(status);
  else if (WIFSIGNALED(status)) info.signal = WTERMSIG(status);
  return info;
}

}  // namespace

struct ChildProcess::Impl {
  // Guards pid/reaped against the other thread's Suspend/Resume: a pid is
  // only signalled while we hold this and know it has not been reaped.
  mutable std::mutex lock;
  pid_t pid = 0;
  bool started = false;
  bool reaped = false;
  bool killedByUs = false;
  ExitInfo exit;
  int inFd = -1;
  int outFd = -1;
  int errFd = -1;
  // Readable once the child has ended (Linux 5.3+; -1 where unsupported).
  int exitFd = -1;
  // Readable once Interrupt() was called.
  int wakeFd = -1;
  bool outEnded = true;
  bool errEnded = true;
  // The option file the child reads its arguments from; removed when the
  // child has been reaped.
  std::string optionFile;

  int& FdOf(Pipe pipe) { return pipe == Pipe::Output ? outFd : errFd; }
  bool& EndedOf(Pipe pipe) { return pipe == Pipe::Output ? outEnded : errEnded; }

  // Waits (without reaping) until the child has ended, then reaps it under
  // the lock. Returns at once when it was reaped already.
  void WaitAndReap() {
    pid_t target;
    {
      std::lock_guard guard(lock);
      if (reaped || pid == 0) return;
      target = pid;
    }
    siginfo_t info{};
    while (::waitid(P_PID, static_cast<id_t>(target), &info, WEXITED | WNOWAIT) < 0 &&
           errno == EINTR) {
    }
    std::lock_guard guard(lock);
    ReapLocked(0);
  }

  // Precondition: lock held. Returns true once reaped.
  bool ReapLocked(int flags) {
    if (reaped) return true;
    if (pid == 0) return false;
    int status = 0;
    pid_t r;
    do {
      r = ::waitpid(pid, &status, flags);
    } while (r < 0 && errno == EINTR);
    if (r == 0) return false;  // still running
    if (r < 0) {
      // Someone else reaped it (should not happen); treat it as gone.
      exit = ExitInfo{};
    } else {
      exit = ExitFromStatus(status);
    }
    exit.killed = killedByUs;
    reaped = true;
    pid = 0;
    RemoveOptionFile(optionFile);
    return true;
  }
};

ChildProcess::ChildProcess() : impl_(std::make_unique<Impl>()) {
  impl_->wakeFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
}

ChildProcess::~ChildProcess() {
  if (impl_->started) Kill();
  CloseFd(impl_->inFd);
  CloseFd(impl_->outFd);
  CloseFd(impl_->errFd);
  CloseFd(impl_->exitFd);
  CloseFd(impl_->wakeFd);
  RemoveOptionFile(impl_->optionFile);
}

StartResult ChildProcess::Start(const std::string& commandLine, Streams streams,
                                Error* error, LongLines longLines) {
  PrepareSignalsOnce();
  std::string optionFile;
  auto fail = [&](StartResult result, int err) {
    if (error) *error = SystemError(static_cast<unsigned long>(err));
    RemoveOptionFile(optionFile);
    return result;
  };

  bool ok = true;
  std::vector<std::string> words = SplitCommandLine(commandLine, &ok);
  if (words.empty() || !ok)
    return fail(StartResult::SpawnFailed, words.empty() ? ENOENT : EINVAL);
  const std::string program = ResolveProgram(words[0]);
  std::vector<std::string> environment = RepairedEnvironment();
  if (!FitsArgumentSpace(words, environment)) {
    if (longLines == LongLines::Refuse) return fail(StartResult::SpawnFailed, E2BIG);
    Error why;
    optionFile = detail::WriteOptionFile(std::vector<std::string>(words.begin() + 1, words.end()), &why);
    if (optionFile.empty()) {
      if (error) *error = why;
      return StartResult::SpawnFailed;
    }
    words.resize(1);
    words.push_back("@" + optionFile);
  }
  std::vector<char*> argv;
  argv.reserve(words.size() + 1);
  for (auto& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  std::vector<char*> envp;
  if (!environment.empty()) {
    envp.reserve(environment.size() + 1);
    for (auto& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);
  }

  // Child's stdin, stdout, stderr (child end, parent end).
  int in[2] = {-1, -1}, out[2] = {-1, -1}, err[2] = {-1, -1}, report[2] = {-1, -1};
  auto closeAll = [&] {
    for (int* p : {in, out, err, report}) {
      CloseFd(p[0]);
      CloseFd(p[1]);
    }
  };
  const bool merged = streams == Streams::MergedWithInput;
  if (merged) {
    if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0) {
      int e = errno;
      closeAll();
      return fail(StartResult::PipeFailed, e);
    }
  } else {
    in[0] = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (in[0] < 0 || ::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0) {
      int e = errno;
      closeAll();
      return fail(StartResult::PipeFailed, e);
    }
  }
  // Tells the parent why exec failed; closes by itself when exec succeeds.
  if (::pipe2(report, O_CLOEXEC) != 0) {
    int e = errno;
    closeAll();
    return fail(StartResult::PipeFailed, e);
  }

  const pid_t parentPid = ::getpid();
  const pid_t pid = ::fork();
  if (pid < 0) {
    int e = errno;
    closeAll();
    return fail(StartResult::SpawnFailed, e);
  }
  if (pid == 0) {
    // Child: only async-signal-safe calls from here on.
    ::setpgid(0, 0);
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != parentPid) ::_exit(127);  // the parent died already
    ::dup2(in[0], 0);
    ::dup2(out[1], 1);
    ::dup2(merged ? out[1] : err[1], 2);
    // Dispositions set to "ignore" survive exec; the tool must get defaults.
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    for (int s = 1; s < NSIG; ++s) ::sigaction(s, &dfl, nullptr);
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    // Anything another thread opened without O_CLOEXEC must not leak in.
    ::close_range(3, ~0U, CLOSE_RANGE_CLOEXEC);
    if (envp.empty())
      ::execv(program.c_str(), argv.data());
    else
      ::execve(program.c_str(), argv.data(), envp.data());
    int e = errno;
    ssize_t ignored = ::write(report[1], &e, sizeof e);
    (void)ignored;
    ::_exit(127);
  }

  ::setpgid(pid, pid);  // also here, so the group exists before we signal it
  CloseFd(report[1]);
  CloseFd(in[0]);
  CloseFd(out[1]);
  CloseFd(err[1]);

  int execErrno = 0;
  ssize_t n;
  do {
    n = ::read(report[0], &execErrno, sizeof execErrno);
  } while (n < 0 && errno == EINTR);
  CloseFd(report[0]);
  if (n == static_cast<ssize_t>(sizeof execErrno)) {
    int status;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    closeAll();
    return fail(StartResult::SpawnFailed, execErrno);
  }

  for (int fd : {in[1], out[0], err[0]})
    if (fd >= 0) ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);

  std::lock_guard guard(impl_->lock);
  impl_->exitFd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
  impl_->pid = pid;
  impl_->started = true;
  impl_->inFd = in[1];
  impl_->outFd = out[0];
  impl_->errFd = err[0];
  impl_->outEnded = out[0] < 0;
  impl_->errEnded = err[0] < 0;
  impl_->optionFile = std::move(optionFile);
  return StartResult::Started;
}

std::string ChildProcess::OptionFile() const {
  std::lock_guard guard(impl_->lock);
  return impl_->optionFile;
}

std::size_t ChildProcess::BytesWaiting(Pipe pipe) const {
  int fd = pipe == Pipe::Output ? impl_->outFd : impl_->errFd;
  if (fd < 0) return 0;
  int n = 0;
  if (::ioctl(fd, FIONREAD, &n) != 0 || n < 0) return 0;
  return static_cast<std::size_t>(n);
}

std::size_t ChildProcess::Read(char* buffer, std::size_t max, Pipe pipe) {
  int& fd = impl_->FdOf(pipe);
  if (fd < 0 || max == 0) return 0;
  for (;;) {
    ssize_t n = ::read(fd, buffer, max);
    if (n > 0) return static_cast<std::size_t>(n);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return 0;
    impl_->EndedOf(pipe) = true;  // end of file or a hard error
    return 0;
  }
}

bool ChildProcess::AtEnd(Pipe pipe) const {
  return pipe == Pipe::Output ? impl_->outEnded : impl_->errEnded;
}

bool ChildProcess::WaitReadable(int timeoutMs) {
  pollfd fds[2];
  nfds_t count = 0;
  if (!impl_->outEnded) fds[count++] = {impl_->outFd, POLLIN, 0};
  if (!impl_->errEnded) fds[count++] = {impl_->errFd, POLLIN, 0};
  if (count == 0) return false;
  while (::poll(fds, count, timeoutMs) < 0 && errno == EINTR) {
  }
  return true;
}

std::size_t ChildProcess::WriteInput(const char* data, std::size_t size) {
  if (impl_->inFd < 0 || size == 0) return 0;
  std::size_t done = 0;
  while (done < size) {
    ssize_t n = ::write(impl_->inFd, data + done, size - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      if (n < 0 && errno == EPIPE) CloseFd(impl_->inFd);
      break;
    }
  }
  return done;
}

bool ChildProcess::PollExit(ExitInfo* info) {
  std::lock_guard guard(impl_->lock);
  if (!impl_->started) return false;
  if (!impl_->ReapLocked(WNOHANG)) return false;
  if (info) *info = impl_->exit;
  return true;
}

ExitInfo ChildProcess::WaitExit() {
  impl_->WaitAndReap();
  std::lock_guard guard(impl_->lock);
  return impl_->exit;
}

void ChildProcess::WaitForExitOrInterrupt(int timeoutMs) {
  pollfd fds[2];
  nfds_t count = 0;
  if (impl_->wakeFd >= 0) fds[count++] = {impl_->wakeFd, POLLIN, 0};
  {
    std::lock_guard guard(impl_->lock);
    if (impl_->reaped) return;
  }
  if (impl_->exitFd >= 0) fds[count++] = {impl_->exitFd, POLLIN, 0};
  while (::poll(fds, count, timeoutMs) < 0 && errno == EINTR) {
  }
}

void ChildProcess::Interrupt() {
  if (impl_->wakeFd >= 0) {
    std::uint64_t one = 1;
    ssize_t ignored = ::write(impl_->wakeFd, &one, sizeof one);
    (void)ignored;
  }
}

void ChildProcess::Kill() {
  {
    std::lock_guard guard(impl_->lock);
    if (!impl_->started || impl_->reaped) return;
    impl_->killedByUs = true;
    // SIGKILL works on a stopped process too, so a paused tool needs no
    // SIGCONT first.
    ::kill(-impl_->pid, SIGKILL);
    ::kill(impl_->pid, SIGKILL);
  }
  impl_->WaitAndReap();
}

void ChildProcess::Suspend() {
  std::lock_guard guard(impl_->lock);
  if (impl_->pid != 0 && !impl_->reaped) ::kill(-impl_->pid, SIGSTOP);
}

void ChildProcess::Resume() {
  std::lock_guard guard(impl_->lock);
  if (impl_->pid != 0 && !impl_->reaped) ::kill(-impl_->pid, SIGCONT);
}

long ChildProcess::Pid() const {
  std::lock_guard guard(impl_->lock);
  return impl_->reaped ? 0 : static_cast<long>(impl_->pid);
}

}  // namespace vessora::platform
