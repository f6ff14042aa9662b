#include "vessora/platform/termination.h"

#include <windows.h>

#include <atomic>
#include <csignal>

namespace vessora::platform {
namespace {

std::atomic<void (*)(int)> g_handler{nullptr};
// Set by CleanUpFinished(); manual reset, so that it stays set.
HANDLE g_cleanedUp = nullptr;

// The longest wait for the clean-up; the system gives about five seconds
// before it ends the process itself.
constexpr DWORD kCleanUpWaitMs = 10000;

// Runs on a thread of its own that the system starts for the event, not in
// signal context; the handler's stricter rules hold all the same.
BOOL WINAPI OnConsoleEvent(DWORD event) {
  void (*handler)(int) = g_handler.load();
  if (handler == nullptr) return FALSE;
  switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
      handler(SIGINT);
      return TRUE;
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
      // The system ends the process when this returns: first the main
      // thread stops the tool and removes the unfinished files.
      handler(SIGTERM);
      if (g_cleanedUp != nullptr) WaitForSingleObject(g_cleanedUp, kCleanUpWaitMs);
      return TRUE;
    default:
      return FALSE;
  }
}

}  // namespace

void OnTerminationRequest(void (*handler)(int)) {
  static std::atomic<bool> installed{false};
  g_handler.store(handler);
  if (!installed.exchange(true)) {
    g_cleanedUp = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
  }
}

void CleanUpFinished() {
  if (g_cleanedUp != nullptr) SetEvent(g_cleanedUp);
}

bool StandardErrorIsTerminal() {
  DWORD mode = 0;
  return GetConsoleMode(GetStdHandle(STD_ERROR_HANDLE), &mode) != 0;
}

}  // namespace vessora::platform
