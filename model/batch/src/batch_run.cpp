#include "vessora/model/batch_run.h"

#include <chrono>
#include <future>

#include "vessora/model/extractor.h"
#include "vessora/platform/folders.h"
#include "vessora/platform/staging.h"
#include "vessora/platform/system.h"
#include "vessora/runner/console_redirector.h"

namespace vessora {

struct TBatchRun::State {
  mutable std::mutex lock;
  std::condition_variable changed;  // pause, resume, abort, the end
  BatchSnapshot snapshot;
  std::vector<BatchInput> inputs;
  BatchOptions options;
  bool pauseRequested = false;
  bool abortRequested = false;
  // The runner of the file being extracted, for Pause, Resume and Abort;
  // set and cleared by the run's thread under `lock`.
  TConsoleRedirector* console = nullptr;

  void Touch() { ++snapshot.revision; }
};

namespace {

BatchFileOutcome FromRunOutcome(RunOutcomeKind kind) {
  switch (kind) {
    case RunOutcomeKind::Success: return BatchFileOutcome::Succeeded;
    case RunOutcomeKind::Warnings: return BatchFileOutcome::Warnings;
    case RunOutcomeKind::Aborted: return BatchFileOutcome::Aborted;
    default: return BatchFileOutcome::Failed;
  }
}

// The details a file can end with.
BatchDetail Detail(BatchDetail::Code code, std::string path = {}) {
  BatchDetail detail;
  detail.code = code;
  detail.path = std::move(path);
  return detail;
}

BatchDetail LoadDetail(const LoadResult& load) {
  BatchDetail detail = Detail(BatchDetail::Code::LoadFailed);
  detail.load = load;
  return detail;
}

BatchDetail RunDetail(RunOutcome run) {
  BatchDetail detail = Detail(BatchDetail::Code::Run);
  detail.run = std::move(run);
  return detail;
}

// The run's poll period: the end of a file waits for the next poll, so it
// is short (24 files would otherwise lose a noticeable part of a second);
// a poll only copies the output's last bytes.
constexpr auto kPollPeriod = std::chrono::milliseconds(5);

}  // namespace

LoadedFile LoadBatchFile(const std::string& path, const std::string& toolFolder) {
  TMkvExtractor extractor(toolFolder.empty() ? platform::FindToolFolder() : toolFolder);
  LoadedFile loaded;
  // mkvmerge's identification alone: what the batch needs from a file, in
  // one tool run instead of two (see LoadFromIdentification).
  if (extractor.LoadFromIdentification(path)) {
    loaded.contents = ReadContents(extractor);
    loaded.listedFromIdentification = extractor.ListedFromIdentification();
  }
  loaded.result = extractor.LoadResult();
  return loaded;
}

int OutcomeSeverity(BatchFileOutcome outcome) {
  switch (outcome) {
    case BatchFileOutcome::Pending:
    case BatchFileOutcome::Skipped:
    case BatchFileOutcome::Succeeded: return 0;
    case BatchFileOutcome::Warnings:
    case BatchFileOutcome::NothingSelected: return 1;
    default: return 2;
  }
}

TBatchRun::TBatchRun() : FState(std::make_unique<State>()) {}

TBatchRun::~TBatchRun() {
  Abort();
  if (FThread.joinable()) FThread.join();
}

bool TBatchRun::Start(std::vector<BatchInput> inputs, BatchOptions options) {
  if (FThread.joinable()) return false;
  if (options.toolFolder.empty()) options.toolFolder = platform::FindToolFolder();
  if (!platform::FileExists(options.toolFolder + platform::ExecutableName("mkvextract")))
    return false;
  {
    std::lock_guard guard(FState->lock);
    if (FState->snapshot.started) return false;
    for (const BatchInput& input : inputs) {
      BatchFileStatus status;
      status.path = input.path;
      status.contents = input.contents;
      FState->snapshot.files.push_back(std::move(status));
    }
    FState->inputs = std::move(inputs);
    FState->options = std::move(options);
    FState->snapshot.started = true;
    FState->Touch();
  }
  FThread = std::thread([this] { Work(); });
  return true;
}

BatchSnapshot TBatchRun::Snapshot() const {
  std::lock_guard guard(FState->lock);
  BatchSnapshot copy = FState->snapshot;
  copy.paused = FState->pauseRequested;
  copy.aborted = FState->abortRequested;
  return copy;
}

void TBatchRun::Pause() {
  std::lock_guard guard(FState->lock);
  if (FState->snapshot.finished) return;
  FState->pauseRequested = true;
  if (FState->console) FState->console->SuspendProcess();
  FState->Touch();
  FState->changed.notify_all();
}

void TBatchRun::Resume() {
  std::lock_guard guard(FState->lock);
  FState->pauseRequested = false;
  if (FState->console) FState->console->ResumeProcess();
  FState->Touch();
  FState->changed.notify_all();
}

void TBatchRun::Abort() {
  std::lock_guard guard(FState->lock);
  if (FState->snapshot.finished || !FState->snapshot.started) return;
  FState->abortRequested = true;
  FState->pauseRequested = false;
  if (FState->console) FState->console->Abort();
  FState->Touch();
  FState->changed.notify_all();
}

bool TBatchRun::IsPaused() const {
  std::lock_guard guard(FState->lock);
  return FState->pauseRequested;
}

bool TBatchRun::IsFinished() const {
  std::lock_guard guard(FState->lock);
  return FState->snapshot.finished;
}

void TBatchRun::Wait() {
  std::unique_lock guard(FState->lock);
  FState->changed.wait(guard, [this] { return FState->snapshot.finished; });
}

bool TBatchRun::WaitFor(int milliseconds) {
  std::unique_lock guard(FState->lock);
  return FState->changed.wait_for(guard, std::chrono::milliseconds(milliseconds),
                                  [this] { return FState->snapshot.finished; });
}

void TBatchRun::Work() {
  State& state = *FState;
  const BatchOptions& options = state.options;  // fixed once started
  TBatchNamer namer(options.naming, options.toolFolder);
  // No output may land on any file of the batch, also one not read yet.
  for (const BatchInput& input : state.inputs) namer.AddInput(input.path);
  const std::size_t count = state.inputs.size();
  std::size_t done = 0;

  // Records a file's end; under the lock.
  // A finish without a detail keeps the note the file has.
  auto finish = [&](std::size_t i, BatchFileOutcome outcome, BatchDetail detail) {
    BatchFileStatus& file = state.snapshot.files[i];
    file.state = BatchFileState::Finished;
    file.outcome = outcome;
    if (detail.code != BatchDetail::Code::None) file.detail = std::move(detail);
    if (OutcomeSeverity(outcome) == 0) file.progress = 100;
    switch (outcome == BatchFileOutcome::NotRun    ? -1
            : outcome == BatchFileOutcome::Skipped ? -2
                                                   : OutcomeSeverity(outcome)) {
      case -1: ++state.snapshot.notRun; break;
      case -2: ++state.snapshot.skipped; break;
      case 0: ++state.snapshot.succeeded; break;
      case 1: ++state.snapshot.warned; break;
      default: ++state.snapshot.failed; break;
    }
    ++done;
    state.snapshot.progress = static_cast<int>(done * 100 / count);
    state.snapshot.current.reset();
    state.Touch();
  };

  // With a second core, the next file is read (mkvmerge) while the tool
  // extracts this one: measured on two idle cores, a 24-file batch took
  // 2.4 s this way against 3.4 s one after the other. On one core they
  // would only take turns.
  const bool prefetch = std::thread::hardware_concurrency() > 1;
  std::future<LoadedFile> next;
  std::size_t nextIndex = count;

  for (std::size_t i = 0; i < count; ++i) {
    {
      std::unique_lock guard(state.lock);
      state.changed.wait(guard, [&] { return !state.pauseRequested || state.abortRequested; });
      if (state.abortRequested) break;
      state.snapshot.current = i;
      state.snapshot.files[i].state = BatchFileState::Reading;
      state.Touch();
    }

    // Read (unless it was), select, plan: no lock held while the tools run.
    std::optional<FileContents> contents = state.inputs[i].contents;
    BatchDetail note;
    if (!contents) {
      LoadedFile loaded = nextIndex == i
                              ? next.get()
                              : LoadBatchFile(state.inputs[i].path, options.toolFolder);
      if (!loaded.contents) {
        std::lock_guard guard(state.lock);
        finish(i, BatchFileOutcome::LoadFailed,
               LoadDetail(loaded.result));
        continue;
      }
      contents = std::move(loaded.contents);
      if (loaded.listedFromIdentification) note.code = BatchDetail::Code::ListedFromIdentification;
    }
    // A file cut short gives only what the tools read: never a plain success.
    if (contents->incomplete) note.code = BatchDetail::Code::Incomplete;
    const std::vector<std::size_t> selected = Select(*contents, options.rules);
    FilePlan plan;
    if (!selected.empty()) plan = namer.PlanFile(*contents, selected, options.skipExisting);
    {
      std::lock_guard guard(state.lock);
      BatchFileStatus& file = state.snapshot.files[i];
      file.contents = contents;
      file.selected = selected;
      file.outputs = plan.outputs;
      file.relativeNames = plan.relativeNames;
      file.skipped = plan.run.Skipped;
      file.detail = note;
      state.Touch();
      if (selected.empty()) {
        finish(i, BatchFileOutcome::NothingSelected, BatchDetail{});
        continue;
      }
      if (plan.run.Commands.empty()) {
        finish(i, BatchFileOutcome::Skipped, BatchDetail{});
        continue;
      }
    }

    if (!options.overwrite) {
      const std::vector<std::string> existing = ExistingOutputs(plan.run);
      if (!existing.empty()) {
        std::lock_guard guard(state.lock);
        finish(i, BatchFileOutcome::OutputsExist,
               [&] {
                 BatchDetail detail = Detail(BatchDetail::Code::OutputsExist);
                 detail.files = existing;
                 return detail;
               }());
        continue;
      }
    }
    if (!options.naming.outFolder.empty() && !platform::DirectoryExists(plan.folder)) {
      std::lock_guard guard(state.lock);
      finish(i, BatchFileOutcome::Failed,
             Detail(platform::LookUpDenied(plan.folder) ? BatchDetail::Code::OutputFolderDenied
                                                        : BatchDetail::Code::OutputFolderMissing,
                    plan.folder));
      continue;
    }
    std::string folderError;
    // The subfolders made for this file, parents first: a file that fails
    // takes those that stay empty away again.
    std::vector<std::string> madeFolders;
    auto removeEmptyFolders = [&] {
      for (auto it = madeFolders.rbegin(); it != madeFolders.rend(); ++it)
        platform::RemoveEmptyFolder(*it);
    };
    // Never through a link: a subfolder that is one could lead anywhere.
    for (const std::string& folder : plan.subfolders) {
      const bool existed = platform::PathTaken(folder);
      folderError = platform::CreateFoldersBelow(plan.folder, folder);
      if (!folderError.empty()) break;
      if (!existed) madeFolders.push_back(folder);
    }
    if (!folderError.empty()) {
      removeEmptyFolders();
      std::lock_guard guard(state.lock);
      finish(i, BatchFileOutcome::Failed,
             Detail(BatchDetail::Code::FolderNotMade, folderError));
      continue;
    }

    // The run: one command under a guard, as a single-file run.
    TMkvExtractor extractor(options.toolFolder);
    OutputGuard outputGuard(plan.run);
    if (std::string error = outputGuard.Stage(); !error.empty()) {
      removeEmptyFolders();
      std::lock_guard guard(state.lock);
      finish(i, BatchFileOutcome::Failed,
             RunDetail({RunOutcomeKind::Failed, RunFailure::NotStaged, std::move(error)}));
      continue;
    }
    {
      std::lock_guard guard(state.lock);
      if (state.abortRequested) {
        removeEmptyFolders();
        break;
      }
      extractor.StartRun(outputGuard.Plan());
      state.console = extractor.Console.get();
      BatchFileStatus& file = state.snapshot.files[i];
      file.state = BatchFileState::Running;
      file.commandLine = plan.run.Commands.front().CommandLine;
      state.Touch();
    }
    if (prefetch && i + 1 < count && !state.inputs[i + 1].contents) {
      next = std::async(std::launch::async, LoadBatchFile, state.inputs[i + 1].path,
                        options.toolFolder);
      nextIndex = i + 1;
    }
    while (extractor.IsProcessActive()) {
      std::this_thread::sleep_for(kPollPeriod);
      const int progress = extractor.Progress();
      std::lock_guard guard(state.lock);
      // A pause that came before the tool had started finds it now.
      if (state.pauseRequested) extractor.Console->SuspendProcess();
      BatchFileStatus& file = state.snapshot.files[i];
      if (progress != file.progress) {
        file.progress = progress;
        state.snapshot.progress = static_cast<int>((done * 100 + static_cast<std::size_t>(progress)) / count);
        state.Touch();
      }
    }
    FinishedRun run = outputGuard.Finish(*extractor.Console);
    if (run.Written.empty()) removeEmptyFolders();
    {
      std::lock_guard guard(state.lock);
      state.console = nullptr;
      BatchFileStatus& file = state.snapshot.files[i];
      file.written = run.Written;
      file.removed = run.Removed;
      if (!run.Results.empty()) file.toolOutput = ReadableToolOutput(run.Results.front().output);
      // What the tool said, else the note on the file.
      const BatchDetail detail =
          run.Outcome.cause != RunFailure::None ? RunDetail(run.Outcome) : note;
      BatchFileOutcome outcome = FromRunOutcome(run.Outcome.kind);
      if (contents->incomplete && outcome == BatchFileOutcome::Succeeded)
        outcome = BatchFileOutcome::Warnings;
      finish(i, outcome, detail);
    }
  }

  std::lock_guard guard(state.lock);
  // Only a file whose tool was stopped was aborted; the others never began.
  for (std::size_t i = 0; i < count; ++i)
    if (state.snapshot.files[i].state != BatchFileState::Finished)
      finish(i,
             state.snapshot.files[i].state == BatchFileState::Running ? BatchFileOutcome::Aborted
                                                                       : BatchFileOutcome::NotRun,
             BatchDetail{});
  state.snapshot.current.reset();
  state.snapshot.finished = true;
  state.pauseRequested = false;
  state.Touch();
  state.changed.notify_all();
}

}  // namespace vessora
