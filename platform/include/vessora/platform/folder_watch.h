#pragma once

// Being told of changes to the files below folders: inotify on Linux,
// ReadDirectoryChangesW on Windows. Whole trees are watched, also the
// folders made in them later.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "vessora/platform/error.h"

namespace vessora::platform {

struct FolderChange {
  enum class Kind {
    // The file was made or written to: a writer may still be at it.
    Written,
    // The file is in place as a whole for now: its writer closed it
    // (Linux), it was renamed or moved to this name, or it lies in a
    // folder that was moved or made below a watched one. On Windows, which
    // says nothing of closing, every write is reported as Written and a
    // file counts as in place only through its stamp staying the same.
    Closed,
    // The file is gone from this name (removed, renamed away).
    Removed,
    // Changes were lost (the system's queue overflowed): whoever keeps
    // track of the files should look at the whole trees again.
    Overflow,
  };
  Kind kind = Kind::Written;
  std::string path;  // absolute (UTF-8); empty for Overflow
};

// Watches folders until destroyed. One thread at a time.
class FolderWatch {
 public:
  FolderWatch();
  ~FolderWatch();
  FolderWatch(const FolderWatch&) = delete;
  FolderWatch& operator=(const FolderWatch&) = delete;

  // Starts watching `folder` (an absolute path) and every folder below it.
  // Returns why not, nullopt when it watches. A subfolder that cannot be
  // watched (no permission) is passed over.
  [[nodiscard]] std::optional<Error> Add(const std::string& folder);

  // Waits at most `timeoutMs` milliseconds for changes and returns those
  // that came, in order (empty when none came in time). A signal that
  // interrupts the wait returns early with what there is.
  std::vector<FolderChange> Wait(int timeoutMs);

  // Whether the system says when a writer closes a file (Closed after
  // Written): true on Linux, false on Windows.
  static bool ReportsClosing();

 private:
  struct Impl;
  std::unique_ptr<Impl> FImpl;
};

}  // namespace vessora::platform
