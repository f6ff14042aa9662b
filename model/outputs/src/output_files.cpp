#include "vessora/model/output_files.h"

#include "vessora/model/byte_order_mark.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <filesystem>
#include <limits>
#include <map>
#include <optional>
#include <utility>

#include "vessora/platform/command_line.h"
#include "vessora/platform/folders.h"
#include "vessora/platform/staging.h"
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

std::string FileNameOf(const std::string& path) {
  const std::size_t cut = path.find_last_of(platform::PathSeparator());
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

bool IsPathSeparator(char c, NameRules rules) {
  return c == '/' || c == platform::PathSeparator() || (rules == NameRules::Windows && c == '\\');
}

// The folder part of `path`, with its trailing separator; empty when the
// path names no folder.
std::string FolderOf(const std::string& path) {
  const std::size_t cut =
      path.find_last_of(platform::PathSeparator() == '\\' ? "\\/" : "/");
  return cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
}

// The process that made a temporary folder, as its name tells.
struct StagingOwner {
  long pid = 0;                        // 0: the name is not one of ours
  std::optional<std::uint64_t> start;  // none in the older "<pid>-<n>" form
};

// A whole decimal number; nullopt for anything else.
std::optional<std::uint64_t> Decimal(std::string_view text) {
  std::uint64_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// The owner in a temporary folder's name: "<prefix><pid>-<start>-<n>", or
// the older "<prefix><pid>-<n>".
StagingOwner StagingFolderOwner(std::string_view name) {
  if (!name.starts_with(kStagingFolderPrefix)) return {};
  name.remove_prefix(kStagingFolderPrefix.size());
  std::vector<std::optional<std::uint64_t>> parts;
  for (std::size_t start = 0;;) {
    const std::size_t dash = name.find('-', start);
    parts.push_back(Decimal(name.substr(start, dash == std::string_view::npos ? dash : dash - start)));
    if (dash == std::string_view::npos) break;
    start = dash + 1;
  }
  if ((parts.size() != 2 && parts.size() != 3) ||
      std::any_of(parts.begin(), parts.end(), [](const auto& p) { return !p; }) ||
      *parts[0] == 0 || *parts[0] > static_cast<std::uint64_t>(std::numeric_limits<long>::max()))
    return {};
  StagingOwner owner;
  owner.pid = static_cast<long>(*parts[0]);
  if (parts.size() == 3) owner.start = parts[1];
  return owner;
}

// Makes a new temporary folder in `folder` (ending in a separator); its path
// with a trailing separator, or "" and `error`.
std::string MakeStagingFolder(const std::string& folder, std::string& error) {
  static std::atomic<unsigned> counter{0};
  const long self = platform::CurrentProcessId();
  std::string stem = folder + std::string(kStagingFolderPrefix) + std::to_string(self) + "-";
  // Without a start time to name, the older form, which is judged by the
  // id alone (never a start time that another process would not match).
  if (const std::optional<std::uint64_t> start = platform::ProcessStartTime(self))
    stem += std::to_string(*start) + "-";
  // A name may be taken by a folder that an earlier process of the same id
  // left behind: the next number is as good.
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string path = stem + std::to_string(++counter);
    const std::optional<platform::Error> failed = platform::CreateNewFolder(path);
    if (!failed) return path + platform::PathSeparator();
    error = failed->Text();
    if (platform::PathTaken(path)) continue;
    return {};
  }
  return {};
}

// `commandLine` with every word that names one of `outputs` (alone, or as
// "ID:path") naming its staged path instead.
std::string StagedCommandLine(const std::string& commandLine,
                              const std::map<std::string, std::string>& staged) {
  std::vector<std::string> words = platform::SplitCommandLine(commandLine);
  std::string line;
  for (std::size_t i = 0; i < words.size(); ++i) {
    std::string& word = words[i];
    if (i > 0) {
      if (auto found = staged.find(word); found != staged.end()) {
        word = found->second;
      } else if (const std::size_t colon = word.find(':');
                 colon != std::string::npos && colon > 0 &&
                 word.find_first_not_of("0123456789") == colon) {
        if (auto item = staged.find(word.substr(colon + 1)); item != staged.end())
          word = word.substr(0, colon + 1) + item->second;
      }
      line += ' ';
    }
    line += platform::QuoteArgument(word);
  }
  return line;
}

// The first attachment the tool says it wrote in full whose file is
// shorter: on a full disk mkvextract may write a small attachment as an
// empty file and still succeed. Its report line reads "The attachment #1,
// ID 123, MIME type image/jpeg, size 12, is written to 'PATH'." Empty when
// every such file has its size.
// A folder whose file system was found full, and the bytes left on it.
struct FullDisk {
  std::string folder;
  std::int64_t available = 0;
};

// The first folder of `paths` whose file system is full: less room left
// than a tool writes at once; nullopt when none is. Asked after a command
// failed; the tools' own messages seldom say that this was why.
std::optional<FullDisk> OnAFullDisk(const std::vector<std::string>& paths) {
  constexpr std::int64_t kNextToNothing = 1024 * 1024;
  for (const std::string& path : paths) {
    const std::size_t cut = path.find_last_of(platform::PathSeparator());
    if (cut == std::string::npos) continue;
    std::string folder = path.substr(0, cut + 1);
    const std::int64_t available = platform::AvailableSpace(folder);
    if (available >= 0 && available < kNextToNothing) return FullDisk{std::move(folder), available};
  }
  return std::nullopt;
}

std::string ShortAttachment(const std::string& output) {
  constexpr std::string_view kSize = ", size ", kWritten = ", is written to '";
  for (std::size_t at = output.find(kWritten); at != std::string::npos;
       at = output.find(kWritten, at + 1)) {
    const std::size_t lineStart = output.rfind('\n', at) + 1;  // npos + 1 == 0
    const std::size_t sizeAt = output.rfind(kSize, at);
    const std::size_t pathAt = at + kWritten.size();
    const std::size_t pathEnd = output.find("'.", pathAt);
    if (sizeAt == std::string::npos || sizeAt < lineStart || pathEnd == std::string::npos) continue;
    const char* first = output.data() + sizeAt + kSize.size();
    const char* last = output.data() + at;
    std::uintmax_t expected = 0;
    auto [end, ec] = std::from_chars(first, last, expected);
    if (ec != std::errc() || end != last) continue;
    const std::string path = output.substr(pathAt, pathEnd - pathAt);
    if (platform::ReadFileStart(path, static_cast<std::size_t>(expected)).size() != expected)
      return path;
  }
  return {};
}

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
  if (from.empty()) return;
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

}  // namespace

