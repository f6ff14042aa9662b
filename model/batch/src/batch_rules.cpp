#include "vessora/model/batch_rules.h"

#include <algorithm>

#include "vessora/model/languages.h"
#include "vessora/model/segment.h"

namespace vessora {
namespace {

char Fold(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool StartsWithFolded(std::string_view text, std::string_view prefix) {
  if (prefix.size() > text.size()) return false;
  return SameTextAsciiFold(text.substr(0, prefix.size()), prefix);
}

bool ContainsFolded(std::string_view text, std::string_view word) {
  if (word.empty()) return true;
  auto it = std::search(text.begin(), text.end(), word.begin(), word.end(),
                        [](char a, char b) { return Fold(a) == Fold(b); });
  return it != text.end();
}

// Splits at `separator`, each piece trimmed of blanks.
std::vector<std::string_view> SplitTrimmed(std::string_view text, char separator) {
  std::vector<std::string_view> pieces;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = text.find(separator, start);
    pieces.push_back(TrimBlanks(text.substr(start, end == std::string_view::npos
                                                       ? std::string_view::npos
                                                       : end - start)));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return pieces;
}

// Splits a list of values at commas; false when one of them is empty.
bool ReadList(std::string_view text, std::vector<std::string>& values) {
  for (std::string_view piece : SplitTrimmed(text, ',')) {
    if (piece.empty()) return false;
    values.emplace_back(piece);
  }
  return true;
}

std::vector<std::string> Words(std::string_view text) {
  std::vector<std::string> words;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && IsBlank(text[i])) ++i;
    std::size_t end = i;
    while (end < text.size() && !IsBlank(text[end])) ++end;
    if (end > i) words.emplace_back(text.substr(i, end - i));
    i = end;
  }
  return words;
}

template <typename T>
std::string Joined(const std::vector<T>& values, const char* separator) {
  std::string text;
  for (const auto& value : values) {
    if (!text.empty()) text += separator;
    text += value;
  }
  return text;
}

ParsedRule Error(RuleError code, std::string word = {}) {
  return {std::nullopt, RuleProblem{code, std::move(word)}};
}

}  // namespace

ParsedRule ParseRule(std::string_view text) {
  const std::vector<std::string_view> parts = SplitTrimmed(text, ';');
  SelectionRule rule;
  const std::string_view head = parts.front();
  if (head.empty()) return Error(RuleError::Empty);

  const std::size_t colon = head.find(':');
  const std::string_view kinds = TrimBlanks(head.substr(0, colon));
  if (kinds.empty()) return Error(RuleError::NoKind);
  if (kinds != "*" && kinds != "all") {
    for (std::string_view word : SplitTrimmed(kinds, ',')) {
      if (word.empty()) return Error(RuleError::EmptyKind);
      const std::optional<ItemKind> kind = ParseKindName(word);
      if (!kind)
        return Error(RuleError::UnknownKind, std::string(word));
      if (std::find(rule.kinds.begin(), rule.kinds.end(), *kind) == rule.kinds.end())
        rule.kinds.push_back(*kind);
    }
  }
  if (colon != std::string_view::npos &&
      !ReadList(head.substr(colon + 1), rule.languages))
    return Error(RuleError::EmptyLanguage);
  // A misspelt language would take nothing, silently.
  for (const std::string& language : rule.languages)
    if (!IsLanguageCode(language))
      return Error(RuleError::UnknownLanguage, language);

  bool sawCodec = false, sawName = false;
  for (std::size_t i = 1; i < parts.size(); ++i) {
    std::string_view part = parts[i];
    if (part.empty()) return Error(RuleError::EmptyCondition);
    const std::size_t eq = part.find('=');
    const std::string key(TrimBlanks(part.substr(0, eq)));
    const std::string_view value =
        eq == std::string_view::npos ? std::string_view() : TrimBlanks(part.substr(eq + 1));
    std::string folded;
    for (char c : key) folded += Fold(c);
    if (folded == "codec" && eq != std::string_view::npos) {
      if (sawCodec) return Error(RuleError::CodecTwice);
      sawCodec = true;
      if (!ReadList(value, rule.codecPrefixes)) return Error(RuleError::EmptyCodecPrefix);
    } else if (folded == "name" && eq != std::string_view::npos) {
      if (sawName) return Error(RuleError::NameTwice);
      sawName = true;
      rule.nameWords = Words(value);
      if (rule.nameWords.empty()) return Error(RuleError::NoNameWords);
    } else if ((folded == "default" || folded == "!default") && eq == std::string_view::npos) {
      if (rule.isDefault) return Error(RuleError::DefaultTwice);
      rule.isDefault = folded == "default";
    } else if ((folded == "forced" || folded == "!forced") && eq == std::string_view::npos) {
      if (rule.isForced) return Error(RuleError::ForcedTwice);
      rule.isForced = folded == "forced";
    } else {
      return Error(RuleError::UnknownCondition, std::string(part));
    }
  }
  return {std::move(rule), std::nullopt};
}

