#pragma once

// A batch run: the files of a batch extracted one after another on a thread
// of the run's own, each with ONE mkvextract call, its outputs checked and
// guarded as a single-file run's are (ExistingOutputs, OutputGuard). A file
// that fails does not stop the others.
//
// Threads: Start, Snapshot, Pause, Resume, Abort, Wait and the destructor
// are for the owner's thread (the UI thread, which polls Snapshot on a timer,
// or the CLI's main thread); they never wait for a tool, except Wait and the
// destructor. The run's thread loads, plans and runs.

#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "vessora/model/batch_items.h"
#include "vessora/model/extract_run.h"
#include "vessora/model/batch_names.h"
#include "vessora/model/batch_rules.h"
#include "vessora/model/load_result.h"
#include "vessora/runner/run_outcome.h"

namespace vessora {

// One file read for a batch (TMkvExtractor::LoadFromIdentification: from
// mkvmerge's identification alone, whose escaped JSON no name of the file
// can add an item to; with the report and its check when mkvmerge is
// missing).
struct LoadedFile {
  LoadResult result;                      // Loaded, or why not
  bool listedFromIdentification = false;  // see TMkvExtractor
  std::optional<FileContents> contents;   // set when result is Loaded
};

// Loads `path` with the tools in `toolFolder` (empty: platform::FindToolFolder)
// and reads its items. Blocks while mkvmerge runs (mkvinfo instead, where
// mkvmerge is missing): the window calls it off its UI thread. Thread-safe
// (nothing is shared).
LoadedFile LoadBatchFile(const std::string& path, const std::string& toolFolder = {});

struct BatchOptions {
  std::vector<SelectionRule> rules;
  BatchNaming naming;
  // Replace outputs that exist already. Without it a file whose outputs
  // exist is not extracted (OutputsExist) and the run goes on with the next.
  bool overwrite = false;
  // Take outputs that exist already as done (resuming a run): only the
  // items whose outputs are missing are extracted; a file whose outputs all
  // exist is Skipped. Nothing that exists is replaced.
  bool skipExisting = false;
  // The tools' folder, ending in a separator; empty: platform::FindToolFolder.
  std::string toolFolder;
  // Existing files the owner agreed to replace before the run, as they
  // were when agreed (platform::StampOf); only those are replaced, and
  // only while they are unchanged. Existing files a file's outputs would
  // replace that are not among them (known only once the file is read: a
  // size rule, one-track Matroska files) are asked about when askConsent
  // (see BatchSnapshot::question), else the file is OutputsExist. Not
  // used with overwrite or skipExisting.
  std::map<std::string, platform::FileStamp> agreed;
  bool askConsent = false;
  // The record of outputs (TRecord): asked for what earlier runs wrote and
  // written to, unless useRecord is false; opened on the run's thread at
  // recordPath (empty: DefaultRecordPath()).
  bool useRecord = true;
  std::string recordPath;
  std::string program = "vessora";
  std::string profile;
  // Text subtitles written without the UTF-8 byte-order mark
  // (RemoveByteOrderMarks once the file's tools are done); a file that
  // cannot be rewritten makes the outcome Warnings at best.
  bool noBom = false;
  // Folders the owner made for this run (MakeOutputFolder's `made`): like
  // those the run makes itself, they are removed at its end when they are
  // left empty (an abort, every file failed).
  std::vector<std::string> madeFolders;
};

// A file handed to the run: its path, and its items when they were read
// already (LoadBatchFile), so that they are not read twice.
struct BatchInput {
  std::string path;
  std::optional<FileContents> contents;
};

enum class BatchFileState {
  Waiting,   // its turn has not come
  Reading,   // the tools read it
  Running,   // mkvextract works on it
  Finished,  // see its outcome
};

enum class BatchFileOutcome {
  Pending,          // not finished
  Succeeded,        // mkvextract exited 0
  Warnings,         // mkvextract exited 1, or exited 0 on a file cut short
  NothingSelected,  // the rules take none of its items; nothing ran (a warning)
  LoadFailed,       // it could not be read (not Matroska, damaged, missing, ...)
  OutputsExist,     // outputs exist and overwrite was not allowed; nothing ran
  Failed,           // the tool failed, could not start, or a folder could not be made
  Aborted,          // aborted while its tool ran
  NotRun,           // never started: the run was aborted before its turn
  Skipped,          // skipExisting, and every output it would write exists
  SizesUnread,      // a rule picks by size and the track sizes could not be read
};

// 0 for Succeeded, Skipped (and Pending), 1 for Warnings and NothingSelected, 2 for
// the rest: the CLI's exit status is the worst over the files. NotRun is 2
// too (the batch is not done), though it is counted apart from failures.
int OutcomeSeverity(BatchFileOutcome outcome);

// What stands beside a file's outcome, as a value the front ends word: the
// short reason beside a bad outcome, or a note on a good one.
struct BatchDetail {
  enum class Code {
    None,
    ListedFromIdentification,  // the list came from mkvmerge's identification
                               // because the report disagreed with it
    Incomplete,                // the file is cut short (LoadResult::incomplete)
    LoadFailed,                // `load` says why
    OutputsExist,              // `files`: the outputs that exist
    OutputFolderMissing,       // `path`: the output folder
    OutputFolderDenied,        // `path`: the output folder, which may not be looked into
    OutputFolderNotWritable,   // `path`: the output folder, which takes no new file
                               // from this process
    FolderNotMade,             // `path`: the system's reason, naming the folder
    Run,                       // `run`: how the tool's run went (its cause is set)
    ByteOrderMarkKept,         // `files`: "PATH: reason" of the text subtitles that
                               // could not be rewritten without their mark
    KeptExisting,              // `relocated`: files at output names that were kept,
                               // the outputs written under other names
  };
  Code code = Code::None;
  LoadResult load;
  RunOutcome run;
  std::vector<std::string> files;
  std::vector<RelocatedOutput> relocated;
  std::string path;
};

// Makes the output folder `folder` with the folders above it when it does
// not exist yet, as mkvextract makes the folders of its outputs. Nothing
// when it exists (or was made) and files may be created in it; else why
// not: OutputFolderDenied when it may not be looked into, FolderNotMade
// with the system's reason, OutputFolderNotWritable when it takes no new
// file. `made` (when given) gets the folders this call created, the
// deepest first, so that a run that leaves them empty can take them away
// again (RemoveEmptyFolders in output_files.h).
std::optional<BatchDetail> MakeOutputFolder(const std::string& folder,
                                            std::vector<std::string>* made = nullptr);


struct BatchFileStatus {
  std::string path;  // as handed to Start
  BatchFileState state = BatchFileState::Waiting;
  BatchFileOutcome outcome = BatchFileOutcome::Pending;
  // The reason beside a bad outcome (why it could not be read, the tool's
  // failure, the existing outputs), or the note on a good one.
  BatchDetail detail;
  // Everything the tool printed, as a person reads it (ReadableToolOutput);
  // empty until it ran.
  std::string toolOutput;
  // While Reading: the whole file is being read for its track sizes (a rule
  // picks by size and the file has no statistics tags; ReadTrackSizes).
  bool readingSizes = false;
  // Once read: its items; the selected ones (indexes into contents->items);
  // the plan (output names and the command line).
  std::optional<FileContents> contents;
  std::vector<std::size_t> selected;
  std::vector<std::string> outputs;        // planned, full paths
  std::vector<std::string> relativeNames;  // planned, relative to the folder
  std::string commandLine;                 // empty when nothing ran
  std::vector<std::string> written;        // the outputs it wrote (when finished)
  std::vector<std::string> removed;        // unfinished outputs removed again
  std::vector<std::string> skipped;        // outputs that existed, taken as done
  // Outputs found with the same bytes at their names (nothing written);
  // outputs moved in under another name than planned, the file there kept;
  // existing files at names the file chose, kept (their outputs took
  // other names).
  std::vector<std::string> unchanged;
  std::vector<RelocatedOutput> relocated;
  std::vector<std::string> keptAside;
  int progress = 0;  // 0..100 while running; 100 once it finished well
  // While running: the step that runs ("batch", "tracks"; "ocr" and "srt"
  // for subtitles made SRT), as PlannedCommand::Mode names it.
  std::string step;
};

// The run asks its owner before a file's outputs replace existing files
// that were not agreed to before the run (BatchOptions::askConsent).
struct BatchQuestion {
  std::size_t file = 0;                // index into files
  std::vector<std::string> existing;   // exactly the files it would replace
};

struct BatchSnapshot {
  std::vector<BatchFileStatus> files;  // in the order handed to Start
  // Set while the run waits for Answer.
  std::optional<BatchQuestion> question;
  // Why the record of outputs could not be used (the run went ahead as
  // carefully as with an empty record); empty when it could.
  std::string recordProblem;
  // The file being read or run; nullopt before the start, between files and
  // after the end.
  std::optional<std::size_t> current;
  bool started = false;
  bool finished = false;  // every file has its outcome; the thread is done
  bool paused = false;
  bool aborted = false;
  int progress = 0;       // the whole batch, 0..100 (files done + the current one's share)
  std::size_t succeeded = 0;  // finished files by OutcomeSeverity: 0
  std::size_t warned = 0;     //                                   1
  std::size_t failed = 0;     //                                   2
  std::size_t notRun = 0;     // NotRun: not among the failed
  std::size_t skipped = 0;    // Skipped: not among the succeeded
  // Grows with every change, so that a poller can skip an unchanged view.
  std::uint64_t revision = 0;
};

class TBatchRun {
 public:
  TBatchRun();
  // Aborts a run still working and waits for its thread.
  ~TBatchRun();
  TBatchRun(const TBatchRun&) = delete;
  TBatchRun& operator=(const TBatchRun&) = delete;

