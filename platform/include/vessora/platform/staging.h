#pragma once

// What writing outputs through a temporary folder needs from the system:
// making folders below an output folder without following links, moving a
// finished file to its final name without replacing anything nobody agreed
// to replace, removing a temporary tree, and telling whether the process
// that left a temporary folder still runs.

#include <cstdint>
#include <optional>
#include <string>

#include "vessora/platform/error.h"
#include "vessora/platform/file_names.h"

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

// What identifies a file's state: its identity, size and modification time.
// Two stamps of one path are equal when, as far as the system tells, the
// same file stands there unchanged.
struct FileStamp {
  FileIdentity identity;
  std::uint64_t size = 0;
  std::int64_t modifiedNs = 0;  // modification time, ns since the epoch
  bool operator==(const FileStamp&) const = default;
};

// The stamp of what stands at `path` itself (a symbolic link, on Windows any
// reparse point, is stamped as the link, not followed); nullopt when nothing
// stands there or it cannot be looked at.
std::optional<FileStamp> StampOf(const std::string& path);

// How a move that must not replace the wrong file ended.
enum class MoveResult {
  Moved,          // done
  TargetTaken,    // MoveFileNoReplace: something stands at `to`; nothing changed
  TargetChanged,  // ReplaceFileIfUnchanged: `to` is no longer the file stamped; nothing changed
  Failed,         // the system refused (error says why); nothing changed
};

// The result of a move. `error`: for Failed the system's error (naming the
// path it was about); for TargetTaken the system's "file exists" about
// `to`; none otherwise.
struct MoveOutcome {
  MoveResult result = MoveResult::Failed;
  std::optional<Error> error;
};

// Moves the file `from` to `to` (both on one file system) only when nothing
// stands at `to`; a dangling link, a folder, anything there counts as
// something. Never replaces, also when another process creates `to` at the
// same moment: the system decides in one step (on Linux where a file system
// cannot, a hard link to the new name and then removing the old one, which
// fails just as surely on a taken name). Moved: the file is at `to` and no
// longer at `from`. TargetTaken: something stands at `to`; nothing changed.
// Failed: the system refused (a missing `from`, another file system, no
// permission, ...); nothing changed.
[[nodiscard]] MoveOutcome MoveFileNoReplace(const std::string& from, const std::string& to);

// Replaces `to` by the file `from` only when what stands at `to` is still
// the file `expected` describes (identity, size and modification time, see
// StampOf); the replaced file is removed. The check is made as late as
// possible: on Linux after the two files have traded names in one step
// (then traded back on a mismatch); elsewhere after the old file was moved
// aside into the folder of `from` under a name of its own.
// Moved: `from` now stands at `to`, the old file is gone (should removing
// it fail, it is left in the folder of `from`, which is temporary).
// TargetChanged: `to` is another file or was changed since `expected` was
// taken; both files stay as they were.
// When nothing stands at `to` any more, behaves as MoveFileNoReplace
// (Moved, or TargetTaken when something appears there meanwhile).
// Failed: the system refused (error says why); both files are as they were.
// Never loses either file. The one exception: when, on a file system that
// cannot trade two names in one step, a third file is created at `to` in
// the instant between moving the old file aside and moving the new one in,
// the outcome is Failed, the third file stays at `to`, and the old file is
// left moved aside; the error's path then names where it is.
[[nodiscard]] MoveOutcome ReplaceFileIfUnchanged(const std::string& from, const std::string& to,
                                                 const FileStamp& expected);

// True when both paths are regular files (links followed) with the same
// bytes; false when they differ or either cannot be read. Reads in pieces,
// never a whole file into memory, and stops at the first difference.
bool FilesHaveSameContents(const std::string& a, const std::string& b);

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

// When the process `pid` started, as a number that is the same each time
// it is asked about one process and differs for a later process given the
// same id (POSIX: clock ticks since boot; Windows: its creation time in
// 100 ns units). Together with the id it names one process, also where ids
// are soon given again (Windows, Wine). nullopt when no process has that id
// or its start cannot be read (then ProcessRunning tells whether one runs).
std::optional<std::uint64_t> ProcessStartTime(long pid);

// Whether the process that had the id `pid` and, when given, started at
// `start` (ProcessStartTime) has ended: no process has that id, or the one
// that has it started at another time. Without `start` only the id counts.
bool ProcessEnded(long pid, std::optional<std::uint64_t> start);

}  // namespace vessora::platform
