// The path a loaded file takes, fed with arbitrary bytes as its mkvinfo
// report: report -> tree -> item list -> checked keys -> mkvextract command
// lines. Nothing runs (the tool folder does not exist, every call simulates);
// the harness reads the recorded command lines back the way the runner would
// and checks what must hold for any report, however hostile:
//
//   - every line splits cleanly, has the shape mkvextract expects (tool,
//     --ui-language, mode, source, then one ID:OUTPUT word per checked item
//     or --redirect-output OUTPUT), and its words survive quoting again;
//   - every output is the output folder followed by one plain name: not
//     empty, not "." or "..", no '/', no control characters, at most 255
//     bytes, never the source's name (vessora-cli writes into the source's
//     own folder by default), and no two outputs of one run share a name.
//
// A broken rule aborts with a message, so that libFuzzer keeps the input.
// Rules named in VESSORA_FUZZ_WAIVE (comma-separated: control-character,
// name-length, shared-name) are reported once each and then let pass; the
// output-name rules that the extractor does not keep yet are waived that way
// by scripts/fuzz.sh, so that the harness still looks for everything else.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "vessora/model/extractor.h"
#include "vessora/model/item_list.h"
#include "vessora/model/report_names.h"
#include "vessora/platform/command_line.h"
#include "vessora/platform/system.h"
#include "visible.h"

namespace {

using vessora::fuzz::Visible;
using vessora::ExtractCall;
using vessora::TMkvExtractor;
using vessora::platform::QuoteArgument;
using vessora::platform::SplitCommandLine;

constexpr std::string_view kSource = "/src/movie.mkv";
constexpr std::string_view kSourceName = "movie.mkv";
// The source's own folder, where vessora-cli writes by default.
constexpr std::string_view kOutFolder = "/src/";
// A folder that does not exist: the extractor finds no tool version and
// could start nothing even if asked to.
constexpr const char* kNoTools = "/nonexistent-vessora-tools/";

// The rules a violation can be waived for, by their names in
// VESSORA_FUZZ_WAIVE.
enum class Rule { Other, ControlCharacter, NameLength, SharedName };

const char* RuleName(Rule rule) {
  switch (rule) {
    case Rule::ControlCharacter: return "control-character";
    case Rule::NameLength: return "name-length";
    case Rule::SharedName: return "shared-name";
    case Rule::Other: break;
  }
  return "other";
}

bool Waived(Rule rule) {
  static const std::string waived = [] {
    const char* env = std::getenv("VESSORA_FUZZ_WAIVE");
    return "," + std::string(env ? env : "") + ",";
  }();
  return rule != Rule::Other &&
         waived.find("," + std::string(RuleName(rule)) + ",") != std::string::npos;
}

// Aborts on a broken rule; a waived rule is reported the first time only.
void Violation(Rule rule, const std::string& what, const std::string& command) {
  if (Waived(rule)) {
    static std::set<Rule> reported;
    if (reported.insert(rule).second)
      std::fprintf(stderr, "report_fuzzer: waived rule %s broken (reported once): %s\n  in: %s\n",
                   RuleName(rule), what.c_str(), Visible(command).c_str());
    return;
  }
  std::fprintf(stderr, "report_fuzzer: rule %s broken: %s\n  in: %s\n", RuleName(rule),
               what.c_str(), Visible(command).c_str());
  std::abort();
}

bool AllDigits(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

// The item numbers of a call's "N," list.
std::vector<long> Numbers(std::string_view tracks) {
  std::vector<long> numbers;
  while (!tracks.empty()) {
    const std::size_t comma = tracks.find(',');
    numbers.push_back(std::stol(std::string(tracks.substr(0, comma))));
    tracks = comma == std::string_view::npos ? std::string_view() : tracks.substr(comma + 1);
  }
  return numbers;
}

// Checks one output path of a run; `names` collects the run's names.
void CheckOutput(const std::string& output, std::set<std::string>& names,
                 const std::string& command) {
  if (output.compare(0, kOutFolder.size(), kOutFolder) != 0) {
    Violation(Rule::Other, "output outside the output folder: " + Visible(output), command);
    return;
  }
  const std::string name = output.substr(kOutFolder.size());
  if (name.empty() || name == "." || name == "..")
    Violation(Rule::Other, "output names no file: \"" + Visible(name) + "\"", command);
  if (name.find('/') != std::string::npos)
    Violation(Rule::Other, "output name reaches into a folder: " + Visible(name), command);
  if (output == kSource || name == kSourceName)
    Violation(Rule::Other, "output names the source: " + Visible(name), command);
  for (char c : name) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7f) {
      Violation(Rule::ControlCharacter, "control character in output name " + Visible(name),
                command);
      break;
    }
  }
  if (name.size() > 255)
    Violation(Rule::NameLength,
              "output name of " + std::to_string(name.size()) + " bytes: " + Visible(name, 80),
              command);
  if (!names.insert(name).second)
    Violation(Rule::SharedName, "two outputs of one run named " + Visible(name), command);
}