  // Starts the run over `inputs` in order. For each file: reads it (unless
  // its contents were given), selects its items by the rules, plans its
  // outputs (one TBatchNamer for the whole run, so names never clash across
  // files), checks for existing outputs (see BatchOptions::overwrite), makes
  // the subfolders, runs its one mkvextract command under an OutputGuard,
  // and records the outcome. On a machine with more than two cores the next
  // file is read (on a thread of its own) while the tool works on one, so
  // that reading costs the batch no time of its own. Returns false (and
  // does nothing) when this
  // object has been started before or the tools are missing (no
  // mkvextract in the tool folder): a TBatchRun runs once.
  bool Start(std::vector<BatchInput> inputs, BatchOptions options);

  // A copy of the whole state; cheap enough to take every 500 ms.
  BatchSnapshot Snapshot() const;

  // Stops the running tool (its process group) and holds the run before its
  // next file; Resume continues both. Like the single-file run's.
  void Pause();
  void Resume();
  // Ends the running tool at once (its unfinished outputs are removed, as
  // after a single-file abort; that file is Aborted) and finishes every file
  // whose tool had not started as NotRun. Works while paused.
  void Abort();

  // The owner's answer to the question in the snapshot: Replace replaces
  // exactly the files asked about (as they were when asked), KeepExisting
  // keeps them and extracts the rest of the file, Refuse extracts nothing
  // of that file and ends the run (the files after it are NotRun).
  void Answer(ConsentAnswer answer);

  bool IsPaused() const;
  // True once every file has its outcome.
  bool IsFinished() const;
  // Blocks until IsFinished (the CLI waits this way, polling for Ctrl+C in
  // between with WaitFor).
  void Wait();
  // Waits at most `milliseconds`; true when finished.
  bool WaitFor(int milliseconds);

 private:
  struct Impl;
  void Work();  // the thread body
  std::unique_ptr<Impl> impl_;
  std::thread FThread;
};

}  // namespace vessora
