#pragma once

// The record of outputs: per user, every run of either program and every
// file a run wrote, kept in one SQLite file. Later runs consult it to tell
// their own earlier outputs from files they did not write (what
// `--overwrite` may replace, what `--skip-existing` may keep).
//
// The record never stops an extraction. A record that cannot be used
// (damaged, locked longer than the wait, in a folder that cannot be made or
// written) makes the TRecord Unavailable: every call then does nothing and
// every query returns nothing, exactly as an empty record would, and
// Problem() gives the reason for a warning. A damaged file is left as it is.
//
// Several programs (two vessora-cli runs, the window and a command line)
// may use one record at once: the file is in WAL mode, and a writer waits up
// to RecordBusyWaitMs for another one to finish.
//
// Threads: a TRecord is not thread-safe (its queries are const, but they
// use its one connection). Give each thread its own TRecord on the same
// file; that is safe.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "vessora/platform/file_names.h"

namespace vessora {

using platform::NameRules;

// What tells a file as it was when recorded from the same path later: its
// identity (device and inode; volume serial and file index on Windows),
// size and modification time in nanoseconds since the epoch.
struct RecordStamp {
  std::uint64_t volume = 0;
  std::uint64_t file = 0;
  std::uint64_t size = 0;
  std::int64_t modifiedNs = 0;
  bool operator==(const RecordStamp&) const = default;
};

struct RecordedOutput {
  std::string source;  // absolute path of the source file
  // What of the source it holds: "tracks=2", "attachments=1", "chapters",
  // "tags", "timestamps=2", "cuesheet"; a form after ';' when not the raw
  // stream: "tracks=2;mka", "tracks=3;srt". Stored as given.
  std::string item;
  std::string wanted;  // the full path the run meant to give it (before any clash)
  std::string path;    // the full path it has
  RecordStamp stamp;   // of the file as written
  // Written in full by a command that finished, from a source that was
  // complete.
  bool complete = false;
  std::int64_t run = 0;  // the run that wrote it (set by the record on reading)
};

// How a run ended; Running while it has not (or its program died first).
enum class RecordedOutcome { Running, Succeeded, Warnings, Failed, Aborted, Skipped, NothingToDo };

// The word for an outcome in machine-readable output ("running",
// "succeeded", "warnings", "failed", "aborted", "skipped", "nothing-to-do");
// never translated.
const char* OutcomeWord(RecordedOutcome outcome);

struct RecordedRun {
  std::int64_t id = 0;  // set by the record
  std::int64_t startedMs = 0;  // ms since the epoch; BeginRun takes now for 0
  std::int64_t endedMs = 0;    // ms since the epoch; 0 while running
  std::string program;  // "vessora", "vessora-cli"
  std::string profile;  // empty when none
  std::string source;   // absolute path of the source file
  std::optional<RecordStamp> sourceStamp;
  bool sourceComplete = true;
  RecordedOutcome outcome = RecordedOutcome::Running;
  std::string errorLine;  // the tool's error line, or empty
  std::vector<std::string> commands;  // the command lines as shown to the user
  std::vector<RecordedOutput> outputs;  // in the order they were added
};

struct RunQuery {
  bool failedOnly = false;  // only runs that ended Failed or Aborted
  int limit = 100;          // at most this many runs (the newest); <= 0: none
  std::int64_t afterId = 0;  // only runs with id > afterId, for following new runs live
};

// How long a call waits for another program's write before it gives up
// (and the record becomes Unavailable).
inline constexpr int RecordBusyWaitMs = 5000;

// The schema version this program writes (PRAGMA user_version). A record
// of a newer version is Unavailable (Problem(): "user_version N"); an
// older one is brought up to date on opening.
inline constexpr int RecordSchemaVersion = 1;

// The record file: $VESSORA_RECORD when set (not empty), else
// platform::StateFolder() + "/record.sqlite" ("\record.sqlite" on
// Windows); empty when neither can be named (the record is then
// Unavailable).
std::string DefaultRecordPath();

// The form in which the record compares a path under `rules`: as it is
// (Posix), or case-blind with '/' taken as '\\' (Windows). Two paths with
// the same key are one path to the record.
std::string RecordKey(const std::string& path, NameRules rules);

class TRecord {
 public:
  enum class State { Ready, Unavailable };

  // Opens the record at `path`, creating it (and its folders) when missing.
  // `rules` says how paths are compared: as given (Posix) or case-blind and
  // with '/' taken as '\' (Windows); every program using one file must use
  // the same rules, which the default does.
  explicit TRecord(std::string path = DefaultRecordPath(),
                   NameRules rules = platform::NativeNameRules());
  ~TRecord();
  TRecord(const TRecord&) = delete;
  TRecord& operator=(const TRecord&) = delete;

  State GetState() const;
  // Why the record is Unavailable: SQLite's message ("file is not a
  // database", "database is locked", ...) or the system's error text for
  // the folder; empty while Ready. Not for the user as it is: the front
  // ends word it, naming Path().
  const std::string& Problem() const;
  const std::string& Path() const;
  NameRules Rules() const;

  // Records a run as Running (its outputs are ignored) and commits at once,
  // so that a run whose program dies stays recorded. Returns its id (> 0),
  // or 0 when Unavailable.
  std::int64_t BeginRun(const RecordedRun& run);

  // Records one output of `run` (output.run is ignored), committed at once:
  // a file in place is recorded even if the program dies next. Nothing
  // happens for run 0 or when Unavailable.
  void AddOutput(std::int64_t run, const RecordedOutput& output);
  // Several outputs of `run` in one commit (faster than one by one).
  void AddOutputs(std::int64_t run, const std::vector<RecordedOutput>& outputs);

  // Records how `run` ended, now.
  void FinishRun(std::int64_t run, RecordedOutcome outcome, const std::string& errorLine,
                 bool sourceComplete);

  // Every record of a file at `path` (of any source), newest first.
  std::vector<RecordedOutput> OutputsAt(const std::string& path) const;

  // The newest record per (item, wanted) of `source`'s outputs, newest
  // first: what a rerun of the source should name them, and whether they
  // are complete.
  std::vector<RecordedOutput> OutputsOf(const std::string& source) const;

  // The runs that match, newest first, each with its commands and outputs.
  std::vector<RecordedRun> Runs(const RunQuery& query) const;

  // The stamp the source of the run `run` had when the run began; nullopt
  // when the run is unknown or its source could not be stamped.
  std::optional<RecordStamp> SourceStampOf(std::int64_t run) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> FImpl;
};

// What the record makes of the file that stands at `path` now, for a run of
// `source`.
enum class Standing {
  Free,          // nothing there
  Unrecorded,    // a file no run recorded there, or recorded with another stamp by another source
  OtherSource,   // an output of another source, unchanged since it was recorded
  OursComplete,  // an output of `source`, complete and unchanged since
  OursPartial,   // an output of `source` recorded as not complete, unchanged since
  OursChanged,   // an output of `source` that changed since (another stamp)
};

// `current`: the stamp of the file at `path` now; nullopt when nothing is
// there. The newest record at `path` with the stamp `current` decides
// (ours or another source's); with none, a file whose newest record at
// `path` is of `source` is OursChanged, any other is Unrecorded. With an
// Unavailable record every file there is Unrecorded.
Standing JudgeOutput(const TRecord& record, const std::string& path, const std::string& source,
                     const std::optional<RecordStamp>& current);

}  // namespace vessora
