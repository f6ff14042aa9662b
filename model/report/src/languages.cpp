#include "vessora/model/languages.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <unordered_map>
#include <vector>

namespace vessora {
namespace {

// Sorted by code (the generator writes them so).
constexpr LanguageCode kLanguages[] = {
#include "language_table.inc"
};

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string Lowered(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), Lower);
  return out;
}

bool IsAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool AllOf(std::string_view text, bool (*test)(char)) {
  return !text.empty() && std::all_of(text.begin(), text.end(), test);
}
bool IsAlnum(char c) { return IsAlpha(c) || IsDigit(c); }

// The other spellings (bibliographic and ISO 639-1), to their rows.
const std::unordered_map<std::string_view, const LanguageCode*>& OtherSpellings() {
  static const auto* spellings = [] {
    auto* map = new std::unordered_map<std::string_view, const LanguageCode*>();
    for (const LanguageCode& row : kLanguages) {
      if (!row.bibliographic.empty()) map->emplace(row.bibliographic, &row);
      if (!row.alpha2.empty()) map->emplace(row.alpha2, &row);
    }
    return map;
  }();
  return *spellings;
}

bool IsLocalUse(std::string_view code) {
  return code.size() == 3 && Lower(code[0]) == 'q' && Lower(code[1]) >= 'a' &&
         Lower(code[1]) <= 't' && IsAlpha(code[2]);
}

std::vector<std::string_view> Subtags(std::string_view tag) {
  std::vector<std::string_view> parts;
  for (std::size_t start = 0;;) {
    const std::size_t dash = tag.find('-', start);
    parts.push_back(tag.substr(start, dash - start));
    if (dash == std::string_view::npos) break;
    start = dash + 1;
  }
  return parts;
}

}  // namespace

const LanguageCode* FindLanguage(std::string_view code) {
  if (code.size() < 2 || code.size() > 3 || !AllOf(code, IsAlpha)) return nullptr;
  const std::string lowered = Lowered(code);
  const auto* found = std::lower_bound(
      std::begin(kLanguages), std::end(kLanguages), std::string_view(lowered),
      [](const LanguageCode& row, std::string_view key) { return row.code < key; });
  if (found != std::end(kLanguages) && found->code == lowered) return found;
  const auto& others = OtherSpellings();
  const auto other = others.find(lowered);
  return other == others.end() ? nullptr : other->second;
}

std::string CanonicalLanguage(std::string_view language) {
  const std::size_t dash = language.find('-');
  const std::string_view primary = language.substr(0, dash);
  const LanguageCode* row = FindLanguage(primary);
  std::string canonical = row ? std::string(row->code) : Lowered(primary);
  if (dash != std::string_view::npos) canonical += Lowered(language.substr(dash));
  return canonical;
}

bool IsLanguageCode(std::string_view text) {
  const std::vector<std::string_view> parts = Subtags(text);
  const std::string_view primary = parts.front();
  if (!FindLanguage(primary) && !IsLocalUse(primary)) return false;
  // RFC 5646's order: extended language subtags, script, region, variants,
  // extensions, private use. Each is checked for its form, not looked up.
  enum Stage { kExtlang, kScript, kRegion, kVariant, kExtension } stage = kExtlang;
  int extlangs = 0;
  for (std::size_t i = 1; i < parts.size(); ++i) {
    const std::string_view part = parts[i];
    if (part.empty() || part.size() > 8 || !AllOf(part, IsAlnum)) return false;
    if (part.size() == 1) {
      // A singleton starts an extension ("u-...") or private use ("x-..."):
      // at least one subtag of 2 to 8 characters must follow (1 for "x").
      const bool privateUse = Lower(part[0]) == 'x';
      if (i + 1 >= parts.size()) return false;
      if (privateUse) return true;
      stage = kExtension;
      continue;
    }
    if (stage == kExtension) {
      if (part.size() < 2) return false;
      continue;
    }
    if (stage <= kExtlang && part.size() == 3 && AllOf(part, IsAlpha) && extlangs < 3) {
      ++extlangs;
      continue;
    }
    if (stage <= kScript && part.size() == 4 && AllOf(part, IsAlpha)) {
      stage = kRegion;
      continue;
    }
    if (stage <= kRegion &&
        ((part.size() == 2 && AllOf(part, IsAlpha)) || (part.size() == 3 && AllOf(part, IsDigit)))) {
      stage = kVariant;
      continue;
    }
    if ((part.size() >= 5) || (part.size() == 4 && IsDigit(part[0]))) {
      stage = kVariant;
      continue;
    }
    return false;
  }
  return true;
}

}  // namespace vessora

namespace vessora {

std::string LanguageLabel(std::string_view value) {
  const std::size_t dash = value.find('-');
  const std::string_view language = value.substr(0, dash);
  const LanguageCode* row = FindLanguage(language);
  if (!row || row->name.empty()) return std::string(value);
  std::string label;
  if (!row->chineseName.empty()) label.append(row->chineseName).append(" / ");
  label.append(row->name);
  if (dash != std::string_view::npos) label.append(" (").append(value).append(")");
  return label;
}

ChineseScript ChineseScriptOf(std::string_view language) {
  const std::string tag = Lowered(language);
  std::vector<std::string_view> parts;
  for (std::size_t start = 0;;) {
    const std::size_t end = tag.find_first_of("-_", start);
    parts.push_back(std::string_view(tag).substr(start, end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  const LanguageCode* row = FindLanguage(parts[0]);
  if (!row || (row->code != "zho" && row->code != "yue")) return ChineseScript::Unstated;
  ChineseScript byRegion = ChineseScript::Unstated;
  for (std::size_t k = 1; k < parts.size(); ++k) {
    const std::string_view part = parts[k];
    // A script subtag outranks the region's usual script ("zh-Hans-HK").
    if (part == "hans") return ChineseScript::Simplified;
    if (part == "hant") return ChineseScript::Traditional;
    if (part == "cn" || part == "sg") byRegion = ChineseScript::Simplified;
    if (part == "tw" || part == "hk" || part == "mo") byRegion = ChineseScript::Traditional;
  }
  return byRegion;
}

}  // namespace vessora
