#include "vessora/model/record.h"

#include <sqlite3.h>

#include <chrono>
#include <set>
#include <thread>
#include <unordered_map>
#include <utility>

#include "vessora/model/output_files.h"
#include "vessora/platform/folders.h"

namespace vessora {
namespace {

// The schema of version 1. Paths are stored as given and once more as a
// key (`*_key`) under the record's name rules, so that a look-up is one
// index search whether case counts or not, and the file stays readable by
// any SQLite tool (no custom collation). Outcomes are stored as their words
// so that the file explains itself. AUTOINCREMENT keeps run ids growing
// even after the newest runs were deleted, which following new runs by
// `afterId` relies on.
constexpr const char* kSchema = R"sql(
CREATE TABLE runs(
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  started INTEGER NOT NULL,
  ended INTEGER NOT NULL DEFAULT 0,
  program TEXT NOT NULL,
  profile TEXT NOT NULL,
  source TEXT NOT NULL,
  source_key TEXT NOT NULL,
  source_volume INTEGER, source_file INTEGER, source_size INTEGER, source_modified INTEGER,
  source_complete INTEGER NOT NULL,
  outcome TEXT NOT NULL,
  error_line TEXT NOT NULL DEFAULT '');
CREATE INDEX runs_by_outcome ON runs(outcome, id);
CREATE TABLE commands(
  run INTEGER NOT NULL,
  seq INTEGER NOT NULL,
  line TEXT NOT NULL,
  PRIMARY KEY(run, seq)) WITHOUT ROWID;
CREATE TABLE outputs(
  id INTEGER PRIMARY KEY,
  run INTEGER NOT NULL,
  source TEXT NOT NULL,
  source_key TEXT NOT NULL,
  item TEXT NOT NULL,
  wanted TEXT NOT NULL,
  path TEXT NOT NULL,
  path_key TEXT NOT NULL,
  volume INTEGER NOT NULL, file INTEGER NOT NULL, size INTEGER NOT NULL, modified INTEGER NOT NULL,
  complete INTEGER NOT NULL);
CREATE INDEX outputs_by_path ON outputs(path_key, id);
CREATE INDEX outputs_by_source ON outputs(source_key, id);
CREATE INDEX outputs_by_run ON outputs(run, id);
PRAGMA user_version = 1;
)sql";

constexpr const char* kOutputColumns =
    "run, source, item, wanted, path, volume, file, size, modified, complete";

constexpr RecordedOutcome kOutcomes[] = {
    RecordedOutcome::Running, RecordedOutcome::Succeeded, RecordedOutcome::Warnings,
    RecordedOutcome::Failed,  RecordedOutcome::Aborted,   RecordedOutcome::Skipped,
    RecordedOutcome::NothingToDo};

RecordedOutcome OutcomeOfWord(std::string_view word) {
  for (RecordedOutcome outcome : kOutcomes)
    if (word == OutcomeWord(outcome)) return outcome;
  // A word of a later version: it ended somehow, but not as one we know.
  return RecordedOutcome::Failed;
}

std::string Text(sqlite3_stmt* statement, int column) {
  const unsigned char* text = sqlite3_column_text(statement, column);
  if (text == nullptr) return {};
  return std::string(reinterpret_cast<const char*>(text),
                     static_cast<std::size_t>(sqlite3_column_bytes(statement, column)));
}

std::int64_t Integer(sqlite3_stmt* statement, int column) {
  return sqlite3_column_int64(statement, column);
}

// Columns in the order of kOutputColumns, from `first` on.
RecordedOutput ReadOutput(sqlite3_stmt* statement, int first) {
  RecordedOutput output;
  output.run = Integer(statement, first);
  output.source = Text(statement, first + 1);
  output.item = Text(statement, first + 2);
  output.wanted = Text(statement, first + 3);
  output.path = Text(statement, first + 4);
  output.stamp.volume = static_cast<std::uint64_t>(Integer(statement, first + 5));
  output.stamp.file = static_cast<std::uint64_t>(Integer(statement, first + 6));
  output.stamp.size = static_cast<std::uint64_t>(Integer(statement, first + 7));
  output.stamp.modifiedNs = Integer(statement, first + 8);
  output.complete = Integer(statement, first + 9) != 0;
  return output;
}

std::int64_t Signed(std::uint64_t value) { return static_cast<std::int64_t>(value); }

std::string Parent(const std::string& path) {
  const std::size_t slash = path.find_last_of("/\\");
  if (slash == std::string::npos) return {};
  if (slash == 0) return path.substr(0, 1);
  return path.substr(0, slash);
}

}  // namespace

