#include "cli.h"
#include "convert.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <optional>
#include <set>
#include <string_view>
#include <system_error>
#include <thread>

#include "language.h"
#include "texts.h"
#include "vessora/i18n/language.h"
#include "vessora/model/batch.h"
#include "vessora/model/byte_order_mark.h"
#include "vessora/model/escape.h"
#include "vessora/model/extract_run.h"
#include "vessora/model/extractor.h"
#include "vessora/model/item_list.h"
#include "vessora/model/load_result.h"
#include "vessora/model/record.h"
#include "vessora/platform/command_line.h"
#include "vessora/platform/folders.h"
#include "vessora/platform/system.h"
#include "vessora/platform/termination.h"
#include "vessora/model/output_files.h"
#include "vessora/runner/run_outcome.h"
#include "vessora/version.h"
#include "extract_options.h"
#include "history.h"
#include "hook.h"
#include "profiles.h"
#include "watch.h"
#include "list_json.h"

namespace vessora::cli {
namespace {

std::atomic<bool> gInterrupted{false};
static_assert(std::atomic<bool>::is_always_lock_free);

extern "C" void OnInterrupt(int) { gInterrupted = true; }

// A path of this OS (or a message naming one) as one printable line.
std::string EscapePathText(std::string_view text) {
  return vessora::EscapePathText(text, platform::PathSeparator() == '\\');
}

// Opens and lists the file as the window does; prints the reason on failure,
// and says so when the list comes from mkvmerge's identification or the file
// is cut short (the caller then exits with kExitWarnings at best).
bool Load(TMkvExtractor& extractor, const std::string& file, std::ostream& err) {
  const std::string shownName = EscapePathText(file);
  if (!extractor.LoadFromFile(file)) {
    err << "vessora-cli: " << shownName << ": "
        << EscapePathText(texts::LoadFailure(extractor.LoadResult())) << '\n';
    return false;
  }
  if (extractor.ListedFromIdentification())
    err << "vessora-cli: " << shownName << ": " << texts::ListedFromIdentificationNote() << '\n';
  if (extractor.LoadResult().incomplete)
    err << "vessora-cli: " << shownName << ": " << texts::IncompleteFileNote() << '\n';
  return true;
}

int List(const std::string& file, std::ostream& out, std::ostream& err) {
  TMkvExtractor extractor;
  if (!Load(extractor, file, err)) return kExitFailure;
  TrackItems items = extractor.ItemList();
  // A caption holds names from the file: escaped, one line stays one item.
  for (std::size_t i = 0; i < items.Keys.size(); ++i)
    out << items.Keys[i] << '\t' << EscapeControlCharacters(texts::ItemCaption(items.Items[i]))
        << '\n';
  return extractor.LoadResult().incomplete ? kExitWarnings : kExitOk;
}

// `list --json`: every file in one document; a file that cannot be opened
// is named on `err`, left out, and makes the exit status kExitFailure.
int ListJson(const std::vector<std::string>& files, std::ostream& out, std::ostream& err) {
  std::vector<ListedFile> listed;
  int status = kExitOk;
  for (const std::string& file : files) {
    TMkvExtractor extractor;
    if (!Load(extractor, file, err)) {
      status = kExitFailure;
      continue;
    }
    ListedFile entry;
    entry.contents = ReadContents(extractor);
    if (const TSegment* head = extractor.Report().Get("EBML head"))
      entry.documentType = head->GetValue("Document type");
    if (extractor.LoadResult().incomplete && status == kExitOk) status = kExitWarnings;
    listed.push_back(std::move(entry));
  }
  out << ListingJson(listed);
  return status;
}

// The columns `text` takes on a terminal, near enough: a character of the
// East Asian blocks (and above) takes two. Too many is harmless where it is
// used: a few blanks more.
std::size_t TerminalColumns(std::string_view text) {
  std::size_t columns = 0;
  for (const char byte : text) {
    const auto c = static_cast<unsigned char>(byte);
    if ((c & 0xC0) == 0x80) continue;
    columns += c >= 0xE1 ? 2 : 1;
  }
  return columns;
}

// A line on a terminal that rewrites itself with CR. A shorter text blanks
// out what a longer one left; End closes the line with a newline, so that
// what is written next (a file's result, a message) starts on a line of
// its own and no percentage runs into it.
class ProgressLine {
 public:
  explicit ProgressLine(std::ostream& err) : FErr(err) {}
  void Show(const std::string& text) {
    if (text == FShown) return;
    const std::size_t columns = TerminalColumns(text);
    FErr << '\r' << text;
    if (columns < FColumns) FErr << std::string(FColumns - columns, ' ');
    FErr << std::flush;
    FShown = text;
    FColumns = std::max(FColumns, columns);
  }
  bool Active() const { return !FShown.empty(); }
  void End() {
    if (!Active()) return;
    FErr << '\n' << std::flush;
    FShown.clear();
    FColumns = 0;
  }

