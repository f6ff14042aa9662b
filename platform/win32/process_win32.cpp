// Child processes on Windows: CreateProcessW with a console of the child's
// own that has no window (CREATE_NO_WINDOW: a hidden new console would be
// handed to Windows Terminal where that is the default terminal, which can
// show it) and anonymous pipes for the standard streams; every child in a
// job object of its own that kills what is left in it when the job's last
// handle closes, so that a tool never outlives us, however we end.

#include "vessora/platform/process.h"

#include <windows.h>
#include <tlhelp32.h>

#include <algorithm>
#include <mutex>
#include <vector>

#include "../common/option_file.h"
#include "priority_win32.h"
#include "text_win32.h"
#include "vessora/platform/command_line.h"
#include "vessora/platform/system.h"

namespace vessora::platform {
namespace {

using win32::ErrorText;
using win32::Narrow;
using win32::Widen;

// Room in each pipe: a tool writes on while we are busy elsewhere (the
// runner reads once a poll period) instead of waiting for us.
constexpr DWORD kPipeBufferBytes = 256 * 1024;

// The longest command line CreateProcessW takes, in UTF-16 units, without
// its terminating zero.
constexpr std::size_t kMaxCommandLine = 32766;

void RemoveOptionFile(std::string& path) {
  if (!path.empty()) DeleteFileW(win32::LongPath(path).c_str());
  path.clear();
}

void CloseHandleOnce(HANDLE& handle) {
  if (handle != nullptr && handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
  handle = nullptr;
}

// Child ends of pipes are inheritable only between their creation and the
// CreateProcessW that hands them over, and only while this is held: even
// where the handle list is not honoured, a child started on another thread
// can never inherit, and so hold open, the pipes of this one.
std::mutex& InheritLock() {
  static std::mutex lock;
  return lock;
}

bool HasPathPart(const std::string& name) {
  return name.find_first_of("\\/:") != std::string::npos;
}

// The file a program word names: as it is or with ".exe"; a bare name is
// looked for in the folders of PATH (only absolute ones), never in the
// current folder.
std::string ResolveProgram(const std::string& name) {
  auto existing = [](const std::string& candidate) -> std::string {
    if (FileExists(candidate)) return candidate;
    if (FileExists(candidate + ".exe")) return candidate + ".exe";
    return {};
  };
  if (HasPathPart(name)) return existing(name);
  std::string_view rest;
  const std::string path = win32::Environment(L"PATH");
  rest = path;
  while (!rest.empty()) {
    const std::size_t semicolon = rest.find(';');
    std::string folder(rest.substr(0, semicolon));
    folder.erase(std::remove(folder.begin(), folder.end(), '"'), folder.end());
    if (folder.size() > 2 && (folder[1] == ':' || folder.rfind("\\\\", 0) == 0)) {
      if (folder.back() != '\\' && folder.back() != '/') folder += '\\';
      std::string found = existing(folder + name);
      if (!found.empty()) return found;
    }
    if (semicolon == std::string_view::npos) break;
    rest.remove_prefix(semicolon + 1);
  }
  return {};
}

HANDLE MakeKillOnCloseJob() {
  HANDLE job = CreateJobObjectW(nullptr, nullptr);
  if (job == nullptr) return nullptr;
  JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
  limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
  SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof limits);
  return job;
}

// The ids of every process in `job`; just `fallback` when the job cannot
// be asked.
std::vector<DWORD> ProcessesOf(HANDLE job, DWORD fallback) {
  std::vector<DWORD> ids;
  if (job != nullptr) {
    struct {
      JOBOBJECT_BASIC_PROCESS_ID_LIST list;
      ULONG_PTR more[255];
    } query{};
    if (QueryInformationJobObject(job, JobObjectBasicProcessIdList, &query, sizeof query,
                                  nullptr)) {
      const ULONG_PTR* first = query.list.ProcessIdList;
      for (DWORD i = 0; i < query.list.NumberOfProcessIdsInList && i < 256; ++i)
        ids.push_back(static_cast<DWORD>(first[i]));
    }
  }
  if (std::find(ids.begin(), ids.end(), fallback) == ids.end()) ids.push_back(fallback);
  return ids;
}

// Suspends every thread of the given processes (the Tool Help thread
// list; a thread that cannot be opened or suspended is skipped) and returns
// the handles of those it suspended, to resume exactly these.
std::vector<HANDLE> SuspendThreadsOf(const std::vector<DWORD>& processes) {
  std::vector<HANDLE> suspended;
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return suspended;
  THREADENTRY32 entry{};
  entry.dwSize = sizeof entry;
  for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry)) {
    if (std::find(processes.begin(), processes.end(), entry.th32OwnerProcessID) ==
        processes.end())
      continue;
    HANDLE thread = OpenThread(THREAD_SUSPEND_RESUME, FALSE, entry.th32ThreadID);
    if (thread == nullptr) continue;
    if (SuspendThread(thread) == static_cast<DWORD>(-1)) CloseHandle(thread);
    else suspended.push_back(thread);
  }
  CloseHandle(snapshot);
  return suspended;
}

