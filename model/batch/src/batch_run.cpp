#include "vessora/model/batch_run.h"

#include <chrono>
#include <future>

#include "vessora/model/byte_order_mark.h"
#include "vessora/model/extract_run.h"
#include "vessora/model/extractor.h"
#include "vessora/platform/files.h"
#include "vessora/platform/folders.h"
#include "vessora/platform/staging.h"
#include "vessora/platform/system.h"

namespace vessora {

struct TBatchRun::Impl {
  mutable std::mutex lock;
  std::condition_variable changed;  // pause, resume, abort, the end
  BatchSnapshot snapshot;
  std::vector<BatchInput> inputs;
  BatchOptions options;
  bool pauseRequested = false;
  bool abortRequested = false;
  std::optional<ConsentAnswer> answer;  // to snapshot.question
  // The run of the file being extracted, for Pause, Resume and Abort; set
  // and cleared by the run's thread under `lock`, and every call into it is
  // made under `lock`.
  TExtractRun* run = nullptr;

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

std::optional<BatchDetail> MakeOutputFolder(const std::string& folder,
                                            std::vector<std::string>* made) {
  if (!platform::DirectoryExists(folder)) {
    if (platform::LookUpDenied(folder))
      return Detail(BatchDetail::Code::OutputFolderDenied, folder);
    // The folders that are missing now, the deepest first: those this
    // call makes.
    std::vector<std::string> missing;
    std::string path = folder;
    while (!path.empty() && path.back() == platform::PathSeparator()) path.pop_back();
    while (!path.empty() && !platform::PathTaken(path)) {
      missing.push_back(path);
      const std::size_t cut = path.find_last_of(platform::PathSeparator());
      if (cut == std::string::npos || cut == 0) break;
      path.erase(cut);
    }
    if (const std::optional<platform::Error> error = platform::CreateFolders(folder))
      return Detail(BatchDetail::Code::FolderNotMade,
                    error->path.empty() ? folder + ": " + error->message : error->Text());
    if (made) made->insert(made->end(), missing.begin(), missing.end());
  }
  // Asked before the tool runs, so that the failure is named as what it
  // is rather than by the tool's or the system's code for it.
  if (!platform::FolderWritable(folder))
    return Detail(BatchDetail::Code::OutputFolderNotWritable, folder);
  return std::nullopt;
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

TBatchRun::TBatchRun() : impl_(std::make_unique<Impl>()) {}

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
    std::lock_guard guard(impl_->lock);
    if (impl_->snapshot.started) return false;
    for (const BatchInput& input : inputs) {
      BatchFileStatus status;
      status.path = input.path;
      status.contents = input.contents;
      impl_->snapshot.files.push_back(std::move(status));
    }
    impl_->inputs = std::move(inputs);
    impl_->options = std::move(options);
    impl_->snapshot.started = true;
    impl_->Touch();
  }
  FThread = std::thread([this] { Work(); });
  return true;
}

BatchSnapshot TBatchRun::Snapshot() const {
  std::lock_guard guard(impl_->lock);
  BatchSnapshot copy = impl_->snapshot;
  copy.paused = impl_->pauseRequested;
  copy.aborted = impl_->abortRequested;
  return copy;
}

void TBatchRun::Pause() {
  std::lock_guard guard(impl_->lock);
  if (impl_->snapshot.finished) return;
  impl_->pauseRequested = true;
  if (impl_->run) impl_->run->Pause();
  impl_->Touch();
  impl_->changed.notify_all();
}

void TBatchRun::Resume() {
  std::lock_guard guard(impl_->lock);
  impl_->pauseRequested = false;
  if (impl_->run) impl_->run->Resume();
  impl_->Touch();
  impl_->changed.notify_all();
}

void TBatchRun::Abort() {
  std::lock_guard guard(impl_->lock);
  if (impl_->snapshot.finished || !impl_->snapshot.started) return;
  impl_->abortRequested = true;
  impl_->pauseRequested = false;
  if (impl_->run) impl_->run->Abort();
  impl_->Touch();
  impl_->changed.notify_all();
}

void TBatchRun::Answer(ConsentAnswer answer) {
  std::lock_guard guard(impl_->lock);
  if (!impl_->snapshot.question) return;
  impl_->answer = answer;
  impl_->changed.notify_all();
}

bool TBatchRun::IsPaused() const {
  std::lock_guard guard(impl_->lock);
  return impl_->pauseRequested;
}

bool TBatchRun::IsFinished() const {
  std::lock_guard guard(impl_->lock);
  return impl_->snapshot.finished;
}

void TBatchRun::Wait() {
  std::unique_lock guard(impl_->lock);
  impl_->changed.wait(guard, [this] { return impl_->snapshot.finished; });
}

bool TBatchRun::WaitFor(int milliseconds) {
  std::unique_lock guard(impl_->lock);
  return impl_->changed.wait_for(guard, std::chrono::milliseconds(milliseconds),
                                  [this] { return impl_->snapshot.finished; });
}

void TBatchRun::Work() {
  Impl& state = *impl_;
  const BatchOptions& options = state.options;  // fixed once started
  TBatchNamer namer(options.naming, options.toolFolder);
  // The record lives on this thread: SQLite handles are not shared.
  std::optional<TRecord> record;
  if (options.useRecord) {
    record.emplace(options.recordPath.empty() ? DefaultRecordPath() : options.recordPath);
    if (record->GetState() == TRecord::State::Ready) {
      namer.UseRecord(&*record);
    } else {
      std::lock_guard guard(state.lock);
      state.snapshot.recordProblem = record->Problem();
      state.Touch();
    }
  }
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
  // The output folders this run made; those left empty at its end go again.
  std::vector<std::string> madeOutputFolders;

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
    // Sizes are counted, never guessed: a rule that picks by size has the
    // whole file read once when its statistics tags are missing.
    if (RulesNeedSizes(options.rules) && LacksTrackSizes(*contents)) {
      {
        std::lock_guard guard(state.lock);
        state.snapshot.files[i].readingSizes = true;
        state.Touch();
      }
      // The reading step shows its progress as the file's; an abort ends it.
      const bool read = ReadTrackSizes(*contents, options.toolFolder, [&](int percent) {
        std::lock_guard guard(state.lock);
        BatchFileStatus& file = state.snapshot.files[i];
        if (file.progress != percent) {
          file.progress = percent;
          state.Touch();
        }
        return !state.abortRequested;
      });
      std::lock_guard guard(state.lock);
      state.snapshot.files[i].readingSizes = false;
      state.snapshot.files[i].progress = 0;
      if (state.abortRequested) break;
      if (!read) {
        finish(i, BatchFileOutcome::SizesUnread, {});
        continue;
      }
    }
    const std::vector<std::size_t> selected = Select(*contents, options.rules);
    FilePlan plan;
    // The owner may answer 'keep the existing files' for this file during
    // the run: it is then planned again from the names as they stood.
    std::optional<TBatchNamer> namerBefore;
    if (options.askConsent && !options.overwrite && !options.skipExisting) namerBefore = namer;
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

    // The run: one command under a guard, as a single-file run. The
    // batch's choice answers for existing outputs.
    TMkvExtractor extractor(options.toolFolder);
    TExtractRun run(extractor);
    run.TakeOffByteOrderMarks(options.noBom);
    if (record)
      run.Record({&*record, platform::AbsolutePath(contents->path), !contents->incomplete,
                  options.program, options.profile});
    auto planner = [&](bool keepExisting) {
      if (keepExisting && namerBefore) {
        namer = *namerBefore;
        plan = namer.PlanFile(*contents, selected, true);
      }
      return plan.run;
    };
    if (run.Begin(planner) == ExtractRunState::NeedsConsent) {
      // The batch's choice answers for existing files, or the owner does.
      const std::vector<std::string> existing = run.Snapshot().existing;
      std::vector<std::string> unasked;
      for (const std::string& path : existing)
        if (!options.agreed.count(path)) unasked.push_back(path);
      std::optional<ConsentAnswer> answer;
      if (options.overwrite) {
        answer = ConsentAnswer::Replace;
      } else if (options.skipExisting) {
        answer = ConsentAnswer::KeepExisting;
      } else if (unasked.empty()) {
        run.ConsentTo(options.agreed, false);
      } else if (options.askConsent) {
        std::unique_lock guard(state.lock);
        state.snapshot.question = BatchQuestion{i, unasked};
        state.answer.reset();
        state.Touch();
        state.changed.wait(guard, [&] { return state.answer || state.abortRequested; });
        answer = state.abortRequested ? ConsentAnswer::Refuse : *state.answer;
        state.snapshot.question.reset();
        state.answer.reset();
        if (*answer == ConsentAnswer::Refuse) state.abortRequested = true;
        state.Touch();
        if (*answer == ConsentAnswer::Replace) {
          run.ConsentTo(options.agreed, true);
          answer.reset();
        }
      } else {
        answer = ConsentAnswer::Refuse;
      }
      if (answer) run.Consent(*answer);
      if (run.State() != ExtractRunState::Ready) {
        std::lock_guard guard(state.lock);
        if (run.Snapshot().end == ExtractRunEnd::NothingLeft) {
          state.snapshot.files[i].skipped = run.Snapshot().skipped;
          finish(i, BatchFileOutcome::Skipped, BatchDetail{});
          continue;
        }
        BatchDetail detail = Detail(BatchDetail::Code::OutputsExist);
        detail.files = unasked.empty() ? existing : unasked;
        finish(i, BatchFileOutcome::OutputsExist, std::move(detail));
        if (state.abortRequested) break;
        continue;
      }
      std::lock_guard guard(state.lock);
      BatchFileStatus& file = state.snapshot.files[i];
      file.skipped = run.Snapshot().skipped;
      file.outputs = plan.outputs;
      file.relativeNames = plan.relativeNames;
      state.Touch();
    }
    {
      std::lock_guard guard(state.lock);
      state.snapshot.files[i].keptAside = run.Snapshot().keptAside;
    }
    // What the run plans after the answer (keeping existing outputs drops
    // commands) is what runs.
    // A missing output folder is made, as mkvextract makes the folders of
    // its outputs; one that cannot be reached, made or written to fails
    // the file.
    if (std::optional<BatchDetail> problem = MakeOutputFolder(plan.folder, &madeOutputFolders)) {
      std::lock_guard guard(state.lock);
      finish(i, BatchFileOutcome::Failed, std::move(*problem));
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
      if (const auto error = platform::CreateFoldersBelow(plan.folder, folder)) {
        folderError = error->Text();
        break;
      }
      if (!existed) madeFolders.push_back(folder);
    }
    if (!folderError.empty()) {
      removeEmptyFolders();
      std::lock_guard guard(state.lock);
      finish(i, BatchFileOutcome::Failed,
             Detail(BatchDetail::Code::FolderNotMade, folderError));
      continue;
    }

    {
      std::lock_guard guard(state.lock);
      if (state.abortRequested) {
        removeEmptyFolders();
        break;
      }
      if (run.Start() != ExtractRunState::Running) {
        removeEmptyFolders();
        finish(i, BatchFileOutcome::Failed, RunDetail(run.Snapshot().outcome));
        continue;
      }
      state.run = &run;
      if (state.pauseRequested) run.Pause();
      BatchFileStatus& file = state.snapshot.files[i];
      file.state = BatchFileState::Running;
      // One line per command (more than one where tracks are remuxed).
      file.commandLine.clear();
      for (const PlannedCommand& command : plan.run.Commands)
        file.commandLine.append(file.commandLine.empty() ? "" : "\n").append(command.CommandLine);
      state.Touch();
    }
    if (prefetch && i + 1 < count && !state.inputs[i + 1].contents) {
      next = std::async(std::launch::async, LoadBatchFile, state.inputs[i + 1].path,
                        options.toolFolder);
      nextIndex = i + 1;
    }
    for (;;) {
      std::this_thread::sleep_for(kPollPeriod);
      std::lock_guard guard(state.lock);
      // A pause that came before the tool had started finds it now.
      if (state.pauseRequested) run.Pause();
      const ExtractRunSnapshot& polled = run.Poll();
      if (polled.state == ExtractRunState::Finished) break;
      BatchFileStatus& file = state.snapshot.files[i];
      if (polled.percent != file.progress || polled.command != file.step) {
        file.progress = polled.percent;
        file.step = polled.command;
        state.snapshot.progress =
            static_cast<int>((done * 100 + static_cast<std::size_t>(polled.percent)) / count);
        state.Touch();
      }
    }
    const ExtractRunSnapshot& ended = run.Snapshot();
    if (ended.written.empty()) removeEmptyFolders();
    {
      std::lock_guard guard(state.lock);
      state.run = nullptr;
      BatchFileStatus& file = state.snapshot.files[i];
      file.written = ended.written;
      file.removed = ended.removed;
      file.unchanged = ended.unchanged;
      file.relocated = ended.relocated;
      for (const auto& result : ended.results)
        file.toolOutput.append(ReadableToolOutput(result.output));
      // What the tool said, else the note on the file.
      BatchDetail detail =
          ended.outcome.cause != RunFailure::None ? RunDetail(ended.outcome) : note;
      BatchFileOutcome outcome = FromRunOutcome(ended.outcome.kind);
      if (!ended.marksKept.empty()) {
        detail = BatchDetail();
        detail.code = BatchDetail::Code::ByteOrderMarkKept;
        detail.files = ended.marksKept;
        if (outcome == BatchFileOutcome::Succeeded) outcome = BatchFileOutcome::Warnings;
      }
      // A file of someone else's kept at an output's name, the output
      // written beside it: the user is told.
      if (!ended.relocated.empty() && detail.code != BatchDetail::Code::Run) {
        detail = BatchDetail();
        detail.code = BatchDetail::Code::KeptExisting;
        detail.relocated = ended.relocated;
      }
      if ((contents->incomplete || !ended.relocated.empty()) &&
          outcome == BatchFileOutcome::Succeeded)
        outcome = BatchFileOutcome::Warnings;
      finish(i, outcome, detail);
    }
  }

  madeOutputFolders.insert(madeOutputFolders.end(), options.madeFolders.begin(),
                           options.madeFolders.end());
  RemoveEmptyFolders(madeOutputFolders);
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
