#include "cli.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <iostream>
#include <set>
#include <thread>

#include "vessora/model/escape.h"
#include "vessora/model/extractor.h"
#include "vessora/model/item_list.h"
#include "vessora/model/load_result.h"
#include "vessora/platform/system.h"
#include "vessora/runner/run_outcome.h"
#include "vessora/version.h"

namespace vessora::cli {
namespace {

constexpr const char* kUsage =
    "usage: vessora-cli list FILE\n"
    "       vessora-cli extract FILE (--all | --items KEY[,KEY...]) [--out DIR] [--ogm] "
    "[--dry-run]\n"
    "       vessora-cli --version\n"
    "KEY is an item key as printed by 'list' (tracks=N, attachments=N, chapters).\n";

std::atomic<bool> gInterrupted{false};

extern "C" void OnInterrupt(int) { gInterrupted = true; }

// Opens and lists the file as the window does; prints the reason on failure,
// and says so when the list comes from mkvmerge's identification.
bool Load(TMkvExtractor& extractor, const std::string& file, std::ostream& err) {
  const std::string shownName = EscapeControlCharacters(file);
  if (!extractor.LoadFromFile(file)) {
    err << "vessora-cli: " << shownName << ": "
        << EscapeControlCharacters(LoadFailureMessage(extractor.FLoadResult)) << '\n';
    return false;
  }
  if (extractor.ListedFromIdentification)
    err << "vessora-cli: " << shownName << ": " << kListedFromIdentificationNote << '\n';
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

int List(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (args.size() != 2) {
    err << kUsage;
    return kExitFailure;
  }
  TMkvExtractor extractor;
  if (!Load(extractor, args[1], err)) return kExitFailure;
  TrackItems items = ComposeTrackItems(extractor.info);
  // A caption holds names from the file: escaped, one line stays one item.
  for (std::size_t i = 0; i < items.Keys.size(); ++i)
    out << items.Keys[i] << '\t' << EscapeControlCharacters(items.Captions[i]) << '\n';
  return kExitOk;
}

// Waits for the run like the window's timer does, showing the percentage.
RunOutcome WaitForRun(TMkvExtractor& extractor, std::ostream& err) {
  std::string lastShown;
  while (extractor.IsProcessActive()) {
    if (gInterrupted) extractor.Abort();
    std::string name = extractor.Console->CurrentQueueItemName();
    std::string shown = name.empty() ? std::string()
                                     : "\r提取 " + name + ": " +
                                           std::to_string(extractor.Progress()) + "% ";
    if (shown != lastShown) {
      err << shown << std::flush;
      lastShown = shown;
    }
    // Frequent enough that the end of the run costs next to nothing.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  if (!lastShown.empty()) err << '\n';
  return ClassifyRun(*extractor.Console);
}

int Extract(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  std::string file, outDir, items;
  bool all = false, ogm = false, dryRun = false, haveItems = false;
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--all") all = true;
    else if (a == "--ogm") ogm = true;
    else if (a == "--dry-run") dryRun = true;
    else if ((a == "--items" || a == "--out") && i + 1 < args.size()) {
      (a == "--items" ? items : outDir) = args[++i];
      if (a == "--items") haveItems = true;
    } else if (!a.empty() && a[0] != '-' && file.empty()) file = a;
    else {
      err << "vessora-cli: unexpected argument '" << a << "'\n" << kUsage;
      return kExitFailure;
    }
  }
  if (file.empty() || all == haveItems) {
    err << kUsage;
    return kExitFailure;
  }

  TMkvExtractor extractor;
  if (!Load(extractor, file, err)) return kExitFailure;
  TrackItems list = ComposeTrackItems(extractor.info);

  std::vector<std::string> checked;
  if (all) {
    checked = list.Keys;
  } else {
    std::set<std::string> known(list.Keys.begin(), list.Keys.end());
    std::set<std::string> wanted;
    for (const std::string& key : SplitKeys(items)) {
      if (!known.count(key)) {
        err << "vessora-cli: no item '" << key << "' in " << file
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
  std::string folder = outDir.empty() ? extractor.FMKVFileName.substr(
                                            0, extractor.FMKVFileName.rfind('/') + 1)
                                      : platform::AbsolutePath(outDir);
  if (!dryRun && !platform::DirectoryExists(folder)) {
    err << "vessora-cli: " << folder << ": no such folder\n";
    return kExitFailure;
  }
  if (folder.empty() || folder.back() != platform::PathSeparator())
    folder += platform::PathSeparator();

  extractor.OGM_Chapters = ogm;
  extractor.ExtractAll(GroupCheckedKeys(checked), folder, dryRun);

  if (dryRun) {
    for (const std::string& cmd : extractor.CommandsPassedToConsole) out << cmd << '\n';
    return kExitOk;
  }

  std::signal(SIGINT, OnInterrupt);
  std::signal(SIGTERM, OnInterrupt);
  RunOutcome outcome = WaitForRun(extractor, err);
  err << OutcomeStatusText(outcome) << '\n';
  switch (outcome.kind) {
    case RunOutcomeKind::Success: return kExitOk;
    case RunOutcomeKind::Warnings: return kExitWarnings;
    default: return kExitFailure;
  }
}

}  // namespace

int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (args.empty()) {
    err << kUsage;
    return kExitFailure;
  }
  if (args[0] == "--version") {
    out << "vessora-cli " << VESSORA_VERSION_STRING << '\n';
    return kExitOk;
  }
  if (args[0] == "--help" || args[0] == "-h") {
    out << kUsage;
    return kExitOk;
  }
  if (!TMkvExtractor::IsMkvtoolnixHere()) {
    err << "vessora-cli: mkvinfo and mkvextract were not found beside vessora-cli "
           "or on PATH; install MKVToolNix.\n";
    return kExitFailure;
  }
  if (args[0] == "list") return List(args, out, err);
  if (args[0] == "extract") return Extract(args, out, err);
  err << "vessora-cli: unknown command '" << args[0] << "'\n" << kUsage;
  return kExitFailure;
}

}  // namespace vessora::cli