std::vector<std::string> RemoveStaleStagingFolders(const std::string& folder) {
  std::vector<std::string> removed;
  std::vector<platform::FolderEntry> entries;
  if (platform::ListFolder(folder, entries)) return removed;
  std::string prefix = folder;
  if (!prefix.empty() && prefix.back() != platform::PathSeparator() && prefix.back() != '/')
    prefix += platform::PathSeparator();
  for (const platform::FolderEntry& entry : entries) {
    if (entry.isLink || entry.kind != platform::PathKind::Folder) continue;
    const StagingOwner owner = StagingFolderOwner(entry.name);
    if (owner.pid == 0 || !platform::ProcessEnded(owner.pid, owner.start)) continue;
    if (platform::RemoveTree(prefix + entry.name)) removed.push_back(prefix + entry.name);
  }
  return removed;
}

std::string_view CutToBytes(std::string_view text, std::size_t bytes) {
  if (text.size() <= bytes) return text;
  std::size_t end = bytes;
  while (end > 0 && IsContinuationByte(text[end])) --end;
  return text.substr(0, end);
}

std::size_t NameLength(std::string_view name, NameRules rules) {
  if (rules != NameRules::Windows) return name.size();
  std::size_t units = 0;
  for (std::size_t i = 0; i < name.size();) {
    const std::size_t length = Utf8Length(name, i);
    // A 4-byte sequence is a character beyond U+FFFF: a surrogate pair.
    units += length == 4 ? 2 : 1;
    i += length == 0 ? 1 : length;
  }
  return units;
}

std::string_view CutToLength(std::string_view text, std::size_t length, NameRules rules) {
  if (rules != NameRules::Windows) return CutToBytes(text, length);
  std::size_t units = 0, end = 0;
  while (end < text.size()) {
    const std::size_t bytes = std::max<std::size_t>(Utf8Length(text, end), 1);
    const std::size_t more = bytes == 4 ? 2 : 1;
    if (units + more > length) break;
    units += more;
    end += bytes;
  }
  return text.substr(0, end);
}