std::string RecordKey(const std::string& path, NameRules rules) {
  if (rules != NameRules::Windows) return path;
  std::string key = ComparableName(path, rules);
  for (char& c : key)
    if (c == '/') c = '\\';
  return key;
}

const char* OutcomeWord(RecordedOutcome outcome) {
  switch (outcome) {
    case RecordedOutcome::Running: return "running";
    case RecordedOutcome::Succeeded: return "succeeded";
    case RecordedOutcome::Warnings: return "warnings";
    case RecordedOutcome::Failed: return "failed";
    case RecordedOutcome::Aborted: return "aborted";
    case RecordedOutcome::Skipped: return "skipped";
    case RecordedOutcome::NothingToDo: return "nothing-to-do";
  }
  return "failed";
}

std::string DefaultRecordPath() {
  std::string path = platform::EnvironmentValue("VESSORA_RECORD");
  if (!path.empty()) return path;
  const std::string folder = platform::StateFolder();
  if (folder.empty()) return {};
  return folder + platform::PathSeparator() + "record.sqlite";
}

struct TRecord::Impl {
  std::string path;
  NameRules rules;
  sqlite3* db = nullptr;
  State state = State::Unavailable;
  std::string problem;
  // Prepared once per connection: the look-ups of a large run (a JudgeOutput
  // per output) then cost an index search each, not a parse.
  std::unordered_map<const char*, sqlite3_stmt*> statements;

  ~Impl() {
    for (auto& [sql, statement] : statements) sqlite3_finalize(statement);
    if (db != nullptr) sqlite3_close(db);
  }

  std::string Key(const std::string& p) const { return RecordKey(p, rules); }

  // Every failure makes the record Unavailable for the rest of this
  // object's life: a record that missed a write would mislead later runs
  // more than one that is known to be missing.
  void Fail(const std::string& reason) {
    if (state == State::Unavailable && !problem.empty()) return;
    state = State::Unavailable;
    problem = reason.empty() ? std::string("unknown error") : reason;
  }
  void FailSqlite() { Fail(db != nullptr ? sqlite3_errmsg(db) : "out of memory"); }

