#pragma once

// MKVToolNix option files: a command's arguments in a file instead of on
// its command line, for commands longer than the system lets a program be
// started with. Shared by the process implementations of every OS.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vessora/platform/error.h"

namespace vessora::platform::detail {

// Writes `arguments` as an option file (a UTF-8 JSON array of strings, no
// byte order mark) into the temporary folder and returns its path; "" when
// it cannot be written or an argument is no valid UTF-8 (the file's
// encoding), and `error` says why. The file is named
// "vessora-arguments-<pid>-<start>-<unique>.json" after this process (its
// id and ProcessStartTime, 0 when unknown); once it is written, the option
// files of processes that have ended are removed from that folder
// (RemoveStaleOptionFiles), so that none that a killed run left stays long.
std::string WriteOptionFile(const std::vector<std::string>& arguments, Error* error);

// The process an option file's name says wrote it.
struct OptionFileOwner {
  long pid = 0;
  std::optional<std::uint64_t> start;  // none when the writer knew none (0)
};
// nullopt for a name that is not an option file's of that form.
std::optional<OptionFileOwner> OptionFileOwnerOf(std::string_view name);

// Removes from `folder` the option files (regular files only) whose owner
// has ended (ProcessEnded). Returns the paths removed.
std::vector<std::string> RemoveStaleOptionFiles(const std::string& folder);

}  // namespace vessora::platform::detail
