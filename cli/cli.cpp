#include "cli.h"

#include <CLI/CLI.hpp>
#include <atomic>
#include <chrono>
#include <iostream>
#include <set>
#include <thread>

#include "vessora/model/batch.h"
#include "vessora/model/escape.h"
#include "vessora/model/extractor.h"
#include "vessora/model/item_list.h"
#include "vessora/model/load_result.h"
#include "vessora/platform/command_line.h"
#include "vessora/platform/system.h"
#include "vessora/platform/termination.h"
#include "vessora/model/output_files.h"
#include "vessora/runner/run_outcome.h"
#include "vessora/version.h"

namespace vessora::cli {
namespace {

std::atomic<bool> gInterrupted{false};
static_assert(std::atomic<bool>::is_always_lock_free);

extern "C" void OnInterrupt(int) { gInterrupted = true; }

// Opens and lists the file as the window does; prints the reason on failure,
// and says so when the list comes from mkvmerge's identification or the file
// is cut short (the caller then exits with kExitWarnings at best).
bool Load(TMkvExtractor& extractor, const std::string& file, std::ostream& err) {
  const std::string shownName = EscapePathText(file);
  if (!extractor.LoadFromFile(file)) {
    err << "vessora-cli: " << shownName << ": "
        << EscapePathText(LoadFailureMessage(extractor.FLoadResult)) << '\n';
    return false;
  }
  if (extractor.ListedFromIdentification)
    err << "vessora-cli: " << shownName << ": " << kListedFromIdentificationNote << '\n';
  if (extractor.FLoadResult.incomplete)
    err << "vessora-cli: " << shownName << ": " << kIncompleteFileNote << '\n';
  return true;
}

std::vector<std::string> SplitKeys(const std::string& text) {
  std::vector<std::string> keys;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t comma = text.find(',', start);
    if (comma == std::string::npos) comma = text.size();
    std::string key = text.substr(start, comma - start);
    if (!key.empty()) keys.push_back(key);
    start = comma + 1;
  }
  return keys;
}

int List(const std::string& file, std::ostream& out, std::ostream& err) {
  TMkvExtractor extractor;
  if (!Load(extractor, file, err)) return kExitFailure;
  TrackItems items = ComposeTrackItems(extractor.info);
  // A caption holds names from the file: escaped, one line stays one item.
  for (std::size_t i = 0; i < items.Keys.size(); ++i)
    out << items.Keys[i] << '\t' << EscapeControlCharacters(items.Captions[i]) << '\n';
  return extractor.FLoadResult.incomplete ? kExitWarnings : kExitOk;
}

// Waits for the run like the window's timer does. With `progress`, the
// percentage is shown on one line that rewrites itself. Returns the last
// queue item's name that was shown (empty when nothing was).
std::string WaitForRun(TMkvExtractor& extractor, bool progress, std::ostream& err) {
  std::string lastShown, lastName;
  while (extractor.IsProcessActive()) {
    if (gInterrupted) extractor.Abort();
    if (progress) {
      std::string name = extractor.Console->CurrentQueueItemName();
      if (!name.empty()) lastName = name;
      std::string shown = name.empty() ? std::string()
                                       : "\r提取 " + name + ": " +
                                             std::to_string(extractor.Progress()) + "% ";
      if (!shown.empty() && shown != lastShown) {
        err << shown << std::flush;
        lastShown = shown;
      }
    }
    // Frequent enough that the end of the run costs next to nothing.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return lastShown.empty() ? std::string() : lastName;
}

// Says, for a dry run, which outputs got another name than meant, and why.
void PrintRenamed(const std::vector<RenamedOutput>& renamed, std::ostream& err) {
  for (const RenamedOutput& output : renamed)
    err << "vessora-cli: " << EscapeControlCharacters(output.wanted)
        << (output.with == ClashWith::Input ? " is an input of this run"
                                            : " is another output of this run")
        << "; written as " << EscapeControlCharacters(output.given) << " instead\n";
}

struct ExtractOptions {
  std::vector<std::string> paths;
  std::string file, outDir, items, nameTemplate;
  std::vector<std::string> selects;
  bool all = false, ogm = false, dryRun = false, overwrite = false, recursive = false;
};

int Extract(const ExtractOptions& o, bool progress, std::ostream& out, std::ostream& err) {
  TMkvExtractor extractor;
  if (!Load(extractor, o.file, err)) return kExitFailure;
  TrackItems list = ComposeTrackItems(extractor.info);

  std::vector<std::string> checked;
  if (o.all) {
    checked = list.Keys;
  } else {
    std::set<std::string> known(list.Keys.begin(), list.Keys.end());
    std::set<std::string> wanted;
    for (const std::string& key : SplitKeys(o.items)) {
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
    err << "vessora-cli: 轨道列表中无提取项目!\n";
    return kExitFailure;
  }

  // The output folder defaults to the source file's folder.
  std::string folder = o.outDir.empty() ? extractor.FMKVFileName.substr(
                                              0, extractor.FMKVFileName.rfind(platform::PathSeparator()) + 1)
                                        : platform::AbsolutePath(o.outDir);
  if (!o.dryRun && !platform::DirectoryExists(folder)) {
    err << "vessora-cli: " << folder << ": no such folder\n";
    return kExitFailure;
  }
  if (folder.empty() || folder.back() != platform::PathSeparator())
    folder += platform::PathSeparator();

  extractor.OGM_Chapters = o.ogm;
  const RunPlan plan = extractor.PlanRun(GroupCheckedKeys(checked), folder);
  if (o.dryRun) {
    for (const PlannedCommand& command : plan.Commands)
      out << platform::ScriptLine(command.CommandLine) << '\n';
    PrintRenamed(plan.Renamed, err);
    return kExitOk;
  }
  if (!o.overwrite) {
    const std::vector<std::string> existing = ExistingOutputs(plan);
    if (!existing.empty()) {
      err << "vessora-cli: " << existing.size()
          << " output file(s) exist already; nothing was extracted (--overwrite replaces "
             "them):\n";
      for (const std::string& path : existing) err << "  " << path << '\n';
      return kExitFailure;
    }
  }

  OutputGuard guard(plan);
  if (const std::string error = guard.Stage(); !error.empty()) {
    err << OutcomeStatusText({RunOutcomeKind::Failed, error, -1}) << '\n';
    return kExitFailure;
  }
  platform::OnTerminationRequest(OnInterrupt);
  extractor.StartRun(guard.Plan());
  const std::string shownName = WaitForRun(extractor, progress, err);
  const FinishedRun run = guard.Finish(*extractor.Console);
  const RunOutcome& outcome = run.Outcome;
  if (!shownName.empty()) {
    // The tool's last update may never have been read; a finished run ends
    // at 100 %.
    if (outcome.kind == RunOutcomeKind::Success || outcome.kind == RunOutcomeKind::Warnings)
      err << "\r提取 " << shownName << ": 100% ";
    err << '\n';
  }
  for (const std::string& path : run.Written) out << path << '\n';
  err << OutcomeStatusText(outcome) << '\n';
  if (!run.Removed.empty())
    err << "已删除 " << run.Removed.size() << " 个不完整的输出文件。\n";
  switch (outcome.kind) {
    case RunOutcomeKind::Success:
      return extractor.FLoadResult.incomplete ? kExitWarnings : kExitOk;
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

// Many files: every item the rules take, one mkvextract call per file.
int ExtractBatch(const ExtractOptions& o, bool progress, std::ostream& out, std::ostream& err) {
  BatchOptions options;
  for (const std::string& text : o.selects) {
    ParsedRule parsed = ParseRule(text);
    if (!parsed.rule) {
      err << "vessora-cli: --select '" << EscapeControlCharacters(text) << "': " << parsed.error
          << '\n';
      return kExitFailure;
    }
    options.rules.push_back(std::move(*parsed.rule));
  }
  const std::string templateError = CheckNameTemplate(o.nameTemplate);
  if (!templateError.empty()) {
    err << "vessora-cli: --name '" << EscapeControlCharacters(o.nameTemplate)
        << "': " << templateError << '\n';
    return kExitFailure;
  }
  options.naming.nameTemplate = o.nameTemplate;
  options.naming.ogmChapters = o.ogm;
  options.overwrite = o.overwrite;
  options.toolFolder = platform::FindToolFolder();
  if (!o.outDir.empty()) {
    options.naming.outFolder = platform::AbsolutePath(o.outDir);
    if (!o.dryRun && !platform::DirectoryExists(options.naming.outFolder)) {
      err << "vessora-cli: " << options.naming.outFolder << ": no such folder\n";
      return kExitFailure;
    }
  }

  const InputList inputs = ListInputs(o.paths, o.recursive);
  int worst = 0;
  for (const std::string& problem : inputs.problems) {
    err << "vessora-cli: " << EscapePathText(problem) << '\n';
    worst = 2;
  }
  if (inputs.files.empty()) {
    err << "vessora-cli: no Matroska files to extract from\n";
    return kExitFailure;
  }
  // Once there is a batch, a file named that is not there has its line and
  // counts as a file that could not be read, as an unreadable one does.
  std::size_t missing = 0;
  for (const std::string& given : o.paths)
    if (platform::KindOfPath(platform::AbsolutePath(given)) == platform::PathKind::Missing) {
      PrintFileLine(out, platform::AbsolutePath(given),
                    BatchOutcomeText(BatchFileOutcome::LoadFailed,
                                     LoadFailureMessage({LoadStatus::Missing, {}})));
      ++missing;
    }

  if (o.dryRun) {
    // The same plans a run makes, file after file; nothing runs.
    TBatchNamer namer(options.naming, options.toolFolder);
    for (const std::string& path : inputs.files) namer.AddInput(path);
    for (const std::string& path : inputs.files) {
      LoadedFile loaded = LoadBatchFile(path, options.toolFolder);
      if (!loaded.contents) {
        PrintFileLine(out, path, BatchOutcomeText(BatchFileOutcome::LoadFailed,
                                                  LoadFailureMessage(loaded.result)));
        worst = std::max(worst, 2);
        continue;
      }
      const std::vector<std::size_t> selected = Select(*loaded.contents, options.rules);
      if (selected.empty()) {
        PrintFileLine(out, path, BatchOutcomeText(BatchFileOutcome::NothingSelected, {}));
        worst = std::max(worst, 1);
        continue;
      }
      const FilePlan plan = namer.PlanFile(*loaded.contents, selected);
      out << platform::ScriptLine(plan.run.Commands.front().CommandLine) << '\n';
      PrintRenamed(plan.run.Renamed, err);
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
  std::string lastShown;
  bool aborting = false;
  auto report = [&](const BatchSnapshot& snapshot) {
    while (printed < snapshot.files.size() &&
           snapshot.files[printed].state == BatchFileState::Finished) {
      const BatchFileStatus& file = snapshot.files[printed];
      if (!lastShown.empty()) {
        err << '\n';
        lastShown.clear();
      }
      PrintFileLine(out, file.path, BatchOutcomeText(file.outcome, file.detail));
      out.flush();
      if (file.outcome == BatchFileOutcome::OutputsExist)
        err << "vessora-cli: " << EscapePathText(file.path)
            << ": output file(s) exist already; nothing was extracted from it (--overwrite "
               "replaces them):\n"
            << file.detail << '\n';
      if (!file.removed.empty())
        err << EscapePathText(file.path) << ": 已删除 " << file.removed.size()
            << " 个不完整的输出文件。\n";
      worst = std::max(worst, OutcomeSeverity(file.outcome));
      ++printed;
    }
    if (progress && snapshot.current) {
      const BatchFileStatus& file = snapshot.files[*snapshot.current];
      std::string shown = "\r[" + std::to_string(*snapshot.current + 1) + "/" +
                          std::to_string(snapshot.files.size()) + "] " +
                          EscapeControlCharacters(
                              file.path.substr(file.path.find_last_of(platform::PathSeparator()) + 1)) +
                          ": " + std::to_string(file.progress) + "% ";
      if (shown != lastShown) {
        err << shown << std::flush;
        lastShown = shown;
      }
    }
  };
  while (!run.WaitFor(50)) {
    if (gInterrupted && !aborting) {
      run.Abort();
      aborting = true;
    }
    report(run.Snapshot());
  }
  BatchSnapshot last = run.Snapshot();
  report(last);
  if (!lastShown.empty()) err << '\n';
  last.failed += missing;
  err << BatchSummaryText(last) << '\n';
  return ExitStatusFor(worst);
}

}  // namespace

int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
           const CliOptions& options) {
  CLI::App app("Lists the items of a Matroska file and extracts them with mkvextract.",
               "vessora-cli");
  app.set_version_flag("--version", std::string("vessora-cli ") + VESSORA_VERSION_STRING);
  app.require_subcommand(1, 1);

  std::string listFile;
  CLI::App* list = app.add_subcommand("list", "Print one line per item: its key, a tab, its caption.");
  list->add_option("FILE", listFile, "The Matroska file")->required();

  ExtractOptions x;
  CLI::App* extract = app.add_subcommand(
      "extract",
      "Extract items into files. One file: --all or --items (tracks, then attachments, then "
      "chapters, as the window does). Several files or folders: --select RULE, one mkvextract "
      "call per file; one line per file on standard output (path, tab, outcome); exit status 0 "
      "when every file succeeded, 1 when the worst was a warning (or no item matched), 2 when "
      "any failed.");
  extract->add_option("FILE", x.paths, "Matroska files, or folders of them")->required();
  CLI::Option* all = extract->add_flag("--all", x.all, "Every item of the (one) file");
  CLI::Option* items = extract->add_option(
      "--items", x.items, "Item keys as 'list' prints them: tracks=N, attachments=N, chapters");
  CLI::Option* select = extract->add_option(
      "--select", x.selects,
      "A selection rule; several rules add up (an item is taken when any rule takes it, and a "
      "rule takes it when all its conditions hold):\n"
      "  KIND[,KIND...][:LANG[,LANG...]][;codec=PREFIX[,...]][;name=WORDS]\n"
      "       [;default|;!default][;forced|;!forced]\n"
      "KIND: video audio subtitles attachments chapters tags timestamps cuesheet, or * for any "
      "item the file holds (timestamps and the cue sheet only when named); "
      "LANG: ISO 639-2 (chi, und) or BCP 47 (zh-Hans; zh also takes zh-Hans); codec=: codec ID "
      "prefixes (S_TEXT/, A_AAC); name=: words that must all occur in the track name; "
      "default/forced: the track's flag set (! not set).\n"
      "Examples: --select subtitles:chi,zh-Hans --select chapters; "
      "--select 'audio:jpn;codec=A_AAC'; --select 'subs:eng;forced'");
  all->excludes(items);
  select->excludes(all)->excludes(items);
  CLI::Option* name = extract->add_option(
      "--name", x.nameTemplate,
      "Output name template (with --select): {name} {track} {id} {lang} {bcp47} {type} {codec} "
      "{title} {forced} {default} {ext}; / makes a subfolder. A placeholder without a value "
      "drops the separator before it ({name}.{lang}.{ext} gives ep1.fre.srt, and ep1.xml for "
      "chapters). Default: the single-file names ({name}_track{track}_{lang}.{ext}, "
      "attachments by their stored name, {name}_chapters.xml, {name}_tags.xml, "
      "{name}_track{track}_{lang}_timestamps.txt, {name}.cue)");
  CLI::Option* recursive = extract->add_flag(
      "--recursive", x.recursive, "With --select: take the Matroska files of subfolders too");
  name->needs(select);
  recursive->needs(select);
  extract->add_option("--out", x.outDir, "Output folder (default: each file's folder)");
  extract->add_flag("--ogm", x.ogm, "Chapters in the simple OGM form instead of XML");
  extract->add_flag("--dry-run", x.dryRun,
                    std::string("Print the command lines; run nothing. The lines are for a ") +
                        platform::ScriptExtension() +
                        " file (on Windows: % is written %%, for cmd.exe in a .bat, not at "
                        "the prompt)");
  extract->add_flag("--overwrite", x.overwrite, "Replace output files that exist already");

  if (!args.empty() && !args[0].empty() && args[0][0] != '-' && args[0] != "list" &&
      args[0] != "extract") {
    err << "vessora-cli: unknown command '" << args[0] << "' (commands: list, extract)\n";
    return kExitFailure;
  }
  try {
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    app.parse(reversed);
    if (extract->parsed() && !x.all && x.items.empty() && x.selects.empty())
      throw CLI::ValidationError(
          "extract: say which items to extract: --all or --items KEY[,KEY...] for one file, "
          "--select RULE for many");
    if (extract->parsed() && x.selects.empty() && x.paths.size() > 1)
      throw CLI::ValidationError(
          "extract: --all and --items take one file; not expected: " + x.paths[1] +
          " (--select RULE takes several files or folders)");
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

  if (!TMkvExtractor::IsMkvtoolnixHere()) {
    err << "vessora-cli: mkvinfo and mkvextract were not found beside vessora-cli "
           "or on PATH; install MKVToolNix.\n";
    return kExitFailure;
  }
  if (list->parsed()) return List(listFile, out, err);
  if (!x.selects.empty()) return ExtractBatch(x, options.progress, out, err);
  x.file = x.paths.front();
  return Extract(x, options.progress, out, err);
}

}  // namespace vessora::cli
