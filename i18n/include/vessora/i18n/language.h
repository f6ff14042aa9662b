#pragma once

// The interface languages the programs speak and how one is chosen. Plain
// C++: the command line chooses the same way as the window, without Qt.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vessora::i18n {

// English is the language of the source texts; the two Chinese ones come
// from the translation files.
enum class Language { English, SimplifiedChinese, TraditionalChinese };

// The code of a language as the settings file and --language spell it:
// "en", "zh_CN", "zh_TW".
const char* CodeOf(Language language);

// The language a code names: "en", "zh_CN" and "zh_TW" (case and "-" for
// "_" do not matter); nullopt for anything else, the empty code included.
std::optional<Language> LanguageFromCode(std::string_view code);

// The language of one interface-language tag as systems list them
// ("zh-Hans-CN", "zh_TW.UTF-8", "en-US", "de"): Chinese with the Hans
// script or from mainland China or Singapore is Simplified, with the Hant
// script or from Taiwan, Hong Kong or Macao Traditional (a bare "zh"
// counts as Simplified), English is English; nullopt for languages we do
// not have. A ".charset" or "@modifier" suffix is ignored.
std::optional<Language> LanguageOfTag(std::string_view tag);

// The first of `tags` (the system's interface languages, most preferred
// first) that we have; English when there is none.
Language LanguageFromTags(const std::vector<std::string>& tags);

// The language to speak: the one `setting` names (the Language= key, or
// --language), else the system's from `systemTags`.
Language ChooseLanguage(std::string_view setting, const std::vector<std::string>& systemTags);

// The system's interface languages, most preferred first, without Qt: on
// Linux LANGUAGE (a colon-separated list) and else the first set of
// LC_ALL, LC_MESSAGES and LANG; on Windows the user's preferred UI
// languages. Empty when none is set.
std::vector<std::string> SystemUiLanguages();

}  // namespace vessora::i18n
