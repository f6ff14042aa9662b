// vessora-cli hook as Sonarr and Radarr run a Custom Script: the event in
// the environment (the variables their documentation names), nothing on
// standard output, the imported file extracted with the profile's choices.

#include <stdlib.h>

#include <map>
#include <nlohmann/json.hpp>

#include "integration_util.h"

namespace vessora::testing {
namespace {

// The variables a media manager sets, for one run of the hook.
class HookTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Set("XDG_CONFIG_HOME", config_.path().string());
    ASSERT_EQ(CliStreams({"extract", "--select", "subtitles:eng;forced", "--name", "@media",
                          "--save-profile", "tv"})
                  .status,
              0);
  }
  void TearDown() override {
    for (const auto& [name, old] : saved_)
      old ? ::setenv(name.c_str(), old->c_str(), 1) : ::unsetenv(name.c_str());
  }
  void Set(const std::string& name, const std::string& value) {
    if (!saved_.count(name)) {
      const char* old = ::getenv(name.c_str());
      saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
    }
    ::setenv(name.c_str(), value.c_str(), 1);
  }
  // The hook run with exactly these of the programs' variables.
  Streams Hook(const std::map<std::string, std::string>& event, const std::string& profile = "tv") {
    for (const char* name : {"sonarr_eventtype", "sonarr_episodefile_path", "sonarr_episodefile_paths",
                             "sonarr_isupgrade", "radarr_eventtype", "radarr_moviefile_path",
                             "radarr_isupgrade"})
      Set(name, ""), ::unsetenv(name);
    for (const auto& [name, value] : event) Set(name, value);
    return CliStreams({"hook", "--profile", profile});
  }
  fs::path Episode(const std::string& name, const std::string& from = "library/ep1.mkv") {
    fs::create_directories(library_.path() / "Show");
    const fs::path path = library_.path() / "Show" / name;
    fs::copy_file(Media(from), path, fs::copy_options::overwrite_existing);
    return path;
  }

  TempDir config_, library_;
  std::map<std::string, std::optional<std::string>> saved_;
};

TEST_F(HookTest, TestEventsSucceedOnceTheProfileCanBeUsed) {
  for (const char* program : {"sonarr_eventtype", "radarr_eventtype"}) {
    const Streams test = Hook({{program, "Test"}});
    EXPECT_EQ(test.status, 0) << test.err;
    EXPECT_EQ(test.out, "");
    EXPECT_EQ(Hook({{program, "Test"}}, "missing").status, 2);
  }
  // Not run by either program: said so, and a failure.
  const Streams alone = Hook({});
  EXPECT_EQ(alone.status, 2);
  EXPECT_NE(alone.err.find("sonarr_eventtype"), std::string::npos) << alone.err;
}

TEST_F(HookTest, ImportsAreExtractedBesideTheFileAndNothingElseRuns) {
  const fs::path episode = Episode("S01E01.mkv");
  const Streams sonarr = Hook({{"sonarr_eventtype", "Download"},
                               {"sonarr_isupgrade", "False"},
                               {"sonarr_episodefile_path", episode.string()}});
  EXPECT_EQ(sonarr.status, 0) << sonarr.err;
  EXPECT_EQ(sonarr.out, "");
  EXPECT_NE(sonarr.err.find(episode.string()), std::string::npos) << sonarr.err;
  EXPECT_TRUE(fs::exists(library_.path() / "Show" / "S01E01.en.forced.srt"));

  // Several files of one import (a season pack); a movie.
  const fs::path second = Episode("S01E02.mkv"), third = Episode("S01E03.mkv");
  EXPECT_EQ(Hook({{"sonarr_eventtype", "Download"},
                  {"sonarr_episodefile_paths", second.string() + "|" + third.string()}})
                .status,
            0);
  const fs::path movie = Episode("Film (2001).mkv", "library/ep2.mkv");
  const Streams radarr = Hook({{"radarr_eventtype", "Download"},
                               {"radarr_isupgrade", "False"},
                               {"radarr_moviefile_path", movie.string()}});
  EXPECT_EQ(radarr.status, 0) << radarr.err;
  EXPECT_EQ(radarr.out, "");
  // Other events (a grab: no file yet) do nothing.
  EXPECT_EQ(Hook({{"sonarr_eventtype", "Grab"}}).status, 0);
  const std::set<std::string> expected = {"Show/S01E01.mkv", "Show/S01E01.en.forced.srt",
                                          "Show/S01E02.mkv", "Show/S01E02.en.forced.srt",
                                          "Show/S01E03.mkv", "Show/S01E03.en.forced.srt",
                                          "Show/Film (2001).mkv",
                                          "Show/Film (2001).en.forced.srt"};
  EXPECT_EQ(FilesBelow(library_.path()), expected);
}

TEST_F(HookTest, AnUpgradeUnderTheSameNameIsExtractedAgainARepeatIsNot) {
  const fs::path episode = Episode("S01E01.mkv");
  const std::map<std::string, std::string> import = {{"sonarr_eventtype", "Download"},
                                                     {"sonarr_episodefile_path", episode.string()}};
  ASSERT_EQ(Hook(import).status, 0);
  // The recorded runs of the episode that extracted something.
  auto extractions = [&] {
    const nlohmann::json runs =
        nlohmann::json::parse(CliStreams({"history", "--json", "--limit", "100"}).out);
    return std::count_if(runs.begin(), runs.end(), [&](const nlohmann::json& run) {
      return run["source"] == episode.string() && run["outcome"] == "succeeded";
    });
  };
  ASSERT_EQ(extractions(), 1);
  // The same event again: the outputs are complete, no tool runs.
  EXPECT_EQ(Hook(import).status, 0);
  EXPECT_EQ(extractions(), 1);
  // A better copy replaces the file under the same name.
  fs::remove(episode);
  Episode("S01E01.mkv", "library/ep2.mkv");
  std::map<std::string, std::string> upgrade = import;
  upgrade["sonarr_isupgrade"] = "True";
  const Streams run = Hook(upgrade);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(extractions(), 2);
}

}  // namespace
}  // namespace vessora::testing
