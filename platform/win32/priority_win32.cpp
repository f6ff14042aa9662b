#include "vessora/platform/priority.h"

#include <windows.h>

#include "priority_win32.h"

namespace vessora::platform {
namespace win32 {

std::atomic<bool> gToolsInBackground{false};

}  // namespace win32

std::optional<Error> EnterBackgroundPriority() {
  // Background mode lowers this process's I/O and memory priority with its
  // CPU priority, but only its own: the tools get the idle class when they
  // are started (process_win32.cpp).
  win32::gToolsInBackground = true;
  if (!SetPriorityClass(GetCurrentProcess(), PROCESS_MODE_BACKGROUND_BEGIN)) return LastError();
  return std::nullopt;
}

}  // namespace vessora::platform
