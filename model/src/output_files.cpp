#include "vessora/model/output_files.h"

#include <algorithm>
#include <filesystem>

#include "vessora/platform/system.h"

namespace vessora {
namespace {

bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The length of the well-formed UTF-8 sequence at `text[i]` (shortest
// form, no surrogates, at most U+10FFFF); 0 when there is none.
std::size_t Utf8Length(std::string_view text, std::size_t i, char32_t* decoded = nullptr) {
  const auto lead = static_cast<unsigned char>(text[i]);
  std::size_t length = 0;
  char32_t c = 0;
  if (lead < 0x80) {
    length = 1;
    c = lead;
  } else if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    c = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    c = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    c = lead & 0x07;
  } else {
    return 0;
  }
  if (i + length > text.size()) return 0;
  for (std::size_t k = 1; k < length; ++k) {
    if (!IsContinuationByte(text[i + k])) return 0;
    c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
  }
  if ((length == 3 && c < 0x800) || (length == 4 && (c < 0x10000 || c > 0x10FFFF)) ||
      (c >= 0xD800 && c <= 0xDFFF))
    return 0;
  if (decoded) *decoded = c;
  return length;
}

// Characters that change how the text around them is shown (the Unicode
// bidirectional formatting characters): "cover\u202Egpj.exe" shows as
// "coverexe.jpg".
bool IsBidiControl(char32_t c) {
  return c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) ||
         (c >= 0x2066 && c <= 0x2069);
}

// A piece of a name with what no name may hold replaced by '_': control
// characters (C0, DEL, C1) and bidi controls everywhere, which the tools
// refuse or which make a name lie about itself; under the Windows rules
// also <>:"|?* and every byte that is no UTF-8 (Windows would turn it into
// U+FFFD, so that two different names land on one file).
std::string CleanPiece(std::string_view text, NameRules rules) {
  const bool windows = rules == NameRules::Windows;
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte < 0x80) {
      const bool forbidden = byte < 0x20 || byte == 0x7F ||
                             (windows && std::string_view("<>:\"|?*\\/").find(static_cast<char>(byte)) !=
                                             std::string_view::npos);
      out += forbidden ? '_' : static_cast<char>(byte);
      ++i;
      continue;
    }
    char32_t c = 0;
    const std::size_t length = Utf8Length(text, i, &c);
    if (length == 0) {
      out += windows ? '_' : static_cast<char>(byte);
      ++i;
      continue;
    }
    if ((c >= 0x80 && c <= 0x9F) || IsBidiControl(c))
      out += '_';
    else
      out.append(text.substr(i, length));
    i += length;
  }
  return out;
}

bool EqualsAsciiCaseBlind(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 'a' + 'A');
    if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 'a' + 'A');
    if (x != y) return false;
  }
  return true;
}

