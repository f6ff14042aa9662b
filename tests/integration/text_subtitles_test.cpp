// Text subtitle tracks as they come out of a real Matroska file: the
// fixtures (tests/fixtures/subtitles) are muxed by mkvmerge and extracted by
// mkvextract, so the converter reads mkvextract's own rewrite of them (a
// byte order mark, comments moved ahead of the dialogue, times rewritten),
// and the SRT written from the cues must be read back by ffmpeg whole.
//
// Where the result is better than ffmpeg's own conversion of the same
// extracted files (`ffmpeg -i track.ass -c:s srt out.srt`, Debian 12's
// ffmpeg 5.1), on purpose:
// - Drawings: ffmpeg writes the vector commands of a \p1 event as a cue
//   ("{\an7}m 0 0 l 300 0 300 80 0 80"); here they are dropped, with the
//   event when nothing else is left.
// - Layers: a glow or border copy of a sign on another layer becomes a
//   second, identical cue in ffmpeg; here one line, since a player draws
//   both in one place.
// - Overlaps: ffmpeg keeps overlapping events as overlapping cues, which
//   players that show one cue at a time drop or flicker; here the time is
//   split where the shown lines change, so each moment has one cue per
//   position with every line shown then.
// - Tags: ffmpeg wraps every cue in <font face=".." size=".."> (and
//   <font color>) from the style and the overrides; here only <i>, <b>, <u>
//   remain, properly nested and closed at each line end.
// - \r: ffmpeg resets to plain text, dropping the style's own italic
//   ("everything." of a flashback style); here \r returns to the event's
//   style, as a player does.
// - \h: ffmpeg leaves "\h" in the text ("Karaoke\hline"); here it is a space.
// - Positions: ffmpeg puts {\an8} wherever the tag stood, often inside
//   <font>/<i> ("<i>{\an8}Up here</i>"), where many SRT readers do not look
//   for it; here it always leads the cue.
// - WebVTT: a STYLE block makes ffmpeg's reader return no cues at all (an
//   empty SRT); here it is skipped. ffmpeg also leaves &apos; undecoded,
//   runs a ruby annotation into its base text ("漢字かんじを読む") and drops
//   top placement (line:0); here the annotation goes and the cue is {\an8}.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "vessora/model/srt.h"
#include "vessora/model/text_subtitles.h"
#include "vessora/platform/command_line.h"
#include "vessora/platform/process.h"

namespace vessora::subtitles {
namespace {

namespace fs = std::filesystem;

platform::CaptureResult RunTool(std::initializer_list<std::string> words) {
  std::string line;
  for (const std::string& w : words) line += platform::QuoteArgument(w) + " ";
  return platform::ExecuteAndCapture(line);
}

std::string Fixture(const std::string& name) {
  return std::string(VESSORA_FIXTURES_DIR) + "/subtitles/" + name;
}

struct Track {
  const char* fixture;
  TextFormat format;
  std::vector<Cue> cues;
};

class TextSubtitlesFromMatroska : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::path(::testing::TempDir()) / ("vessora_textsubs_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  fs::path dir_;
};

TEST_F(TextSubtitlesFromMatroska, ExtractedTracksConvertToSrtThatFfmpegReads) {
  const Track tracks[] = {
      {"showcase.ass",
       TextFormat::Ass,
       {{1000, 3500, "Where were you <i>last night</i>?"},
        {4000, 6000, "<b>Nowhere</b>,\nI swear."},
        {4500, 5500, "{\\an8}<b>CLOSED</b>"},
        {7000, 9000, "{\\an8}<i>I remember</i> everything<i>.</i>"},
        {8000, 10000, "<u>Do</u> you?"},
        {11000, 12250, "Karaoke line"}}},
      {"showcase.ssa",
       TextFormat::Ssa,
       {{1000, 3000, "First line\nsecond line"},
        {4000, 6000, "{\\an8}<i>Up here</i>"},
        {7000, 9000, "{\\an8}<i>Moved</i> up"}}},
      {"showcase.vtt",
       TextFormat::WebVtt,
       {{1000, 3500, "Where were you <i>last night</i>?"},
        {4000, 6000, "<b>Nowhere</b>,\nI swear & that's it."},
        {4500, 5500, "{\\an8}CLOSED"},
        {7000, 8000, "漢字を読む"},
        {8000, 9000, "漢字を読む\n<u>Do</u> you?"},
        {9000, 10000, "<u>Do</u> you?"}}},
  };
  for (const auto& track : tracks) {
    SCOPED_TRACE(track.fixture);
    const std::string mkv = (dir_ / "track.mkv").string();
    const std::string extracted = (dir_ / (std::string("extracted_") + track.fixture)).string();
    const auto mux = RunTool({"mkvmerge", "-q", "-o", mkv, Fixture(track.fixture)});
    ASSERT_EQ(mux.exit.exitStatus, 0) << mux.output << mux.errors;
    const auto extract = RunTool({"mkvextract", "-q", mkv, "tracks", "0:" + extracted});
    ASSERT_EQ(extract.exit.exitStatus, 0) << extract.output << extract.errors;

    const TextResult result = ConvertTextSubtitles(extracted, track.format);
    ASSERT_EQ(result.code, TextResult::Code::Converted) << result.detail;
    ASSERT_EQ(result.cues.size(), track.cues.size());
    for (std::size_t k = 0; k < track.cues.size(); ++k) {
      EXPECT_EQ(result.cues[k].startMs, track.cues[k].startMs) << k;
      EXPECT_EQ(result.cues[k].endMs, track.cues[k].endMs) << k;
      EXPECT_EQ(result.cues[k].text, track.cues[k].text) << k;
    }

    // ffmpeg reads the SRT without a complaint and finds every cue in it.
    const fs::path srt = dir_ / "out.srt";
    std::ofstream(srt, std::ios::binary) << SrtDocument(result.cues);
    const auto reread = RunTool({"ffmpeg", "-nostdin", "-v", "error", "-i", srt.string(), "-c:s",
                             "srt", "-f", "srt", "-"});
    EXPECT_EQ(reread.exit.exitStatus, 0) << reread.errors;
    EXPECT_EQ(reread.errors, "");
    std::size_t arrows = 0;
    for (auto at = reread.output.find("-->"); at != std::string::npos;
         at = reread.output.find("-->", at + 3))
      ++arrows;
    EXPECT_EQ(arrows, track.cues.size()) << reread.output;
  }
}

}  // namespace
}  // namespace vessora::subtitles
