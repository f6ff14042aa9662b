// Moving a finished file to its final name without replacing what nobody
// agreed to replace: the no-replace move, the replacement of a file that
// must still be the one stamped, and comparing two files' bytes.

#include "vessora/platform/staging.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <latch>
#include <set>
#include <string>
#include <thread>

#include "common/staging_internal.h"
#include "posix/staging_posix.h"

namespace vessora::platform {
namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Write(const fs::path& path, const std::string& contents) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << contents;
}

// The names in a folder, so that a test sees no file left aside or lost.
std::set<std::string> Names(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename());
  return names;
}

class StagingTest : public ::testing::Test {
 protected:
  StagingTest() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = info->name();  // "Case/Way" for the parameterised ones
    for (char& c : name)
      if (c == '/') c = '_';
    root_ = fs::temp_directory_path() /
            ("vessora_staging_" + std::to_string(::getpid()) + "_" + name);
    fs::remove_all(root_);
    fs::create_directories(root_ / "stage");
    from_ = root_ / "stage" / "new.mkv";
    to_ = root_ / "out.mkv";
    Write(from_, "ours");
  }
  ~StagingTest() override {
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  fs::path root_, from_, to_;
};

// Both ways of moving without replacing: the one system call, and the
// hard link and removal used where a file system lacks it.
using MoveFunction = MoveOutcome (*)(const std::string&, const std::string&);
struct MoveWay {
  const char* name;
  MoveFunction move;
};

void PrintTo(const MoveWay& way, std::ostream* out) { *out << way.name; }

class NoReplaceMoveTest : public StagingTest, public ::testing::WithParamInterface<MoveWay> {};

TEST_P(NoReplaceMoveTest, MovesOntoAFreeNameOnly) {
  const MoveFunction move = GetParam().move;
  MoveOutcome outcome = move(from_.string(), to_.string());
  EXPECT_EQ(outcome.result, MoveResult::Moved);
  EXPECT_FALSE(outcome.error);
  EXPECT_EQ(Read(to_), "ours");
  EXPECT_FALSE(fs::exists(from_));

  // Whatever stands at the name, nothing changes: a file, a link leading
  // nowhere, a folder.
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> make;
  };
  const Case cases[] = {
      {"a file", [](const fs::path& p) { Write(p, "theirs"); }},
      {"a dangling link", [](const fs::path& p) { fs::create_symlink("nowhere", p); }},
      {"a link to a file", [this](const fs::path& p) {
         Write(root_ / "target", "theirs");
         fs::create_symlink(root_ / "target", p);
       }},
      {"a folder", [](const fs::path& p) { fs::create_directory(p); }},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path from = root_ / "stage" / ("from" + std::to_string(n));
    const fs::path to = root_ / ("to" + std::to_string(n++));
    Write(from, "ours");
    c.make(to);
    const auto before = StampOf(to.string());
    ASSERT_TRUE(before);
    outcome = move(from.string(), to.string());
    EXPECT_EQ(outcome.result, MoveResult::TargetTaken);
    EXPECT_EQ(Read(from), "ours");
    EXPECT_EQ(StampOf(to.string()), before);
    EXPECT_FALSE(fs::exists(root_ / "nowhere"));
  }
}

TEST_P(NoReplaceMoveTest, AMissingSourceFailsNamingIt) {
  const MoveOutcome outcome = GetParam().move((root_ / "stage" / "gone").string(), to_.string());
  EXPECT_EQ(outcome.result, MoveResult::Failed);
  ASSERT_TRUE(outcome.error);
  EXPECT_EQ(outcome.error->code, static_cast<unsigned long>(ENOENT));
  EXPECT_EQ(outcome.error->path, (root_ / "stage" / "gone").string());
  EXPECT_FALSE(fs::exists(to_));
}

