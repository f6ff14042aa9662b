/*
 * Turns language codes and system tags into one of the three languages. Both parsers compare the
 * lower-case parts that Subtags cuts, but a code must match in full, while a tag is judged by its
 * language, then script, then region. ChooseLanguage tries the setting first and falls back to the
 * system's tags in their order.
 */
#include "vessora/i18n/language.h"

#include <algorithm>
#include <cctype>

namespace vessora::i18n {
namespace {

std::string Lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

// The subtags of a tag, lower case, split at "-" and "_", without a
// ".charset" or "@modifier" suffix (POSIX locale names carry them).
std::vector<std::string> Subtags(std::string_view tag) {
  tag = tag.substr(0, tag.find_first_of(".@"));
  std::vector<std::string> parts;
  std::size_t start = 0;
  // With <=, an empty tag or one ending in a separator still yields an empty last part, so the
  // result is never empty and LanguageOfTag may read parts[0] unchecked.
  while (start <= tag.size()) {
    const std::size_t end = std::min(tag.find_first_of("-_", start), tag.size());
    parts.push_back(Lower(tag.substr(start, end - start)));
    start = end + 1;
  }
  return parts;
}

}  // namespace

const char* CodeOf(Language language) {
  switch (language) {
    case Language::SimplifiedChinese:
      return "zh_CN";
    case Language::TraditionalChinese:
      return "zh_TW";
    case Language::English:
      break;
  }
  return "en";
}

std::optional<Language> LanguageFromCode(std::string_view code) {
  const std::vector<std::string> parts = Subtags(code);
  if (parts.size() == 1 && parts[0] == "en") return Language::English;
  // The part count is exact: "zh" and "zh-Hans-CN" name nothing here, though LanguageOfTag accepts
  // both.
  if (parts.size() == 2 && parts[0] == "zh" && parts[1] == "cn") return Language::SimplifiedChinese;
  if (parts.size() == 2 && parts[0] == "zh" && parts[1] == "tw") return Language::TraditionalChinese;
  return std::nullopt;
}

std::optional<Language> LanguageOfTag(std::string_view tag) {
  const std::vector<std::string> parts = Subtags(tag);
  if (parts[0] == "en") return Language::English;
  if (parts[0] != "zh") return std::nullopt;
  // The script decides where there is one; else the region.
  for (std::size_t i = 1; i < parts.size(); ++i) {
    if (parts[i] == "hant") return Language::TraditionalChinese;
    if (parts[i] == "hans") return Language::SimplifiedChinese;
  }
  // Reached only without a script: "zh-Hans-HK" has already returned Simplified, while "zh-HK"
  // becomes Traditional here.
  for (std::size_t i = 1; i < parts.size(); ++i) {
    if (parts[i] == "tw" || parts[i] == "hk" || parts[i] == "mo")
      return Language::TraditionalChinese;
  }
  return Language::SimplifiedChinese;
}

Language LanguageFromTags(const std::vector<std::string>& tags) {
  for (const std::string& tag : tags) {
    // Tags of other languages are passed over: "de", "zh-TW" gives Traditional.
    if (const std::optional<Language> language = LanguageOfTag(tag)) return *language;
  }
  return Language::English;
}

Language ChooseLanguage(std::string_view setting, const std::vector<std::string>& systemTags) {
  if (const std::optional<Language> chosen = LanguageFromCode(setting)) return *chosen;
  return LanguageFromTags(systemTags);
}

}  // namespace vessora::i18n