  bool Exec(const char* sql) {
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK) return true;
    FailSqlite();
    return false;
  }

  // Exec for a statement that needs the file to itself for a moment
  // (switching the journal mode): SQLite answers "locked" at once there
  // instead of calling the busy handler, so two programs opening a new
  // record together retry here, within the same wait.
  bool ExecWaiting(const char* sql) {
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(RecordBusyWaitMs);
    for (;;) {
      const int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr) & 0xFF;
      if (rc == SQLITE_OK) return true;
      if ((rc != SQLITE_BUSY && rc != SQLITE_LOCKED) ||
          std::chrono::steady_clock::now() >= deadline) {
        FailSqlite();
        return false;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }

  // The prepared statement for `sql` (a literal: its address is the key),
  // reset and unbound; nullptr (and Unavailable) when it cannot be made.
  sqlite3_stmt* Statement(const char* sql) {
    if (state != State::Ready) return nullptr;
    auto found = statements.find(sql);
    if (found != statements.end()) {
      sqlite3_reset(found->second);
      sqlite3_clear_bindings(found->second);
      return found->second;
    }
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) !=
        SQLITE_OK) {
      FailSqlite();
      return nullptr;
    }
    statements.emplace(sql, statement);
    return statement;
  }

  // Steps a statement that returns no rows (or whose rows do not matter).
  bool Run(sqlite3_stmt* statement) {
    const int rc = sqlite3_step(statement);
    sqlite3_reset(statement);
    if (rc == SQLITE_DONE || rc == SQLITE_ROW) return true;
    FailSqlite();
    return false;
  }

  // One row of a query: true for a row, false at the end or on a failure
  // (which makes the record Unavailable).
  bool Next(sqlite3_stmt* statement) {
    const int rc = sqlite3_step(statement);
    if (rc == SQLITE_ROW) return true;
    if (rc != SQLITE_DONE) FailSqlite();
    sqlite3_reset(statement);
    return false;
  }

  void Bind(sqlite3_stmt* statement, int index, const std::string& text) {
    sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()),
                      SQLITE_TRANSIENT);
  }

  // A transaction around several writes; rolled back when one fails.
  bool Begin() { return Exec("BEGIN IMMEDIATE"); }
  bool Commit() {
    if (Exec("COMMIT")) return true;
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
  }
  void Rollback() { sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr); }

  int UserVersion() {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &statement, nullptr) != SQLITE_OK) {
      FailSqlite();
      return -1;
    }
    int version = -1;
    const int rc = sqlite3_step(statement);
    if (rc == SQLITE_ROW)
      version = sqlite3_column_int(statement, 0);
    else
      FailSqlite();
    sqlite3_finalize(statement);
    return version;
  }

  void Open() {
    // An empty path has no folder: CreateFolders names the system's
    // "no such file" for it.
    const std::string folder = path.empty() ? std::string() : Parent(path);
    if (path.empty() || !folder.empty()) {
      if (std::optional<platform::Error> error = platform::CreateFolders(folder)) {
        Fail(error->Text());
        return;
      }
    }
    // NOMUTEX: a TRecord is used by one thread at a time, so SQLite's own
    // locking of the connection would only cost.
    const int rc = sqlite3_open_v2(path.c_str(), &db,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE |
                                       SQLITE_OPEN_NOMUTEX,
                                   nullptr);
    state = State::Ready;
    if (rc != SQLITE_OK) {
      FailSqlite();
      return;
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, RecordBusyWaitMs);
    // A file SQLite may only read (its mode, a read-only mount) is opened
    // read-only without a word; every write would then fail later.
    if (sqlite3_db_readonly(db, "main") == 1) {
      Fail(sqlite3_errstr(SQLITE_READONLY));
      return;
    }
    // WAL: readers never wait for a writer and a writer waits only for
    // another writer, so the window and command lines record side by side.
    // NORMAL synchronisation in WAL keeps every commit through a crash of
    // the program (what the record must survive); only a power cut may lose
    // the last commits, which costs a rerun some care, not data.
    // The first statement that reads the file is where a damaged one
    // ("file is not a database") shows; it stays as it is.
    if (!ExecWaiting("PRAGMA journal_mode=WAL") || !Exec("PRAGMA synchronous=NORMAL")) return;
    int version = UserVersion();
    if (version < 0) return;
    if (version == 0) {
      // Two programs creating the record at once: the second waits for the
      // first and then finds the schema made.
      if (!Begin()) return;
      version = UserVersion();
      if (version == 0) {
        if (sqlite3_exec(db, kSchema, nullptr, nullptr, nullptr) != SQLITE_OK) {
          FailSqlite();
          Rollback();
          return;
        }
        version = RecordSchemaVersion;
      }
      if (version < 0 || !Commit()) return;
    }
    if (version > RecordSchemaVersion) Fail("user_version " + std::to_string(version));
  }
};

TRecord::TRecord(std::string path, NameRules rules) : FImpl(std::make_unique<Impl>()) {
  FImpl->path = std::move(path);
  FImpl->rules = rules;
  FImpl->Open();
}

TRecord::~TRecord() = default;

TRecord::State TRecord::GetState() const { return FImpl->state; }
const std::string& TRecord::Problem() const { return FImpl->problem; }
const std::string& TRecord::Path() const { return FImpl->path; }
NameRules TRecord::Rules() const { return FImpl->rules; }

