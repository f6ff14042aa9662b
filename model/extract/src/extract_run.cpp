#include "vessora/model/extract_run.h"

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
    guard.emplace(plan);
    if (std::string error = guard->Stage(); !error.empty()) {
      guard.reset();
      snapshot.outcome = {RunOutcomeKind::Failed, RunFailure::NotStaged, std::move(error)};
      End(ExtractRunEnd::StageFailed);
      return snapshot.state;
    }
    snapshot.state = ExtractRunState::Running;
    extractor.StartRun(guard->Plan());
    return snapshot.state;
  }

  void Finish() {
    // A run without a guard ends the same way, with nothing of its own to
    // remove.
    OutputGuard finishing = guard ? std::move(*guard) : OutputGuard();
    guard.reset();
    FinishedRun run = extractor.FinishRun(finishing);
    snapshot.outcome = std::move(run.Outcome);
    snapshot.results = std::move(run.Results);
    snapshot.written = std::move(run.Written);
    snapshot.removed = std::move(run.Removed);
    End(ExtractRunEnd::Ran);
  }
};

TExtractRun::TExtractRun(TMkvExtractor& extractor) : impl_(std::make_unique<Impl>(extractor)) {}

TExtractRun::~TExtractRun() { AbortAndFinish(); }

ExtractRunState TExtractRun::Begin(Planner planner) {
  if (impl_->snapshot.state != ExtractRunState::Idle) return impl_->snapshot.state;
  impl_->planner = std::move(planner);
  impl_->TakePlan(impl_->planner(false));
  impl_->snapshot.existing = ExistingOutputs(impl_->plan);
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
      break;
    case ConsentAnswer::Replace:
      break;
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