void ResumeThreads(std::vector<HANDLE>& threads) {
  for (HANDLE thread : threads) {
    ResumeThread(thread);
    CloseHandle(thread);
  }
  threads.clear();
}

}  // namespace

struct ChildProcess::Impl {
  // Guards the process handle and `reaped` against the other thread's
  // Suspend/Resume/Pid: a process is only touched while we hold this and
  // know it has not been reaped.
  mutable std::mutex lock;
  HANDLE process = nullptr;
  HANDLE job = nullptr;
  DWORD pid = 0;
  bool started = false;
  bool reaped = false;
  bool killedByUs = false;
  ExitInfo exit;
  HANDLE in = nullptr;
  HANDLE out = nullptr;
  HANDLE err = nullptr;
  // Signalled by Interrupt(); manual reset, so it stays signalled.
  HANDLE wake = nullptr;
  bool outEnded = true;
  bool errEnded = true;
  // The threads Suspend() stopped, for Resume(); guarded by `lock`.
  std::vector<HANDLE> suspended;
  // The option file the child reads its arguments from; removed once the
  // child has been reaped.
  std::string optionFile;

  HANDLE& HandleOf(Pipe pipe) { return pipe == Pipe::Output ? out : err; }
  bool& EndedOf(Pipe pipe) { return pipe == Pipe::Output ? outEnded : errEnded; }

  // Precondition: lock held. Returns true once reaped.
  bool ReapLocked(DWORD timeoutMs) {
    if (reaped) return true;
    if (process == nullptr) return false;
    if (WaitForSingleObject(process, timeoutMs) != WAIT_OBJECT_0) return false;
    DWORD code = 0;
    exit = ExitInfo{};
    if (killedByUs) {
      exit.killed = true;
    } else if (GetExitCodeProcess(process, &code)) {
      // A crash ends the process with its exception code (0xC0000005 and
      // the like): it shows as a negative status, which counts as failure.
      exit.exitStatus = static_cast<int>(code);
    }
    CloseHandleOnce(process);
    reaped = true;
    pid = 0;
    // The threads are gone with the process; their handles must go too.
    for (HANDLE thread : suspended) CloseHandle(thread);
    suspended.clear();
    RemoveOptionFile(optionFile);
    return true;
  }

  // Waits without the lock (so that Suspend/Resume on another thread are
  // not held up), then reaps under it.
  void WaitAndReap() {
    HANDLE target;
    {
      std::lock_guard guard(lock);
      if (reaped || process == nullptr) return;
      target = process;
    }
    // Only this thread closes the handle, so it stays valid while we wait.
    WaitForSingleObject(target, INFINITE);
    std::lock_guard guard(lock);
    ReapLocked(0);
  }
};

ChildProcess::ChildProcess() : impl_(std::make_unique<Impl>()) {
  impl_->wake = CreateEventW(nullptr, TRUE, FALSE, nullptr);
}

