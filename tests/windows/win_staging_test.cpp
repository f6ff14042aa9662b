// The Win32 staging layer: moves that never replace a file nobody agreed to
// replace, removing and listing a temporary folder given with its trailing
// separator, telling processes apart by their start, and device names.

#include <windows.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <atomic>
#include <string>
#include <thread>

#include "vessora/platform/command_line.h"
#include "vessora/platform/folders.h"
#include "vessora/platform/staging.h"
#include "vessora/platform/system.h"
#include "win_test_util.h"

namespace vessora::platform {
namespace {

namespace fs = std::filesystem;
using wintest::TempFolder;
using wintest::U8;
using wintest::U8Path;

std::string Read(const std::string& path) {
  std::ifstream in(U8Path(path), std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Write(const std::string& path, const std::string& contents) {
  std::ofstream(U8Path(path), std::ios::binary | std::ios::trunc) << contents;
}

std::set<std::string> Names(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(U8Path(folder)))
    names.insert(U8(entry.path().filename()));
  return names;
}

class WinStagingTest : public ::testing::Test {
 protected:
  WinStagingTest() : root_("暂存 staging") {
    stage_ = root_.Folder() + ".vessora-tmp-1-2-3\\";
    fs::create_directory(U8Path(stage_));
  }
  TempFolder root_;
  std::string stage_;
};

TEST_F(WinStagingTest, MovesOnlyOntoAFreeName) {
  const std::string from = stage_ + "字幕.srt", to = root_.Folder() + "字幕.srt";
  Write(from, "ours");
  MoveOutcome outcome = MoveFileNoReplace(from, to);
  EXPECT_EQ(outcome.result, MoveResult::Moved);
  EXPECT_EQ(Read(to), "ours");

  // A file, in another case, and a folder: nothing changes.
  Write(from, "ours again");
  for (const std::string& taken : {to, root_.Folder() + "字幕.SRT"}) {
    SCOPED_TRACE(taken);
    outcome = MoveFileNoReplace(from, taken);
    EXPECT_EQ(outcome.result, MoveResult::TargetTaken);
    EXPECT_EQ(Read(from), "ours again");
    EXPECT_EQ(Read(to), "ours");
  }
  fs::create_directory(U8Path(root_.Folder() + "folder"));
  EXPECT_EQ(MoveFileNoReplace(from, root_.Folder() + "folder").result, MoveResult::TargetTaken);
  EXPECT_EQ(Read(from), "ours again");

  outcome = MoveFileNoReplace(stage_ + "missing", root_.Folder() + "x");
  EXPECT_EQ(outcome.result, MoveResult::Failed);
  EXPECT_TRUE(outcome.error);
}

// Another thread creates the final name at the same moment, many times over:
// exactly one of the two gets it.
TEST_F(WinStagingTest, NeverReplacesAFileCreatedAtTheSameMoment) {
  for (int round = 0; round < 100; ++round) {
    SCOPED_TRACE(round);
    const std::string from = stage_ + "r" + std::to_string(round);
    const std::string to = root_.Folder() + "r" + std::to_string(round);
    Write(from, "ours");
    // Both sides start together; a spin rather than a blocking wait, which
    // costs Wine a round trip to its server every time.
    std::atomic<int> ready{0};
    auto arriveAndWait = [&ready] {
      ready.fetch_add(1);
      while (ready.load() < 2) std::this_thread::yield();
    };
    bool theirsMade = false;
    std::thread other([&] {
      arriveAndWait();
      HANDLE file = CreateFileW(U8Path(to).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
      if (file != INVALID_HANDLE_VALUE) {
        DWORD written = 0;
        theirsMade = WriteFile(file, "theirs", 6, &written, nullptr) && written == 6;
        CloseHandle(file);
      }
    });
    arriveAndWait();
    const MoveOutcome outcome = MoveFileNoReplace(from, to);
    other.join();
    if (outcome.result == MoveResult::Moved) {
      EXPECT_FALSE(theirsMade);
      EXPECT_EQ(Read(to), "ours");
    } else {
      ASSERT_EQ(outcome.result, MoveResult::TargetTaken);
      EXPECT_TRUE(theirsMade);
      EXPECT_EQ(Read(from), "ours");
      EXPECT_EQ(Read(to), "theirs");
    }
  }
}

TEST_F(WinStagingTest, ReplacesOnlyTheFileStamped) {
  const std::string to = root_.Folder() + "电影.srt";
  Write(to, "theirs");
  auto stamp = StampOf(to);
  ASSERT_TRUE(stamp);
  EXPECT_EQ(stamp->size, 6u);

  // Changed since: grown; another file in its place.
  const std::string from = stage_ + "电影.srt";
  Write(from, "ours");
  Write(to, "theirs, grown");
  EXPECT_EQ(ReplaceFileIfUnchanged(from, to, *stamp).result, MoveResult::TargetChanged);
  EXPECT_EQ(Read(to), "theirs, grown");
  EXPECT_EQ(Read(from), "ours");
  stamp = StampOf(to);
  ASSERT_TRUE(stamp);
  fs::remove(U8Path(to));
  Write(to, "THEIRS, GROWN");
  EXPECT_EQ(ReplaceFileIfUnchanged(from, to, *stamp).result, MoveResult::TargetChanged);
  EXPECT_EQ(Read(to), "THEIRS, GROWN");
  EXPECT_EQ(Names(stage_), std::set<std::string>{"电影.srt"});

  // Unchanged: replaced, and nothing is left in the temporary folder.
  stamp = StampOf(to);
  ASSERT_TRUE(stamp);
  const MoveOutcome outcome = ReplaceFileIfUnchanged(from, to, *stamp);
  EXPECT_EQ(outcome.result, MoveResult::Moved);
  EXPECT_EQ(Read(to), "ours");
  EXPECT_TRUE(Names(stage_).empty());

  // Gone meanwhile: a plain move.
  Write(from, "new");
  const auto last = StampOf(to);
  ASSERT_TRUE(last);
  fs::remove(U8Path(to));
  EXPECT_EQ(ReplaceFileIfUnchanged(from, to, *last).result, MoveResult::Moved);
  EXPECT_EQ(Read(to), "new");
}

TEST_F(WinStagingTest, ComparesContents) {
  const std::string big(150 * 1024, 'b');
  Write(root_.Folder() + "a", big);
  Write(root_.Folder() + "b", big);
  Write(root_.Folder() + "c", big.substr(1) + "c");
  EXPECT_TRUE(FilesHaveSameContents(root_.Folder() + "a", root_.Folder() + "b"));
  EXPECT_FALSE(FilesHaveSameContents(root_.Folder() + "a", root_.Folder() + "c"));
  EXPECT_FALSE(FilesHaveSameContents(root_.Folder() + "a", root_.Folder() + "missing"));
  EXPECT_FALSE(FilesHaveSameContents("CON", "CON"));
}

// A temporary folder is named with its trailing separator: it is listed and
// removed all the same, and what was removed is really gone.
TEST_F(WinStagingTest, ATemporaryFolderWithItsTrailingSeparatorIsListedAndRemoved) {
  Write(stage_ + "one.srt", "1");
  fs::create_directory(U8Path(stage_ + "sub"));
  Write(stage_ + "sub\\two.srt", "2");
  std::vector<FolderEntry> entries;
  ASSERT_FALSE(ListFolder(stage_, entries));
  std::set<std::string> listed;
  for (const FolderEntry& entry : entries) listed.insert(entry.name);
  EXPECT_EQ(listed, (std::set<std::string>{"one.srt", "sub"}));
  EXPECT_TRUE(RemoveTree(stage_));
  EXPECT_FALSE(fs::exists(U8Path(stage_)));
}

TEST(WinProcesses, AStartTimeNamesOneProcess) {
  const long self = CurrentProcessId();
  const auto start = ProcessStartTime(self);
  ASSERT_TRUE(start);
  EXPECT_EQ(ProcessStartTime(self), start);
  EXPECT_FALSE(ProcessEnded(self, start));
  EXPECT_TRUE(ProcessEnded(self, *start + 1));
  EXPECT_FALSE(ProcessStartTime(0));
}

TEST(WinDevices, ADeviceNameIsNoFileWhereverItStands) {
  for (const char* path : {"CON", "con", "NUL.txt", "C:\\Windows\\com1", "C:\\x\\Lpt1 .srt",
                           "conin$", "D:\\AUX.mkv"}) {
    SCOPED_TRACE(path);
    EXPECT_EQ(KindOfPath(path), PathKind::Other);
  }
}

}  // namespace
}  // namespace vessora::platform