// Whether Windows takes `name` for a device: its part before the first dot,
// without the blanks that end it, is a device name, in any case.
bool IsDeviceName(std::string_view name) {
  std::string_view stem = name.substr(0, name.find('.'));
  while (!stem.empty() && stem.back() == ' ') stem.remove_suffix(1);
  for (const char* device : {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"})
    if (EqualsAsciiCaseBlind(stem, device)) return true;
  for (const char* numbered : {"COM", "LPT"}) {
    if (stem.size() < 4 || !EqualsAsciiCaseBlind(stem.substr(0, 3), numbered)) continue;
    const std::string_view digit = stem.substr(3);
    if (digit.size() == 1 && digit[0] >= '0' && digit[0] <= '9') return true;
    // Windows counts superscript one, two and three as digits here too.
    if (digit == "\u00B9" || digit == "\u00B2" || digit == "\u00B3") return true;
  }
  return false;
}

std::string FileNameOf(const std::string& path) {
  const std::size_t cut = path.find_last_of(platform::PathSeparator());
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

bool IsPathSeparator(char c, NameRules rules) {
  return c == '/' || c == platform::PathSeparator() || (rules == NameRules::Windows && c == '\\');
}

}  // namespace

std::string_view CutToBytes(std::string_view text, std::size_t bytes) {
  if (text.size() <= bytes) return text;
  std::size_t end = bytes;
  while (end > 0 && IsContinuationByte(text[end])) --end;
  return text.substr(0, end);
}

std::string WindowsSafeName(std::string text, NameRules rules) {
  if (rules != NameRules::Windows) return text;
  for (char& c : text)
    if (std::string_view("<>:\"|?*\\/").find(c) != std::string_view::npos) c = '_';
  for (auto c = text.rbegin(); c != text.rend() && (*c == '.' || *c == ' '); ++c) *c = '_';
  if (IsDeviceName(text)) text.insert(0, 1, '_');
  return text;
}

std::string VisibleName(std::string text, NameRules rules) {
  if (text.empty()) return "_";
  if (text.find_first_not_of('.') == std::string::npos)
    text.assign(text.size(), '_');
  else if (text.front() == '.')
    text.front() = '_';
  return WindowsSafeName(std::move(text), rules);
}

std::string ComposeOutputName(std::string_view head, std::string_view tail,
                              std::string_view extension, NameRules rules) {
  const std::string cleanHead = CleanPiece(head, rules);
  std::string cleanTail = CleanPiece(tail, rules);
  std::string cleanExtension = CleanPiece(extension, rules);
  // An extension long enough to crowd out everything else is no extension
  // worth keeping whole; a quarter of the limit is far beyond any real one.
  constexpr std::size_t kLongestKeptExtension = kMaxFileNameBytes / 4;
  cleanExtension = std::string(CutToBytes(cleanExtension, kLongestKeptExtension));
  const std::size_t dotted = cleanExtension.empty() ? 0 : cleanExtension.size() + 1;
  // The tail keeps room for at least some of the head.
  const std::size_t tailRoom = kMaxFileNameBytes - dotted - kLongestKeptExtension;
  cleanTail = std::string(CutToBytes(cleanTail, tailRoom));

  // VisibleName may add a byte (a device name's '_'): the head then gives
  // up what the name would overrun. The head has room enough for that: the
  // tail and the extension leave it at least kLongestKeptExtension bytes.
  std::size_t reserve = 0;
  for (;;) {
    const std::size_t headRoom = kMaxFileNameBytes - dotted - cleanTail.size() - reserve;
    std::string name(CutToBytes(cleanHead, headRoom));
    name += cleanTail;
    if (name.empty()) name.push_back('_');
    if (!cleanExtension.empty()) name.append(".").append(cleanExtension);
    name = VisibleName(std::move(name), rules);
    if (name.size() <= kMaxFileNameBytes || reserve >= headRoom) return name;
    reserve += name.size() - kMaxFileNameBytes;
  }
}

std::pair<std::string, std::string> SplitExtension(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos || dot == 0) return {std::string(name), {}};
  return {std::string(name.substr(0, dot)), std::string(name.substr(dot + 1))};
}

std::string FitOutputName(std::string_view name, NameRules rules) {
  // Dots alone are no stem and an extension ("..").
  if (name.find_first_not_of('.') == std::string_view::npos) return ComposeOutputName(name, {}, {}, rules);
  auto [stem, extension] = SplitExtension(name);
  return ComposeOutputName(stem, {}, extension, rules);
}

std::string ComparableName(std::string_view name, NameRules rules) {
  if (rules != NameRules::Windows) return std::string(name);
  while (!name.empty() && (name.back() == '.' || name.back() == ' ')) name.remove_suffix(1);
  std::string key;
  key.reserve(name.size());
  for (std::size_t i = 0; i < name.size();) {
    char32_t c = 0;
    const std::size_t length = Utf8Length(name, i, &c);
    if (length == 0) {
      key += name[i++];
      continue;
    }
    i += length;
    c = platform::UpperCaseForNames(c);
    if (c < 0x80) {
      key += static_cast<char>(c);
    } else if (c < 0x800) {
      key += static_cast<char>(0xC0 | (c >> 6));
      key += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      key += static_cast<char>(0xE0 | (c >> 12));
      key += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      key += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      key += static_cast<char>(0xF0 | (c >> 18));
      key += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      key += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      key += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return key;
}

std::string SourceBaseName(const std::string& path) {
  std::string name = FileNameOf(path);
  const std::size_t dot = name.rfind('.');
  if (dot != std::string::npos) name.erase(dot);
  return name;
}

bool NamesSameFile(const std::string& output, const std::string& source) {
  if (output == source) return true;
  const auto a = platform::IdentityOf(output);
  return a && a == platform::IdentityOf(source);
}

TNameClaims::TNameClaims(NameRules rules) : FRules(rules) {}

std::vector<std::string> TNameClaims::Keys(const std::string& path,
                                           std::string* missingFolder) const {
  std::vector<std::string> keys;
  auto identityKey = [](char kind, const platform::FileIdentity& id) {
    return std::string(1, kind) + std::to_string(id.volume) + ":" + std::to_string(id.file) + "|";
  };
  // The parts after `cut`, each compared under the rules.
  auto restKey = [&](std::size_t cut) {
    std::string rest;
    std::size_t start = cut;
    while (start <= path.size()) {
      std::size_t end = start;
      while (end < path.size() && !IsPathSeparator(path[end], FRules)) ++end;
      rest += ComparableName(std::string_view(path).substr(start, end - start), FRules);
      rest += '/';
      start = end + 1;
    }
    return rest;
  };
  keys.push_back("P" + restKey(0));
  if (const auto id = platform::IdentityOf(path)) keys.push_back(identityKey('F', *id));
  bool found = false;
  for (std::size_t end = path.size(); end > 0;) {
    --end;
    if (!IsPathSeparator(path[end], FRules)) continue;
    // The folder before this separator (the root keeps its separator).
    const bool root = path.find_last_not_of("/\\", end) == std::string::npos ||
                      (end >= 1 && path[end - 1] == ':' && path.find_first_of("/\\") == end);
    const std::string folder = path.substr(0, root ? end + 1 : end);
    if (const auto id = platform::IdentityOf(folder)) {
      keys.push_back(identityKey('D', *id) + restKey(end + 1));
      found = true;
    } else if (!found && missingFolder) {
      *missingFolder = folder;
    }
  }
  return keys;
}

void TNameClaims::Refresh() const {
  // An output claimed below a folder that did not exist is looked at again
  // once that folder does: a link to it must find the output too.
  for (auto pending = FPending.begin(); pending != FPending.end();) {
    if (!platform::IdentityOf(pending->first)) {
      ++pending;
      continue;
    }
    const std::vector<std::string> paths = std::move(pending->second);
    pending = FPending.erase(pending);
    for (const std::string& path : paths) AddOutputKeys(path);
  }
}

void TNameClaims::AddOutputKeys(const std::string& path) const {
  std::string missing;
  for (std::string& key : Keys(path, &missing)) FOutputs.insert(std::move(key));
  if (!missing.empty()) FPending[missing].push_back(path);
}

void TNameClaims::AddInput(const std::string& path) {
  for (std::string& key : Keys(path, nullptr)) FInputs.insert(std::move(key));
}

std::optional<ClashWith> TNameClaims::Clash(const std::string& path) const {
  Refresh();
  const std::vector<std::string> keys = Keys(path, nullptr);
  for (const std::string& key : keys)
    if (FInputs.count(key)) return ClashWith::Input;
  for (const std::string& key : keys)
    if (FOutputs.count(key)) return ClashWith::Output;
  return std::nullopt;
}

void TNameClaims::Claim(const std::string& path) {
  Refresh();
  AddOutputKeys(path);
}

std::string TNameClaims::ClaimFirstFree(
    const std::function<std::string(const std::string&)>& make,
    std::vector<RenamedOutput>* renamed, const std::function<bool(const std::string&)>& avoid) {
  const std::string wanted = make({});
  std::string path = wanted;
  std::optional<ClashWith> first;
  for (int k = 2;; ++k) {
    std::optional<ClashWith> clash = Clash(path);
    if (!clash && avoid && avoid(path)) clash = ClashWith::Output;
    if (!clash) break;
    if (!first) first = clash;
    path = make("_" + std::to_string(k));
  }
  Claim(path);
  if (first && renamed) renamed->push_back({wanted, path, *first});
  return path;
}

std::vector<std::string> RunPlan::AllOutputs() const {
  std::vector<std::string> all;
  for (const PlannedCommand& command : Commands)
    all.insert(all.end(), command.Outputs.begin(), command.Outputs.end());
  return all;
}

std::vector<std::string> ExistingOutputs(const RunPlan& plan) {
  std::vector<std::string> existing;
  for (const std::string& path : plan.AllOutputs())
    if (platform::PathTaken(path) &&
        std::find(existing.begin(), existing.end(), path) == existing.end())
      existing.push_back(path);
  return existing;
}

std::string DescribeFiles(const std::vector<std::string>& paths, std::size_t maxShown) {
  std::string text;
  const std::size_t shown = std::min(paths.size(), maxShown);
  for (std::size_t i = 0; i < shown; ++i) {
    if (!text.empty()) text += '\n';
    text += FileNameOf(paths[i]);
  }
  if (paths.size() > shown) {
    if (!text.empty()) text += '\n';
    text.append("… 等 ").append(std::to_string(paths.size())).append(" 个文件");
  }
  return text;
}

OutputGuard::OutputGuard(RunPlan plan) : FPlan(std::move(plan)) {
  for (const PlannedCommand& command : FPlan.Commands) {
    std::vector<bool> existed;
    for (const std::string& path : command.Outputs) existed.push_back(platform::PathTaken(path));
    FExistedBefore.push_back(std::move(existed));
  }
}

std::vector<std::string> OutputGuard::RemovePartialOutputs(
    const std::vector<CommandResult>& results) {
  std::vector<std::string> removed;
  for (std::size_t i = 0; i < FPlan.Commands.size(); ++i) {
    if (i < results.size() && results[i].Finished()) continue;
    const PlannedCommand& command = FPlan.Commands[i];
    for (std::size_t k = 0; k < command.Outputs.size(); ++k) {
      const std::string& path = command.Outputs[k];
      if (FExistedBefore[i][k] || !platform::PathTaken(path)) continue;
      // The same path may be an output of an earlier, finished command of
      // this run; what that command wrote stays.
      bool keptElsewhere = false;
      for (std::size_t j = 0; j < i && j < results.size(); ++j) {
        const auto& outputs = FPlan.Commands[j].Outputs;
        if (results[j].Finished() && std::find(outputs.begin(), outputs.end(), path) != outputs.end())
          keptElsewhere = true;
      }
      if (keptElsewhere) continue;
      if (platform::RemoveFile(path)) removed.push_back(path);
    }
  }
  return removed;
}

FinishedRun OutputGuard::Finish(TConsoleRedirector& runner) {
  runner.WaitUntilEnded();
  FinishedRun run;
  run.Results = runner.Results();
  for (std::size_t i = 0; i < run.Results.size() && i < FPlan.Commands.size(); ++i) {
    CommandResult& result = run.Results[i];
    const PlannedCommand& command = FPlan.Commands[i];
    const bool redirected = command.Mode == "chapters" || command.Mode == "tags";
    if (!redirected || result.Finished() || result.errorCode != kRunnerChildEnded ||
        command.Outputs.empty() || FExistedBefore[i][0])
      continue;
    // Only a file this run made can hold the tool's complaint.
    constexpr std::size_t kEnoughForTheError = 64 * 1024;
    const std::string written = platform::ReadFileStart(command.Outputs[0], kEnoughForTheError);
    const std::string line = LastErrorLine(written);
    // The file starts with a byte order mark, which may stand before it.
    const std::size_t at = line.find("Error:");
    if (at == std::string::npos) continue;
    result.lastErrorLine = line.substr(at);
    result.output += written;
  }
  run.Removed = RemovePartialOutputs(run.Results);
  run.Written = WrittenOutputs(run.Results);
  run.Outcome = ClassifyResults(runner.Aborted(), run.Results);
  return run;
}

std::vector<std::string> OutputGuard::WrittenOutputs(
    const std::vector<CommandResult>& results) const {
  std::vector<std::string> written;
  for (std::size_t i = 0; i < FPlan.Commands.size() && i < results.size(); ++i) {
    if (!results[i].Finished()) continue;
    for (const std::string& path : FPlan.Commands[i].Outputs)
      if (platform::PathTaken(path) &&
          std::find(written.begin(), written.end(), path) == written.end())
        written.push_back(path);
  }
  return written;
}

}  // namespace vessora