ChildProcess::~ChildProcess() {
  if (impl_->started) Kill();
  CloseHandleOnce(impl_->in);
  CloseHandleOnce(impl_->out);
  CloseHandleOnce(impl_->err);
  CloseHandleOnce(impl_->job);
  CloseHandleOnce(impl_->wake);
  for (HANDLE thread : impl_->suspended) CloseHandle(thread);
  RemoveOptionFile(impl_->optionFile);
}

StartResult ChildProcess::Start(const std::string& commandLine, Streams streams,
                                Error* error, LongLines longLines) {
  std::string optionFile;
  auto fail = [&](StartResult result, const Error& why) {
    if (error) *error = why;
    RemoveOptionFile(optionFile);
    return result;
  };
  bool ok = true;
  const std::vector<std::string> words = SplitCommandLine(commandLine, &ok);
  if (words.empty()) return fail(StartResult::SpawnFailed, SystemError(ERROR_FILE_NOT_FOUND));
  if (!ok) return fail(StartResult::SpawnFailed, InvalidArgumentError());
  const std::string program = ResolveProgram(words[0]);
  if (program.empty()) return fail(StartResult::SpawnFailed, SystemError(ERROR_FILE_NOT_FOUND));
  std::wstring wideLine = Widen(commandLine);
  if (wideLine.size() > kMaxCommandLine) {
    if (longLines == LongLines::Refuse)
      return fail(StartResult::SpawnFailed, SystemError(ERROR_FILENAME_EXCED_RANGE));
    Error why;
    optionFile = detail::WriteOptionFile(std::vector<std::string>(words.begin() + 1, words.end()),
                                         &why);
    if (optionFile.empty()) return fail(StartResult::SpawnFailed, why);
    wideLine = Widen(QuoteArgument(words[0]) + " " + QuoteArgument("@" + optionFile));
  }

  const bool merged = streams == Streams::MergedWithInput;
  // Parent ends first, child ends second; nothing inheritable yet.
  HANDLE inChild = nullptr, inParent = nullptr;
  HANDLE outParent = nullptr, outChild = nullptr;
  HANDLE errParent = nullptr, errChild = nullptr;
  auto closeAll = [&] {
    for (HANDLE* h : {&inChild, &inParent, &outParent, &outChild, &errParent, &errChild})
      CloseHandleOnce(*h);
  };
  bool piped = CreatePipe(&outParent, &outChild, nullptr, kPipeBufferBytes) != 0;
  if (piped && merged) {
    piped = CreatePipe(&inChild, &inParent, nullptr, kPipeBufferBytes) != 0;
  } else if (piped) {
    piped = CreatePipe(&errParent, &errChild, nullptr, kPipeBufferBytes) != 0;
    if (piped) {
      inChild = CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, 0, nullptr);
      if (inChild == INVALID_HANDLE_VALUE) {
        inChild = nullptr;
        piped = false;
      }
    }
  }
  if (!piped) {
    const DWORD code = GetLastError();
    closeAll();
    return fail(StartResult::PipeFailed, SystemError(code));
  }

  HANDLE job = MakeKillOnCloseJob();
  const std::wstring wideProgram = Widen(program);
  PROCESS_INFORMATION pi{};
  DWORD startError = 0;
  {
    std::lock_guard inherit(InheritLock());
    std::vector<HANDLE> handed = {inChild, outChild};
    if (!merged) handed.push_back(errChild);
    for (HANDLE h : handed) SetHandleInformation(h, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);

    // Only the pipe ends are inherited, whatever else is inheritable.
    SIZE_T listSize = 0;
    InitializeProcThreadAttributeList(nullptr, 1, 0, &listSize);
    std::vector<unsigned char> listMemory(listSize);
    auto* list = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(listMemory.data());
    const bool haveList =
        InitializeProcThreadAttributeList(list, 1, 0, &listSize) &&
        UpdateProcThreadAttribute(list, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, handed.data(),
                                  handed.size() * sizeof(HANDLE), nullptr, nullptr);

    STARTUPINFOEXW si{};
    si.StartupInfo.cb = sizeof si;
    si.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
    si.StartupInfo.hStdInput = inChild;
    si.StartupInfo.hStdOutput = outChild;
    si.StartupInfo.hStdError = merged ? outChild : errChild;
    if (haveList) si.lpAttributeList = list;
    // Suspended until it is in its job, so that nothing it starts escapes.
    const DWORD priority =
        win32::gToolsInBackground ? IDLE_PRIORITY_CLASS : NORMAL_PRIORITY_CLASS;
    const DWORD flags = CREATE_NO_WINDOW | priority | CREATE_SUSPENDED |
                        CREATE_UNICODE_ENVIRONMENT |
                        (haveList ? EXTENDED_STARTUPINFO_PRESENT : 0);
    if (!CreateProcessW(wideProgram.c_str(), wideLine.data(), nullptr, nullptr, TRUE, flags,
                        nullptr, nullptr, &si.StartupInfo, &pi))
      startError = GetLastError();
    if (haveList) DeleteProcThreadAttributeList(list);
    // The child's copies are its own now; ours must go, or the pipes would
    // never report their end.
    CloseHandleOnce(inChild);
    CloseHandleOnce(outChild);
    CloseHandleOnce(errChild);
  }
  if (startError != 0) {
    closeAll();
    CloseHandleOnce(job);
    return fail(StartResult::SpawnFailed, SystemError(startError));
  }
  if (job != nullptr && !AssignProcessToJobObject(job, pi.hProcess)) CloseHandleOnce(job);
  ResumeThread(pi.hThread);
  CloseHandle(pi.hThread);

  if (inParent != nullptr) {
    // Writes take what the pipe has room for and return at once.
    DWORD mode = PIPE_NOWAIT;
    SetNamedPipeHandleState(inParent, &mode, nullptr, nullptr);
  }
  std::lock_guard guard(impl_->lock);
  impl_->process = pi.hProcess;
  impl_->pid = pi.dwProcessId;
  impl_->job = job;
  impl_->started = true;
  impl_->in = inParent;
  impl_->out = outParent;
  impl_->err = errParent;
  impl_->outEnded = outParent == nullptr;
  impl_->errEnded = errParent == nullptr;
  impl_->optionFile = std::move(optionFile);
  return StartResult::Started;
}

