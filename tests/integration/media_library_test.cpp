// A season as a media library holds it (library/ of the test media:
// English subtitles full, SDH, forced and a commentary; English audio that
// starts 120 ms late), taken out for a media server with one vessora-cli
// line each, with the real tools.

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "integration_util.h"
#include "vessora/model/batch.h"
#include "vessora/platform/system.h"

namespace vessora::testing {
namespace {

std::string Library() { return Media("library"); }

// mkvmerge's identification of a file, parsed.
nlohmann::json Identify(const fs::path& file) {
  const platform::CaptureResult run = RunWords({"mkvmerge", "-J", file.string()});
  return nlohmann::json::parse(run.output);
}

long long Milliseconds(const nlohmann::json& nanoseconds) {
  return std::llround(nanoseconds.get<double>() / 1e6);
}

TEST(MediaLibrary, MediaServerNamesComeFromTheTrackFlags) {
  TempDir out;
  const Streams run = CliStreams({"extract", Library(), "--select", "subtitles:eng", "--name",
                                  "@media", "--out", out.path().string()});
  ASSERT_EQ(run.status, 0) << run.out << run.err;
  const std::set<std::string> expected = {
      "ep1.en.srt", "ep1.en.sdh.srt", "ep1.en.forced.srt", "ep1.en.Commentary.srt",
      "ep2.en.srt", "ep2.en.sdh.srt", "ep2.en.forced.srt", "ep2.en.Commentary.srt"};
  EXPECT_EQ(FilesBelow(out.path()), expected);
  // Each name holds the track it says.
  EXPECT_NE(ReadFile(out.path() / "ep1.en.srt").find("full English dialogue"), std::string::npos);
  EXPECT_NE(ReadFile(out.path() / "ep1.en.sdh.srt").find("[door]"), std::string::npos);
  EXPECT_NE(ReadFile(out.path() / "ep1.en.forced.srt").find("SIGN"), std::string::npos);
  EXPECT_NE(ReadFile(out.path() / "ep1.en.Commentary.srt").find("June"), std::string::npos);
}

TEST(MediaLibrary, TheLargestTrackIsTheFullOneAndTheDelayNamesTheAudio) {
  TempDir out;
  const Streams run =
      CliStreams({"extract", Library(), "--select", "subtitles:eng;largest", "--select", "audio",
                  "--name", "{name}.{delay}.{ext}", "--out", out.path().string()});
  ASSERT_EQ(run.status, 0) << run.out << run.err;
  // A subtitle track has no delay: its name drops the placeholder.
  const std::set<std::string> expected = {"ep1.120ms.aac", "ep1.srt", "ep2.120ms.aac", "ep2.srt"};
  EXPECT_EQ(FilesBelow(out.path()), expected);
  EXPECT_NE(ReadFile(out.path() / "ep1.srt").find("full English dialogue"),
            std::string::npos);
}

TEST(MediaLibrary, TracksInTheirOwnMatroskaFilesKeepCodecLanguageAndDelay) {
  TempDir out;
  const fs::path folder = out.path() / "not" / "there" / "yet";
  const Streams run = CliStreams({"extract", Library() + "/ep1.mkv", "--select",
                                  "audio,video", "--select", "subtitles;forced", "--container",
                                  "mka", "--out", folder.string()});
  ASSERT_EQ(run.status, 0) << run.out << run.err;
  const nlohmann::json source = Identify(Library() + "/ep1.mkv");
  struct Case {
    const char* file;
    std::size_t sourceTrack;
  } cases[] = {{"ep1_track1_und.mkv", 0}, {"ep1_track2_eng.mka", 1}, {"ep1_track5_eng.mks", 4}};
  EXPECT_EQ(FilesBelow(folder).size(), std::size(cases));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const nlohmann::json made = Identify(folder / c.file);
    ASSERT_EQ(made["tracks"].size(), 1u);
    const nlohmann::json& track = made["tracks"][0]["properties"];
    const nlohmann::json& original = source["tracks"][c.sourceTrack]["properties"];
    EXPECT_EQ(track["codec_id"], original["codec_id"]);
    EXPECT_EQ(track["language"], original["language"]);
    // mkvmerge's audio packetizer recounts timestamps from the samples:
    // the delay holds to the millisecond.
    EXPECT_EQ(Milliseconds(track["minimum_timestamp"]), Milliseconds(original["minimum_timestamp"]));
    EXPECT_EQ(track.value("forced_track", false), original.value("forced_track", false));
  }
  EXPECT_EQ(Milliseconds(Identify(folder / "ep1_track2_eng.mka")["tracks"][0]["properties"]
                                   ["minimum_timestamp"]),
            120);
}

TEST(MediaLibrary, TextSubtitlesLoseTheirByteOrderMarkOnlyWhenAsked) {
  struct Case {
    bool noBom;
    bool markExpected;
  } cases[] = {{false, true}, {true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.noBom ? "--no-bom" : "as the tool writes it");
    TempDir out;
    std::vector<std::string> args = {"extract", Library() + "/ep1.mkv", "--items", "tracks=3",
                                     "--out", out.path().string()};
    if (c.noBom) args.push_back("--no-bom");
    const Streams run = CliStreams(args);
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    const std::string text = ReadFile(out.path() / "ep1_track3_eng.srt");
    EXPECT_EQ(text.starts_with("\xEF\xBB\xBF"), c.markExpected);
    EXPECT_NE(text.find("1\n00:00:00,000 --> 00:00:01,000"), std::string::npos);
    EXPECT_EQ(FilesBelow(out.path()).size(), 1u) << "no temporary file is left";
  }
}

TEST(MediaLibrary, ListJsonShowsTheDetailsOfEveryTrack) {
  const Streams run = CliStreams({"list", "--json", Library() + "/ep1.mkv"});
  ASSERT_EQ(run.status, 0) << run.err;
  const nlohmann::json document = nlohmann::json::parse(run.out);
  ASSERT_EQ(document.size(), 1u);
  const nlohmann::json& items = document[0]["items"];
  ASSERT_EQ(items.size(), 6u);
  EXPECT_EQ(items[0]["pixel_width"], 96);
  EXPECT_EQ(items[1]["delay_ms"], 120);
  EXPECT_EQ(items[1]["channels"], 2);
  EXPECT_EQ(items[1]["sampling_frequency"], 44100);
  EXPECT_EQ(items[3]["flags"]["hearing_impaired"], true);
  EXPECT_EQ(items[3]["flags"]["default"], false);
  EXPECT_EQ(items[4]["flags"]["forced"], true);
  EXPECT_TRUE(items[4]["delay_ms"].is_null()) << "a subtitle's first cue (500 ms) is no delay";
  EXPECT_EQ(items[5]["flags"]["commentary"], true);
  EXPECT_EQ(items[5]["name"], "Commentary");
  EXPECT_EQ(items[2]["flags"]["hearing_impaired"], false);
  EXPECT_EQ(document[0]["container"]["duration_ns"],
            Identify(Library() + "/ep1.mkv")["container"]["properties"]["duration"]);
}

// The sizes a rule picks by are counted by reading the file once; the
// reading reports its progress and stops when told to.
TEST(MediaLibrary, TrackSizesAreCountedOnceWithProgressAndCanBeStopped) {
  const LoadedFile loaded = LoadBatchFile(Media("big.mkv"));
  ASSERT_TRUE(loaded.contents);
  ASSERT_TRUE(LacksTrackSizes(*loaded.contents)) << "ffmpeg writes no NUMBER_OF_BYTES";

  FileContents stopped = *loaded.contents;
  int calls = 0;
  EXPECT_FALSE(ReadTrackSizes(stopped, platform::FindToolFolder(), [&](int) {
    ++calls;
    return false;
  }));
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(LacksTrackSizes(stopped)) << "a stopped read changes nothing";

  FileContents counted = *loaded.contents;
  std::vector<int> seen;
  ASSERT_TRUE(ReadTrackSizes(counted, platform::FindToolFolder(), [&](int percent) {
    seen.push_back(percent);
    return true;
  }));
  EXPECT_FALSE(LacksTrackSizes(counted));
  const TrackStatistics& audio = counted.items.front().details.statistics;
  // 256 MiB of PCM went in; the blocks hold every byte of it.
  EXPECT_EQ(audio.bytes, 256u * 1024 * 1024);
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.back(), 100);
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
}

}  // namespace
}  // namespace vessora::testing
