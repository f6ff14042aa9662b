#pragma once

// Running in the background of the machine: a program that extracts
// unattended (a folder watch, a media manager's hook) gives way to what the
// user does meanwhile, such as playing a video from the same disk.

#include <optional>

#include "vessora/platform/error.h"

namespace vessora::platform {

// From now on this process and the tools it starts run at the lowest CPU
// priority and idle I/O priority: on Linux nice 19 and the idle I/O
// scheduling class, which the threads made afterwards and their children
// inherit (call it before starting any); on Windows the process's
// background mode (CPU, I/O and memory priority) and the idle priority
// class for the tools it starts. There is no way back. Returns the
// system's error when a part could not be done; the rest still holds.
std::optional<Error> EnterBackgroundPriority();

}  // namespace vessora::platform
