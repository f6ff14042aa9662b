// ISO 639 codes in their spellings, from the table built out of iso-codes.

#include "vessora/model/languages.h"

#include <gtest/gtest.h>

namespace vessora {
namespace {

TEST(Languages, EverySpellingOfACodeIsTheSameLanguage) {
  struct Case {
    const char* spelling;
    const char* canonical;
  } cases[] = {
      {"fre", "fra"}, {"fra", "fra"}, {"FR", "fra"},  {"ger", "deu"}, {"deu", "deu"},
      {"chi", "zho"}, {"zh", "zho"},  {"cze", "ces"}, {"dut", "nld"}, {"tib", "bod"},
      {"wel", "cym"}, {"jpn", "jpn"}, {"und", "und"}, {"yue", "yue"}, {"zh-Hans", "zho-hans"},
      {"fre-CA", "fra-ca"},
      // Not a code: only folded.
      {"xx", "xx"},   {"Qaa", "qaa"},
  };
  for (const Case& c : cases) EXPECT_EQ(CanonicalLanguage(c.spelling), c.canonical) << c.spelling;
}

TEST(Languages, TheTableKeepsTheNamesForLater) {
  const LanguageCode* french = FindLanguage("fre");
  ASSERT_NE(french, nullptr);
  EXPECT_EQ(french->code, "fra");
  EXPECT_EQ(french->bibliographic, "fre");
  EXPECT_EQ(french->alpha2, "fr");
  EXPECT_EQ(french->name, "French");
  const LanguageCode* cantonese = FindLanguage("yue");  // ISO 639-3 only
  ASSERT_NE(cantonese, nullptr);
  EXPECT_EQ(cantonese->bibliographic, "");
  EXPECT_EQ(FindLanguage("xx"), nullptr);
  EXPECT_EQ(FindLanguage("fr-CA"), nullptr);
}

TEST(Languages, ARuleMayNameCodesAndWellFormedTags) {
  for (const char* good : {"fre", "fra", "fr", "GER", "und", "mul", "zxx", "qaa", "qtz", "yue",
                           "zh-Hans", "zh-Hant-TW", "pt-BR", "es-419", "sr-Latn-RS",
                           "de-CH-1996", "zh-yue-HK", "en-US-x-twain", "en-a-bbb"})
    EXPECT_TRUE(IsLanguageCode(good)) << good;
  for (const char* bad : {"", "x", "xx", "english", "ger:jpn", "en_US", "fr-", "-fr",
                          "fr--CA", "fr-CA-", "en-x", "en-a", "fr CA", "fr-toolongsubtag"})
    EXPECT_FALSE(IsLanguageCode(bad)) << bad;
}

// The rule editor offers each language once, by the names people read:
// the Chinese one from iso-codes' translations, then the English one.
TEST(Languages, ALanguageIsLabelledWithItsChineseAndEnglishNames) {
  struct Case {
    const char* value;
    const char* label;
  } cases[] = {
      {"fre", "法语 / French"},
      {"fr", "法语 / French"},
      {"FRA", "法语 / French"},
      {"jpn", "日语 / Japanese"},
      {"zh-Hans", "汉语 / Chinese (zh-Hans)"},
      {"yue", "Yue Chinese"},  // no Chinese name in the translations
      {"qaa", "qaa"},          // local use: no row
      {"xx", "xx"},
  };
  for (const Case& c : cases) EXPECT_EQ(LanguageLabel(c.value), c.label) << c.value;
}

}  // namespace
}  // namespace vessora
