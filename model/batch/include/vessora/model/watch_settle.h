#pragma once

// When a file a folder watch hears of is complete enough to extract: its
// writer has closed it (where the system says so) and its size and time
// have stayed the same for a while, so that a download that pauses, or a
// copy that writes in pieces, is never read half-way.
//
// The tracker is given the time from outside (milliseconds on any steady
// clock), so that it can be driven by a test's clock.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vessora/model/record.h"
#include "vessora/platform/staging.h"

namespace vessora {

// Whether a folder watch takes the file at `path` as a source: a Matroska
// file name (IsMatroskaFileName) that is not hidden (no leading dot) and
// does not lie in a staging folder (kStagingFolderPrefix), where runs
// write their outputs before moving them into place. `separator` is the
// OS's path separator ('/' is taken as one too).
bool IsWatchedSourcePath(std::string_view path, char separator);

// The outputs a new run of `source` may replace because the source itself
// was replaced since they were written (a new download, an upgrade under
// the same name): the complete outputs the record holds for `source` that
// stand unchanged at their paths and were written by a run whose source
// had another stamp than the file at `source` has now. Each with its stamp
// now, as BatchOptions::agreed takes them. Empty when the source is the one
// they were made from: a rerun then takes them as done.
std::map<std::string, platform::FileStamp> OutputsOfReplacedSource(const TRecord& record,
                                                                   const std::string& source);

class TSettleTracker {
 public:
  // The stamp of a file now; nullopt when it is gone.
  using StampReader = std::function<std::optional<platform::FileStamp>(const std::string& path)>;

  // `settleMs`: how long a file's stamp must stay the same. `needsClose`:
  // whether a file must also have been closed by its writer (Closed) since
  // it was last written to; without it (a system that does not say so) a
  // write counts as a close, and the stamp alone decides.
  TSettleTracker(std::int64_t settleMs, bool needsClose);

  // A writer is at the file (made, written to): not complete before it
  // closes it again.
  void Written(const std::string& path, std::int64_t nowMs);
  // The file is in place: its writer closed it, it was renamed to its
  // name, or a scan found it. It is complete once its stamp stays the same
  // for settleMs.
  void Closed(const std::string& path, std::int64_t nowMs);
  // The file is gone from its name: nothing is due for it.
  void Removed(const std::string& path);

  // The files complete at `nowMs`, in the order they were first heard of;
  // each is handed out once and then forgotten until it is heard of again.
  // A file whose stamp `stampOf` cannot read is forgotten.
  std::vector<std::string> Due(std::int64_t nowMs, const StampReader& stampOf);

  // Whether any file is waiting to be complete.
  bool Waiting() const { return !FFiles.empty(); }

 private:
  struct File {
    std::uint64_t order = 0;
    bool closed = false;
    std::optional<platform::FileStamp> stamp;  // as last seen; nullopt: not yet
    std::int64_t since = 0;                    // when `stamp` was first seen
  };
  std::int64_t FSettleMs;
  bool FNeedsClose;
  std::uint64_t FNext = 0;
  std::map<std::string, File> FFiles;
};

}  // namespace vessora