// Another thread creates the final name at the same moment, many times over:
// exactly one of the two gets it, and neither file is lost.
TEST_P(NoReplaceMoveTest, NeverReplacesAFileCreatedAtTheSameMoment) {
  const MoveFunction move = GetParam().move;
  constexpr int kRounds = 300;
  int moved = 0, taken = 0;
  for (int round = 0; round < kRounds; ++round) {
    const fs::path from = root_ / "stage" / ("r" + std::to_string(round));
    const fs::path to = root_ / ("r" + std::to_string(round));
    Write(from, "ours");
    std::latch start(2);
    bool theirsMade = false;
    std::thread other([&] {
      start.arrive_and_wait();
      const int fd = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
      if (fd >= 0) {
        theirsMade = ::write(fd, "theirs", 6) == 6;
        ::close(fd);
      }
    });
    start.arrive_and_wait();
    const MoveOutcome outcome = move(from.string(), to.string());
    other.join();
    SCOPED_TRACE(round);
    if (outcome.result == MoveResult::Moved) {
      ++moved;
      EXPECT_FALSE(theirsMade);
      EXPECT_FALSE(fs::exists(from));
      EXPECT_EQ(Read(to), "ours");
    } else {
      ++taken;
      ASSERT_EQ(outcome.result, MoveResult::TargetTaken);
      EXPECT_TRUE(theirsMade);
      EXPECT_EQ(Read(from), "ours");
      EXPECT_EQ(Read(to), "theirs");
    }
  }
  EXPECT_EQ(moved + taken, kRounds);
}

INSTANTIATE_TEST_SUITE_P(Ways, NoReplaceMoveTest,
                         ::testing::Values(MoveWay{"InOneCall", &MoveFileNoReplace},
                                           MoveWay{"ByLink", &posix::MoveNoReplaceByLink}),
                         [](const auto& p) { return std::string(p.param.name); });

// Both ways of replacing a file only while it is unchanged: trading the two
// names in one step, and moving the old file aside first.
struct ReplaceWay {
  const char* name;
  bool aside;
};

void PrintTo(const ReplaceWay& way, std::ostream* out) { *out << way.name; }

class ReplaceTest : public StagingTest, public ::testing::WithParamInterface<ReplaceWay> {
 protected:
  MoveOutcome Replace(const fs::path& from, const fs::path& to, const FileStamp& expected) {
    if (GetParam().aside)
      return internal::ReplaceByMovingAside(from.string(), to.string(), expected,
                                            from.parent_path().string());
    return ReplaceFileIfUnchanged(from.string(), to.string(), expected);
  }
};

TEST_P(ReplaceTest, ReplacesTheFileStampedAndRemovesIt) {
  Write(to_, "theirs, agreed to be replaced");
  const auto stamp = StampOf(to_.string());
  ASSERT_TRUE(stamp);
  const MoveOutcome outcome = Replace(from_, to_, *stamp);
  EXPECT_EQ(outcome.result, MoveResult::Moved);
  EXPECT_FALSE(outcome.error);
  EXPECT_EQ(Read(to_), "ours");
  // Neither the new file's old name nor the old file stays behind.
  EXPECT_TRUE(Names(root_ / "stage").empty());
}

TEST_P(ReplaceTest, LeavesBothFilesWhenTheTargetChangedSinceItWasStamped) {
  fs::remove(from_);
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> change;
  };
  const Case cases[] = {
      {"grown", [](const fs::path& p) { std::ofstream(p, std::ios::app) << "more"; }},
      {"same size, other time",
       [](const fs::path& p) {
         const struct timespec times[2] = {{0, UTIME_OMIT}, {1000000000, 123}};
         ASSERT_EQ(::utimensat(AT_FDCWD, p.c_str(), times, 0), 0);
       }},
      {"another file in its place (new inode), same size and time",
       [](const fs::path& p) {
         struct stat st {};
         ASSERT_EQ(::stat(p.c_str(), &st), 0);
         const fs::path other = p.string() + ".other";
         Write(other, "THEIRS");
         const struct timespec times[2] = {st.st_atim, st.st_mtim};
         ASSERT_EQ(::utimensat(AT_FDCWD, other.c_str(), times, 0), 0);
         fs::rename(other, p);
       }},
      {"a link in its place", [](const fs::path& p) {
         fs::remove(p);
         fs::create_symlink("nowhere", p);
       }},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path from = root_ / "stage" / ("from" + std::to_string(n));
    const fs::path to = root_ / ("to" + std::to_string(n++));
    Write(from, "ours");
    Write(to, "theirs");
    const auto stamp = StampOf(to.string());
    ASSERT_TRUE(stamp);
    c.change(to);
    const auto changed = StampOf(to.string());
    ASSERT_NE(changed, stamp);
    const MoveOutcome outcome = Replace(from, to, *stamp);
    EXPECT_EQ(outcome.result, MoveResult::TargetChanged);
    EXPECT_EQ(Read(from), "ours");
    EXPECT_EQ(StampOf(to.string()), changed);
    EXPECT_EQ(Names(root_ / "stage"), std::set<std::string>{"from" + std::to_string(n - 1)});
    fs::remove(from);
  }
}