 private:
  std::ostream& FErr;
  std::string FShown;
  std::size_t FColumns = 0;
};

// Polls the run like the window's timer does until it has finished. With
// `line`, the percentage is shown there. Returns the last queue item's name
// that was shown (empty when nothing was).
std::string WaitForRun(TExtractRun& run, ProgressLine* line) {
  std::string lastName;
  for (;;) {
    if (gInterrupted) run.Abort();
    const ExtractRunSnapshot& polled = run.Poll();
    if (polled.state == ExtractRunState::Finished) break;
    if (line && !polled.command.empty()) {
      lastName = polled.command;
      line->Show(texts::RunProgress(lastName, polled.percent));
    }
    // Frequent enough that the end of the run costs next to nothing.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return line && line->Active() ? lastName : std::string();
}

// The exit status when standard output was closed before all was written
// (`| head`): what a shell reports for a program that SIGPIPE ended. The
// program ignores SIGPIPE (the tools' pipes), so a write to a closed pipe
// fails instead, which the stream's state shows once it is flushed.
constexpr int kExitOutputClosed = 128 + 13;

bool OutputClosed(std::ostream& out) {
  out.flush();
  return !out;
}

}  // namespace

int FinishStandardOutput(int status, std::ostream& err) {
  errno = 0;
  std::cout.flush();
  const bool flushed = std::fflush(stdout) == 0;
  const int error = errno;
  if (flushed && !std::ferror(stdout) && std::cout) return status;
  if (error == EPIPE || status == kExitOutputClosed) return kExitOutputClosed;
  // A failure of an earlier write left no errno behind: the stream only
  // knows that it failed.
  err << "vessora-cli: "
      << texts::StandardOutputFailed(std::generic_category().message(error != 0 ? error : EIO))
      << '\n';
  return kExitFailure;
}

namespace {

// Says that outputs were there already and are kept as they are.
void PrintKept(const std::vector<std::string>& skipped, std::ostream& err) {
  if (!skipped.empty())
    err << "vessora-cli: " << skipped.size()
        << " output file(s) exist already and are kept (--skip-existing)\n";
}

// Why `folder` cannot take the outputs, as a message naming it; "" when
// it can. A missing folder is made (with the folders above it, which
// `made` gets), as mkvextract makes the folders of its outputs.
std::string OutputFolderProblem(const std::string& folder, std::vector<std::string>* made) {
  if (platform::KindOfPath(folder) == platform::PathKind::File)
    return texts::OutputFolderIsAFile(folder);
  const std::optional<BatchDetail> problem = MakeOutputFolder(folder, made);
  if (!problem) return {};
  switch (problem->code) {
    case BatchDetail::Code::OutputFolderDenied:
      return folder + ": no permission to reach this folder";
    case BatchDetail::Code::OutputFolderNotWritable: return texts::OutputFolderNotWritable(folder);
    default: return folder + ": cannot make this folder: " + problem->path;
  }
}

// Says, for a dry run, which outputs got another name than meant, and why.
void PrintRenamed(const std::vector<RenamedOutput>& renamed, std::ostream& err) {
  for (const RenamedOutput& output : renamed)
    err << "vessora-cli: " << EscapeControlCharacters(output.wanted)
        << (output.with == ClashWith::Input ? " is an input of this run"
                                            : " is another output of this run")
        << "; written as " << EscapeControlCharacters(output.given) << " instead\n";
}

BatchNaming::TrackContainer ContainerOf(const ExtractOptions& o) {
  return o.container == "mka" ? BatchNaming::TrackContainer::Matroska
                              : BatchNaming::TrackContainer::Raw;
}

BatchNaming::SubtitleOutput SubtitlesOf(const ExtractOptions& o) {
  return o.subtitles == "srt"    ? BatchNaming::SubtitleOutput::Srt
         : o.subtitles == "both" ? BatchNaming::SubtitleOutput::Both
                                 : BatchNaming::SubtitleOutput::Keep;
}


// Says on `err` which text subtitles keep their byte-order mark (the run
// could not rewrite them). False when any did.
bool RemoveMarks(const std::vector<std::string>& kept, std::ostream& err) {
  for (const std::string& failure : kept)
    err << "vessora-cli: " << EscapePathText(failure)
        << " (the byte-order mark stays: the file could not be rewritten)\n";
  return kept.empty();
}

// Says what a run's outputs met at their names: files kept while the
// output went under another name, files found with the same bytes. True
// when something was kept (a warning).
bool PrintPlacements(const std::vector<RelocatedOutput>& relocated,
                     const std::vector<std::string>& unchanged, std::ostream& err) {
  for (const RelocatedOutput& output : relocated)
    err << "vessora-cli: "
        << texts::KeptAndWrittenElsewhere(EscapePathText(output.wanted),
                                          EscapePathText(output.given))
        << '\n';
  if (!unchanged.empty()) err << "vessora-cli: " << texts::UnchangedOutputs(unchanged.size()) << '\n';
  return !relocated.empty();
}

// The record of outputs of this user, or why it cannot be used (a warning:
// the run then treats every existing file as unknown).
TRecord* OpenRecord(std::optional<TRecord>& record, std::ostream& err) {
  record.emplace(DefaultRecordPath());
  if (record->GetState() == TRecord::State::Ready) return &*record;
  err << "vessora-cli: " << texts::RunRecordUnavailable(record->Path(), record->Problem()) << '\n';
  return nullptr;
}

int Extract(const ExtractOptions& o, bool progress, std::ostream& out, std::ostream& err) {
  TMkvExtractor extractor;
  if (!Load(extractor, o.file, err)) return kExitFailure;
  std::optional<TRecord> recordFile;
  TRecord* record = OpenRecord(recordFile, err);
  extractor.Record = record;
  TrackItems list = extractor.ItemList();

  std::vector<std::string> checked;
  if (o.all) {
    checked = list.Keys;
  } else {
    std::set<std::string> known(list.Keys.begin(), list.Keys.end());
    std::set<std::string> wanted;
    for (const std::string& key : SplitList(o.items, ',')) {
      if (!known.count(key)) {
        err << "vessora-cli: no item '" << key << "' in " << o.file
            << " (see 'vessora-cli list')\n";
        return kExitFailure;
      }
      wanted.insert(key);
    }
    // The list's order, as checking lines in the window would give.
    for (const std::string& key : list.Keys)
      if (wanted.count(key)) checked.push_back(key);
  }
  if (checked.empty()) {
    err << "vessora-cli: " << texts::NothingToExtract() << '\n';
    return kExitFailure;
  }

  // The output folder defaults to the source file's folder.
  std::string folder = o.outDir.empty() ? extractor.FileName().substr(
                                              0, extractor.FileName().rfind(platform::PathSeparator()) + 1)
                                        : platform::AbsolutePath(o.outDir);
  std::vector<std::string> madeFolders;
  if (const std::string problem = o.dryRun ? std::string() : OutputFolderProblem(folder, &madeFolders);
      !problem.empty()) {
    err << "vessora-cli: " << problem << '\n';
    return kExitFailure;
  }
  if (folder.empty() || folder.back() != platform::PathSeparator())
    folder += platform::PathSeparator();

  // Names as the output folder's file system takes them (a FAT stick or a
  // Windows share on Linux gets the Windows rules).
  extractor.OutputNameRules = platform::NameRulesOfFolder(folder);
  extractor.OGM_Chapters = o.ogm;
  RunPlan plan;
  if (ContainerOf(o) == BatchNaming::TrackContainer::Matroska ||
      SubtitlesOf(o) != BatchNaming::SubtitleOutput::Keep) {
    // Tracks in their own Matroska files, subtitles made SRT: the batch's
    // plan of this one file and the checked items, under the same default
    // names.
    BatchNaming naming;
    naming.ogmChapters = o.ogm;
    naming.container = ContainerOf(o);
    naming.subtitles = SubtitlesOf(o);
    naming.converter = ConverterProgram();
    naming.converterLanguage = i18n::CodeOf(CurrentLanguage());
    naming.rules = extractor.OutputNameRules;
    plan = PlanItemsRun(ReadContents(extractor), checked, folder, std::move(naming),
                        extractor.ToolFolder, o.skipExisting, record);
  } else {
    plan = extractor.PlanRun(GroupCheckedKeys(checked), folder, o.skipExisting);
  }
  if (o.dryRun) {
    for (const PlannedCommand& command : plan.Commands) {
      out << platform::ScriptLine(command.CommandLine) << '\n';
      if (OutputClosed(out)) return kExitOutputClosed;
    }
    PrintRenamed(plan.Renamed, err);
    PrintKept(plan.Skipped, err);
    return kExitOk;
  }
  PrintKept(plan.Skipped, err);
  if (plan.Commands.empty()) {
    // Resuming a run that had finished: nothing is missing.
    err << "vessora-cli: nothing left to extract\n";
    return kExitOk;
  }
  TExtractRun run(extractor);
  run.TakeOffByteOrderMarks(o.noBom);
  run.Record({record, platform::AbsolutePath(extractor.FileName()),
              !extractor.LoadResult().incomplete, "vessora-cli", {}});
  run.MadeFolders(std::move(madeFolders));
  if (run.Begin([&plan](bool) { return plan; }) == ExtractRunState::NeedsConsent) {
    if (o.skipExisting) {
      // The source's own unfinished or changed outputs are redone; any
      // other file there is kept, and its output goes under another name.
      if (run.Consent(ConsentAnswer::KeepExisting) != ExtractRunState::Ready) {
        err << "vessora-cli: nothing left to extract\n";
        return kExitOk;
      }
    } else if (!o.overwrite) {
      const std::vector<std::string>& existing = run.Snapshot().existing;
      err << "vessora-cli: " << existing.size()
          << " output file(s) exist already; nothing was extracted (--overwrite replaces "
             "them, --skip-existing keeps them and extracts the rest):\n";
      for (const std::string& path : existing) err << "  " << path << '\n';
      return kExitFailure;
    } else {
      run.Consent(ConsentAnswer::Replace);
    }
  }
  platform::OnTerminationRequest(OnInterrupt);
  if (run.Start() != ExtractRunState::Running) {
    err << texts::RunStatus(run.Snapshot().outcome) << '\n';
    return kExitFailure;
  }
  ProgressLine line(err);
  const std::string shownName = WaitForRun(run, progress ? &line : nullptr);
  const ExtractRunSnapshot& ended = run.Snapshot();
  const RunOutcome& outcome = ended.outcome;
  // The tool's last update may never have been read; a finished run ends
  // at 100 %.
  if (!shownName.empty() &&
      (outcome.kind == RunOutcomeKind::Success || outcome.kind == RunOutcomeKind::Warnings))
    line.Show(texts::RunProgress(shownName, 100));
  line.End();
  for (const std::string& path : ended.written) out << path << '\n';
  err << texts::RunStatus(outcome) << '\n';
  // On a full disk the message names the disk; the tool's own line
  // follows as the detail.
  if (outcome.diskFull && outcome.cause == RunFailure::ToolLine)
    err << "  " << texts::RunDetail(outcome) << '\n';
  const bool marksRemoved = RemoveMarks(ended.marksKept, err);
  if (!ended.removed.empty()) err << texts::RemovedPartialOutputs(ended.removed.size()) << '\n';
  const bool kept = PrintPlacements(ended.relocated, ended.unchanged, err);
  switch (outcome.kind) {
    case RunOutcomeKind::Success:
      return extractor.LoadResult().incomplete || !marksRemoved || kept ? kExitWarnings : kExitOk;
    case RunOutcomeKind::Warnings: return kExitWarnings;
    default: return kExitFailure;
  }
}


// The line a file's outcome gets on standard output: its path, a tab, the
// outcome.
void PrintFileLine(std::ostream& out, const std::string& path, const std::string& outcome) {
  out << EscapePathText(path) << '\t' << EscapePathText(outcome) << '\n';
}

int ExitStatusFor(int severity) {
  return severity == 0 ? kExitOk : severity == 1 ? kExitWarnings : kExitFailure;
}

}  // namespace

std::vector<std::string> SplitList(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find(separator, start);
    if (end == std::string::npos) end = text.size();
    if (end > start) parts.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

void CatchInterrupts() { platform::OnTerminationRequest(OnInterrupt); }

bool Interrupted() { return gInterrupted; }

// Many files: every item the rules take, one mkvextract call per file.
int ExtractBatch(const ExtractOptions& o, bool progress, std::ostream& out, std::ostream& err) {
  BatchOptions options;
  for (const std::string& text : o.selects) {
    ParsedRule parsed = ParseRule(text);
    if (!parsed.rule) {
      err << "vessora-cli: --select '" << EscapeControlCharacters(text)
          << "': " << texts::RuleProblem(*parsed.problem) << '\n';
      return kExitFailure;
    }
    options.rules.push_back(std::move(*parsed.rule));
  }
  if (const auto problem = CheckNameTemplate(o.nameTemplate)) {
    err << "vessora-cli: --name '" << EscapeControlCharacters(o.nameTemplate)
        << "': " << texts::TemplateProblem(*problem) << '\n';
    return kExitFailure;
  }
  options.naming.nameTemplate = o.nameTemplate;
  options.naming.ogmChapters = o.ogm;
  options.naming.container = ContainerOf(o);
  options.naming.subtitles = SubtitlesOf(o);
  options.naming.converter = ConverterProgram();
  options.naming.converterLanguage = i18n::CodeOf(CurrentLanguage());
  options.noBom = o.noBom;
  options.overwrite = o.overwrite;
  options.skipExisting = o.skipExisting;
  options.toolFolder = platform::FindToolFolder();
  options.program = "vessora-cli";
  options.profile = o.profile;
  options.agreed = o.agreed;
  if (!o.outDir.empty()) {
    options.naming.outFolder = platform::AbsolutePath(o.outDir);
    if (const std::string problem =
            o.dryRun ? std::string()
                     : OutputFolderProblem(options.naming.outFolder, &options.madeFolders);
        !problem.empty()) {
      err << "vessora-cli: " << problem << '\n';
      return kExitFailure;
    }
  }

  const InputList inputs = ListInputs(o.paths, o.recursive);
  int worst = 0;
  for (const InputProblem& problem : inputs.problems) {
    err << "vessora-cli: " << EscapePathText(texts::InputProblem(problem)) << '\n';
    worst = 2;
  }
  if (inputs.files.empty()) {
    err << "vessora-cli: no Matroska files to extract from\n";
    return kExitFailure;
  }
  options.naming.rules = OutputNameRulesOf(options.naming.outFolder, inputs.files);
  // Once there is a batch, a file named that is not there has its line and
  // counts as a file that could not be read, as an unreadable one does.
  std::size_t missing = 0;
  for (const std::string& given : o.paths)
    if (platform::KindOfPath(platform::AbsolutePath(given)) == platform::PathKind::Missing) {
      PrintFileLine(out, platform::AbsolutePath(given),
                    texts::BatchOutcome(BatchFileOutcome::LoadFailed,
                                        texts::LoadFailure(CheckSourceFile(platform::AbsolutePath(given)))));
      ++missing;
    }

  if (o.dryRun) {
    // The same plans a run makes, file after file; nothing runs.
    TBatchNamer namer(options.naming, options.toolFolder);
    std::optional<TRecord> recordFile;
    namer.UseRecord(OpenRecord(recordFile, err));
    for (const std::string& path : inputs.files) namer.AddInput(path);
    for (const std::string& path : inputs.files) {
      LoadedFile loaded = LoadBatchFile(path, options.toolFolder);
      if (loaded.contents && RulesNeedSizes(options.rules) &&
          !ReadTrackSizes(*loaded.contents, options.toolFolder)) {
        PrintFileLine(out, path, texts::BatchOutcome(BatchFileOutcome::SizesUnread, {}));
        worst = std::max(worst, 2);
      } else if (!loaded.contents) {
        PrintFileLine(out, path, texts::BatchOutcome(BatchFileOutcome::LoadFailed,
                                                     texts::LoadFailure(loaded.result)));
        worst = std::max(worst, 2);
      } else if (const std::vector<std::size_t> selected = Select(*loaded.contents, options.rules);
                 selected.empty()) {
        PrintFileLine(out, path, texts::BatchOutcome(BatchFileOutcome::NothingSelected, {}));
        worst = std::max(worst, 1);
      } else {
        const FilePlan plan = namer.PlanFile(*loaded.contents, selected, o.skipExisting);
        if (plan.run.Commands.empty())
          PrintFileLine(out, path, texts::BatchOutcome(BatchFileOutcome::Skipped, {}));
        else
          for (const PlannedCommand& command : plan.run.Commands)
            out << platform::ScriptLine(command.CommandLine) << '\n';
        PrintRenamed(plan.run.Renamed, err);
      }
      // A reader that has gone (`| head`) wants no more: the files left
      // are not even read.
      if (OutputClosed(out)) return kExitOutputClosed;
    }
    return ExitStatusFor(worst);
  }

  std::vector<BatchInput> batchInputs;
  for (const std::string& path : inputs.files) batchInputs.push_back({path, std::nullopt});
  TBatchRun run;
  platform::OnTerminationRequest(OnInterrupt);
  if (!run.Start(std::move(batchInputs), options)) {
    err << "vessora-cli: mkvextract was not found; install MKVToolNix.\n";
    return kExitFailure;
  }
  std::size_t printed = 0;
  ProgressLine line(err);
  bool aborting = false;
  // What the progress line says about the file at `index`.
  auto progressText = [](const BatchSnapshot& snapshot, std::size_t index, int percent) {
    const BatchFileStatus& file = snapshot.files[index];
    const std::string name = EscapeControlCharacters(
        file.path.substr(file.path.find_last_of(platform::PathSeparator()) + 1));
    const std::string counter =
        "[" + std::to_string(index + 1) + "/" + std::to_string(snapshot.files.size()) + "] ";
    // Counting the track sizes reads the whole file: the line says so,
    // with how far the tool has read.
    if (file.state == BatchFileState::Reading && file.readingSizes)
      return counter + texts::ReadingSizesProgress(name, percent);
    // The steps that make subtitles SRT say so.
    if (file.step == kOcrStep || file.step == kSrtStep)
      return counter + name + ": " + texts::RunProgress(file.step, percent);
    return counter + name + ": " + std::to_string(percent) + "% ";
  };
  auto report = [&](const BatchSnapshot& snapshot) {
    while (printed < snapshot.files.size() &&
           snapshot.files[printed].state == BatchFileState::Finished) {
      const BatchFileStatus& file = snapshot.files[printed];
      // The file's progress line ends as the file did, before its result.
      if (line.Active() && OutcomeSeverity(file.outcome) < 2)
        line.Show(progressText(snapshot, printed, 100));
      line.End();
      const std::string detail = texts::BatchDetailText(file.detail);
      PrintFileLine(out, file.path, texts::BatchOutcome(file.outcome, detail));
      out.flush();
      if (file.outcome == BatchFileOutcome::OutputsExist)
        err << "vessora-cli: " << EscapePathText(file.path)
            << ": output file(s) exist already; nothing was extracted from it (--overwrite "
               "replaces them, --skip-existing keeps them and extracts the rest):\n"
            << detail << '\n';
      if (!file.removed.empty())
        err << texts::RemovedPartialOutputsOf(EscapePathText(file.path), file.removed.size())
            << '\n';
      PrintPlacements({}, file.unchanged, err);
      if (!file.skipped.empty() && file.outcome != BatchFileOutcome::Skipped)
        err << EscapePathText(file.path) << ": " << file.skipped.size()
            << " output file(s) exist already and are kept (--skip-existing)\n";
      worst = std::max(worst, OutcomeSeverity(file.outcome));
      ++printed;
    }
    if (progress && snapshot.current)
      line.Show(progressText(snapshot, *snapshot.current,
                             snapshot.files[*snapshot.current].progress));
  };
  bool recordProblemShown = false;
  while (!run.WaitFor(50)) {
    if (!recordProblemShown) {
      const BatchSnapshot snapshot = run.Snapshot();
      if (!snapshot.recordProblem.empty()) {
        line.End();
        err << "vessora-cli: "
            << texts::RunRecordUnavailable(DefaultRecordPath(), snapshot.recordProblem) << '\n';
        recordProblemShown = true;
      }
    }
    if (gInterrupted && !aborting) {
      run.Abort();
      aborting = true;
    }
    report(run.Snapshot());
  }
  BatchSnapshot last = run.Snapshot();
  report(last);
  line.End();
  last.failed += missing;
  if (!o.fileLinesOnly) err << texts::BatchSummary(last) << '\n';
  return ExitStatusFor(worst);
}

int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
           const CliOptions& options) {
  // The system's language until --language is read, so that even a wrong
  // command line is answered in it.
  SetLanguage(i18n::LanguageFromTags(i18n::SystemUiLanguages()));
  CLI::App app("Lists the items of a Matroska file and extracts them with mkvextract.",
               "vessora-cli");
  app.set_version_flag("--version", std::string("vessora-cli ") + VESSORA_VERSION_STRING);
  app.require_subcommand(1, 1);
  std::string language;
  app.add_option("--language", language,
                 "The language of the messages and captions: en, zh_CN or zh_TW (default: the "
                 "system's); the keys 'list' prints stay the same")
      ->check([](const std::string& code) {
        return i18n::LanguageFromCode(code) ? std::string()
                                            : "not a language: " + code + " (en, zh_CN, zh_TW)";
      });
  app.parse_complete_callback([&language] {
    if (!language.empty()) SetLanguage(*i18n::LanguageFromCode(language));
  });

  std::vector<std::string> listFiles;
  bool listJson = false;
  CLI::App* list = app.add_subcommand("list", "Print one line per item: its key, a tab, its caption.");
  list->add_option("FILE", listFiles, "The Matroska file (with --json: files)")->required();
  list->add_flag("--json", listJson,
                 "One JSON document for all files: each file's path, container and items "
                 "with every detail (see the README for the fields)");

  ExtractOptions x;
  CLI::App* extract = app.add_subcommand(
      "extract",
      "Extract items into files. One file: --all or --items (tracks, then attachments, then "
      "chapters, as the window does). Several files or folders: --select RULE, one mkvextract "
      "call per file; one line per file on standard output (path, tab, outcome); exit status 0 "
      "when every file succeeded, 1 when the worst was a warning (or no item matched), 2 when "
      "any failed.");
  extract->add_option("FILE", x.paths,
                      "Matroska files, or folders of them (none: only --save-profile)");
  CLI::Option* all = extract->add_flag("--all", x.all, "Every item of the (one) file");
  CLI::Option* items = extract->add_option(
      "--items", x.items, "Item keys as 'list' prints them: tracks=N, attachments=N, chapters");
  CLI::Option* select = extract->add_option(
      "--select", x.selects,
      "A selection rule; several rules add up (an item is taken when any rule takes it, and a "
      "rule takes it when all its conditions hold):\n"
      "  KIND[,KIND...][:LANG[,LANG...]][;codec=PREFIX[,...]][;name=WORDS]\n"
      "       [;default|;!default][;forced|;!forced][;sdh|;!sdh][;commentary|;!commentary]\n"
      "       [;original|;!original][;visual|;!visual][;descriptions|;!descriptions]\n"
      "       [;largest|;smallest]\n"
      "KIND: video audio subtitles attachments chapters tags timestamps cuesheet, or * for any "
      "item the file holds (timestamps and the cue sheet only when named); "
      "LANG: ISO 639-2 (chi, und) or BCP 47 (zh-Hans; zh also takes zh-Hans); codec=: codec ID "
      "prefixes (S_TEXT/, A_AAC); name=: words that must all occur in the track name; "
      "default/forced: the track's flag set (! not set); sdh (hearing impaired), commentary, "
      "original (original language), visual (visual impaired), descriptions (text "
      "descriptions) likewise; largest/smallest: of what the rule takes in a file, only the "
      "track with the most/fewest bytes (one per language the rule names), sizes from the "
      "statistics tags or, without them, from reading the whole file once.\n"
      "Examples: --select subtitles:chi,zh-Hans --select chapters; "
      "--select 'audio:jpn;codec=A_AAC'; --select 'subs:eng;forced'");
  all->excludes(items);
  select->excludes(all)->excludes(items);
  extract->add_option(
      "--name", x.nameTemplate,
      "Output name template (with --select): {name} {track} {id} {lang} {bcp47} {type} {codec} "
      "{title} {forced} {default} {ext} {sdh} {commentary} {original} {delay} {lang2} {channels} "
      "{resolution}; / makes a subfolder. @media names subtitles and audio as media servers "
      "read them ({name}.{lang2}[.forced][.sdh].{ext}; the same name twice in a file: the "
      "title or a number added). A placeholder without a value "
      "drops the separator before it ({name}.{lang}.{ext} gives ep1.fre.srt, and ep1.xml for "
      "chapters). Default: the single-file names ({name}_track{track}_{lang}.{ext}, "
      "attachments by their stored name, {name}_chapters.xml, {name}_tags.xml, "
      "{name}_track{track}_{lang}_timestamps.txt, {name}.cue)");
  extract->add_flag(
      "--recursive", x.recursive, "With --select: take the Matroska files of subfolders too");
  extract->add_option("--out", x.outDir, "Output folder (default: each file's folder)");
  extract->add_flag("--ogm", x.ogm, "Chapters in the simple OGM form instead of XML");
  extract
      ->add_option("--container", x.container,
                   "How tracks are written: raw (the stream as mkvextract gives it; the "
                   "default) or mka (each track its own one-track Matroska file made with "
                   "mkvmerge: .mkv video, .mka audio, .mks subtitles, timestamps and delay kept)")
      ->check(CLI::IsMember({"raw", "mka"}));
  extract
      ->add_option("--subtitles", x.subtitles,
                   "How subtitle tracks are written: keep (as the file holds them; the "
                   "default), srt (as SRT text: PGS and VobSub read by OCR in the track's "
                   "language, ASS, SSA and WebVTT converted), or both")
      ->check(CLI::IsMember({"keep", "srt", "both"}));
  extract->add_flag("--no-bom", x.noBom,
                    "Write SRT, SSA/ASS, WebVTT and USF subtitles without the UTF-8 byte-order "
                    "mark (taken off once the tool is done)");
  extract->add_flag("--dry-run", x.dryRun,
                    std::string("Print the command lines; run nothing. The lines are for a ") +
                        platform::ScriptExtension() +
                        " file (on Windows: % is written %%, for cmd.exe in a .bat, not at "
                        "the prompt)");
  CLI::Option* overwrite =
      extract->add_flag("--overwrite", x.overwrite, "Replace output files that exist already");
  extract
      ->add_flag("--skip-existing", x.skipExisting,
                 "Take output files that exist already as done: extract only the items whose "
                 "outputs are missing, replace nothing (finishes an interrupted run)")
      ->excludes(overwrite);

  std::string profileName, saveProfileName;
  extract->add_option("--profile", profileName,
                      "Take the choices of this saved profile (see 'vessora-cli profiles'); "
                      "the options given here win over the profile's");
  extract->add_option("--save-profile", saveProfileName,
                      "Save the choices of this command (with --select) as a profile of this "
                      "name in the settings file, replacing one of that name; without FILE "
                      "nothing is extracted");
  bool profilesJson = false;
  CLI::App* profiles = app.add_subcommand(
      "profiles", "List the saved profiles: name, tab, rules (or why one cannot be used).");
  profiles->add_flag("--json", profilesJson,
                     "One JSON array of the profiles with all their choices (see the README)");

  std::string hookProfile;
  CLI::App* hook = app.add_subcommand(
      "hook",
      "The Custom Script of a Sonarr or Radarr connection: extracts the imported file with "
      "the profile's choices (On Import and On Upgrade), answers Test; writes nothing to "
      "standard output.");
  hook->add_option("--profile", hookProfile, "The saved profile to extract with")->required();

  WatchOptions w;
  CLI::App* watch = AddWatchCommand(app, w);

  HistoryOptions h;
  CLI::App* history = app.add_subcommand(
      "history",
      "Print the runs of the record of outputs, newest first: start (local time), source, "
      "outcome, then the files each wrote, indented (marked when not complete). The record "
      "is $XDG_STATE_HOME/vessora/record.sqlite (on Windows %LOCALAPPDATA%\\Vessora\\"
      "record.sqlite), or the file $VESSORA_RECORD names. Exit status 2 when it cannot be "
      "read.");
  history->add_flag("--failed", h.failedOnly, "Only the runs that failed or were aborted");
  history->add_flag("--json", h.json,
                    "One JSON array of the runs (see the README for the fields)");
  history->add_option("--limit", h.limit, "At most this many runs, the newest (default: 20)")
      ->check(CLI::PositiveNumber);

  ConvertOptions c;
  CLI::App* convert = app.add_subcommand(
      "convert",
      "Write an extracted subtitle file as SRT: PGS (.sup) and VobSub (.idx with its .sub) "
      "read by OCR, ASS, SSA and WebVTT converted, SRT cleaned. Prints the SRT's path; an "
      "existing file is replaced only with --overwrite.");
  convert->add_option("FILE", c.input, "The subtitle file")->required();
  convert->add_option("--output,-o", c.output, "The SRT file (default: FILE with .srt)");
  convert
      ->add_option("--format", c.format,
                   "pgs, vobsub, ass, ssa, webvtt or srt (default: from FILE's extension)")
      ->check(CLI::IsMember({"pgs", "vobsub", "ass", "ssa", "webvtt", "srt"}));
  convert->add_option("--track-language", c.trackLanguage,
                      "The track's language (eng, zh-Hant, ...): picks the OCR language data "
                      "(default: English)");
  convert->add_flag("--overwrite", c.overwrite, "Replace the SRT file if it exists");

  if (!args.empty() && !args[0].empty() && args[0][0] != '-' && args[0] != "list" &&
      args[0] != "extract" && args[0] != "history" && args[0] != "convert" &&
      args[0] != "profiles" && args[0] != "watch" && args[0] != "hook") {
    err << "vessora-cli: unknown command '" << args[0]
        << "' (commands: list, extract, convert, profiles, watch, hook, history)\n";
    return kExitFailure;
  }
  try {
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    app.parse(reversed);
    if (extract->parsed() && !profileName.empty()) {
      const std::optional<BatchProfile> profile = LoadProfile(profileName, err);
      if (!profile) return kExitFailure;
      ApplyProfile(*profile, [extract](const std::string& option) {
        const CLI::Option* given = extract->get_option_no_throw(option);
        return given != nullptr && given->count() > 0;
      }, x);
      x.profile = profileName;
    }
    if (extract->parsed() && !saveProfileName.empty()) {
      const std::optional<BatchProfile> profile = ProfileOf(x, err);
      if (!profile || !SaveProfile(saveProfileName, *profile, err)) return kExitFailure;
      if (x.paths.empty()) return kExitOk;
    }
    if (extract->parsed() && x.paths.empty())
      throw CLI::ValidationError("extract: FILE is required: the Matroska files or folders to extract from");
    if (extract->parsed() && x.selects.empty() && (!x.nameTemplate.empty() || x.recursive))
      throw CLI::ValidationError(
          std::string("extract: ") + (x.recursive ? "--recursive" : "--name") +
          " needs --select RULE (or a profile with rules)");
    if (extract->parsed() && !x.all && x.items.empty() && x.selects.empty())
      throw CLI::ValidationError(
          "extract: say which items to extract: --all or --items KEY[,KEY...] for one file, "
          "--select RULE for many");
    if (extract->parsed() && x.selects.empty() && x.paths.size() > 1)
      throw CLI::ValidationError(
          "extract: --all and --items take one file; not expected: " + x.paths[1] +
          " (--select RULE takes several files or folders)");
    if (list->parsed() && !listJson && listFiles.size() > 1)
      throw CLI::ValidationError("list: one file (list --json takes several); not expected: " +
                                 listFiles[1]);
  } catch (const CLI::CallForHelp&) {
    out << app.help();
    return kExitOk;
  } catch (const CLI::CallForVersion&) {
    out << "vessora-cli " << VESSORA_VERSION_STRING << '\n' << VESSORA_LICENSE_NOTICE;
    return kExitOk;
  } catch (const CLI::ParseError& e) {
    err << "vessora-cli: " << e.what() << "\n"
        << "Run 'vessora-cli --help' (or 'vessora-cli extract --help') for the usage.\n";
    return kExitFailure;
  }

  // The record and the conversion need no tool.
  if (history->parsed()) return History(h, out, err);
  if (convert->parsed()) return Convert(c, out, err);
  if (profiles->parsed()) return Profiles(profilesJson, out);
  if (!TMkvExtractor::IsMkvtoolnixHere()) {
    // Every place FindToolFolder looks, the Windows ones included.
    err << "vessora-cli: mkvinfo and mkvextract were not found beside vessora-cli, on PATH, "
           "or (on Windows) where the MKVToolNix installer put them or in its default "
           "folder under Program Files; install MKVToolNix.\n";
    return kExitFailure;
  }
  if (hook->parsed()) return Hook(hookProfile, false, err);
  if (watch->parsed()) return Watch(*watch, std::move(w), options.progress, out, err);
  if (list->parsed())
    return listJson ? ListJson(listFiles, out, err) : List(listFiles.front(), out, err);
  if (!x.selects.empty()) return ExtractBatch(x, options.progress, out, err);
  x.file = x.paths.front();
  return Extract(x, options.progress, out, err);
}

}  // namespace vessora::cli