std::int64_t TRecord::BeginRun(const RecordedRun& run) {
  Impl& d = *FImpl;
  if (d.state != State::Ready) return 0;
  static constexpr const char* kInsertRun =
      "INSERT INTO runs(started, ended, program, profile, source, source_key, source_volume, "
      "source_file, source_size, source_modified, source_complete, outcome, error_line) "
      "VALUES(?1, 0, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, '')";
  static constexpr const char* kInsertCommand =
      "INSERT INTO commands(run, seq, line) VALUES(?1, ?2, ?3)";
  if (!d.Begin()) return 0;
  sqlite3_stmt* insert = d.Statement(kInsertRun);
  if (insert == nullptr) {
    d.Rollback();
    return 0;
  }
  // A run that names no start time starts now.
  const std::int64_t started =
      run.startedMs != 0 ? run.startedMs
                         : std::chrono::duration_cast<std::chrono::milliseconds>(
                               std::chrono::system_clock::now().time_since_epoch())
                               .count();
  sqlite3_bind_int64(insert, 1, started);
  d.Bind(insert, 2, run.program);
  d.Bind(insert, 3, run.profile);
  d.Bind(insert, 4, run.source);
  d.Bind(insert, 5, d.Key(run.source));
  if (run.sourceStamp) {
    sqlite3_bind_int64(insert, 6, Signed(run.sourceStamp->volume));
    sqlite3_bind_int64(insert, 7, Signed(run.sourceStamp->file));
    sqlite3_bind_int64(insert, 8, Signed(run.sourceStamp->size));
    sqlite3_bind_int64(insert, 9, run.sourceStamp->modifiedNs);
  }
  sqlite3_bind_int(insert, 10, run.sourceComplete ? 1 : 0);
  d.Bind(insert, 11, OutcomeWord(RecordedOutcome::Running));
  if (!d.Run(insert)) {
    d.Rollback();
    return 0;
  }
  const std::int64_t id = sqlite3_last_insert_rowid(d.db);
  for (std::size_t i = 0; i < run.commands.size(); ++i) {
    sqlite3_stmt* command = d.Statement(kInsertCommand);
    if (command == nullptr) {
      d.Rollback();
      return 0;
    }
    sqlite3_bind_int64(command, 1, id);
    sqlite3_bind_int64(command, 2, static_cast<std::int64_t>(i));
    d.Bind(command, 3, run.commands[i]);
    if (!d.Run(command)) {
      d.Rollback();
      return 0;
    }
  }
  return d.Commit() ? id : 0;
}

void TRecord::AddOutput(std::int64_t run, const RecordedOutput& output) {
  AddOutputs(run, {output});
}

void TRecord::AddOutputs(std::int64_t run, const std::vector<RecordedOutput>& outputs) {
  Impl& d = *FImpl;
  if (d.state != State::Ready || run <= 0 || outputs.empty()) return;
  static constexpr const char* kInsertOutput =
      "INSERT INTO outputs(run, source, source_key, item, wanted, path, path_key, volume, file, "
      "size, modified, complete) VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12)";
  // One output is its own commit; several share one, which spares a WAL
  // frame and a lock round per output.
  const bool transaction = outputs.size() > 1;
  if (transaction && !d.Begin()) return;
  for (const RecordedOutput& output : outputs) {
    sqlite3_stmt* insert = d.Statement(kInsertOutput);
    if (insert == nullptr) break;
    sqlite3_bind_int64(insert, 1, run);
    d.Bind(insert, 2, output.source);
    d.Bind(insert, 3, d.Key(output.source));
    d.Bind(insert, 4, output.item);
    d.Bind(insert, 5, output.wanted);
    d.Bind(insert, 6, output.path);
    d.Bind(insert, 7, d.Key(output.path));
    sqlite3_bind_int64(insert, 8, Signed(output.stamp.volume));
    sqlite3_bind_int64(insert, 9, Signed(output.stamp.file));
    sqlite3_bind_int64(insert, 10, Signed(output.stamp.size));
    sqlite3_bind_int64(insert, 11, output.stamp.modifiedNs);
    sqlite3_bind_int(insert, 12, output.complete ? 1 : 0);
    if (!d.Run(insert)) break;
  }
  if (!transaction) return;
  if (d.state == State::Ready)
    d.Commit();
  else
    d.Rollback();
}

