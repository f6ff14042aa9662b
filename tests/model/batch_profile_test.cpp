// Profiles as stored values: what is written is read back the same, and
// stored values nobody could have chosen are refused, never guessed at.

#include "vessora/model/batch_profile.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace vessora {
namespace {

using Values = std::map<std::string, std::string>;

ParsedProfile FromValues(const Values& values) {
  return ProfileFromValues([&values](const std::string& key) -> std::optional<std::string> {
    const auto found = values.find(key);
    if (found == values.end()) return std::nullopt;
    return found->second;
  });
}

Values ToValues(const BatchProfile& profile) {
  Values values;
  for (const auto& [key, value] : ProfileValues(profile)) values[key] = value;
  return values;
}

SelectionRule Rule(const std::string& text) { return *ParseRule(text).rule; }

TEST(BatchProfile, EveryChoiceIsReadBackAsStored) {
  BatchProfile everything;
  everything.rules = {Rule("subtitles:chi,zh-Hans;!forced"), Rule("chapters"), Rule("audio;largest")};
  everything.nameTemplate = "{name}/{lang}.{ext}";
  everything.outFolder = "/srv/subs";
  everything.recursive = true;
  everything.ogmChapters = true;
  everything.container = BatchNaming::TrackContainer::Matroska;
  everything.noBom = true;
  everything.existing = ExistingOutputPolicy::Skip;
  everything.subtitles = "both";
  everything.watchFolders = {"/srv/tv", "/srv/films"};
  for (const BatchProfile& profile : {BatchProfile{}, everything}) {
    const ParsedProfile parsed = FromValues(ToValues(profile));
    ASSERT_TRUE(parsed.profile) << ToValues(profile).size();
    EXPECT_EQ(*parsed.profile, profile);
  }
  // Each policy and subtitle form has its own word.
  for (const ExistingOutputPolicy policy :
       {ExistingOutputPolicy::Refuse, ExistingOutputPolicy::Overwrite, ExistingOutputPolicy::Skip}) {
    BatchProfile profile;
    profile.existing = policy;
    EXPECT_EQ(FromValues(ToValues(profile)).profile->existing, policy);
  }
  for (const std::string_view form : kSubtitleForms) {
    BatchProfile profile;
    profile.subtitles = std::string(form);
    EXPECT_EQ(FromValues(ToValues(profile)).profile->subtitles, form);
  }
}

TEST(BatchProfile, MissingKeysKeepTheDefaults) {
  const ParsedProfile parsed = FromValues({});
  ASSERT_TRUE(parsed.profile);
  EXPECT_EQ(*parsed.profile, BatchProfile{});
  EXPECT_EQ(parsed.profile->subtitles, "keep");
  EXPECT_EQ(parsed.profile->existing, ExistingOutputPolicy::Refuse);
  // The output folder counts only when the outputs do not go beside the
  // sources.
  EXPECT_TRUE(FromValues({{"ToSource", "1"}, {"Output", "/x"}}).profile->outFolder.empty());
}

TEST(BatchProfile, ValuesNobodyChoseAreRefused) {
  struct Case {
    Values values;
    ProfileProblem::Code code;
    std::string key;
  };
  const Case cases[] = {
      {{{"Rules", "1"}, {"Rule1", "sausages"}}, ProfileProblem::Code::BadRule, "Rule1"},
      {{{"Rules", "2"}, {"Rule1", "audio"}}, ProfileProblem::Code::BadRule, "Rule2"},
      {{{"Rules", "two"}}, ProfileProblem::Code::BadValue, "Rules"},
      {{{"Rules", "-1"}}, ProfileProblem::Code::BadValue, "Rules"},
      {{{"Template", "{nmae}.{ext}"}}, ProfileProblem::Code::BadTemplate, "Template"},
      {{{"Template", "../{name}"}}, ProfileProblem::Code::BadTemplate, "Template"},
      {{{"ToSource", "0"}}, ProfileProblem::Code::BadValue, "Output"},
      {{{"NoBom", "yes"}}, ProfileProblem::Code::BadValue, "NoBom"},
      {{{"Matroska", "2"}}, ProfileProblem::Code::BadValue, "Matroska"},
      {{{"ChapterFormat", "3"}}, ProfileProblem::Code::BadValue, "ChapterFormat"},
      {{{"Existing", "ask"}}, ProfileProblem::Code::BadValue, "Existing"},
      {{{"Subtitles", "SRT"}}, ProfileProblem::Code::BadValue, "Subtitles"},
      {{{"Folders", "1"}}, ProfileProblem::Code::BadValue, "Folder1"},
      {{{"Folders", "x"}}, ProfileProblem::Code::BadValue, "Folders"},
  };
  for (const Case& c : cases) {
    const ParsedProfile parsed = FromValues(c.values);
    ASSERT_FALSE(parsed.profile) << c.key;
    ASSERT_TRUE(parsed.problem);
    EXPECT_EQ(parsed.problem->code, c.code) << c.key;
    EXPECT_EQ(parsed.problem->key, c.key);
  }
}

TEST(BatchProfile, NamesFitAnIniSectionAndAServiceInstance) {
  const std::string longest(64, 'x');
  for (const std::string& good : {std::string("tv"), std::string("Anime 2"), std::string("电视剧"),
                                  std::string("a.b_c-d"), longest})
    EXPECT_TRUE(IsProfileName(good)) << good;
  for (const std::string& bad : {std::string(), std::string(65, 'x'), std::string("a/b"),
                                std::string("a\\b"), std::string("[x]"), std::string("a=b"),
                                std::string("tab\there"), std::string(" lead"),
                                std::string("trail "), std::string("new\nline")})
    EXPECT_FALSE(IsProfileName(bad)) << bad;
  EXPECT_EQ(ProfileNameOfSection(ProfileSection("tv")), "tv");
  EXPECT_EQ(ProfileNameOfSection("Batch"), std::nullopt);
  EXPECT_EQ(ProfileNameOfSection("Profile:"), std::nullopt);
}

}  // namespace
}  // namespace vessora
