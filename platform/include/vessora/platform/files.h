#pragma once

// Reading and safely replacing small whole files (the settings file), which
// differ per OS in how a replacement is made atomic and durable.

#include <optional>
#include <string>
#include <string_view>

#include "vessora/platform/error.h"

namespace vessora::platform {

// Reads the whole regular file at `path` into `data` (appended). A missing
// file, or a missing folder on the way, is no error and reads as nothing.
// Returns the error when an existing file could not be read (something
// other than a regular file there included), or nullopt on success. Never
// blocks on a FIFO.
[[nodiscard]] std::optional<Error> ReadWholeFile(const std::string& path, std::string* data);

// Replaces the file at `path` with `contents` so that a reader sees either
// the old or the new file, never a part: a temporary file beside it,
// flushed to the disk, then moved over it. Creates the file's folder when it
// is missing. A replaced file keeps its permissions, and a path that is a
// symbolic link keeps being one (the file it names is replaced). Returns
// the error (naming the file it was about), or nullopt on success; on
// failure the old file is untouched and no temporary file is left.
[[nodiscard]] std::optional<Error> ReplaceFileAtomically(const std::string& path,
                                                         const std::string& contents);

// True when files can be created in `folder` by this process.
bool FolderWritable(const std::string& folder);

// Creates a new file in the user's temporary folder ($TMPDIR when it is
// absolute, else /tmp; %TEMP% on Windows), named `prefix`, something that
// makes it unique, and `suffix`, readable only by the user on POSIX, and
// writes `contents` into it. Returns its path, or "" (and `error`, when
// given, says why) when it could not be made; then nothing is left.
std::string WriteTemporaryFile(std::string_view prefix, std::string_view suffix,
                               const std::string& contents, Error* error = nullptr);

}  // namespace vessora::platform