TEST_P(ReplaceTest, MovesWithoutReplacingWhenTheTargetIsGone) {
  Write(to_, "theirs");
  const auto stamp = StampOf(to_.string());
  ASSERT_TRUE(stamp);
  fs::remove(to_);
  const MoveOutcome outcome = Replace(from_, to_, *stamp);
  EXPECT_EQ(outcome.result, MoveResult::Moved);
  EXPECT_EQ(Read(to_), "ours");
  EXPECT_FALSE(fs::exists(from_));
}

TEST_P(ReplaceTest, NeverReplacesAFolderEvenWithItsOwnStamp) {
  fs::create_directory(to_);
  Write(to_ / "inside", "kept");
  const auto stamp = StampOf(to_.string());
  ASSERT_TRUE(stamp);
  const MoveOutcome outcome = Replace(from_, to_, *stamp);
  EXPECT_EQ(outcome.result, MoveResult::Failed);
  EXPECT_EQ(Read(to_ / "inside"), "kept");
  EXPECT_EQ(Read(from_), "ours");
  EXPECT_EQ(Names(root_ / "stage"), std::set<std::string>{"new.mkv"});
}

TEST_P(ReplaceTest, AMissingSourceFailsAndTouchesNothing) {
  Write(to_, "theirs");
  const auto stamp = StampOf(to_.string());
  ASSERT_TRUE(stamp);
  fs::remove(from_);
  const MoveOutcome outcome = Replace(from_, to_, *stamp);
  EXPECT_EQ(outcome.result, MoveResult::Failed);
  ASSERT_TRUE(outcome.error);
  EXPECT_EQ(outcome.error->path, from_.string());
  EXPECT_EQ(Read(to_), "theirs");
  EXPECT_TRUE(Names(root_ / "stage").empty());
}

INSTANTIATE_TEST_SUITE_P(Ways, ReplaceTest,
                         ::testing::Values(ReplaceWay{"ByExchange", false},
                                           ReplaceWay{"ByMovingAside", true}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(StagingTest, StampsALinkAsItselfAndNothingAsNothing) {
  Write(to_, "theirs");
  fs::create_symlink(to_, root_ / "link");
  const auto file = StampOf(to_.string());
  const auto link = StampOf((root_ / "link").string());
  ASSERT_TRUE(file);
  ASSERT_TRUE(link);
  EXPECT_NE(link->identity, file->identity);
  EXPECT_EQ(file->size, 6u);
  EXPECT_FALSE(StampOf((root_ / "missing").string()));
  EXPECT_FALSE(StampOf(""));
}

TEST_F(StagingTest, ComparesContentsPieceByPiece) {
  // Larger than one piece read, so that a difference in a later piece counts.
  std::string big(200 * 1024, 'x');
  for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>('a' + i % 26);
  std::string lastDiffers = big;
  lastDiffers.back() = '!';
  Write(root_ / "big", big);
  Write(root_ / "big copy", big);
  Write(root_ / "last differs", lastDiffers);
  Write(root_ / "shorter", big.substr(0, big.size() - 1));
  Write(root_ / "empty", "");
  Write(root_ / "empty too", "");
  fs::create_directory(root_ / "folder");
  ASSERT_EQ(::mkfifo((root_ / "fifo").c_str(), 0600), 0);
  fs::create_symlink(root_ / "big", root_ / "link to big");
  struct Case {
    const char* a;
    const char* b;
    bool same;
  };
  const Case cases[] = {
      {"big", "big copy", true},
      {"big", "link to big", true},
      {"empty", "empty too", true},
      {"big", "last differs", false},
      {"big", "shorter", false},
      {"shorter", "big", false},
      {"empty", "big", false},
      {"big", "missing", false},
      {"missing", "missing", false},
      {"folder", "folder", false},
      {"fifo", "fifo", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " / " + c.b);
    EXPECT_EQ(FilesHaveSameContents((root_ / c.a).string(), (root_ / c.b).string()), c.same);
  }
}

}  // namespace
}  // namespace vessora::platform
