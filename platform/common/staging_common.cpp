#include "staging_internal.h"

#include <string>

#include "vessora/platform/system.h"

namespace vessora::platform::internal {
namespace {

// How many names beside `from` are tried for the old file before giving up:
// the folder of `from` is a temporary one of this process, so a taken name
// is rare and many taken names mean something else is wrong.
constexpr int kAsideAttempts = 100;

}  // namespace

MoveOutcome ReplaceByMovingAside(const std::string& from, const std::string& to,
                                 const FileStamp& expected, const std::string& asideFolder) {
  // `from` must be there before anything is moved: otherwise the old file
  // would go aside for nothing.
  if (!StampOf(from)) return {MoveResult::Failed, LastError(from)};
  std::string aside;
  MoveOutcome away;
  for (int n = 1; n <= kAsideAttempts; ++n) {
    // A short name of its own: the old file's name may already be as long
    // as a name may be.
    aside = asideFolder + "/.vessora-replaced-" + std::to_string(n);
    away = MoveFileNoReplace(to, aside);
    if (away.result != MoveResult::TargetTaken) break;
  }
  if (away.result == MoveResult::TargetTaken) return {MoveResult::Failed, away.error};
  if (away.result == MoveResult::Failed) {
    // Nothing at `to` any more: a plain move that replaces nothing.
    if (!StampOf(to)) return MoveFileNoReplace(from, to);
    return away;
  }
  // The check comes after the move: what is checked is what was moved,
  // whatever stood at `to` a moment before. A folder is never replaced (nor
  // later removed with all in it), whatever the stamp says.
  const bool folder = KindOfPath(aside) == PathKind::Folder;
  if (folder || StampOf(aside) != expected) {
    MoveOutcome back = MoveFileNoReplace(aside, to);
    if (back.result != MoveResult::Moved) {
      // A third file took `to` in between: it stays, and so does the old
      // one, aside; the error names where.
      if (back.error) back.error->path = aside;
      return {MoveResult::Failed, back.error};
    }
    if (folder) return {MoveResult::Failed, InvalidArgumentError(to)};
    return {MoveResult::TargetChanged, std::nullopt};
  }
  MoveOutcome in = MoveFileNoReplace(from, to);
  if (in.result == MoveResult::Moved) {
    RemoveTree(aside);
    return in;
  }
  MoveOutcome back = MoveFileNoReplace(aside, to);
  if (back.result != MoveResult::Moved) {
    // A third file took `to` in between: it stays, and so does the old
    // one, aside; the error names where.
    if (back.error) back.error->path = aside;
    return {MoveResult::Failed, back.error};
  }
  return {MoveResult::Failed, in.error};
}

}  // namespace vessora::platform::internal

namespace vessora::platform {

bool ProcessEnded(long pid, std::optional<std::uint64_t> start) {
  if (!ProcessRunning(pid)) return true;
  if (!start) return false;
  // A start that cannot be read (another user's process on Windows) is no
  // proof that the process is another one.
  const std::optional<std::uint64_t> now = ProcessStartTime(pid);
  return now && *now != *start;
}

}  // namespace vessora::platform
