#pragma once

// Listing and making folders, with UTF-8 names on every system (on Windows
// through the wide API, so that no name is lost to the ANSI code page).

#include <optional>
#include <string>
#include <vector>

#include "vessora/platform/error.h"
#include "vessora/platform/system.h"

namespace vessora::platform {

struct FolderEntry {
  std::string name;  // the entry's own name (UTF-8), never "." or ".."
  PathKind kind = PathKind::Missing;  // what it leads to, links followed
  bool isLink = false;  // the entry itself is a symbolic link (or a junction)
};

// Fills `entries` with those of `folder`, in no particular order. Returns
// the system's error when the folder cannot be read (`entries` then holds
// what was read before), nullopt on success.
[[nodiscard]] std::optional<Error> ListFolder(const std::string& folder,
                                              std::vector<FolderEntry>& entries);

// Makes `folder` and every missing folder above it. Returns nullopt when the
// folder exists afterwards, else the error that stopped it (naming the part).
[[nodiscard]] std::optional<Error> CreateFolders(const std::string& folder);

// The folder where Vessora keeps what it learns about this user's runs
// (state that outlives a run but is not a setting, and may be deleted):
// $XDG_STATE_HOME/vessora (an absolute $XDG_STATE_HOME only), else
// ~/.local/state/vessora; on Windows %LOCALAPPDATA%\Vessora. No separator
// at the end. Empty when none can be named. Nothing is created.
std::string StateFolder();

// The value of the environment variable `name` (UTF-8, also on Windows);
// empty when it is not set.
std::string EnvironmentValue(const char* name);

}  // namespace vessora::platform