std::string ChildProcess::OptionFile() const {
  std::lock_guard guard(impl_->lock);
  return impl_->optionFile;
}

std::size_t ChildProcess::BytesWaiting(Pipe pipe) const {
  HANDLE h = pipe == Pipe::Output ? impl_->out : impl_->err;
  if (h == nullptr) return 0;
  DWORD available = 0;
  if (!PeekNamedPipe(h, nullptr, 0, nullptr, &available, nullptr)) return 0;
  return available;
}

std::size_t ChildProcess::Read(char* buffer, std::size_t max, Pipe pipe) {
  HANDLE h = impl_->HandleOf(pipe);
  if (h == nullptr || max == 0 || impl_->EndedOf(pipe)) return 0;
  DWORD available = 0;
  if (!PeekNamedPipe(h, nullptr, 0, nullptr, &available, nullptr)) {
    impl_->EndedOf(pipe) = true;  // every writer is gone and nothing is left
    return 0;
  }
  if (available == 0) return 0;
  DWORD got = 0;
  const DWORD want = static_cast<DWORD>(std::min<std::size_t>(max, available));
  if (!ReadFile(h, buffer, want, &got, nullptr)) {
    impl_->EndedOf(pipe) = true;
    return 0;
  }
  return got;
}

bool ChildProcess::AtEnd(Pipe pipe) const {
  return pipe == Pipe::Output ? impl_->outEnded : impl_->errEnded;
}

