#pragma once

// One extraction run of one file, from its plan to its end: the plan, the
// outputs that exist already (a run that would replace them waits for the
// owner's consent), the temporary folders (OutputGuard::Stage), the start on
// the extractor's runner, the polls while the tool works, and the end (the
// finished commands' files moved into place, the unfinished ones removed,
// the run judged). Front ends drive it and show its snapshots; they word
// nothing it decides. The main window and the command line run one file
// with it; the batch run runs each of its files with one.
//
// Threads: none of its own. Every call comes from the owner's thread, or
// is serialised by the owner (the batch run holds its lock around every
// call); the tool runs on the extractor's runner thread.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "vessora/model/extractor.h"
#include "vessora/model/output_files.h"
#include "vessora/runner/run_outcome.h"

namespace vessora {

enum class ExtractRunState {
  Idle,          // not begun
  NeedsConsent,  // outputs exist: waits for Consent (existing names them)
  Ready,         // planned and agreed: waits for Start
  Running,       // the tool works (or is paused)
  Finished,      // see end and outcome
};

// How a finished run ended.
enum class ExtractRunEnd {
  None,         // not finished
  Ran,          // its commands ran (or were aborted); see outcome
  Refused,      // the owner refused to replace existing outputs: nothing ran
  NothingLeft,  // every output existed and the owner kept them: nothing ran
  StageFailed,  // a temporary folder could not be made: nothing ran;
                // outcome is Failed with the reason as its detail
};

// The owner's answer when outputs exist.
enum class ConsentAnswer {
  Replace,       // replace them
  KeepExisting,  // take them as done and extract only what is missing
  Refuse,        // run nothing
};

struct ExtractRunSnapshot {
  ExtractRunState state = ExtractRunState::Idle;
  ExtractRunEnd end = ExtractRunEnd::None;
  // While running: the queue item's name ("tracks", ...) and the latest
  // percentage the tool printed; the user's pause request.
  std::string command;
  int percent = 0;
  bool paused = false;
  // NeedsConsent: the existing files the run would replace (earlier
  // outputs of the source, files at names of our own composition).
  std::vector<std::string> existing;
  // Existing files at names the file chose that are no earlier output of
  // the source: never replaced; those outputs take the next free name.
  std::vector<std::string> keptAside;
  // Finished: the outcome over all commands, with every command's result.
  RunOutcome outcome;
  std::vector<CommandResult> results;
  std::vector<std::string> written;  // outputs the finished commands wrote, where they are
  std::vector<std::string> removed;  // unfinished outputs removed again
  // Among written: outputs whose bytes stood there already (nothing was
  // written). Outputs moved in under another name than planned because
  // the file at that name was not one the run could replace.
  std::vector<std::string> unchanged;
  std::vector<RelocatedOutput> relocated;
  // The record of outputs could not be used (damaged, locked): why. The
  // run went ahead as carefully as with an empty record.
  std::string recordProblem;
  // Text subtitles that keep their byte-order mark although it was to go
  // (TakeOffByteOrderMarks): "PATH: reason".
  std::vector<std::string> marksKept;
  // Outputs that existed and were taken as done (ConsentAnswer::KeepExisting
  // or a plan made that way), and outputs that got another name than meant.
  std::vector<std::string> skipped;
  std::vector<RenamedOutput> renamed;
  // The command lines as shown (final names), in order, once planned.
  std::vector<std::string> commandLines;
};

// Who runs an extraction, for the record of outputs.
struct RunRecording {
  // The record to ask and write; none when null (nothing is known of
  // earlier runs, nothing is written down). Not owned; used on the
  // owner's thread only.
  TRecord* record = nullptr;
  std::string source;   // the source's absolute path
  bool sourceComplete = true;  // false for a file cut short
  std::string program;  // "vessora", "vessora-cli"
  std::string profile;  // the profile the run follows; empty when none
};

class TExtractRun {
 public:
  // Makes the plan; `skipExisting` asks for the plan that takes existing
  // outputs as done (see TMkvExtractor::PlanRun).
  using Planner = std::function<RunPlan(bool skipExisting)>;

  // Runs on `extractor`'s runner; the extractor must outlive this object.
  explicit TExtractRun(TMkvExtractor& extractor);
  // A run still working is aborted and finished (its unfinished outputs
  // removed) first.
  ~TExtractRun();
  TExtractRun(const TExtractRun&) = delete;
  TExtractRun& operator=(const TExtractRun&) = delete;

  // Whom the run asks about earlier runs and where it writes itself down
  // (see RunRecording). Call before Begin.
  void Record(RunRecording recording);
  // Text subtitles lose the UTF-8 byte-order mark the tool writes, before
  // they are moved in (OutputGuard::TakeOffByteOrderMarks). Before Start.
  void TakeOffByteOrderMarks(bool takeOff);

  // Plans the run (planner(false)) and sorts the existing files at its
  // outputs' names (SortExistingFiles): NeedsConsent when it would replace
  // any, else Ready. Only from Idle; a TExtractRun runs once.
  ExtractRunState Begin(Planner planner);
  // The window's and the command line's run: `calls` into `folder` (ending
  // in a separator), planned by the extractor.
  ExtractRunState Begin(const std::vector<ExtractCall>& calls, const std::string& folder);
  // Folders the owner made for this run's outputs (MakeOutputFolder's
  // `made`, the main window's): those the run leaves empty are removed
  // when it finishes, whatever its end (an abort, a failure, a refusal),
  // so that only folders that hold an output stay. Call before Start.
  void MadeFolders(std::vector<std::string> folders);
  // The answer to NeedsConsent: Ready, or Finished (Refused, NothingLeft).
  // Replace agrees to replace exactly the files listed in `existing` as
  // they were when listed: one that changes before its output is moved in
  // is kept, and the output takes the next free name. KeepExisting plans
  // again with planner(true) (outputs the record holds as done are left
  // out) and agrees only to redo the source's own partial or changed
  // outputs; every other existing file is kept.
  ExtractRunState Consent(ConsentAnswer answer);
  // Replace, agreeing to exactly the files in `agreed` as stamped there
  // (the stamps taken when the owner asked), and, with `andTheRest`, to
  // every other file listed in `existing` as it was then. A listed file
  // not agreed to is kept; its output takes the next free name.
  ExtractRunState ConsentTo(const std::map<std::string, platform::FileStamp>& agreed,
                            bool andTheRest);
  // From Ready: stages the outputs (OutputGuard::Stage) and hands the
  // commands to the extractor's runner: Running, or Finished (StageFailed).
  ExtractRunState Start();

  // Looks at the running tool; the first poll that finds the runner done
  // finishes the run (waits for the runner to let go of the tool, moves the
  // files into place or removes them, judges the run). Cheap enough for
  // every timer tick.
  const ExtractRunSnapshot& Poll();
  // The state as the last Begin, Consent or Poll left it.
  const ExtractRunSnapshot& Snapshot() const;
  ExtractRunState State() const { return Snapshot().state; }

  // Pause stops the tool (a pause before it started stops it as it starts,
  // when polled); Resume continues; Abort ends the tool at once and the
  // next poll finishes the run. Do nothing unless running.
  void Pause();
  void Resume();
  void Abort();
  // Aborts a run still working and finishes it now (a run that waits for
  // consent or for Start ends as Refused); afterwards the state is
  // Finished, or Idle when it never began.
  void AbortAndFinish();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace vessora
