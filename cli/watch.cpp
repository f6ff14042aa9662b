#include "watch.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <ostream>

#include "cli.h"
#include "profiles.h"
#include "texts.h"
#include "vessora/model/batch_inputs.h"
#include "vessora/model/escape.h"
#include "vessora/model/record.h"
#include "vessora/model/watch_settle.h"
#include "vessora/platform/folder_watch.h"
#include "vessora/platform/priority.h"
#include "vessora/platform/staging.h"
#include "vessora/platform/system.h"

namespace vessora::cli {
namespace {

// How often the watch looks at its files while changes are quiet: often
// enough that the settle time is kept to within a fraction of a second.
constexpr int kPollMs = 200;

std::int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

std::string Shown(std::string_view path) {
  return EscapePathText(path, platform::PathSeparator() == '\\');
}

// The watch's state: what it heard of, and what the record knows.
class Watcher {
 public:
  Watcher(const WatchOptions& options, bool progress, std::ostream& out, std::ostream& err)
      : FOptions(options),
        FProgress(progress),
        FOut(out),
        FErr(err),
        FTracker(static_cast<std::int64_t>(options.settleSeconds * 1000),
                 platform::FolderWatch::ReportsClosing()) {}

  bool Start() {
    for (const std::string& folder : FOptions.folders) {
      if (const auto error = FWatch.Add(folder)) {
        FErr << "vessora-cli: " << texts::CannotWatch(Shown(folder), error->Text()) << '\n';
        return false;
      }
      FErr << "vessora-cli: " << texts::Watching(Shown(folder)) << '\n';
    }
    Rescan(FOptions.folders);
    return true;
  }

  void Run() {
    while (!Interrupted()) {
      for (const platform::FolderChange& change : FWatch.Wait(kPollMs)) Heard(change);
      const std::vector<std::string> due = FTracker.Due(NowMs(), platform::StampOf);
      for (const std::string& path : due) {
        if (Interrupted()) break;
        if (IsOwnOutput(path)) continue;
        Extract(path);
      }
    }
  }

 private:
  // The Matroska files below `folders`, as if each had just been closed.
  void Rescan(const std::vector<std::string>& folders) {
    const std::int64_t now = NowMs();
    for (const std::string& file : ListInputs(folders, /*recursive=*/true).files)
      if (IsWatchedSourcePath(file, platform::PathSeparator())) FTracker.Closed(file, now);
  }

  void Heard(const platform::FolderChange& change) {
    if (change.kind == platform::FolderChange::Kind::Overflow) {
      Rescan(FOptions.folders);
      return;
    }
    if (change.kind == platform::FolderChange::Kind::Removed) {
      FTracker.Removed(change.path);
      return;
    }
    // A folder renamed or moved into a tree (Windows says only that).
    if (platform::KindOfPath(change.path) == platform::PathKind::Folder) {
      if (change.kind == platform::FolderChange::Kind::Closed) Rescan({change.path});
      return;
    }
    if (!IsWatchedSourcePath(change.path, platform::PathSeparator())) return;
    if (change.kind == platform::FolderChange::Kind::Closed)
      FTracker.Closed(change.path, NowMs());
    else
      FTracker.Written(change.path, NowMs());
  }

  // A one-track Matroska file this program wrote: never a source.
  bool IsOwnOutput(const std::string& path) {
    if (!FRecord) FRecord.emplace(DefaultRecordPath());
    return FRecord->GetState() == TRecord::State::Ready && !FRecord->OutputsAt(path).empty();
  }

  void Extract(const std::string& path) {
    ExtractOptions one = FOptions.extract;
    one.paths = {path};
    one.recursive = false;
    one.fileLinesOnly = true;
    // What the record holds as done is not done again; other files at the
    // output names are kept unless the choices replace them. A source
    // replaced since its outputs were written has them written anew.
    if (!FRecord) FRecord.emplace(DefaultRecordPath());
    if (!one.overwrite && FRecord->GetState() == TRecord::State::Ready)
      one.agreed = OutputsOfReplacedSource(*FRecord, path);
    one.skipExisting = !one.overwrite && one.agreed.empty();
    ExtractBatch(one, FProgress, FOut, FErr);
    FOut.flush();
  }

