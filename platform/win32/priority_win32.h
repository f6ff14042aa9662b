#pragma once

// What EnterBackgroundPriority leaves for the start of child processes.

#include <atomic>

namespace vessora::platform::win32 {

// Set once the program runs in the background: tools start in the idle
// priority class instead of the normal one.
extern std::atomic<bool> gToolsInBackground;

}  // namespace vessora::platform::win32
