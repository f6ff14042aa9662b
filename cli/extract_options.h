#pragma once

// The choices of `vessora-cli extract`, shared by the commands that run
// extractions as it does (profiles, watch, hook).

#include <iosfwd>
#include <map>
#include <string>
#include <vector>

#include "vessora/platform/staging.h"

namespace vessora::cli {

struct ExtractOptions {
  std::vector<std::string> paths;
  std::string file, outDir, items, nameTemplate;
  std::vector<std::string> selects;
  bool all = false, ogm = false, dryRun = false, overwrite = false, recursive = false;
  bool skipExisting = false;
  std::string container = "raw";  // "raw" or "mka"
  bool noBom = false;
  std::string subtitles = "keep";  // "keep", "srt" or "both"
  // Existing files agreed to be replaced (BatchOptions::agreed), as they
  // were when agreed; used when neither overwrite nor skipExisting is set.
  std::map<std::string, platform::FileStamp> agreed;
  // The folders a watch of a profile made from these choices looks at.
  std::vector<std::string> watchFolders;
  // The profile the run is made under (recorded with it); empty: none.
  std::string profile;
  // One line per file on standard output and nothing else of a batch's
  // own (no summary): the log of a watch or a hook.
  bool fileLinesOnly = false;
};

// Extracts what `o.selects` takes from the files and folders `o.paths`,
// one line per file on `out` (path, tab, outcome). Ctrl+C, SIGTERM and
// SIGHUP abort the file in progress (Interrupted() then stays true).
// Returns the exit status (kExitOk, kExitWarnings, kExitFailure).
int ExtractBatch(const ExtractOptions& o, bool progress, std::ostream& out, std::ostream& err);

// The non-empty parts of `text` between `separator`s ("a,,b" gives a, b).
std::vector<std::string> SplitList(const std::string& text, char separator);

// Makes Ctrl+C, SIGTERM and SIGHUP set the flag Interrupted() reads
// instead of ending the program.
void CatchInterrupts();
// Whether one of them has come since CatchInterrupts().
bool Interrupted();

}  // namespace vessora::cli
