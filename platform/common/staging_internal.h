#pragma once

// The parts of the staging layer that both OS files share, reachable from
// the platform tests so that a path the running file system never takes
// can still be tested. Not for use outside the platform layer.

#include <string>

#include "vessora/platform/staging.h"

namespace vessora::platform::internal {

// ReplaceFileIfUnchanged for a system that cannot trade two names in one
// step: moves the file at `to` aside into `asideFolder` (the folder of
// `from`) under a free name, with MoveFileNoReplace; checks the stamp of
// what was moved; moves `from` to `to` with MoveFileNoReplace; removes the
// old file. On a mismatch or a failure everything is put back. Promises
// what ReplaceFileIfUnchanged promises.
[[nodiscard]] MoveOutcome ReplaceByMovingAside(const std::string& from, const std::string& to,
                                               const FileStamp& expected,
                                               const std::string& asideFolder);

}  // namespace vessora::platform::internal
