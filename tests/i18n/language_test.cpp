// How the interface language is chosen, and the command line's table of
// the translations.

#include <gtest/gtest.h>

#include <cstdlib>

#include "vessora/i18n/catalog.h"
#include "vessora/i18n/language.h"

namespace vessora::i18n {
namespace {

using Tags = std::vector<std::string>;
constexpr Language en = Language::English;
constexpr Language hans = Language::SimplifiedChinese;
constexpr Language hant = Language::TraditionalChinese;

TEST(LanguageTest, SystemTagsChooseTheFirstLanguageWeHave) {
  const struct {
    Tags tags;
    Language expected;
  } cases[] = {
      // Qt's and Windows' spellings
      {{"zh-Hans-CN", "zh-CN", "zh"}, hans},
      {{"zh-CN"}, hans},
      {{"zh-SG"}, hans},
      {{"zh-Hans"}, hans},
      {{"zh-Hans-HK"}, hans},  // the script decides over the region
      {{"zh-TW"}, hant},
      {{"zh-HK"}, hant},
      {{"zh-MO"}, hant},
      {{"zh-Hant"}, hant},
      {{"zh-Hant-CN"}, hant},
      {{"zh"}, hans},
      // POSIX locale names, as LANG and LANGUAGE hold them
      {{"zh_CN.UTF-8"}, hans},
      {{"zh_TW.UTF-8"}, hant},
      {{"zh_HK.Big5-HKSCS@stroke"}, hant},
      {{"ZH_tw"}, hant},
      {{"en_US.UTF-8"}, en},
      {{"en-GB", "zh-TW"}, en},
      // languages we do not have are passed over
      {{"de-DE", "fr", "zh-TW"}, hant},
      {{"ja-JP", "zh_CN"}, hans},
      {{"de-DE", "fr"}, en},
      {{"C"}, en},
      {{"POSIX"}, en},
      {{""}, en},
      {{"zhx-CN"}, en},  // not Chinese, only starting like it
      {{}, en},
  };
  for (const auto& c : cases) {
    std::string shown;
    for (const std::string& tag : c.tags) shown += tag + " ";
    EXPECT_EQ(LanguageFromTags(c.tags), c.expected) << shown;
  }
}

TEST(LanguageTest, TheSettingOverridesTheSystemWhenItNamesALanguage) {
  const struct {
    const char* setting;
    Tags system;
    Language expected;
  } cases[] = {
      {"zh_CN", {"en-US"}, hans},   {"zh_TW", {"zh-CN"}, hant},
      {"en", {"zh-TW"}, en},        {"zh-tw", {"en"}, hant},
      {"", {"zh-TW"}, hant},        {"", {"de"}, en},
      // an unknown code is taken as no setting, not as English
      {"fr", {"zh-CN"}, hans},      {"zh_HK", {"zh-CN"}, hans},
      {"zh", {"zh-TW"}, hant},      {"en_US", {"zh-TW"}, hant},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ChooseLanguage(c.setting, c.system), c.expected) << "setting " << c.setting;
}

TEST(LanguageTest, CodesGoBothWays) {
  for (const Language language : {en, hans, hant}) {
    EXPECT_EQ(LanguageFromCode(CodeOf(language)), language) << CodeOf(language);
  }
  EXPECT_EQ(LanguageFromCode(""), std::nullopt);
  EXPECT_EQ(LanguageFromCode("zh_CN_x"), std::nullopt);
}

TEST(LanguageTest, PosixSystemLanguagesFollowGettextsOrder) {
#ifdef _WIN32
  GTEST_SKIP() << "the environment names no language on Windows";
#else
  const struct {
    const char* language;
    const char* lcAll;
    const char* lcMessages;
    const char* lang;
    Tags expected;
  } cases[] = {
      {"zh_TW:en", "de_DE.UTF-8", nullptr, "fr_FR", {"zh_TW", "en", "de_DE.UTF-8"}},
      {nullptr, nullptr, "zh_TW.UTF-8", "zh_CN.UTF-8", {"zh_TW.UTF-8"}},
      {"", nullptr, nullptr, "zh_CN.UTF-8", {"zh_CN.UTF-8"}},
      {"::zh_HK", "", "", "C", {"zh_HK", "C"}},
      {nullptr, nullptr, nullptr, nullptr, {}},
  };
  for (const auto& c : cases) {
    const std::pair<const char*, const char*> vars[] = {
        {"LANGUAGE", c.language}, {"LC_ALL", c.lcAll}, {"LC_MESSAGES", c.lcMessages}, {"LANG", c.lang}};
    for (const auto& [name, value] : vars) {
      if (value != nullptr)
        setenv(name, value, 1);
      else
        unsetenv(name);
    }
    EXPECT_EQ(SystemUiLanguages(), c.expected) << (c.language ? c.language : "(unset)");
  }
#endif
}

// The table is made from the same files as the window's .qm: a text of the
// window's design stands for all of them.
TEST(CatalogTest, TranslatesFromTheTranslationFiles) {
  EXPECT_EQ(Translate(hans, "TfrmMain", "Extract"), "提取");
  EXPECT_EQ(Translate(hant, "TfrmMain", "Extract"), "擷取");
  EXPECT_EQ(Translate(hans, "TfrmMain", "Vessora"), "Vessora 汉化版");
  EXPECT_EQ(Translate(hant, "TfrmMain", "Vessora"), "Vessora 漢化版");
  EXPECT_EQ(Translate(hant, "TfrmBatch", "&Files:"), "檔案(&F):");
  EXPECT_EQ(Translate(en, "TfrmMain", "Extract"), "Extract");
  // unknown texts and contexts stay as they are
  EXPECT_EQ(Translate(hans, "TfrmMain", "No such text"), "No such text");
  EXPECT_EQ(Translate(hans, "NoSuchContext", "Extract"), "Extract");
}

}  // namespace
}  // namespace vessora::i18n