// Checks the command line recorded for `call`.
void CheckCommand(const TMkvExtractor& extractor, const ExtractCall& call,
                  const std::string& command, std::set<std::string>& names) {
  bool ok = false;
  const std::vector<std::string> words = SplitCommandLine(command, &ok);
  if (!ok) Violation(Rule::Other, "unterminated quote", command);

  // Each word quoted again and re-joined must split back the same.
  std::string requoted;
  for (const std::string& word : words) requoted.append(QuoteArgument(word)).append(" ");
  if (SplitCommandLine(requoted) != words)
    Violation(Rule::Other, "words do not survive quoting again: " + Visible(requoted), command);

  // A call whose entries are all unusable records an empty line; the
  // entries here all come from the item list, so every one is usable.
  const std::vector<long> numbers = Numbers(call.Tracks);
  if (words.empty()) {
    if (!numbers.empty()) Violation(Rule::Other, "no command for " + call.Mode, command);
    return;
  }
  const std::string tool = extractor.ToolFolder + vessora::platform::ExecutableName("mkvextract");
  if (words.size() < 6 || words[0] != tool || words[1] != "--ui-language" ||
      words[2] != vessora::platform::EnglishUiLanguage() || words[3] != call.Mode ||
      words[4] != kSource) {
    Violation(Rule::Other, "command does not start with tool, language, mode and source",
              command);
    return;
  }

  if (call.Mode == "chapters") {
    const std::size_t expected = extractor.OGM_Chapters ? 8 : 7;
    if (words.size() != expected || words[5] != "--redirect-output" ||
        (extractor.OGM_Chapters && words[7] != "--simple")) {
      Violation(Rule::Other, "chapters command of the wrong shape", command);
      return;
    }
    CheckOutput(words[6], names, command);
    return;
  }

  // tracks / attachments: one "ID:OUTPUT" word per checked item, in order,
  // with the ID mkvextract knows the item by.
  if (words.size() - 5 != numbers.size()) {
    Violation(Rule::Other,
              std::to_string(numbers.size()) + " items checked but " +
                  std::to_string(words.size() - 5) + " item words",
              command);
    return;
  }
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    const std::string& word = words[5 + i];
    const std::size_t colon = word.find(':');
    const long id = call.Mode == "tracks" ? numbers[i] - 1 + extractor.TrackIndexBase : numbers[i];
    if (colon == std::string::npos || !AllDigits(std::string_view(word).substr(0, colon)) ||
        word.substr(0, colon) != std::to_string(id)) {
      Violation(Rule::Other, "item word without ID " + std::to_string(id) + ": " + Visible(word),
                command);
      continue;
    }
    CheckOutput(word.substr(colon + 1), names, command);
  }
}

void CheckRun(TMkvExtractor& extractor, const std::vector<std::string>& keys, bool ogm,
              int trackIndexBase) {
  const std::vector<ExtractCall> calls = vessora::GroupCheckedKeys(keys);
  extractor.OGM_Chapters = ogm;
  extractor.TrackIndexBase = trackIndexBase;
  extractor.CommandsPassedToConsole.clear();
  extractor.ExtractAll(calls, std::string(kOutFolder), /*simulate=*/true);
  if (extractor.CommandsPassedToConsole.size() != calls.size())
    Violation(Rule::Other,
              std::to_string(calls.size()) + " calls recorded " +
                  std::to_string(extractor.CommandsPassedToConsole.size()) + " commands",
              "");
  if (extractor.Console) Violation(Rule::Other, "a simulated run made a runner", "");
  std::set<std::string> names;
  for (std::size_t i = 0; i < calls.size() && i < extractor.CommandsPassedToConsole.size(); ++i)
    CheckCommand(extractor, calls[i], extractor.CommandsPassedToConsole[i], names);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // One extractor for the whole run, as the window keeps one.
  static TMkvExtractor extractor(kNoTools);
  const std::string_view report(reinterpret_cast<const char*>(data), size);

  extractor.UseReport(vessora::NormalizeReportNames(report), std::string(kSource));
  const vessora::TrackItems items = extractor.ItemList();
  if (items.Items.size() != items.Keys.size())
    Violation(Rule::Other, "captions and keys differ in number", "");

  // A subset of the lines, chosen by the bits of the input's last bytes so
  // that mutations can steer it.
  std::vector<std::string> subset;
  for (std::size_t i = 0; i < items.Keys.size() && size > 0; ++i)
    if ((data[size - 1 - (i / 8) % size] >> (i % 8)) & 1) subset.push_back(items.Keys[i]);

  for (const std::vector<std::string>& keys : {std::cref(items.Keys), std::cref(subset)}) {
    CheckRun(extractor, keys, /*ogm=*/false, /*trackIndexBase=*/0);
    CheckRun(extractor, keys, /*ogm=*/true, /*trackIndexBase=*/1);
  }
  return 0;
}
