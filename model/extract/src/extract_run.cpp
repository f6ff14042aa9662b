#include "vessora/model/extract_run.h"

#include <map>
#include <optional>
#include <utility>

namespace vessora {

struct TExtractRun::Impl {
  explicit Impl(TMkvExtractor& e) : extractor(e) {}

  TMkvExtractor& extractor;
  Planner planner;
  RunPlan plan;
  std::optional<OutputGuard> guard;
  ExtractRunSnapshot snapshot;
  RunRecording recording;
  bool noBom = false;
  ExistingFiles existing;
  std::map<std::string, platform::FileStamp> agreed;
  std::int64_t recordedRun = 0;

  const TRecord* Record() const {
    return recording.record && recording.record->GetState() == TRecord::State::Ready
               ? recording.record
               : nullptr;
  }

  void SortExisting() {
    existing = SortExistingFiles(plan, recording.source, Record());
    snapshot.existing = existing.replaceable;
    snapshot.keptAside = existing.keptAside;
  }

  void BeginRecord() {
    TRecord* record = recording.record;
    if (!record || record->GetState() != TRecord::State::Ready) return;
    RecordedRun run;
    run.program = recording.program;
    run.profile = recording.profile;
    run.source = recording.source;
    run.sourceStamp = RecordStampOf(recording.source);
    run.sourceComplete = recording.sourceComplete;
    run.commands = snapshot.commandLines;
    recordedRun = record->BeginRun(run);
  }

  // The outputs of the ended run and how it went, into the record.
  void FinishRecord(const FinishedRun& run) {
    TRecord* record = recording.record;
    if (!record || recordedRun == 0) return;
    // Every file is in place by now: one commit records them all.
    std::vector<RecordedOutput> outputs;
    for (std::size_t i = 0; i < plan.Commands.size() && i < run.Results.size(); ++i) {
      const PlannedCommand& command = plan.Commands[i];
      if (!run.Results[i].Finished()) continue;
      for (const PlacedOutput& placed : run.Placed) {
        if (placed.command != i || placed.output >= command.Outputs.size()) continue;
        const std::size_t k = placed.output;
        RecordedOutput output;
        output.source = recording.source;
        output.item = k < command.Origins.size() ? command.Origins[k].item : std::string();
        output.wanted = placed.planned;
        for (const RenamedOutput& renamed : plan.Renamed)
          if (renamed.given == placed.planned) output.wanted = renamed.wanted;
        output.path = placed.path;
        if (const auto stamp = RecordStampOf(placed.path)) output.stamp = *stamp;
        output.complete = recording.sourceComplete;
        outputs.push_back(std::move(output));
      }
    }
    record->AddOutputs(recordedRun, outputs);
    RecordedOutcome outcome = RecordedOutcome::Failed;
    switch (run.Outcome.kind) {
      case RunOutcomeKind::Success: outcome = RecordedOutcome::Succeeded; break;
      case RunOutcomeKind::Warnings: outcome = RecordedOutcome::Warnings; break;
      case RunOutcomeKind::Aborted: outcome = RecordedOutcome::Aborted; break;
      default: break;
    }
    if (outcome == RecordedOutcome::Succeeded && !recording.sourceComplete)
      outcome = RecordedOutcome::Warnings;
    record->FinishRun(recordedRun,
                      outcome,
                      run.Outcome.cause == RunFailure::ToolLine ? run.Outcome.detail : std::string(),
                      recording.sourceComplete);
  }
  std::vector<std::string> madeFolders;

  void TakePlan(RunPlan next) {
    plan = std::move(next);
    snapshot.skipped = plan.Skipped;
    snapshot.renamed = plan.Renamed;
    snapshot.commandLines.clear();
    for (const PlannedCommand& command : plan.Commands)
      snapshot.commandLines.push_back(command.CommandLine);
  }

  void End(ExtractRunEnd end) {
    // Every end comes here, after the outputs were moved into place or
    // removed: what is empty now holds nothing of this run.
    RemoveEmptyFolders(std::move(madeFolders));
    madeFolders.clear();
    snapshot.state = ExtractRunState::Finished;
    snapshot.end = end;
    snapshot.command.clear();
    snapshot.paused = false;
  }

  // Stages the plan's outputs and starts the tool.
  ExtractRunState Start() {
    guard.emplace(plan, agreed);
    guard->TakeOffByteOrderMarks(noBom);
    if (std::string error = guard->Stage(); !error.empty()) {
      guard.reset();
      snapshot.outcome = {RunOutcomeKind::Failed, RunFailure::NotStaged, std::move(error)};
      End(ExtractRunEnd::StageFailed);
      return snapshot.state;
    }
    snapshot.state = ExtractRunState::Running;
    BeginRecord();
    extractor.StartRun(guard->Plan());
    return snapshot.state;
  }

