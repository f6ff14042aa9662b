#include "history.h"

#include <chrono>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <ostream>

#include "cli.h"
#include "texts.h"
#include "vessora/model/escape.h"
#include "vessora/platform/system.h"

namespace vessora::cli {
namespace {

using nlohmann::ordered_json;

ordered_json OrNull(const std::string& text) {
  return text.empty() ? ordered_json(nullptr) : ordered_json(text);
}

// A path (or a line naming paths) of this OS as one printable line.
std::string Shown(std::string_view text) {
  return EscapePathText(text, platform::PathSeparator() == '\\');
}

}  // namespace

std::string UtcTimeText(std::int64_t msSinceEpoch) {
  using namespace std::chrono;
  const sys_time<milliseconds> moment{milliseconds(msSinceEpoch)};
  const sys_days day = floor<days>(moment);
  const year_month_day date{day};
  const hh_mm_ss<milliseconds> time{moment - day};
  char text[48];
  std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02d.%03dZ",
                static_cast<int>(date.year()), static_cast<unsigned>(date.month()),
                static_cast<unsigned>(date.day()), static_cast<int>(time.hours().count()),
                static_cast<int>(time.minutes().count()), static_cast<int>(time.seconds().count()),
                static_cast<int>(time.subseconds().count()));
  return text;
}

std::string HistoryJson(const std::vector<RecordedRun>& runs) {
  ordered_json document = ordered_json::array();
  for (const RecordedRun& run : runs) {
    ordered_json entry;
    entry["id"] = run.id;
    entry["started"] = UtcTimeText(run.startedMs);
    entry["ended"] = run.endedMs != 0 ? ordered_json(UtcTimeText(run.endedMs)) : ordered_json(nullptr);
    entry["program"] = run.program;
    entry["profile"] = OrNull(run.profile);
    entry["source"] = run.source;
    entry["outcome"] = OutcomeWord(run.outcome);
    entry["source_complete"] = run.sourceComplete;
    entry["error_line"] = OrNull(run.errorLine);
    entry["commands"] = run.commands;
    ordered_json outputs = ordered_json::array();
    for (const RecordedOutput& output : run.outputs) {
      outputs.push_back({{"item", output.item},
                         {"path", output.path},
                         {"wanted", output.wanted},
                         {"complete", output.complete},
                         {"size", output.stamp.size}});
    }
    entry["outputs"] = std::move(outputs);
    document.push_back(std::move(entry));
  }
  // Paths may hold any bytes on POSIX: invalid UTF-8 is replaced, never
  // an exception.
  return document.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

int History(const HistoryOptions& options, std::ostream& out, std::ostream& err) {
  const TRecord record;
  if (record.GetState() != TRecord::State::Ready) {
    err << "vessora-cli: " << Shown(texts::RecordUnavailable(record.Path(), record.Problem()))
        << '\n';
    return kExitFailure;
  }
  RunQuery query;
  query.failedOnly = options.failedOnly;
  query.limit = options.limit;
  const std::vector<RecordedRun> runs = record.Runs(query);
  // A record that fails while being read says so, as one that cannot be
  // opened does.
  if (record.GetState() != TRecord::State::Ready) {
    err << "vessora-cli: " << Shown(texts::RecordUnavailable(record.Path(), record.Problem()))
        << '\n';
    return kExitFailure;
  }
  if (options.json) {
    out << HistoryJson(runs);
    return kExitOk;
  }
  for (const RecordedRun& run : runs) {
    out << platform::LocalTimeText(run.startedMs) << '\t' << Shown(run.source) << '\t'
        << texts::RecordedOutcomeText(run.outcome, EscapeControlCharacters(run.errorLine)) << '\n';
    for (const RecordedOutput& output : run.outputs) {
      out << "  " << Shown(output.path);
      if (!output.complete) out << '\t' << texts::IncompleteOutputMark();
      out << '\n';
    }
  }
  return kExitOk;
}

}  // namespace vessora::cli
