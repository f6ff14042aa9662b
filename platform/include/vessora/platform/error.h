#pragma once

// How the platform layer reports a failed system call: the system's own
// code and the system's own message for it. The message is the OS's text
// (its language, its words), not one of ours; the front ends show it as the
// reason beside their own sentence.

#include <string>

namespace vessora::platform {

struct Error {
  // errno on POSIX, GetLastError() on Windows.
  unsigned long code = 0;
  // The system's message for `code` (UTF-8): strerror's on POSIX; on
  // Windows FormatMessage's followed by the code in hex, as
  // "Access is denied. (0x00000005)", since a Windows code is looked up by it.
  std::string message;
  // What the failed call was about, when it was one path; empty otherwise.
  std::string path;

  // The reason as one line: "message: path", or the message alone.
  std::string Text() const;
};

// The error for the system's `code` (errno / GetLastError()) about `path`.
[[nodiscard]] Error SystemError(unsigned long code, std::string path = {});

// The system's "invalid argument" (EINVAL / ERROR_INVALID_PARAMETER), for a
// call refused before the system was asked.
[[nodiscard]] Error InvalidArgumentError(std::string path = {});

// The error the calling thread's last failed system call left (errno /
// GetLastError()), about `path`. Call it right after the failure.
[[nodiscard]] Error LastError(std::string path = {});

}  // namespace vessora::platform