void TRecord::FinishRun(std::int64_t run, RecordedOutcome outcome, const std::string& errorLine,
                        bool sourceComplete) {
  Impl& d = *FImpl;
  if (d.state != State::Ready || run <= 0) return;
  static constexpr const char* kFinish =
      "UPDATE runs SET ended = ?2, outcome = ?3, error_line = ?4, source_complete = ?5 "
      "WHERE id = ?1";
  sqlite3_stmt* update = d.Statement(kFinish);
  if (update == nullptr) return;
  const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
                       std::chrono::system_clock::now().time_since_epoch())
                       .count();
  sqlite3_bind_int64(update, 1, run);
  sqlite3_bind_int64(update, 2, static_cast<std::int64_t>(now));
  d.Bind(update, 3, OutcomeWord(outcome));
  d.Bind(update, 4, errorLine);
  sqlite3_bind_int(update, 5, sourceComplete ? 1 : 0);
  d.Run(update);
}

std::vector<RecordedOutput> TRecord::OutputsAt(const std::string& path) const {
  Impl& d = *FImpl;
  std::vector<RecordedOutput> outputs;
  static const std::string kSql = std::string("SELECT ") + kOutputColumns +
                                  " FROM outputs WHERE path_key = ?1 ORDER BY id DESC";
  sqlite3_stmt* query = d.Statement(kSql.c_str());
  if (query == nullptr) return outputs;
  d.Bind(query, 1, d.Key(path));
  while (d.Next(query)) outputs.push_back(ReadOutput(query, 0));
  if (d.state != State::Ready) outputs.clear();
  return outputs;
}

std::vector<RecordedOutput> TRecord::OutputsOf(const std::string& source) const {
  Impl& d = *FImpl;
  std::vector<RecordedOutput> outputs;
  static const std::string kSql = std::string("SELECT ") + kOutputColumns +
                                  " FROM outputs WHERE source_key = ?1 ORDER BY id DESC";
  sqlite3_stmt* query = d.Statement(kSql.c_str());
  if (query == nullptr) return outputs;
  d.Bind(query, 1, d.Key(source));
  std::set<std::pair<std::string, std::string>> seen;
  while (d.Next(query)) {
    RecordedOutput output = ReadOutput(query, 0);
    if (seen.emplace(output.item, d.Key(output.wanted)).second)
      outputs.push_back(std::move(output));
  }
  if (d.state != State::Ready) outputs.clear();
  return outputs;
}

std::optional<RecordStamp> TRecord::SourceStampOf(std::int64_t run) const {
  Impl& d = *FImpl;
  sqlite3_stmt* query = d.Statement(
      "SELECT source_volume, source_file, source_size, source_modified FROM runs WHERE id = ?1");
  if (query == nullptr) return std::nullopt;
  sqlite3_bind_int64(query, 1, run);
  std::optional<RecordStamp> stamp;
  while (d.Next(query))
    if (sqlite3_column_type(query, 3) != SQLITE_NULL)
      stamp = RecordStamp{static_cast<std::uint64_t>(Integer(query, 0)),
                          static_cast<std::uint64_t>(Integer(query, 1)),
                          static_cast<std::uint64_t>(Integer(query, 2)), Integer(query, 3)};
  return stamp;
}

