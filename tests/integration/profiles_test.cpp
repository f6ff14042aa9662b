// Profiles on the command line with the real tools: a profile saved from
// one command line gives the same extraction by name, options given beside
// it win, and the settings file is the one the windows read.

#include <stdlib.h>

#include <nlohmann/json.hpp>

#include "integration_util.h"

namespace vessora::testing {
namespace {

// vessora-cli with a settings folder of its own ($XDG_CONFIG_HOME).
class ProfilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* old = ::getenv("XDG_CONFIG_HOME");
    if (old != nullptr) oldConfig_ = old;
    ::setenv("XDG_CONFIG_HOME", config_.path().c_str(), 1);
  }
  void TearDown() override {
    if (oldConfig_)
      ::setenv("XDG_CONFIG_HOME", oldConfig_->c_str(), 1);
    else
      ::unsetenv("XDG_CONFIG_HOME");
  }
  fs::path Settings() const { return config_.path() / "vessora" / "vessora.ini"; }

  TempDir config_;
  std::optional<std::string> oldConfig_;
};

TEST_F(ProfilesTest, ASavedProfileExtractsAsTheCommandItWasSavedFrom) {
  TempDir out, other;
  const Streams save = CliStreams({"extract", "--select", "subtitles:eng;forced", "--select",
                                   "subtitles:eng;sdh", "--name", "@media", "--out", out.path().string(),
                                   "--save-profile", "tv"});
  ASSERT_EQ(save.status, 0) << save.err;
  // Saving alone extracts nothing.
  EXPECT_TRUE(FilesBelow(out.path()).empty());
  EXPECT_NE(ReadFile(Settings()).find("[Profile:tv]"), std::string::npos);

  const Streams run = CliStreams({"extract", Media("library"), "--profile", "tv"});
  ASSERT_EQ(run.status, 0) << run.out << run.err;
  const std::set<std::string> expected = {"ep1.en.forced.srt", "ep1.en.sdh.srt",
                                          "ep2.en.forced.srt", "ep2.en.sdh.srt"};
  EXPECT_EQ(FilesBelow(out.path()), expected);

  // The profile refuses to replace outputs; --skip-existing given here wins.
  EXPECT_EQ(CliStreams({"extract", Media("library"), "--profile", "tv"}).status, 2);
  EXPECT_EQ(CliStreams({"extract", Media("library"), "--profile", "tv", "--skip-existing"}).status,
            0);

  // Options given beside the profile win over its choices: the rules stay.
  const Streams elsewhere = CliStreams({"extract", Media("library"), "--profile", "tv", "--out",
                                        other.path().string(), "--name", "{name}.{forced}.{sdh}.{ext}"});
  ASSERT_EQ(elsewhere.status, 0) << elsewhere.err;
  const std::set<std::string> renamed = {"ep1.forced.srt", "ep1.sdh.srt", "ep2.forced.srt",
                                         "ep2.sdh.srt"};
  EXPECT_EQ(FilesBelow(other.path()), renamed);
}

TEST_F(ProfilesTest, TheListShowsEveryChoiceAndWhatCannotBeUsed) {
  ASSERT_EQ(CliStreams({"extract", "--select", "audio:jpn", "--container", "mka", "--no-bom",
                        "--overwrite", "--ogm", "--recursive", "--save-profile", "anime"})
                .status,
            0);
  ASSERT_EQ(CliStreams({"extract", "--select", "subtitles", "--save-profile", "plain"}).status, 0);
  std::ofstream(Settings(), std::ios::app) << "[Profile:broken]\nRules=1\nRule1=sausages\n";

  const Streams list = CliStreams({"profiles", "--json"});
  ASSERT_EQ(list.status, 0) << list.err;
  const nlohmann::json profiles = nlohmann::json::parse(list.out);
  ASSERT_EQ(profiles.size(), 3u);
  const nlohmann::json& anime = profiles[0];
  EXPECT_EQ(anime["name"], "anime");
  EXPECT_EQ(anime["rules"], nlohmann::json::array({"audio:jpn"}));
  EXPECT_EQ(anime["output"], nullptr);
  EXPECT_EQ(anime["recursive"], true);
  EXPECT_EQ(anime["chapters"], "ogm");
  EXPECT_EQ(anime["container"], "mka");
  EXPECT_EQ(anime["bom"], false);
  EXPECT_EQ(anime["existing"], "overwrite");
  EXPECT_EQ(anime["subtitles"], "keep");
  EXPECT_EQ(profiles[1]["existing"], "refuse");
  EXPECT_EQ(profiles[2]["name"], "broken");
  EXPECT_TRUE(profiles[2].contains("problem"));

  const Streams text = CliStreams({"profiles"});
  EXPECT_EQ(text.out.substr(0, text.out.find('\n')), "anime\taudio:jpn");

  // A broken or missing profile is named, and nothing runs.
  for (const char* name : {"broken", "missing"}) {
    const Streams run = CliStreams({"extract", Media("library"), "--profile", name});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find(name), std::string::npos) << run.err;
  }
}

}  // namespace
}  // namespace vessora::testing