  const WatchOptions& FOptions;
  bool FProgress;
  std::ostream& FOut;
  std::ostream& FErr;
  platform::FolderWatch FWatch;
  TSettleTracker FTracker;
  std::optional<TRecord> FRecord;
};

}  // namespace

CLI::App* AddWatchCommand(CLI::App& app, WatchOptions& options) {
  ExtractOptions& x = options.extract;
  CLI::App* watch = app.add_subcommand(
      "watch",
      "Extract every Matroska file that arrives in the folders (and their subfolders) or is "
      "replaced there, once it is complete: closed by its writer and unchanged for the settle "
      "time. Runs until Ctrl+C or SIGTERM; one line per file on standard output.");
  watch->add_option("FOLDER", options.folders,
                    "The folders to watch (none: those of the profile)");
  watch->add_option("--profile", options.profile,
                    "Take the choices of this saved profile (options given here win)");
  watch->add_option("--save-profile", options.saveProfile,
                    "Save the choices and the folders as a profile of this name and end");
  watch->add_option("--select", x.selects, "A selection rule, as for extract");
  watch->add_option("--name", x.nameTemplate, "Output name template, as for extract");
  watch->add_option("--out", x.outDir, "Output folder (default: each file's folder)");
  watch->add_flag("--ogm", x.ogm, "Chapters in the simple OGM form");
  watch->add_option("--container", x.container, "raw or mka, as for extract")
      ->check(CLI::IsMember({"raw", "mka"}));
  watch->add_option("--subtitles", x.subtitles, "keep, srt or both, as for extract")
      ->check(CLI::IsMember({"keep", "srt", "both"}));
  watch->add_flag("--no-bom", x.noBom, "Text subtitles without the byte-order mark");
  watch->add_flag("--overwrite", x.overwrite,
                  "Replace outputs that exist already (default: keep them, and take those "
                  "the record holds as complete as done)");
  watch->add_option("--settle-time", options.settleSeconds,
                    "Seconds a closed file must stay unchanged before it is extracted "
                    "(default: 5)")
      ->check(CLI::Range(0.0, 3600.0));
  return watch;
}

int Watch(const CLI::App& command, WatchOptions options, bool progress, std::ostream& out,
          std::ostream& err) {
  if (!options.profile.empty()) {
    const std::optional<BatchProfile> profile = LoadProfile(options.profile, err);
    if (!profile) return kExitFailure;
    ApplyProfile(*profile, [&command](const std::string& option) {
      const CLI::Option* given = command.get_option_no_throw(option);
      return given != nullptr && given->count() > 0;
    }, options.extract);
    options.extract.profile = options.profile;
  }
  if (options.extract.selects.empty()) {
    err << "vessora-cli: " << texts::WatchNeedsRules() << '\n';
    return kExitFailure;
  }
  if (options.folders.empty()) options.folders = options.extract.watchFolders;
  if (options.folders.empty()) {
    err << "vessora-cli: " << texts::NoFoldersToWatch() << '\n';
    return kExitFailure;
  }
  for (std::string& folder : options.folders) {
    folder = platform::AbsolutePath(folder);
    if (platform::KindOfPath(folder) != platform::PathKind::Folder) {
      err << "vessora-cli: " << texts::NotAFolder(Shown(folder)) << '\n';
      return kExitFailure;
    }
  }
  // A profile's relative choice means nothing to a service; the watch
  // made its folders absolute, and so the output folder.
  if (!options.extract.outDir.empty())
    options.extract.outDir = platform::AbsolutePath(options.extract.outDir);
  if (!options.saveProfile.empty()) {
    options.extract.watchFolders = options.folders;
    const std::optional<BatchProfile> profile = ProfileOf(options.extract, err);
    return profile && SaveProfile(options.saveProfile, *profile, err) ? kExitOk : kExitFailure;
  }
  // Unattended: the tools give way to what the user does meanwhile. A
  // system that refuses leaves the run at the priority it has, which
  // changes nothing but its pace.
  (void)platform::EnterBackgroundPriority();
  CatchInterrupts();
  Watcher watcher(options, progress, out, err);
  if (!watcher.Start()) return kExitFailure;
  watcher.Run();
  return kExitOk;
}

}  // namespace vessora::cli