std::vector<RecordedRun> TRecord::Runs(const RunQuery& query) const {
  Impl& d = *FImpl;
  std::vector<RecordedRun> runs;
  if (query.limit <= 0) return runs;
  static constexpr const char* kAll =
      "SELECT id, started, ended, program, profile, source, source_volume, source_file, "
      "source_size, source_modified, source_complete, outcome, error_line FROM runs "
      "WHERE id > ?1 ORDER BY id DESC LIMIT ?2";
  static constexpr const char* kFailed =
      "SELECT id, started, ended, program, profile, source, source_volume, source_file, "
      "source_size, source_modified, source_complete, outcome, error_line FROM runs "
      "WHERE id > ?1 AND outcome IN ('failed', 'aborted') ORDER BY id DESC LIMIT ?2";
  static const std::string kOutputs = std::string("SELECT ") + kOutputColumns +
                                      " FROM outputs WHERE run BETWEEN ?1 AND ?2 ORDER BY run, id";
  static constexpr const char* kCommands =
      "SELECT run, line FROM commands WHERE run BETWEEN ?1 AND ?2 ORDER BY run, seq";

  // One snapshot for the three queries: a run finishing meanwhile is seen
  // whole or not at all.
  if (d.state != State::Ready || !d.Exec("BEGIN")) return runs;
  sqlite3_stmt* select = d.Statement(query.failedOnly ? kFailed : kAll);
  if (select != nullptr) {
    sqlite3_bind_int64(select, 1, query.afterId);
    sqlite3_bind_int(select, 2, query.limit);
    while (d.Next(select)) {
      RecordedRun run;
      run.id = Integer(select, 0);
      run.startedMs = Integer(select, 1);
      run.endedMs = Integer(select, 2);
      run.program = Text(select, 3);
      run.profile = Text(select, 4);
      run.source = Text(select, 5);
      if (sqlite3_column_type(select, 9) != SQLITE_NULL) {
        run.sourceStamp = RecordStamp{static_cast<std::uint64_t>(Integer(select, 6)),
                                      static_cast<std::uint64_t>(Integer(select, 7)),
                                      static_cast<std::uint64_t>(Integer(select, 8)),
                                      Integer(select, 9)};
      }
      run.sourceComplete = Integer(select, 10) != 0;
      run.outcome = OutcomeOfWord(Text(select, 11));
      run.errorLine = Text(select, 12);
      runs.push_back(std::move(run));
    }
  }
  if (!runs.empty() && d.state == State::Ready) {
    // The runs' commands and outputs in one range query each rather than
    // one query per run: runs are newest first, so the range is
    // [last id, first id]; rows of runs not selected (--failed) are passed
    // over.
    std::unordered_map<std::int64_t, std::size_t> index;
    for (std::size_t i = 0; i < runs.size(); ++i) index.emplace(runs[i].id, i);
    const std::int64_t low = runs.back().id, high = runs.front().id;
    if (sqlite3_stmt* commands = d.Statement(kCommands)) {
      sqlite3_bind_int64(commands, 1, low);
      sqlite3_bind_int64(commands, 2, high);
      while (d.Next(commands)) {
        auto found = index.find(Integer(commands, 0));
        if (found != index.end()) runs[found->second].commands.push_back(Text(commands, 1));
      }
    }
    if (sqlite3_stmt* outputs = d.Statement(kOutputs.c_str())) {
      sqlite3_bind_int64(outputs, 1, low);
      sqlite3_bind_int64(outputs, 2, high);
      while (d.Next(outputs)) {
        auto found = index.find(Integer(outputs, 0));
        if (found != index.end()) runs[found->second].outputs.push_back(ReadOutput(outputs, 0));
      }
    }
  }
  sqlite3_exec(d.db, "COMMIT", nullptr, nullptr, nullptr);
  if (d.state != State::Ready) runs.clear();
  return runs;
}

Standing JudgeOutput(const TRecord& record, const std::string& path, const std::string& source,
                     const std::optional<RecordStamp>& current) {
  if (!current) return Standing::Free;
  const std::vector<RecordedOutput> outputs = record.OutputsAt(path);
  if (outputs.empty()) return Standing::Unrecorded;
  const std::string sourceKey = RecordKey(source, record.Rules());
  const auto ours = [&](const RecordedOutput& output) {
    return RecordKey(output.source, record.Rules()) == sourceKey;
  };
  // The newest record that describes the file as it stands: an older one
  // with the same stamp still means that very file is there (a later
  // record at the path was of a file since replaced by this one again).
  for (const RecordedOutput& output : outputs) {
    if (output.stamp != *current) continue;
    if (!ours(output)) return Standing::OtherSource;
    return output.complete ? Standing::OursComplete : Standing::OursPartial;
  }
  return ours(outputs.front()) ? Standing::OursChanged : Standing::Unrecorded;
}

}  // namespace vessora
