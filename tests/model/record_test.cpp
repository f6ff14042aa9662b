// The record of outputs: what is written comes back, the newest record
// wins, the standing of a file at an output path, several writers at once,
// and a record that cannot be used behaves as an empty one.

#include <chrono>
#include "vessora/model/record.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <thread>

namespace vessora {
namespace {

namespace fs = std::filesystem;

// This test program, for the test that starts a second process (see main).
std::string gSelf;

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class RecordTest : public ::testing::Test {
 protected:
  RecordTest() {
    root_ = fs::temp_directory_path() / ("vessora_record_" + std::to_string(::getpid()) + "_" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    fs::create_directories(root_);
    file_ = (root_ / "state" / "record.sqlite").string();
  }
  ~RecordTest() override {
    std::error_code ec;
    fs::permissions(root_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(root_, ec);
  }

  static RecordedRun Run(const std::string& source, const std::string& program = "vessora-cli") {
    RecordedRun run;
    run.startedMs = 1'700'000'000'000;
    run.program = program;
    run.source = source;
    return run;
  }
  static RecordedOutput Output(const std::string& source, const std::string& item,
                               const std::string& path, RecordStamp stamp, bool complete = true) {
    RecordedOutput output;
    output.source = source;
    output.item = item;
    output.wanted = path;
    output.path = path;
    output.stamp = stamp;
    output.complete = complete;
    return output;
  }

  fs::path root_;
  std::string file_;
};

void ExpectSameOutput(const RecordedOutput& got, const RecordedOutput& want, std::int64_t run) {
  EXPECT_EQ(got.source, want.source);
  EXPECT_EQ(got.item, want.item);
  EXPECT_EQ(got.wanted, want.wanted);
  EXPECT_EQ(got.path, want.path);
  EXPECT_EQ(got.stamp, want.stamp);
  EXPECT_EQ(got.complete, want.complete);
  EXPECT_EQ(got.run, run);
}

TEST_F(RecordTest, RunsAndOutputsComeBackAsWrittenAfterReopening) {
  RecordedRun run = Run("/media/第1集 \"$x\".mkv", "vessora");
  run.profile = "Anime";
  run.sourceStamp = RecordStamp{66306, 1234567, 987654321, 1'700'000'000'123'456'789};
  run.sourceComplete = true;
  run.commands = {"mkvextract '/media/第1集.mkv' tracks 0:'/out/a.h264'", "line\nwith break"};
  // The largest stamp values survive the signed columns of SQLite.
  const RecordedOutput first = Output(run.source, "tracks=0", "/out/a.h264",
                                      {~0ull, ~0ull - 1, 1ull << 63, -5}, true);
  RecordedOutput second = Output(run.source, "attachments=1;x", "/out/sub_2.ttf",
                                 {1, 2, 3, 4}, false);
  second.wanted = "/out/sub.ttf";
  const RecordedOutput third = Output(run.source, "chapters", "/out/c.xml", {5, 6, 7, 8});

  std::int64_t id = 0;
  {
    TRecord record(file_);
    ASSERT_EQ(record.GetState(), TRecord::State::Ready) << record.Problem();
    EXPECT_TRUE(record.Problem().empty());
    id = record.BeginRun(run);
    ASSERT_GT(id, 0);
    // Running until finished: a program that dies leaves it so.
    std::vector<RecordedRun> running = record.Runs({});
    ASSERT_EQ(running.size(), 1u);
    EXPECT_EQ(running[0].outcome, RecordedOutcome::Running);
    EXPECT_EQ(running[0].endedMs, 0);
    record.AddOutput(id, first);
    record.AddOutputs(id, {second, third});
    record.FinishRun(id, RecordedOutcome::Warnings, "Error: something", false);
  }
  TRecord record(file_);
  ASSERT_EQ(record.GetState(), TRecord::State::Ready) << record.Problem();
  const std::vector<RecordedRun> runs = record.Runs({});
  ASSERT_EQ(runs.size(), 1u);
  const RecordedRun& got = runs[0];
  EXPECT_EQ(got.id, id);
  EXPECT_EQ(got.startedMs, run.startedMs);
  EXPECT_GE(got.endedMs, run.startedMs);
  EXPECT_EQ(got.program, "vessora");
  EXPECT_EQ(got.profile, "Anime");
  EXPECT_EQ(got.source, run.source);
  EXPECT_EQ(got.sourceStamp, run.sourceStamp);
  EXPECT_FALSE(got.sourceComplete);
  EXPECT_EQ(got.outcome, RecordedOutcome::Warnings);
  EXPECT_EQ(got.errorLine, "Error: something");
  EXPECT_EQ(got.commands, run.commands);
  ASSERT_EQ(got.outputs.size(), 3u);
  ExpectSameOutput(got.outputs[0], first, id);
  ExpectSameOutput(got.outputs[1], second, id);
  ExpectSameOutput(got.outputs[2], third, id);

  const std::vector<RecordedOutput> at = record.OutputsAt("/out/sub_2.ttf");
  ASSERT_EQ(at.size(), 1u);
  ExpectSameOutput(at[0], second, id);
}

TEST_F(RecordTest, ARunWithoutSourceStampOrStartTimeHasNoStampAndStartsNow) {
  TRecord record(file_);
  RecordedRun begun = Run("/a.mkv");
  begun.startedMs = 0;
  const auto before = std::chrono::system_clock::now();
  const std::int64_t id = record.BeginRun(begun);
  ASSERT_GT(id, 0);
  const std::vector<RecordedRun> runs = record.Runs({});
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_GE(runs[0].startedMs, std::chrono::duration_cast<std::chrono::milliseconds>(
                                   before.time_since_epoch())
                                   .count());
  EXPECT_FALSE(runs[0].sourceStamp.has_value());
  EXPECT_TRUE(runs[0].commands.empty());
  EXPECT_TRUE(runs[0].outputs.empty());
}

TEST_F(RecordTest, RunsAreNewestFirstAndFilteredByQuery) {
  TRecord record(file_);
  const RecordedOutcome outcomes[] = {RecordedOutcome::Succeeded, RecordedOutcome::Failed,
                                      RecordedOutcome::Aborted,   RecordedOutcome::Skipped,
                                      RecordedOutcome::NothingToDo, RecordedOutcome::Failed};
  std::vector<std::int64_t> ids;
  for (RecordedOutcome outcome : outcomes) {
    const std::int64_t id = record.BeginRun(Run("/s" + std::to_string(ids.size()) + ".mkv"));
    record.AddOutput(id, Output("/s.mkv", "tracks=0", "/o" + std::to_string(id), {1, 1, 1, 1}));
    record.FinishRun(id, outcome, {}, true);
    ids.push_back(id);
  }
  // One more, still running.
  ids.push_back(record.BeginRun(Run("/running.mkv")));
  for (std::size_t i = 1; i < ids.size(); ++i) ASSERT_GT(ids[i], ids[i - 1]);

  struct Case {
    const char* name;
    RunQuery query;
    std::vector<std::size_t> want;  // indexes into ids, in the order expected
  };
  const Case cases[] = {
      {"all", {}, {6, 5, 4, 3, 2, 1, 0}},
      {"limit", {false, 2, 0}, {6, 5}},
      {"failed", {true, 100, 0}, {5, 2, 1}},
      {"failed limit", {true, 1, 0}, {5}},
      {"after", {false, 100, ids[3]}, {6, 5, 4}},
      {"failed after", {true, 100, ids[2]}, {5}},
      {"none", {false, 0, 0}, {}},
  };
  for (const Case& c : cases) {
    const std::vector<RecordedRun> runs = record.Runs(c.query);
    std::vector<std::int64_t> got, want;
    for (const RecordedRun& r : runs) got.push_back(r.id);
    for (std::size_t i : c.want) want.push_back(ids[i]);
    EXPECT_EQ(got, want) << c.name;
    // Each run brings its own outputs only, also when others are passed over.
    for (const RecordedRun& r : runs) {
      if (r.outcome == RecordedOutcome::Running) {
        EXPECT_TRUE(r.outputs.empty()) << c.name;
        continue;
      }
      ASSERT_EQ(r.outputs.size(), 1u) << c.name;
      EXPECT_EQ(r.outputs[0].path, "/o" + std::to_string(r.id)) << c.name;
    }
  }
  EXPECT_EQ(record.Runs({})[1].outcome, RecordedOutcome::Failed);
  EXPECT_EQ(record.Runs({})[2].outcome, RecordedOutcome::NothingToDo);
}

TEST_F(RecordTest, OutputsOfKeepsTheNewestPerItemAndWantedName) {
  TRecord record(file_);
  const std::string source = "/season/ep2.mkv";
  const std::int64_t season = record.BeginRun(Run(source));
  RecordedOutput font = Output(source, "attachments=1", "/out/sub_2.ttf", {1, 10, 100, 1000}, false);
  font.wanted = "/out/sub.ttf";
  record.AddOutputs(season, {font, Output(source, "tracks=2", "/out/ep2.srt", {1, 11, 5, 5}),
                             Output("/season/ep1.mkv", "attachments=1", "/out/sub.ttf", {1, 9, 9, 9})});
  record.FinishRun(season, RecordedOutcome::Failed, {}, false);

  // The rerun of ep2 alone wrote the font again under the name it had.
  const std::int64_t rerun = record.BeginRun(Run(source));
  RecordedOutput again = font;
  again.stamp = {1, 12, 100, 2000};
  again.complete = true;
  // The same track in another form is another item.
  record.AddOutputs(rerun, {again, Output(source, "tracks=2;mka", "/out/ep2.mka", {1, 13, 7, 7})});
  record.FinishRun(rerun, RecordedOutcome::Succeeded, {}, true);

  const std::vector<RecordedOutput> outputs = record.OutputsOf(source);
  ASSERT_EQ(outputs.size(), 3u);
  std::set<std::string> paths;
  for (const RecordedOutput& o : outputs) {
    EXPECT_EQ(o.source, source);
    paths.insert(o.path);
    if (o.item == "attachments=1") {
      EXPECT_EQ(o.run, rerun);
      EXPECT_TRUE(o.complete);
      EXPECT_EQ(o.stamp, again.stamp);
      EXPECT_EQ(o.path, "/out/sub_2.ttf");
      EXPECT_EQ(o.wanted, "/out/sub.ttf");
    }
  }
  EXPECT_EQ(paths, (std::set<std::string>{"/out/sub_2.ttf", "/out/ep2.srt", "/out/ep2.mka"}));
  EXPECT_TRUE(record.OutputsOf("/season/ep3.mkv").empty());
  // Every record at the path, newest first.
  const std::vector<RecordedOutput> at = record.OutputsAt("/out/sub_2.ttf");
  ASSERT_EQ(at.size(), 2u);
  EXPECT_EQ(at[0].run, rerun);
  EXPECT_EQ(at[1].run, season);
}

TEST_F(RecordTest, JudgeOutputGivesEachStanding) {
  TRecord record(file_);
  const std::string ours = "/s/ep1.mkv", other = "/s/ep2.mkv";
  const RecordStamp a{1, 100, 10, 1000}, b{1, 100, 11, 2000}, c{1, 101, 10, 1000};
  const std::int64_t first = record.BeginRun(Run(ours));
  record.AddOutputs(first, {Output(ours, "tracks=0", "/o/complete", a, true),
                            Output(ours, "tracks=1", "/o/partial", a, false),
                            Output(ours, "tracks=2", "/o/changed", a, true),
                            Output(other, "tracks=0", "/o/other", a, true),
                            // Ours first, then another source's with other bytes.
                            Output(ours, "tracks=3", "/o/taken", a, true)});
  const std::int64_t second = record.BeginRun(Run(other));
  record.AddOutput(second, Output(other, "tracks=4", "/o/taken", b, true));
  // Ours again after the other source's record of the same file.
  record.AddOutput(second, Output(other, "tracks=5", "/o/back", a, true));
  const std::int64_t third = record.BeginRun(Run(ours));
  record.AddOutput(third, Output(ours, "tracks=5", "/o/back", b, false));

  struct Case {
    const char* path;
    std::optional<RecordStamp> current;
    Standing want;
  };
  const Case cases[] = {
      {"/o/complete", std::nullopt, Standing::Free},
      {"/o/nothing", a, Standing::Unrecorded},
      {"/o/other", a, Standing::OtherSource},
      {"/o/other", b, Standing::Unrecorded},
      {"/o/complete", a, Standing::OursComplete},
      {"/o/partial", a, Standing::OursPartial},
      {"/o/changed", b, Standing::OursChanged},
      // Same size and time, another file: changed.
      {"/o/changed", c, Standing::OursChanged},
      // The other source's record is the newest at the path.
      {"/o/taken", b, Standing::OtherSource},
      {"/o/taken", c, Standing::Unrecorded},
      // An older record of ours with the very stamp: our file is back.
      {"/o/taken", a, Standing::OursComplete},
      {"/o/back", b, Standing::OursPartial},
      {"/o/back", a, Standing::OtherSource},
      {"/o/back", c, Standing::OursChanged},
  };
  for (const Case& k : cases)
    EXPECT_EQ(JudgeOutput(record, k.path, ours, k.current), k.want)
        << k.path << " " << (k.current ? k.current->size : 0);
}

TEST_F(RecordTest, WindowsRulesComparePathsCaseBlind) {
  const std::string source = "C:\\Filme\\Ä.mkv";
  {
    TRecord record(file_, NameRules::Windows);
    const std::int64_t id = record.BeginRun(Run(source));
    record.AddOutput(id, Output(source, "tracks=0", "C:\\Out\\Straße Ä.srt", {1, 2, 3, 4}));
  }
  TRecord windows(file_, NameRules::Windows);
  ASSERT_EQ(windows.OutputsAt("c:/out/STRAßE ä.SRT").size(), 1u);
  EXPECT_EQ(windows.OutputsAt("c:/out/STRAßE ä.SRT")[0].path, "C:\\Out\\Straße Ä.srt");
  EXPECT_EQ(windows.OutputsOf("c:\\filme\\ä.MKV").size(), 1u);
  EXPECT_EQ(JudgeOutput(windows, "C:/OUT/straße ä.srt", "c:\\FILME\\ä.mkv", RecordStamp{1, 2, 3, 4}),
            Standing::OursComplete);
  EXPECT_TRUE(windows.OutputsAt("C:\\Out\\Strasse Ä.srt").empty());

  TRecord posix(root_.string() + "/posix.sqlite", NameRules::Posix);
  const std::int64_t id = posix.BeginRun(Run("/f/A.mkv"));
  posix.AddOutput(id, Output("/f/A.mkv", "tracks=0", "/o/A.srt", {1, 2, 3, 4}));
  EXPECT_EQ(posix.OutputsAt("/o/A.srt").size(), 1u);
  EXPECT_TRUE(posix.OutputsAt("/o/a.srt").empty());
  EXPECT_TRUE(posix.OutputsOf("/f/a.mkv").empty());
  EXPECT_EQ(JudgeOutput(posix, "/o/A.srt", "/f/a.mkv", RecordStamp{1, 2, 3, 4}),
            Standing::OtherSource);
}

TEST_F(RecordTest, TwoRecordsInTwoThreadsWriteAtOnce) {
  constexpr int kRuns = 150;
  const auto writer = [this](const std::string& program) {
    TRecord record(file_);
    ASSERT_EQ(record.GetState(), TRecord::State::Ready) << record.Problem();
    for (int i = 0; i < kRuns; ++i) {
      const std::string source = "/" + program + std::to_string(i) + ".mkv";
      const std::int64_t id = record.BeginRun(Run(source, program));
      record.AddOutput(id, Output(source, "tracks=0", source + ".h264", {1, 1, 1, 1}));
      record.FinishRun(id, RecordedOutcome::Succeeded, {}, true);
    }
    EXPECT_EQ(record.GetState(), TRecord::State::Ready) << record.Problem();
  };
  std::thread one(writer, "one");
  std::thread two(writer, "two");
  one.join();
  two.join();

  TRecord record(file_);
  const std::vector<RecordedRun> runs = record.Runs({false, 10'000, 0});
  ASSERT_EQ(runs.size(), 2u * kRuns);
  std::set<std::int64_t> ids;
  for (const RecordedRun& r : runs) {
    ids.insert(r.id);
    EXPECT_EQ(r.outcome, RecordedOutcome::Succeeded);
    ASSERT_EQ(r.outputs.size(), 1u);
    EXPECT_EQ(r.outputs[0].path, r.source + ".h264");
  }
  EXPECT_EQ(ids.size(), 2u * kRuns);
}

TEST_F(RecordTest, ASecondProcessWritesAtTheSameTime) {
  ASSERT_FALSE(gSelf.empty());
  constexpr int kRuns = 150;
  // Made here first so that both start on a record that exists.
  { TRecord made(file_); }
  const std::string command = "'" + gSelf + "' --record-writer '" + file_ + "' " +
                              std::to_string(kRuns);
  int childStatus = -1;
  std::thread child([&] { childStatus = std::system(command.c_str()); });
  TRecord record(file_);
  for (int i = 0; i < kRuns; ++i) {
    const std::int64_t id = record.BeginRun(Run("/parent.mkv"));
    record.AddOutput(id, Output("/parent.mkv", "tracks=0", "/p" + std::to_string(i), {1, 1, 1, 1}));
    record.FinishRun(id, RecordedOutcome::Succeeded, {}, true);
  }
  child.join();
  EXPECT_EQ(childStatus, 0);
  EXPECT_EQ(record.GetState(), TRecord::State::Ready) << record.Problem();
  int parent = 0, other = 0;
  for (const RecordedRun& r : record.Runs({false, 10'000, 0})) {
    ASSERT_EQ(r.outputs.size(), 1u);
    ++(r.source == "/parent.mkv" ? parent : other);
  }
  EXPECT_EQ(parent, kRuns);
  EXPECT_EQ(other, kRuns);
}

// Every call on an Unavailable record does nothing and every query answers
// as an empty record would.
void ExpectActsEmpty(TRecord& record) {
  EXPECT_EQ(record.GetState(), TRecord::State::Unavailable);
  EXPECT_FALSE(record.Problem().empty());
  RecordedRun run;
  run.source = "/a.mkv";
  EXPECT_EQ(record.BeginRun(run), 0);
  RecordedOutput output;
  output.source = "/a.mkv";
  output.path = "/o";
  record.AddOutput(1, output);
  record.FinishRun(1, RecordedOutcome::Succeeded, {}, true);
  EXPECT_TRUE(record.Runs({}).empty());
  EXPECT_TRUE(record.OutputsAt("/o").empty());
  EXPECT_TRUE(record.OutputsOf("/a.mkv").empty());
  EXPECT_EQ(JudgeOutput(record, "/o", "/a.mkv", RecordStamp{}), Standing::Unrecorded);
  EXPECT_EQ(JudgeOutput(record, "/o", "/a.mkv", std::nullopt), Standing::Free);
}

TEST_F(RecordTest, ADamagedRecordIsUnavailableAndKeptAsItIs) {
  fs::create_directories(fs::path(file_).parent_path());
  std::string garbage(8192, '\0');
  for (std::size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<char>(i * 7 + 3);
  std::ofstream(file_, std::ios::binary) << garbage;
  {
    TRecord record(file_);
    EXPECT_EQ(record.Path(), file_);
    ExpectActsEmpty(record);
  }
  EXPECT_EQ(ReadAll(file_), garbage);
}

TEST_F(RecordTest, ARecordOfANewerSchemaIsUnavailableAndKept) {
  {
    TRecord record(file_);
    record.BeginRun(Run("/a.mkv"));
  }
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file_.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, "PRAGMA user_version = 99", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);
  {
    TRecord record(file_);
    ExpectActsEmpty(record);
    EXPECT_EQ(record.Problem(), "user_version 99");
  }
  ASSERT_EQ(sqlite3_open(file_.c_str(), &db), SQLITE_OK);
  sqlite3_stmt* statement = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT count(*) FROM runs", -1, &statement, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
  EXPECT_EQ(sqlite3_column_int(statement, 0), 1);
  sqlite3_finalize(statement);
  sqlite3_close(db);
}

TEST_F(RecordTest, ARecordThatCannotBeMadeIsUnavailable) {
  std::ofstream(root_ / "file") << "x";
  fs::create_directories(root_ / "folder.sqlite");
  const std::string cases[] = {
      "",                                             // nowhere
      (root_ / "file" / "vessora" / "record.sqlite").string(),  // a file on the way
      (root_ / "folder.sqlite").string(),             // a folder where the file goes
      "/proc/vessora-no-such/record.sqlite",          // a folder nobody may make
  };
  for (const std::string& path : cases) {
    SCOPED_TRACE(path);
    TRecord record(path);
    ExpectActsEmpty(record);
  }
}

TEST_F(RecordTest, ARecordInAFolderWithoutWritePermissionIsUnavailable) {
  if (::geteuid() == 0) GTEST_SKIP() << "root writes in any folder";
  const fs::path folder = root_ / "locked";
  fs::create_directories(folder);
  fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
  TRecord record((folder / "record.sqlite").string());
  ExpectActsEmpty(record);
  EXPECT_FALSE(fs::exists(folder / "record.sqlite"));
}

TEST_F(RecordTest, AReadOnlyRecordFileIsUnavailable) {
  { TRecord(file_).BeginRun(Run("/a.mkv")); }
  fs::remove(file_ + "-wal");
  fs::remove(file_ + "-shm");
  fs::permissions(file_, fs::perms::owner_read);
  if (::geteuid() == 0) {
    // Root may write any file; a read-only mount is what stops it. The
    // same state shows through SQLite's read-only open.
    GTEST_SKIP() << "root writes any file";
  }
  TRecord record(file_);
  ExpectActsEmpty(record);
}

TEST_F(RecordTest, ARecordLockedLongerThanTheWaitBecomesUnavailable) {
  { TRecord made(file_); }
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file_.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, "BEGIN IMMEDIATE; INSERT INTO commands VALUES(0, 0, 'x')", nullptr,
                         nullptr, nullptr),
            SQLITE_OK);
  TRecord record(file_);
  // Reading goes on beside a writer.
  ASSERT_EQ(record.GetState(), TRecord::State::Ready) << record.Problem();
  EXPECT_TRUE(record.Runs({}).empty());
  // Writing waits RecordBusyWaitMs, then gives up.
  EXPECT_EQ(record.BeginRun(Run("/a.mkv")), 0);
  EXPECT_EQ(record.GetState(), TRecord::State::Unavailable);
  EXPECT_NE(record.Problem().find("locked"), std::string::npos) << record.Problem();
  sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(db);
}

TEST_F(RecordTest, TheFileIsInWalModeWithASchemaVersion) {
  { TRecord made(file_); }
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file_.c_str(), &db), SQLITE_OK);
  const auto value = [&](const char* sql) {
    sqlite3_stmt* statement = nullptr;
    std::string text;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW)
      text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    sqlite3_finalize(statement);
    return text;
  };
  EXPECT_EQ(value("PRAGMA journal_mode"), "wal");
  EXPECT_EQ(value("PRAGMA user_version"), std::to_string(RecordSchemaVersion));
  // The look-ups by path and by source search an index, not the table.
  const auto plan = [&](const char* sql) {
    sqlite3_stmt* statement = nullptr;
    std::string text;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK)
      while (sqlite3_step(statement) == SQLITE_ROW)
        text += reinterpret_cast<const char*>(sqlite3_column_text(statement, 3));
    sqlite3_finalize(statement);
    return text;
  };
  EXPECT_NE(plan("EXPLAIN QUERY PLAN SELECT * FROM outputs WHERE path_key = 'x' ORDER BY id DESC")
                .find("outputs_by_path"),
            std::string::npos);
  EXPECT_NE(plan("EXPLAIN QUERY PLAN SELECT * FROM outputs WHERE source_key = 'x' ORDER BY id DESC")
                .find("outputs_by_source"),
            std::string::npos);
  sqlite3_close(db);
}

class EnvironmentTest : public RecordTest {
 protected:
  void Set(const char* name, const std::string& value) {
    const char* old = std::getenv(name);
    saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
    ::setenv(name, value.c_str(), 1);
  }
  void Unset(const char* name) {
    const char* old = std::getenv(name);
    saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
    ::unsetenv(name);
  }
  ~EnvironmentTest() override {
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
      if (it->second)
        ::setenv(it->first, it->second->c_str(), 1);
      else
        ::unsetenv(it->first);
    }
  }
  std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

TEST_F(EnvironmentTest, TheRecordLivesInTheStateFolderUnlessVessoraRecordNamesIt) {
  Unset("VESSORA_RECORD");
  Set("XDG_STATE_HOME", root_.string() + "/xdg/");
  EXPECT_EQ(DefaultRecordPath(), root_.string() + "/xdg/vessora/record.sqlite");
  // A relative XDG_STATE_HOME is not one.
  Set("XDG_STATE_HOME", "relative");
  Set("HOME", root_.string() + "/home");
  EXPECT_EQ(DefaultRecordPath(), root_.string() + "/home/.local/state/vessora/record.sqlite");
  Unset("XDG_STATE_HOME");
  EXPECT_EQ(DefaultRecordPath(), root_.string() + "/home/.local/state/vessora/record.sqlite");
  // The default record is made there, with its folders.
  {
    TRecord record;
    ASSERT_EQ(record.GetState(), TRecord::State::Ready) << record.Problem();
  }
  EXPECT_TRUE(fs::is_regular_file(root_ / "home/.local/state/vessora/record.sqlite"));

  Set("VESSORA_RECORD", file_);
  EXPECT_EQ(DefaultRecordPath(), file_);
  TRecord record;
  EXPECT_EQ(record.Path(), file_);
  EXPECT_GT(record.BeginRun(Run("/a.mkv")), 0);
  EXPECT_EQ(TRecord(file_).Runs({}).size(), 1u);
  EXPECT_TRUE(TRecord(root_.string() + "/home/.local/state/vessora/record.sqlite").Runs({}).empty());

  Unset("VESSORA_RECORD");
  Unset("HOME");
  EXPECT_EQ(DefaultRecordPath(), "");
}

}  // namespace
}  // namespace vessora

// The child mode of ASecondProcessWritesAtTheSameTime: `--record-writer
// FILE N` writes N runs with one output each into FILE; exit 0 when all
// were recorded.
int main(int argc, char** argv) {
  using namespace vessora;
  if (argc == 4 && std::string(argv[1]) == "--record-writer") {
    TRecord record(argv[2]);
    const int runs = std::atoi(argv[3]);
    for (int i = 0; i < runs; ++i) {
      RecordedRun run;
      run.program = "child";
      run.source = "/child.mkv";
      const std::int64_t id = record.BeginRun(run);
      RecordedOutput output;
      output.source = run.source;
      output.path = "/c" + std::to_string(i);
      record.AddOutput(id, output);
      record.FinishRun(id, RecordedOutcome::Succeeded, {}, true);
      if (id == 0) return 1;
    }
    return record.GetState() == TRecord::State::Ready ? 0 : 1;
  }
  vessora::gSelf = std::filesystem::absolute(argv[0]).string();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
