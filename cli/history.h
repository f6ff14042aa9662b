#pragma once

// `vessora-cli history`: the runs of the record of outputs (the window's
// and the command line's), newest first.
//
//   vessora-cli history [--failed] [--json] [--limit N]
//
// As text, one line per run: its start in local time ("2026-12-17
// 15:04:05"), a tab, the source, a tab, the outcome (with the tool's error
// line after a colon when there is one); then its outputs, one per line,
// indented by two blanks, each followed by a tab and a mark when it is not
// complete. As JSON, one array (HistoryJson). An empty record prints
// nothing.

#include <iosfwd>
#include <string>
#include <vector>

#include "vessora/model/record.h"

namespace vessora::cli {

struct HistoryOptions {
  bool failedOnly = false;
  bool json = false;
  int limit = 20;
};

// The runs as the JSON array of `history --json`, indented, ending in a
// newline. Field names and outcome words are fixed (never translated):
// id, started and ended (ISO 8601 UTC, "2026-12-17T15:04:05.123Z"; ended
// null while running), program, profile (null when none), source, outcome
// (OutcomeWord), source_complete, error_line (null when none), commands,
// outputs [{item, path, wanted, complete, size}].
std::string HistoryJson(const std::vector<RecordedRun>& runs);

// The moment `msSinceEpoch` as ISO 8601 UTC with milliseconds.
std::string UtcTimeText(std::int64_t msSinceEpoch);

// Prints the runs of the record at DefaultRecordPath() on `out`. Returns
// the exit status: 0, or 2 with a message on `err` naming the record and
// why it cannot be read.
int History(const HistoryOptions& options, std::ostream& out, std::ostream& err);

}  // namespace vessora::cli