std::string WindowsSafeName(std::string text, NameRules rules) {
  if (rules != NameRules::Windows) return text;
  for (char& c : text)
    if (std::string_view("<>:\"|?*\\/").find(c) != std::string_view::npos) c = '_';
  for (auto c = text.rbegin(); c != text.rend() && (*c == '.' || *c == ' '); ++c) *c = '_';
  if (platform::IsWindowsDeviceName(text)) text.insert(0, 1, '_');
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
  // Every length here is in the measure of the file system the rules stand
  // for (bytes, or UTF-16 units), so that a name is cut where that file
  // system would refuse it, and no sooner.
  const std::string cleanHead = CleanPiece(head, rules);
  std::string cleanTail = CleanPiece(tail, rules);
  std::string cleanExtension = CleanPiece(extension, rules);
  // An extension long enough to crowd out everything else is no extension
  // worth keeping whole; a quarter of the limit is far beyond any real one.
  constexpr std::size_t kLongestKeptExtension = kMaxFileNameLength / 4;
  cleanExtension = std::string(CutToLength(cleanExtension, kLongestKeptExtension, rules));
  const std::size_t dotted = cleanExtension.empty() ? 0 : NameLength(cleanExtension, rules) + 1;
  // The tail keeps room for at least some of the head.
  const std::size_t tailRoom = kMaxFileNameLength - dotted - kLongestKeptExtension;
  cleanTail = std::string(CutToLength(cleanTail, tailRoom, rules));
  const std::size_t tailLength = NameLength(cleanTail, rules);

  // VisibleName may add a character (a device name's '_'): the head then
  // gives up what the name would overrun. The head has room enough for
  // that: the tail and the extension leave it at least
  // kLongestKeptExtension.
  std::size_t reserve = 0;
  for (;;) {
    const std::size_t headRoom = kMaxFileNameLength - dotted - tailLength - reserve;
    std::string name(CutToLength(cleanHead, headRoom, rules));
    name += cleanTail;
    if (name.empty()) name.push_back('_');
    if (!cleanExtension.empty()) name.append(".").append(cleanExtension);
    name = VisibleName(std::move(name), rules);
    const std::size_t length = NameLength(name, rules);
    if (length <= kMaxFileNameLength || reserve >= headRoom) return name;
    reserve += length - kMaxFileNameLength;
  }
}

