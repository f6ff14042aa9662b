// The batch's naming, fed with arbitrary item data and templates: titles,
// stored names, languages, codecs and flags of up to three files, a naming
// template, an output folder or none, under the POSIX and the Windows rules
// (both on any system). Nothing runs and nothing is written; the folders do
// not exist. For every template CheckNameTemplate accepts, every output must
//
//   - lie inside its output folder: the folder, then parts joined with '/',
//     each one plain, visible name: not empty, no leading dot, no control
//     or bidi characters, at most 255 bytes with its extension; under the
//     Windows rules also whole UTF-8, none of <>:"|?*\, no trailing dot or
//     blank, no device name (CON, com1.txt, ...);
//   - be unique in the batch (under the Windows rules also with case and
//     trailing dots ignored) and never be one of the batch's files;
//   - stand in the file's single command as the tool gets it.
//
// A broken rule aborts with a message, so that libFuzzer keeps the input.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "vessora/model/batch_names.h"
#include "vessora/platform/command_line.h"
#include "visible.h"

namespace {

using namespace vessora;
using vessora::fuzz::Visible;

constexpr const char* kInFolder = "/nonexistent-vessora-fuzz/in/";
constexpr const char* kOutFolder = "/nonexistent-vessora-fuzz/out";
constexpr const char* kNoTools = "/nonexistent-vessora-tools/";

[[noreturn]] void Fail(const char* what, std::string_view name, std::string_view nameTemplate,
                       NameRules rules) {
  std::fprintf(stderr, "names_fuzzer: %s (%s rules)\n  name: %s\n  template: %s\n", what,
               rules == NameRules::Windows ? "Windows" : "POSIX", Visible(name).c_str(),
               Visible(nameTemplate).c_str());
  std::abort();
}

bool WholeUtf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    const std::size_t length = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 ? 2 : 0;
    if (length == 0 || c > 0xF4 || i + length > text.size()) return false;
    for (std::size_t k = 1; k < length; ++k)
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
    i += length;
  }
  return true;
}

// Written apart from the code under test, from the documented lists.
bool HasControlOrBidi(std::string_view name) {
  static const std::string_view kBidi[] = {"\u061C", "\u200E", "\u200F", "\u202A", "\u202B",
                                           "\u202C", "\u202D", "\u202E", "\u2066", "\u2067",
                                           "\u2068", "\u2069"};
  for (std::size_t i = 0; i < name.size(); ++i) {
    const auto c = static_cast<unsigned char>(name[i]);
    if (c < 0x20 || c == 0x7F) return true;
    if (c == 0xC2 && i + 1 < name.size() && static_cast<unsigned char>(name[i + 1]) >= 0x80 &&
        static_cast<unsigned char>(name[i + 1]) <= 0x9F)
      return true;
  }
  for (std::string_view bidi : kBidi)
    if (name.find(bidi) != std::string_view::npos) return true;
  return false;
}

std::string Upper(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

bool IsDevice(std::string_view name) {
  std::string stem = Upper(name.substr(0, name.find('.')));
  while (!stem.empty() && stem.back() == ' ') stem.pop_back();
  if (stem == "CON" || stem == "PRN" || stem == "AUX" || stem == "NUL" || stem == "CONIN$" ||
      stem == "CONOUT$")
    return true;
  if (stem.size() >= 4 && (stem.compare(0, 3, "COM") == 0 || stem.compare(0, 3, "LPT") == 0)) {
    const std::string_view digit = std::string_view(stem).substr(3);
    if (digit.size() == 1 && digit[0] >= '0' && digit[0] <= '9') return true;
    if (digit == "\u00B9" || digit == "\u00B2" || digit == "\u00B3") return true;
  }
  return false;
}

void CheckPart(std::string_view part, std::string_view nameTemplate, NameRules rules) {
  if (part.empty()) Fail("an empty name part", part, nameTemplate, rules);
  if (part.front() == '.') Fail("a hidden name part", part, nameTemplate, rules);
  if (NameLength(part, rules) > kMaxFileNameLength)
    Fail("a name part longer than the file system takes", part, nameTemplate, rules);
  if (HasControlOrBidi(part)) Fail("a control or bidi character", part, nameTemplate, rules);
  if (rules != NameRules::Windows) return;
  if (!WholeUtf8(part)) Fail("no UTF-8 under the Windows rules", part, nameTemplate, rules);
  if (part.find_first_of("<>:\"|?*\\") != std::string_view::npos)
    Fail("a character Windows forbids", part, nameTemplate, rules);
  if (part.back() == '.' || part.back() == ' ')
    Fail("a trailing dot or blank", part, nameTemplate, rules);
  if (IsDevice(part)) Fail("a device name", part, nameTemplate, rules);
}

// A key per output under which the file system takes two names for one.
std::string Key(std::string_view path, NameRules rules) {
  std::string key;
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    key += ComparableName(path.substr(start, end - start), rules);
    key += '/';
    start = end + 1;
  }
  return key;
}

