// When a watched file counts as complete, on a clock and file stamps of
// the test's own: never while its writer is at it, never before its size
// and time have stayed put, once per completion.

#include "vessora/model/watch_settle.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace vessora {
namespace {

using Paths = std::vector<std::string>;

constexpr std::int64_t kSettle = 3000;

// Files as the tracker sees them: a size per path, absent when gone.
class FakeFiles {
 public:
  void Set(const std::string& path, std::uint64_t size) { FSizes[path] = size; }
  void Remove(const std::string& path) { FSizes.erase(path); }
  TSettleTracker::StampReader Reader() const {
    return [this](const std::string& path) -> std::optional<platform::FileStamp> {
      const auto found = FSizes.find(path);
      if (found == FSizes.end()) return std::nullopt;
      platform::FileStamp stamp;
      stamp.size = found->second;
      stamp.modifiedNs = static_cast<std::int64_t>(found->second) * 7;
      return stamp;
    };
  }

 private:
  std::map<std::string, std::uint64_t> FSizes;
};

TEST(WatchSettle, AFileIsDueOnceItIsClosedAndHasStayedPut) {
  FakeFiles files;
  TSettleTracker tracker(kSettle, /*needsClose=*/true);
  files.Set("/w/ep1.mkv", 100);
  tracker.Written("/w/ep1.mkv", 0);
  // Open for writing: however long it stays the same, it is not due.
  for (std::int64_t t : {0, 5000, 60000}) EXPECT_EQ(tracker.Due(t, files.Reader()), Paths{});
  files.Set("/w/ep1.mkv", 200);
  tracker.Closed("/w/ep1.mkv", 61000);
  EXPECT_EQ(tracker.Due(61000, files.Reader()), Paths{});
  EXPECT_EQ(tracker.Due(61000 + kSettle - 1, files.Reader()), Paths{});
  EXPECT_EQ(tracker.Due(61000 + kSettle, files.Reader()), Paths{"/w/ep1.mkv"});
  // Handed out once.
  EXPECT_EQ(tracker.Due(99000, files.Reader()), Paths{});
  EXPECT_FALSE(tracker.Waiting());
}

TEST(WatchSettle, AFileThatChangesAfterClosingWaitsAgain) {
  FakeFiles files;
  TSettleTracker tracker(kSettle, true);
  files.Set("/w/a.mkv", 10);
  tracker.Closed("/w/a.mkv", 0);
  EXPECT_EQ(tracker.Due(0, files.Reader()), Paths{});
  // Grown without an event (a writer through another name, a share):
  // the stamp alone restarts the wait.
  files.Set("/w/a.mkv", 20);
  EXPECT_EQ(tracker.Due(2000, files.Reader()), Paths{});
  EXPECT_EQ(tracker.Due(4000, files.Reader()), Paths{});
  EXPECT_EQ(tracker.Due(5000, files.Reader()), Paths{"/w/a.mkv"});

  // Written again after it closed: the writer is back, and a close is
  // wanted once more.
  tracker.Closed("/w/a.mkv", 6000);
  tracker.Written("/w/a.mkv", 6500);
  EXPECT_EQ(tracker.Due(20000, files.Reader()), Paths{});
  tracker.Closed("/w/a.mkv", 21000);
  EXPECT_EQ(tracker.Due(21000, files.Reader()), Paths{});
  EXPECT_EQ(tracker.Due(24000, files.Reader()), Paths{"/w/a.mkv"});
}

TEST(WatchSettle, GoneFilesAreForgottenAndTheRestComeInTheOrderHeard) {
  FakeFiles files;
  TSettleTracker tracker(kSettle, true);
  for (const char* path : {"/w/c.mkv", "/w/a.mkv", "/w/b.mkv", "/w/d.mkv"}) {
    files.Set(path, 1);
    tracker.Closed(path, 0);
  }
  tracker.Removed("/w/d.mkv");
  files.Remove("/w/b.mkv");  // gone without a word
  EXPECT_EQ(tracker.Due(0, files.Reader()), Paths{});
  EXPECT_EQ(tracker.Due(kSettle, files.Reader()), (Paths{"/w/c.mkv", "/w/a.mkv"}));
}

TEST(WatchSettle, WithoutCloseEventsTheStampAloneDecides) {
  FakeFiles files;
  TSettleTracker tracker(kSettle, /*needsClose=*/false);
  files.Set("/w/a.mkv", 1);
  tracker.Written("/w/a.mkv", 0);
  EXPECT_EQ(tracker.Due(0, files.Reader()), Paths{});
  files.Set("/w/a.mkv", 2);
  tracker.Written("/w/a.mkv", 1000);
  EXPECT_EQ(tracker.Due(1000, files.Reader()), Paths{});
  EXPECT_EQ(tracker.Due(1000 + kSettle, files.Reader()), Paths{"/w/a.mkv"});
}

TEST(WatchSettle, OnlyMatroskaSourcesOutsideStagingFoldersAreWatched) {
  struct Case {
    const char* path;
    char separator;
    bool watched;
  };
  const Case cases[] = {
      {"/tv/Show/S01/ep1.mkv", '/', true},
      {"/tv/Show/ep1.MKA", '/', true},
      {"C:\\tv\\ep1.webm", '\\', true},
      {"C:\\tv/ep1.mkv", '\\', true},
      {"/tv/ep1.srt", '/', false},
      {"/tv/ep1.mkv.part", '/', false},
      {"/tv/.ep1.mkv", '/', false},
      {"/tv/.vessora-tmp-1234/ep1.mks", '/', false},
      {"C:\\tv\\.vessora-tmp-1\\x\\a.mka", '\\', false},
      {"/tv/.vessora-tmp", '/', false},
      {"/tv/", '/', false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(IsWatchedSourcePath(c.path, c.separator), c.watched) << c.path;
}

}  // namespace
}  // namespace vessora
