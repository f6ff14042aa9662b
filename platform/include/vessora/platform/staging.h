#pragma once

// What writing outputs through a temporary folder needs from the system:
// making folders below an output folder without following links, moving a
// finished file over its final name in one step, removing a temporary tree,
// and telling whether the process that left a temporary folder still runs.

#include <optional>
#include <string>

#include "vessora/platform/error.h"

namespace vessora::platform {

// Makes `folder`, which lies below `base` (`base`, a separator, then one or
// more parts), and every missing folder between them. `base` must exist; it
// may itself be reached through a link (the user chose it). Every part below
// it must be a real folder: a symbolic link (on Windows any reparse point:
// a junction, a mount point) or anything but a folder there is refused, so
// that nothing made here leads outside `base`. Returns nullopt when `folder`
// exists afterwards, else the error (naming the part; a `folder` that is
// not below `base` is an invalid argument).
[[nodiscard]] std::optional<Error> CreateFoldersBelow(const std::string& base,
                                                      const std::string& folder);

// Makes the one new folder `path` (its parent must exist). Fails when
// anything stands at `path` already, a link included. Returns nullopt or
// the error.
[[nodiscard]] std::optional<Error> CreateNewFolder(const std::string& path);

// Moves the file `from` to the name `to` in the same folder tree of one
// file system, replacing what stands at `to` in one step: a reader of `to`
// finds the old file or the new one, never neither and never a part. A
// link at `to` is replaced itself, never the file it leads to. A folder at
// `to` is not replaced. Returns nullopt or the error; on failure both files
// are as they were.
[[nodiscard]] std::optional<Error> MoveFileOver(const std::string& from, const std::string& to);

// Removes `path` and, when it is a folder, everything in it. Links inside
// (on Windows reparse points) are removed as themselves, never entered.
// Returns true when nothing stands at `path` afterwards.
bool RemoveTree(const std::string& path);

// Removes the folder `path` when it is empty (never a link, never what is
// in it). Returns true when it was removed.
bool RemoveEmptyFolder(const std::string& path);

// The id of this process.
long CurrentProcessId();

// Whether a process with the id `pid` exists on this machine now (one that
// we may not signal counts too).
bool ProcessRunning(long pid);

}  // namespace vessora::platform
