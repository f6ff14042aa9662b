#pragma once

// The POSIX staging layer's way of moving without replacing on a file
// system that cannot be asked for it in one call, reachable from the
// platform tests (no file system here needs it). Not for use outside the
// platform layer.

#include <string>

#include "vessora/platform/staging.h"

namespace vessora::platform::posix {

// MoveFileNoReplace by a hard link at `to` (which fails on a taken name,
// a dangling link included) and then removing `from`; when `from` cannot
// be removed, the link at `to` is removed again (Failed). Promises what
// MoveFileNoReplace promises, on a file system with hard links; elsewhere
// Failed.
[[nodiscard]] MoveOutcome MoveNoReplaceByLink(const std::string& from, const std::string& to);

}  // namespace vessora::platform::posix