// A file name for a source made from fuzz bytes: one part, not hidden.
std::string SourceName(std::string text) {
  for (char& c : text)
    if (c == '/' || c == '\0') c = 'x';
  if (text.empty() || text.front() == '.') text.insert(0, "f");
  return text + ".mkv";
}

void RunOnce(FuzzedDataProvider& in, NameRules rules) {
  const std::string nameTemplate = in.ConsumeRandomLengthString(120);
  if (CheckNameTemplate(nameTemplate)) return;
  BatchNaming naming;
  naming.nameTemplate = nameTemplate;
  naming.ogmChapters = in.ConsumeBool();
  naming.rules = rules;
  if (in.ConsumeBool()) naming.outFolder = kOutFolder;

  std::vector<FileContents> files(in.ConsumeIntegralInRange<std::size_t>(1, 3));
  for (FileContents& file : files) {
    file.path = kInFolder + SourceName(in.ConsumeRandomLengthString(40));
    const std::size_t count = in.ConsumeIntegralInRange<std::size_t>(0, 10);
    for (std::size_t i = 0; i < count; ++i) {
      BatchItem item;
      item.kind = kAllItemKinds[in.ConsumeIntegralInRange<std::size_t>(0, 7)];
      item.number = in.ConsumeIntegralInRange(0, 40);
      item.toolId = in.ConsumeIntegralInRange(-1, 40);
      item.language = in.ConsumeRandomLengthString(20);
      item.languageBcp47 = in.ConsumeRandomLengthString(20);
      item.codecId = in.ConsumeRandomLengthString(24);
      item.trackName = in.ConsumeRandomLengthString(300);
      item.storedName = in.ConsumeRandomLengthString(300);
      item.isDefault = in.ConsumeBool();
      item.isForced = in.ConsumeBool();
      file.items.push_back(std::move(item));
    }
  }

  std::set<std::string> inputs, seen;
  for (const FileContents& file : files) inputs.insert(Key(file.path, rules));
  TBatchNamer namer(naming, kNoTools);
  for (const FileContents& file : files) namer.AddInput(file.path);
  for (const FileContents& file : files) {
    std::vector<std::size_t> all(file.items.size());
    for (std::size_t i = 0; i < all.size(); ++i) all[i] = i;
    const FilePlan plan = namer.PlanFile(file, all);
    const std::string folder = naming.outFolder.empty() ? std::string(kInFolder)
                                                         : std::string(kOutFolder) + "/";
    if (plan.folder != folder) Fail("another output folder", plan.folder, nameTemplate, rules);
    if (plan.outputs.size() != file.items.size() || plan.relativeNames.size() != file.items.size())
      Fail("an item without an output", file.path, nameTemplate, rules);
    bool ok = false;
    const std::vector<std::string> words =
        plan.run.Commands.empty() ? std::vector<std::string>()
                                  : platform::SplitCommandLine(plan.run.Commands[0].CommandLine, &ok);
    if (!file.items.empty() && !ok) Fail("a command that does not split", file.path, nameTemplate, rules);
    for (std::size_t k = 0; k < plan.outputs.size(); ++k) {
      const std::string& output = plan.outputs[k];
      if (output != folder + plan.relativeNames[k])
        Fail("an output outside its folder", output, nameTemplate, rules);
      std::string_view rest(plan.relativeNames[k]);
      for (std::size_t start = 0; start <= rest.size();) {
        std::size_t end = rest.find('/', start);
        if (end == std::string_view::npos) end = rest.size();
        CheckPart(rest.substr(start, end - start), nameTemplate, rules);
        start = end + 1;
      }
      const std::string key = Key(output, rules);
      if (inputs.count(key)) Fail("an output on a file of the batch", output, nameTemplate, rules);
      if (!seen.insert(key).second) Fail("two outputs share a file", output, nameTemplate, rules);
      bool stands = false;
      for (const std::string& word : words)
        stands = stands || word == output ||
                 (word.size() > output.size() && word.ends_with(output) &&
                  word[word.size() - output.size() - 1] == ':');
      if (!stands) Fail("an output missing from the command", output, nameTemplate, rules);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The same bytes under both rule sets.
  for (NameRules rules : {NameRules::Posix, NameRules::Windows}) {
    FuzzedDataProvider in(data, size);
    RunOnce(in, rules);
  }
  return 0;
}