  void Finish() {
    // A run without a guard ends the same way, with nothing of its own to
    // remove.
    OutputGuard finishing = guard ? std::move(*guard) : OutputGuard();
    guard.reset();
    FinishedRun run = extractor.FinishRun(finishing);
    FinishRecord(run);
    snapshot.outcome = std::move(run.Outcome);
    snapshot.results = std::move(run.Results);
    snapshot.written = std::move(run.Written);
    snapshot.removed = std::move(run.Removed);
    snapshot.unchanged = std::move(run.Unchanged);
    snapshot.relocated = std::move(run.Relocated);
    snapshot.marksKept = std::move(run.MarksKept);
    End(ExtractRunEnd::Ran);
  }
};

TExtractRun::TExtractRun(TMkvExtractor& extractor) : impl_(std::make_unique<Impl>(extractor)) {}

TExtractRun::~TExtractRun() { AbortAndFinish(); }

void TExtractRun::TakeOffByteOrderMarks(bool takeOff) { impl_->noBom = takeOff; }

void TExtractRun::Record(RunRecording recording) {
  impl_->recording = std::move(recording);
  if (impl_->recording.record && impl_->recording.record->GetState() != TRecord::State::Ready)
    impl_->snapshot.recordProblem = impl_->recording.record->Problem();
}

ExtractRunState TExtractRun::Begin(Planner planner) {
  if (impl_->snapshot.state != ExtractRunState::Idle) return impl_->snapshot.state;
  impl_->planner = std::move(planner);
  impl_->TakePlan(impl_->planner(false));
  impl_->SortExisting();
  impl_->snapshot.state = impl_->snapshot.existing.empty() ? ExtractRunState::Ready
                                                           : ExtractRunState::NeedsConsent;
  return impl_->snapshot.state;
}

ExtractRunState TExtractRun::Begin(const std::vector<ExtractCall>& calls,
                                   const std::string& folder) {
  TMkvExtractor& extractor = impl_->extractor;
  return Begin([&extractor, calls, folder](bool skipExisting) {
    return extractor.PlanRun(calls, folder, skipExisting);
  });
}

void TExtractRun::MadeFolders(std::vector<std::string> folders) {
  impl_->madeFolders = std::move(folders);
}

ExtractRunState TExtractRun::Consent(ConsentAnswer answer) {
  if (impl_->snapshot.state != ExtractRunState::NeedsConsent) return impl_->snapshot.state;
  switch (answer) {
    case ConsentAnswer::Refuse:
      impl_->End(ExtractRunEnd::Refused);
      return impl_->snapshot.state;
    case ConsentAnswer::KeepExisting:
      // The files there are taken as done; only the missing ones are
      // extracted.
      impl_->TakePlan(impl_->planner(true));
      if (impl_->plan.Commands.empty()) {
        impl_->End(ExtractRunEnd::NothingLeft);
        return impl_->snapshot.state;
      }
      // Only the source's own unfinished or changed outputs are redone.
      impl_->SortExisting();
      for (const auto& [path, stamp] : impl_->existing.stamps)
        if (impl_->existing.ours.count(path)) impl_->agreed.emplace(path, stamp);
      break;
    case ConsentAnswer::Replace:
      impl_->agreed = impl_->existing.stamps;
      break;
  }
  impl_->snapshot.state = ExtractRunState::Ready;
  return impl_->snapshot.state;
}

ExtractRunState TExtractRun::ConsentTo(const std::map<std::string, platform::FileStamp>& agreed,
                                       bool andTheRest) {
  if (impl_->snapshot.state != ExtractRunState::NeedsConsent) return impl_->snapshot.state;
  for (const auto& [path, stamp] : impl_->existing.stamps) {
    if (auto given = agreed.find(path); given != agreed.end())
      impl_->agreed.emplace(path, given->second);
    else if (andTheRest)
      impl_->agreed.emplace(path, stamp);
  }
  impl_->snapshot.state = ExtractRunState::Ready;
  return impl_->snapshot.state;
}

ExtractRunState TExtractRun::Start() {
  if (impl_->snapshot.state != ExtractRunState::Ready) return impl_->snapshot.state;
  return impl_->Start();
}

const ExtractRunSnapshot& TExtractRun::Poll() {
  ExtractRunSnapshot& snapshot = impl_->snapshot;
  if (snapshot.state != ExtractRunState::Running) return snapshot;
  TMkvExtractor& extractor = impl_->extractor;
  if (extractor.IsProcessActive()) {
    // A pause that came before the tool had started finds it now.
    if (snapshot.paused) extractor.Pause();
    snapshot.percent = extractor.Progress();
    snapshot.command = extractor.CurrentCommandName();
    return snapshot;
  }
  impl_->Finish();
  return snapshot;
}

const ExtractRunSnapshot& TExtractRun::Snapshot() const { return impl_->snapshot; }

void TExtractRun::Pause() {
  if (impl_->snapshot.state != ExtractRunState::Running) return;
  impl_->extractor.Pause();
  impl_->snapshot.paused = true;
}

void TExtractRun::Resume() {
  if (impl_->snapshot.state != ExtractRunState::Running) return;
  impl_->extractor.Resume();
  impl_->snapshot.paused = false;
}

void TExtractRun::Abort() {
  if (impl_->snapshot.state != ExtractRunState::Running) return;
  impl_->snapshot.paused = false;
  impl_->extractor.Abort();
}

void TExtractRun::AbortAndFinish() {
  if (impl_->snapshot.state == ExtractRunState::NeedsConsent ||
      impl_->snapshot.state == ExtractRunState::Ready) {
    impl_->End(ExtractRunEnd::Refused);
    return;
  }
  if (impl_->snapshot.state != ExtractRunState::Running) return;
  Abort();
  impl_->Finish();
}

}  // namespace vessora