bool ChildProcess::WaitReadable(int timeoutMs) {
  // Anonymous pipes cannot be waited on: peek, and between peeks sleep on
  // the process handle, which also ends the sleep when the child ends.
  const ULONGLONG start = GetTickCount64();
  for (;;) {
    bool any = false;
    for (Pipe pipe : {Pipe::Output, Pipe::Error}) {
      if (impl_->EndedOf(pipe)) continue;
      any = true;
      DWORD available = 0;
      if (!PeekNamedPipe(impl_->HandleOf(pipe), nullptr, 0, nullptr, &available, nullptr)) {
        impl_->EndedOf(pipe) = true;
        return true;
      }
      if (available > 0) return true;
    }
    if (!any) return false;
    const ULONGLONG spent = GetTickCount64() - start;
    if (timeoutMs >= 0 && spent >= static_cast<ULONGLONG>(timeoutMs)) return true;
    DWORD step = 2;
    if (timeoutMs >= 0) step = std::min<DWORD>(step, static_cast<DWORD>(timeoutMs - spent));
    HANDLE process;
    {
      std::lock_guard guard(impl_->lock);
      process = impl_->reaped ? nullptr : impl_->process;
    }
    if (process != nullptr && WaitForSingleObject(process, 0) != WAIT_OBJECT_0)
      WaitForSingleObject(process, step);
    else
      Sleep(step);
  }
}

std::size_t ChildProcess::WriteInput(const char* data, std::size_t size) {
  if (impl_->in == nullptr || size == 0) return 0;
  std::size_t done = 0;
  while (done < size) {
    DWORD wrote = 0;
    const DWORD now = static_cast<DWORD>(std::min<std::size_t>(size - done, 64 * 1024));
    if (!WriteFile(impl_->in, data + done, now, &wrote, nullptr)) {
      const DWORD code = GetLastError();
      if (code == ERROR_NO_DATA || code == ERROR_BROKEN_PIPE) CloseHandleOnce(impl_->in);
      break;
    }
    if (wrote == 0) break;  // the pipe is full
    done += wrote;
  }
  return done;
}

bool ChildProcess::PollExit(ExitInfo* info) {
  std::lock_guard guard(impl_->lock);
  if (!impl_->started) return false;
  if (!impl_->ReapLocked(0)) return false;
  if (info) *info = impl_->exit;
  return true;
}

ExitInfo ChildProcess::WaitExit() {
  impl_->WaitAndReap();
  std::lock_guard guard(impl_->lock);
  return impl_->exit;
}

void ChildProcess::WaitForExitOrInterrupt(int timeoutMs) {
  HANDLE handles[2];
  DWORD count = 0;
  if (impl_->wake != nullptr) handles[count++] = impl_->wake;
  {
    std::lock_guard guard(impl_->lock);
    if (impl_->reaped) return;
    if (impl_->process != nullptr) handles[count++] = impl_->process;
  }
  if (count == 0) return;
  WaitForMultipleObjects(count, handles, FALSE,
                         timeoutMs < 0 ? INFINITE : static_cast<DWORD>(timeoutMs));
}

void ChildProcess::Interrupt() {
  if (impl_->wake != nullptr) SetEvent(impl_->wake);
}

void ChildProcess::Kill() {
  {
    std::lock_guard guard(impl_->lock);
    if (!impl_->started || impl_->reaped) return;
    impl_->killedByUs = true;
    // Ends the whole job, a suspended child included (no resume needed).
    if (impl_->job != nullptr) TerminateJobObject(impl_->job, 1);
    TerminateProcess(impl_->process, 1);
  }
  impl_->WaitAndReap();
}

void ChildProcess::Suspend() {
  std::lock_guard guard(impl_->lock);
  if (impl_->pid != 0 && !impl_->reaped && impl_->suspended.empty())
    impl_->suspended = SuspendThreadsOf(ProcessesOf(impl_->job, impl_->pid));
}

void ChildProcess::Resume() {
  std::lock_guard guard(impl_->lock);
  if (!impl_->reaped) ResumeThreads(impl_->suspended);
}

long ChildProcess::Pid() const {
  std::lock_guard guard(impl_->lock);
  return impl_->reaped ? 0 : static_cast<long>(impl_->pid);
}

}  // namespace vessora::platform
