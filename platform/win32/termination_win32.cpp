#include "vessora/platform/termination.h"

#include <windows.h>

#include <atomic>
#include <csignal>

namespace vessora::platform {
namespace {

std::atomic<void (*)(int)> g_handler{nullptr};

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
      // The system ends the process when this returns; a moment's grace lets
      // the main thread stop the tool and remove unfinished files first.
      handler(SIGTERM);
      Sleep(2000);
      return TRUE;
    default:
      return FALSE;
  }
}

}  // namespace

void OnTerminationRequest(void (*handler)(int)) {
  static std::atomic<bool> installed{false};
  g_handler.store(handler);
  if (!installed.exchange(true)) SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
}

bool StandardErrorIsTerminal() {
  DWORD mode = 0;
  return GetConsoleMode(GetStdHandle(STD_ERROR_HANDLE), &mode) != 0;
}

}  // namespace vessora::platform