std::pair<std::string, std::string> SplitExtension(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  // "name." and "name. . " have no extension: nothing but blanks follows
  // the dot, and splitting there would lose the dot (where Windows would
  // drop it, it is shown as '_').
  if (dot == std::string_view::npos || dot == 0) return {std::string(name), {}};
  if (name.find_first_not_of(' ', dot + 1) == std::string_view::npos &&
      name.find_first_not_of('.') < dot)
    return {std::string(name), {}};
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

void TNameClaims::UseRecord(const TRecord* record) {
  FRecord = record;
  SetSource(FSource);
}

void TNameClaims::SetSource(const std::string& source) {
  FSource = source;
  FEarlierNames.clear();
  if (!FRecord || FSource.empty()) return;
  for (const RecordedOutput& output : FRecord->OutputsOf(FSource))
    if (output.path != output.wanted)
      FEarlierNames.emplace(std::make_pair(output.item, output.wanted), output.path);
}

bool TNameClaims::KeepsAsDone(const std::string& path) const {
  if (!FRecord || FSource.empty()) return false;
  return JudgeOutput(*FRecord, path, FSource, RecordStampOf(path)) == Standing::OursComplete;
}

std::string TNameClaims::ClaimFirstFree(
    const std::function<std::string(const std::string&)>& make,
    std::vector<RenamedOutput>* renamed, const std::function<bool(const std::string&)>& avoid,
    const std::string& item) {
  const std::string wanted = make({});
  if (!item.empty()) {
    // The name an earlier run gave this output, when it is still free.
    if (auto earlier = FEarlierNames.find({item, wanted}); earlier != FEarlierNames.end()) {
      const std::string& given = earlier->second;
      if (!Clash(given) && !(avoid && avoid(given))) {
        Claim(given);
        if (renamed) renamed->push_back({wanted, given, ClashWith::Output});
        return given;
      }
    }
  }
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

bool IsIntermediate(const PlannedCommand& command, std::size_t k) {
  return k < command.Origins.size() && command.Origins[k].intermediate;
}

std::vector<std::string> RunPlan::AllOutputs() const {
  std::vector<std::string> all;
  for (const PlannedCommand& command : Commands)
    for (std::size_t k = 0; k < command.Outputs.size(); ++k)
      if (!IsIntermediate(command, k)) all.push_back(command.Outputs[k]);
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

std::optional<RecordStamp> RecordStampOf(const std::string& path) {
  const std::optional<platform::FileStamp> stamp = platform::StampOf(path);
  if (!stamp) return std::nullopt;
  return RecordStamp{stamp->identity.volume, stamp->identity.file, stamp->size, stamp->modifiedNs};
}

ExistingFiles SortExistingFiles(const RunPlan& plan, const std::string& source,
                                const TRecord* record) {
  ExistingFiles files;
  std::set<std::string> seen;
  for (const PlannedCommand& command : plan.Commands)
    for (std::size_t k = 0; k < command.Outputs.size(); ++k) {
      const std::string& path = command.Outputs[k];
      if (IsIntermediate(command, k) || !seen.insert(path).second) continue;
      const std::optional<platform::FileStamp> stamp = platform::StampOf(path);
      if (!stamp) continue;
      const bool fromFile = k >= command.Origins.size() || command.Origins[k].namedFromFile;
      bool ours = false;
      if (record) {
        const Standing standing = JudgeOutput(*record, path, source, RecordStampOf(path));
        ours = standing == Standing::OursComplete || standing == Standing::OursPartial ||
               standing == Standing::OursChanged;
      }
      if (fromFile && !ours) {
        files.keptAside.push_back(path);
      } else {
        files.replaceable.push_back(path);
        files.stamps.emplace(path, *stamp);
        if (ours) files.ours.insert(path);
      }
    }
  return files;
}

OutputGuard::OutputGuard(RunPlan plan, std::map<std::string, platform::FileStamp> agreed)
    : FPlan(std::move(plan)), FAgreed(std::move(agreed)) {
  for (const PlannedCommand& command : FPlan.Commands) {
    std::vector<bool> existed;
    for (const std::string& path : command.Outputs) existed.push_back(platform::PathTaken(path));
    FExistedBefore.push_back(std::move(existed));
  }
}

OutputGuard::~OutputGuard() { RemoveTemporaries(); }

OutputGuard::OutputGuard(OutputGuard&& other) noexcept
    : FPlan(std::move(other.FPlan)),
      FAgreed(std::move(other.FAgreed)),
      FNoBom(other.FNoBom),
      FExistedBefore(std::move(other.FExistedBefore)),
      FStaging(std::exchange(other.FStaging, {})) {}

OutputGuard& OutputGuard::operator=(OutputGuard&& other) noexcept {
  if (this != &other) {
    RemoveTemporaries();
    FPlan = std::move(other.FPlan);
    FAgreed = std::move(other.FAgreed);
    FNoBom = other.FNoBom;
    FExistedBefore = std::move(other.FExistedBefore);
    FStaging = std::exchange(other.FStaging, {});
  }
  return *this;
}

void RemoveEmptyFolders(std::vector<std::string> folders) {
  // A folder's path is longer than its parent's: the longest first takes
  // every folder away before the one it lies in.
  std::stable_sort(folders.begin(), folders.end(),
                   [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
  for (const std::string& folder : folders) platform::RemoveEmptyFolder(folder);
}

void OutputGuard::RemoveTemporaries() {
  for (const CommandStaging& staging : FStaging)
    for (const StagingFolder& folder : staging.folders) platform::RemoveTree(folder.temporary);
  FStaging.clear();
}

std::string OutputGuard::Stage() {
  if (Staged()) return {};
  std::vector<std::string> cleaned;
  std::vector<CommandStaging> staging;
  // Every output staged so far: a later command that reads one (a
  // conversion of an extracted track) reads it in its temporary folder.
  std::map<std::string, std::string> staged;
  for (PlannedCommand& command : FPlan.Commands) {
    CommandStaging& mine = staging.emplace_back();
    for (const std::string& output : command.Outputs) {
      const std::string folder = FolderOf(output);
      auto known = std::find_if(mine.folders.begin(), mine.folders.end(),
                                [&](const StagingFolder& f) { return f.folder == folder; });
      if (known == mine.folders.end()) {
        if (std::find(cleaned.begin(), cleaned.end(), folder) == cleaned.end()) {
          RemoveStaleStagingFolders(folder);
          cleaned.push_back(folder);
        }
        std::string error;
        const std::string temporary = MakeStagingFolder(folder, error);
        if (temporary.empty()) {
          FStaging = std::move(staging);
          RemoveTemporaries();
          for (PlannedCommand& c : FPlan.Commands) c.RunLine.clear();
          // Where no earlier file can be lost, the tool may as well try
          // (and say in its own words why it cannot write there). Not a
          // run with intermediate files: they would stay under final names.
          bool intermediates = false;
          for (const PlannedCommand& c : FPlan.Commands)
            for (std::size_t k = 0; k < c.Outputs.size(); ++k)
              intermediates = intermediates || IsIntermediate(c, k);
          const bool nothingToLose = !intermediates && std::none_of(
              FExistedBefore.begin(), FExistedBefore.end(), [](const std::vector<bool>& existed) {
                return std::find(existed.begin(), existed.end(), true) != existed.end();
              });
          if (nothingToLose) return {};
          return error.empty() ? "cannot make a temporary folder in " + folder : error;
        }
        mine.folders.push_back({folder, temporary});
        known = std::prev(mine.folders.end());
      }
      const std::string path = known->temporary + output.substr(folder.size());
      mine.outputs.push_back(path);
      // The command names an output in the form the tool is given, which
      // for a long path differs from the plain one; the staged path is
      // longer still, so it gets that form by its own length.
      staged.insert_or_assign(output, platform::ToolPath(path));
      staged.insert_or_assign(platform::ToolPath(output), platform::ToolPath(path));
    }
    if (!command.CommandLine.empty() && !staged.empty())
      command.RunLine = StagedCommandLine(command.CommandLine, staged);
  }
  FStaging = std::move(staging);
  return {};
}

RunFailure OutputGuard::MoveIntoPlace(std::size_t index, std::string& detail, FinishedRun& run) {
  const CommandStaging& staging = FStaging[index];
  const PlannedCommand& command = FPlan.Commands[index];
  // Every file the tool wrote: the planned outputs and whatever it added
  // beside them (VobSub's .sub beside its .idx). A name taken by a folder
  // is seen before anything moves, so that such a command replaces
  // nothing at all.
  struct Move {
    std::string from, to;
  };
  std::vector<Move> moves;
  // Intermediate files (and what the tool wrote beside them) stay where
  // they are, and go with the temporary folder.
  auto stemOf = [](const std::string& path) {
    const std::size_t slash = path.find_last_of("/\\");
    const std::size_t dot = path.rfind('.');
    return dot == std::string::npos || (slash != std::string::npos && dot < slash)
               ? path
               : path.substr(0, dot);
  };
  // A file beside an intermediate one goes with it, unless it may as well
  // stand beside an output that is moved in (then it is moved, the careful
  // choice).
  std::set<std::string> intermediates, intermediateStems, outputStems;
  for (std::size_t k = 0; k < command.Outputs.size(); ++k) {
    if (IsIntermediate(command, k)) {
      intermediates.insert(command.Outputs[k]);
      intermediateStems.insert(stemOf(command.Outputs[k]));
    } else {
      outputStems.insert(stemOf(command.Outputs[k]));
    }
  }
  auto staysBehind = [&](const std::string& target) {
    if (intermediates.count(target)) return true;
    const bool planned = std::find(command.Outputs.begin(), command.Outputs.end(), target) !=
                         command.Outputs.end();
    const std::string stem = stemOf(target);
    return !planned && intermediateStems.count(stem) && !outputStems.count(stem);
  };
  for (const StagingFolder& folder : staging.folders) {
    std::vector<platform::FolderEntry> entries;
    if (const auto error = platform::ListFolder(folder.temporary, entries)) {
      detail = error->Text();
      return RunFailure::NotMovedIn;
    }
    for (const platform::FolderEntry& entry : entries) {
      if (entry.isLink || entry.kind != platform::PathKind::File) continue;
      const std::string target = folder.folder + entry.name;
      if (staysBehind(target)) continue;
      if (platform::KindOfPath(target) == platform::PathKind::Folder) {
        detail = target;
        return RunFailure::FolderInTheWay;
      }
      moves.push_back({folder.temporary + entry.name, target});
    }
  }
  // A file the tool added beside a planned output follows that output
  // when it has to take another name: "ep.idx" and "ep.sub" stay a pair.
  std::map<std::string, std::string> movedStems;  // planned stem -> the stem it got
  // Planned outputs first, then the files beside them.
  std::stable_sort(moves.begin(), moves.end(), [&](const Move& a, const Move& b) {
    auto planned = [&](const Move& m) {
      return std::find(command.Outputs.begin(), command.Outputs.end(), m.to) !=
             command.Outputs.end();
    };
    return planned(a) && !planned(b);
  });
  // The name an output was meant to have before it got "_2" for clashing
  // with another output of the run: when that file holds the same bytes
  // (a font every episode of a season carries), the output is that file.
  auto wantedOf = [&](const std::string& path) -> std::string {
    for (const RenamedOutput& renamed : FPlan.Renamed)
      if (renamed.given == path && renamed.with == ClashWith::Output) return renamed.wanted;
    return {};
  };
  for (const Move& move : moves) {
    std::string to = move.to;
    const std::string stem = stemOf(move.to);
    if (auto moved = movedStems.find(stem); moved != movedStems.end())
      to = moved->second + move.to.substr(stem.size());
    // The planned output this file is, else the one it stands beside.
    std::size_t output = 0;
    while (output < command.Outputs.size() && command.Outputs[output] != move.to) ++output;
    if (output == command.Outputs.size()) {
      output = 0;
      while (output < command.Outputs.size() && stemOf(command.Outputs[output]) != stem) ++output;
    }
    PlacedOutput placed{index, output, move.to, to, false};
    if (FNoBom && IsTextSubtitleFile(move.to))
      for (std::string failure : RemoveByteOrderMarks({move.from}).failed)
        run.MarksKept.push_back(move.to + failure.substr(std::min(failure.size(), move.from.size())));
    auto same = [&](const std::string& path) {
      return platform::KindOfPath(path) == platform::PathKind::File &&
             platform::FilesHaveSameContents(move.from, path);
    };
    if (const std::string wanted = wantedOf(move.to); !wanted.empty() && same(wanted)) {
      placed.path = wanted;
      placed.unchanged = true;
      platform::RemoveFile(move.from);
      run.Placed.push_back(std::move(placed));
      continue;
    }
    for (int attempt = 2;; ++attempt) {
      platform::MoveOutcome outcome;
      if (!platform::PathTaken(to)) {
        outcome = platform::MoveFileNoReplace(move.from, to);
      } else if (same(to)) {
        placed.path = to;
        placed.unchanged = true;
        platform::RemoveFile(move.from);
        break;
      } else if (auto agreed = FAgreed.find(to); agreed != FAgreed.end()) {
        outcome = platform::ReplaceFileIfUnchanged(move.from, to, agreed->second);
      } else {
        outcome.result = platform::MoveResult::TargetTaken;
      }
      if (outcome.result == platform::MoveResult::Moved) {
        placed.path = to;
        break;
      }
      if (outcome.result == platform::MoveResult::Failed) {
        detail = outcome.error ? outcome.error->Text() : to;
        return RunFailure::NotMovedIn;
      }
      // Someone else's file stands there (it appeared during the run, or
      // the one agreed to changed since): it stays, and the output takes
      // the next free name.
      to = stem + "_" + std::to_string(attempt) + move.to.substr(stem.size());
      if (attempt > 10000) {
        detail = move.to;
        return RunFailure::NotMovedIn;
      }
    }
    if (placed.path != move.to && !placed.unchanged) {
      movedStems.emplace(stem, stemOf(placed.path));
      run.Relocated.push_back({move.to, placed.path});
    }
    run.Placed.push_back(std::move(placed));
  }
  return RunFailure::None;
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
  const bool staged = Staged();
  for (std::size_t i = 0; i < run.Results.size() && i < FPlan.Commands.size(); ++i) {
    CommandResult& result = run.Results[i];
    const PlannedCommand& command = FPlan.Commands[i];
    const bool redirected = command.Mode == "chapters" || command.Mode == "tags";
    if (!redirected || result.Finished() || result.errorCode != kRunnerChildEnded ||
        command.Outputs.empty())
      continue;
    constexpr std::size_t kEnoughForTheError = 64 * 1024;
    const std::string written = platform::ReadFileStart(
        staged ? FStaging[i].outputs[0] : command.Outputs[0], kEnoughForTheError);
    // The tool's warnings went into the file as well; they make an exit
    // status of 1 a finished run.
    if (result.exitStatus == 1 && HasWarningLine(written)) {
      result.warned = true;
      continue;
    }
    // Only a file this run made can hold the tool's complaint.
    if (!staged && FExistedBefore[i][0]) continue;
    const std::string line = LastErrorLine(written);
    // The file starts with a byte order mark, which may stand before it.
    const std::size_t at = line.find("Error:");
    if (at == std::string::npos) continue;
    result.lastErrorLine = line.substr(at);
    result.output += written;
  }
  // A source cut short ends every command that reads up to its end with an
  // error (exit status 2, or a crash on the way out, after "The last
  // timestamp processed before the error ...", or a crash on "EOF in
  // readFully" inside the cut element):
  // that is the file's end, not the command's fault. Only staged: the
  // files of a command that broke off are then never under a final name.
  std::vector<bool> brokeOffAtEnd(run.Results.size(), false);
  if (staged && FPlan.sourceIncomplete && !runner.Aborted())
    for (std::size_t i = 0; i < run.Results.size() && i < FPlan.Commands.size(); ++i) {
      CommandResult& result = run.Results[i];
      if (result.Finished() || result.errorCode != kRunnerChildEnded || result.killed) continue;
      constexpr std::string_view kReadToTheEnd =
          "The last timestamp processed before the error was encountered";
      constexpr std::string_view kCutInside = "EOF in readFully";
      // The tool may crash on its way out after saying so.
      const bool readToTheEnd = result.output.find(kReadToTheEnd) != std::string::npos;
      const bool cutInside = result.output.find(kCutInside) != std::string::npos;
      if (!readToTheEnd && !cutInside) continue;
      // A tool that crashed on its way out may not have written out what
      // it held: only one that exited keeps its files.
      brokeOffAtEnd[i] = !readToTheEnd || result.signal != 0;
      result.signal = 0;
      result.exitStatus = 1;
      result.warned = true;
      // It read what there was to the end.
      if (readToTheEnd) result.progress = 100;
      const std::size_t at = result.output.find(readToTheEnd ? kReadToTheEnd : kCutInside);
      const std::size_t lineStart = result.output.rfind('\n', at) + 1;  // npos + 1 == 0
      result.lastErrorLine =
          result.output.substr(lineStart, result.output.find('\n', at) - lineStart);
      if (!result.Finished()) brokeOffAtEnd[i] = true;
    }
  // A command that failed on a full disk: judged before its temporaries
  // go, while they still take the room.
  std::vector<std::optional<FullDisk>> diskFull(run.Results.size());
  // A full temporary folder is named as the folder the user chose.
  auto chosenFolder = [&](std::optional<FullDisk> full, std::size_t i) {
    if (full && staged)
      for (const StagingFolder& folder : FStaging[i].folders)
        if (full->folder == folder.temporary) full->folder = folder.folder;
    return full;
  };
  if (!runner.Aborted())
    for (std::size_t i = 0; i < run.Results.size() && i < FPlan.Commands.size(); ++i)
      if (!run.Results[i].Finished() && run.Results[i].errorCode == kRunnerChildEnded)
        diskFull[i] = chosenFolder(
            OnAFullDisk(staged ? FStaging[i].outputs : FPlan.Commands[i].Outputs), i);
  if (staged) {
    // A command that failed fails the run's replacements: the tool's later
    // commands may have written on a disk that was full (a small file then
    // comes out empty with success), so nothing of the run replaces an
    // earlier file. An abort keeps what finished before it.
    // Each unfinished output's staged path and final path.
    std::vector<std::pair<std::string, std::string>> unfinished;
    bool anyFailed = false;
    if (!runner.Aborted())
      for (std::size_t i = 0; i < FStaging.size(); ++i)
        if (i < run.Results.size() && !run.Results[i].Finished()) anyFailed = true;
    for (std::size_t i = 0; i < FStaging.size(); ++i) {
      const CommandStaging& staging = FStaging[i];
      if (i < run.Results.size()) {
        CommandResult& result = run.Results[i];
        const std::string rawOutput = result.output;
        // What the user sees names the final files.
        result.commandLine = FPlan.Commands[i].CommandLine;
        // A command may read what an earlier one wrote: every temporary
        // folder of the run is named as its final folder.
        for (const CommandStaging& any : FStaging)
          for (const StagingFolder& folder : any.folders) {
            ReplaceAll(result.output, folder.temporary, folder.folder);
            ReplaceAll(result.lastErrorLine, folder.temporary, folder.folder);
          }
        if (brokeOffAtEnd[i]) {
          // Nothing of it is put in place (see above).
        } else if (result.Finished() && anyFailed) {
          // Written in full, yet not put in place (see above).
          result.exitStatus = 2;
          result.placement = RunFailure::NothingReplaced;
        } else if (result.Finished()) {
          RunFailure failure = RunFailure::None;
          std::string detail = ShortAttachment(rawOutput);
          if (!detail.empty()) {
            failure = RunFailure::ShortWrite;
            diskFull[i] = chosenFolder(OnAFullDisk(staging.outputs), i);
          } else {
            failure = MoveIntoPlace(i, detail, run);
            if (failure != RunFailure::None) diskFull[i] = OnAFullDisk(FPlan.Commands[i].Outputs);
          }
          for (const StagingFolder& folder : staging.folders)
            ReplaceAll(detail, folder.temporary, folder.folder);
          if (failure != RunFailure::None) {
            // The tool's work is lost when it cannot be put in place: the
            // command failed.
            result.exitStatus = 2;
            result.placement = failure;
            result.placementDetail = std::move(detail);
          }
        }
      }
      if (i >= run.Results.size() || !run.Results[i].Finished() || brokeOffAtEnd[i])
        for (std::size_t k = 0; k < staging.outputs.size(); ++k)
          if (!IsIntermediate(FPlan.Commands[i], k) && platform::PathTaken(staging.outputs[k]))
            unfinished.emplace_back(staging.outputs[k], FPlan.Commands[i].Outputs[k]);
    }
    RemoveTemporaries();
    // Only what is really gone counts as removed: a staged file that could
    // not be removed is still there for the user to see.
    for (const auto& [stagedPath, output] : unfinished)
      if (!platform::PathTaken(stagedPath)) run.Removed.push_back(output);
  } else {
    run.Removed = RemovePartialOutputs(run.Results);
  }
  if (staged) {
    // The finished commands' outputs where they are now: moved in under
    // another name, or found there already with the same bytes.
    for (std::size_t i = 0; i < FPlan.Commands.size() && i < run.Results.size(); ++i) {
      if (!run.Results[i].Finished()) continue;
      for (std::size_t k = 0; k < FPlan.Commands[i].Outputs.size(); ++k) {
        if (IsIntermediate(FPlan.Commands[i], k)) continue;
        const std::string& output = FPlan.Commands[i].Outputs[k];
        std::string path;
        bool unchanged = false;
        for (const PlacedOutput& placed : run.Placed)
          if (placed.planned == output) {
            path = placed.path;
            unchanged = placed.unchanged;
            break;
          }
        if (path.empty() && platform::PathTaken(output)) path = output;
        if (path.empty() ||
            std::find(run.Written.begin(), run.Written.end(), path) != run.Written.end())
          continue;
        run.Written.push_back(path);
        if (unchanged) run.Unchanged.push_back(path);
      }
    }
  } else {
    run.Written = WrittenOutputs(run.Results);
    if (FNoBom) run.MarksKept = RemoveByteOrderMarks(run.Written).failed;
  }
  run.Outcome = ClassifyResults(runner.Aborted(), run.Results);
  if (run.Outcome.kind == RunOutcomeKind::Failed && run.Outcome.command >= 0 &&
      static_cast<std::size_t>(run.Outcome.command) < diskFull.size())
    if (const auto& full = diskFull[static_cast<std::size_t>(run.Outcome.command)]) {
      run.Outcome.diskFull = true;
      run.Outcome.fullFolder = full->folder;
      run.Outcome.spaceLeft = full->available;
    }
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