std::string FormatRule(const SelectionRule& rule) {
  std::string text;
  if (rule.kinds.empty()) {
    text += '*';
  } else {
    for (ItemKind kind : rule.kinds) {
      if (!text.empty()) text += ',';
      text += KindName(kind);
    }
  }
  if (!rule.languages.empty()) text.append(":").append(Joined(rule.languages, ","));
  if (!rule.codecPrefixes.empty()) text.append(";codec=").append(Joined(rule.codecPrefixes, ","));
  if (!rule.nameWords.empty()) text.append(";name=").append(Joined(rule.nameWords, " "));
  if (rule.isDefault) text.append(*rule.isDefault ? ";default" : ";!default");
  if (rule.isForced) text.append(*rule.isForced ? ";forced" : ";!forced");
  return text;
}

bool LanguageMatches(std::string_view wanted, const BatchItem& item) {
  if (!IsTrackKind(item.kind) || wanted.empty()) return false;
  // Every spelling of a code counts as that code ("fra" is "fre").
  const std::string canonical = CanonicalLanguage(wanted);
  if (canonical == CanonicalLanguage(item.language)) return true;
  if (item.languageBcp47.empty()) return false;
  const std::string bcp47 = CanonicalLanguage(item.languageBcp47);
  return bcp47.starts_with(canonical) &&
         (bcp47.size() == canonical.size() || bcp47[canonical.size()] == '-');
}

bool RuleTakes(const SelectionRule& rule, const BatchItem& item) {
  // "Every French item" means the French tracks, not also a timestamps file
  // made from each of them.
  if (rule.kinds.empty() &&
      (item.kind == ItemKind::Timestamps || item.kind == ItemKind::CueSheet))
    return false;
  if (!rule.kinds.empty() &&
      std::find(rule.kinds.begin(), rule.kinds.end(), item.kind) == rule.kinds.end())
    return false;
  const bool track = IsTrackKind(item.kind);
  if (!rule.languages.empty() &&
      std::none_of(rule.languages.begin(), rule.languages.end(),
                   [&](const std::string& wanted) { return LanguageMatches(wanted, item); }))
    return false;
  if (!rule.codecPrefixes.empty() &&
      (!track || std::none_of(rule.codecPrefixes.begin(), rule.codecPrefixes.end(),
                              [&](const std::string& prefix) {
                                return StartsWithFolded(item.codecId, prefix);
                              })))
    return false;
  if (!rule.nameWords.empty()) {
    const std::string_view name = track ? std::string_view(item.trackName)
                                        : item.kind == ItemKind::Attachment
                                              ? std::string_view(item.storedName)
                                              : std::string_view();
    if (name.empty() ||
        !std::all_of(rule.nameWords.begin(), rule.nameWords.end(),
                     [&](const std::string& word) { return ContainsFolded(name, word); }))
      return false;
  }
  if (rule.isDefault && (!track || item.isDefault != *rule.isDefault)) return false;
  if (rule.isForced && (!track || item.isForced != *rule.isForced)) return false;
  return true;
}

std::vector<std::size_t> Select(const FileContents& contents,
                                const std::vector<SelectionRule>& rules) {
  std::vector<std::size_t> taken;
  for (std::size_t i = 0; i < contents.items.size(); ++i)
    if (std::any_of(rules.begin(), rules.end(),
                    [&](const SelectionRule& rule) { return RuleTakes(rule, contents.items[i]); }))
      taken.push_back(i);
  return taken;
}

}  // namespace vessora
