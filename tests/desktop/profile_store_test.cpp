// Profiles in the settings file beside the windows' own sections: saved,
// listed and read back whole, replaced without leftovers.

#include "vessora/app/profile_store.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace vessora {
namespace {

class ProfileStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "vessora-profiles-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    path_ = (dir_ / "vessora.ini").string();
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string ReadText() const {
    std::ifstream in(path_, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  fs::path dir_;
  std::string path_;
};

BatchProfile Profile(std::initializer_list<const char*> rules) {
  BatchProfile profile;
  for (const char* rule : rules) profile.rules.push_back(*ParseRule(rule).rule);
  return profile;
}

TEST_F(ProfileStoreTest, ProfilesLiveBesideTheWindowsSettings) {
  std::ofstream(path_) << "; mine\n[Batch]\nRules=1\nRule1=audio\n[General]\nSource=1\n";
  {
    ProfileFile file(path_);
    BatchProfile tv = Profile({"subtitles:eng", "chapters"});
    tv.nameTemplate = "@media";
    tv.existing = ExistingOutputPolicy::Skip;
    tv.subtitles = "srt";
    WriteProfile(file, "tv", tv);
    WriteProfile(file, "电影", Profile({"audio:jpn"}));
    ASSERT_TRUE(file.Save());
  }
  const ProfileFile file(path_);
  EXPECT_EQ(ProfileNames(file), (std::vector<std::string>{"tv", "电影"}));
  const std::optional<ParsedProfile> tv = ReadProfile(file, "tv");
  ASSERT_TRUE(tv && tv->profile);
  EXPECT_EQ(tv->profile->rules.size(), 2u);
  EXPECT_EQ(tv->profile->nameTemplate, "@media");
  EXPECT_EQ(tv->profile->existing, ExistingOutputPolicy::Skip);
  EXPECT_EQ(tv->profile->subtitles, "srt");
  EXPECT_EQ(ReadProfile(file, "radio"), std::nullopt);
  // The windows' keys and the user's comment are untouched.
  EXPECT_EQ(file.ReadString("Batch", "Rule1", ""), "audio");
  EXPECT_TRUE(file.ReadBool("General", "Source", false));
  EXPECT_NE(ReadText().find("; mine"), std::string::npos);
}

TEST_F(ProfileStoreTest, SavingAgainReplacesTheWholeProfile) {
  {
    ProfileFile file(path_);
    WriteProfile(file, "tv", Profile({"audio", "video", "chapters"}));
    ASSERT_TRUE(file.Save());
  }
  {
    ProfileFile file(path_);
    WriteProfile(file, "tv", Profile({"subtitles"}));
    ASSERT_TRUE(file.Save());
  }
  const ProfileFile file(path_);
  EXPECT_EQ(ReadProfile(file, "tv")->profile->rules.size(), 1u);
  EXPECT_EQ(ReadText().find("Rule3"), std::string::npos);
  EXPECT_EQ(ProfileNames(file).size(), 1u);
}

TEST_F(ProfileStoreTest, AnEditedProfileThatMakesNoSenseSaysWhy) {
  std::ofstream(path_) << "[Profile:tv]\nRules=1\nRule1=subtitles\nExisting=sometimes\n";
  const std::optional<ParsedProfile> parsed = ReadProfile(ProfileFile(path_), "tv");
  ASSERT_TRUE(parsed);
  ASSERT_TRUE(parsed->problem);
  EXPECT_EQ(parsed->problem->key, "Existing");
  EXPECT_EQ(parsed->problem->value, "sometimes");
}

}  // namespace
}  // namespace vessora
