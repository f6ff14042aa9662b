// Reading mkvmerge's identification, checking a report against it, and the
// tree built from it. The real tools' side (forged files, honest ones) is in
// tests/integration; here are the cases those files cannot show one by one.

#include "vessora/model/identification.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "vessora/model/item_list.h"
#include "vessora/model/report_names.h"
#include "vessora/model/segment.h"
#include "texts.h"

namespace vessora {
namespace {

// A report in the current tools' form and the identification of the same
// file: one audio track without a language element, one attachment, one
// edition with two chapters.
const std::string kReport = R"(+ EBML head
|+ Document type: matroska
+ Segment: size 1000
|+ Segment information
| + Title: Film
|+ Tracks
| + Track
|  + Track number: 1 (track ID for mkvmerge & mkvextract: 0)
|  + Track type: audio
|  + Codec ID: A_AC3
|  + Name: Kommentar
|  + Audio track
|   + Sampling frequency: 48000
|   + Channels: 6
|+ Attachments
| + Attached
|  + File name: cover.jpg
|  + MIME type: image/jpeg
|  + File data: size 12
|  + File UID: 1
|  + File description: Front cover
|+ Chapters
| + Edition entry
|  + Edition UID: 5
|  + Chapter atom
|   + Chapter display
|    + Chapter string: One
|  + Chapter atom
)";

const std::string kJson = R"({
  "attachments": [{"content_type": "image/jpeg", "description": "Front cover",
                   "file_name": "cover.jpg", "id": 1, "size": 12}],
  "chapters": [{"num_entries": 2}],
  "container": {"recognized": true, "supported": true, "type": "Matroska"},
  "errors": [],
  "tracks": [{"codec": "AC-3", "id": 0, "type": "audio",
              "properties": {"audio_channels": 6, "audio_sampling_frequency": 48000,
                             "codec_id": "A_AC3", "language": "eng", "number": 1,
                             "track_name": "Kommentar"}}],
  "warnings": []
})";

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  if (from.empty()) return text;
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

void LoadReport(TMkvInfo& info, const std::string& report) {
  ASSERT_TRUE(info.ParseFromText(NormalizeReportNames(report)));
}

Identification Identify(const std::string& json) {
  std::optional<Identification> identification = ParseIdentification(json);
  EXPECT_TRUE(identification.has_value()) << json;
  return identification.value_or(Identification{});
}

TEST(Identification, ReadsTheItemsOfMkvmergesJson) {
  const Identification id = Identify(R"({
    "container": {"recognized": true},
    "errors": ["cannot read\n"],
    "tracks": [
      {"id": 1, "type": "subtitles", "properties": {"codec_id": "S_TEXT/UTF8"}},
      {"id": 0, "type": "audio", "properties": {"codec_id": "A_AAC", "language": "ger",
        "track_name": "a\n| + Track", "audio_channels": 2,
        "audio_sampling_frequency": 22050.5, "number": 4}}],
    "attachments": [{"id": 1, "file_name": "x.txt", "size": "12"}],
    "chapters": [{"num_entries": 3}, {"num_entries": 1}]
  })");
  EXPECT_TRUE(id.recognized);
  EXPECT_EQ(id.errors, std::vector<std::string>{"cannot read\n"});
  ASSERT_EQ(id.tracks.size(), 2u);
  // Ordered by id, whatever the order in the text.
  const IdentifiedTrack& audio = id.tracks[0];
  EXPECT_EQ(audio.id, 0u);
  EXPECT_EQ(audio.number, 4u);
  EXPECT_EQ(audio.type, "audio");
  EXPECT_EQ(audio.codecId, "A_AAC");
  EXPECT_EQ(audio.language, "ger");
  EXPECT_EQ(audio.name, "a\n| + Track");  // unescaped, whole
  EXPECT_EQ(audio.channels, 2u);
  EXPECT_EQ(audio.samplingFrequency, 22050u);
  const IdentifiedTrack& subtitles = id.tracks[1];
  EXPECT_EQ(subtitles.language, "eng");  // no language element
  EXPECT_FALSE(subtitles.name.has_value());
  EXPECT_FALSE(subtitles.number.has_value());
  EXPECT_FALSE(subtitles.channels.has_value());
  ASSERT_EQ(id.attachments.size(), 1u);
  EXPECT_EQ(id.attachments[0].fileName, "x.txt");
  EXPECT_EQ(id.attachments[0].mimeType, "");
  EXPECT_EQ(id.attachments[0].size, 0u);  // a string is no size
  EXPECT_TRUE(id.hasChapters);
  EXPECT_EQ(id.chapterAtoms, 4u);

  for (const char* broken : {"", "not json", "[1, 2]", "{\"tracks\": [", "\"text\""})
    EXPECT_FALSE(ParseIdentification(broken).has_value()) << broken;
  const Identification empty = Identify("{\"tracks\": {}, \"container\": 5}");
  EXPECT_FALSE(empty.recognized);
  EXPECT_TRUE(empty.tracks.empty());
  EXPECT_FALSE(empty.hasChapters);
}

TEST(Identification, AReportMatchesOnlyWhenEveryListedValueIsTheSame) {
  struct Case {
    const char* what;
    std::pair<std::string, std::string> report;  // replace first by second
    std::pair<std::string, std::string> json;
    bool matches;
  } cases[] = {
      {"the same file", {}, {}, true},
      {"track type", {}, {R"("type": "audio")", R"("type": "video")"}, false},
      {"codec ID", {}, {R"("codec_id": "A_AC3")", R"("codec_id": "A_EAC3")"}, false},
      {"track number", {}, {R"("number": 1)", R"("number": 2)"}, false},
      {"a language only mkvmerge names", {}, {R"("language": "eng")", R"("language": "ger")"},
       false},
      {"a language on both sides",
       {"|  + Codec ID: A_AC3\n", "|  + Language: ger\n|  + Codec ID: A_AC3\n"},
       {R"("language": "eng")", R"("language": "ger")"}, true},
      // ISO 639-2 names some languages twice (bibliographic and
      // terminology code); either spelling on either side is one language.
      {"fre in the report, fra from mkvmerge",
       {"|  + Codec ID: A_AC3\n", "|  + Language: fre\n|  + Codec ID: A_AC3\n"},
       {R"("language": "eng")", R"("language": "fra")"}, true},
      {"fra in the report, fre from mkvmerge",
       {"|  + Codec ID: A_AC3\n", "|  + Language: fra\n|  + Codec ID: A_AC3\n"},
       {R"("language": "eng")", R"("language": "fre")"}, true},
      {"ger and deu",
       {"|  + Codec ID: A_AC3\n", "|  + Language: ger\n|  + Codec ID: A_AC3\n"},
       {R"("language": "eng")", R"("language": "deu")"}, true},
      {"chi and zho",
       {"|  + Codec ID: A_AC3\n", "|  + Language: zho\n|  + Codec ID: A_AC3\n"},
       {R"("language": "eng")", R"("language": "chi")"}, true},
      {"cze and ces",
       {"|  + Codec ID: A_AC3\n", "|  + Language: cze\n|  + Codec ID: A_AC3\n"},
       {R"("language": "eng")", R"("language": "ces")"}, true},
      {"fre and ger are two languages",
       {"|  + Codec ID: A_AC3\n", "|  + Language: fre\n|  + Codec ID: A_AC3\n"},
       {R"("language": "eng")", R"("language": "deu")"}, false},
      {"an IETF language beside the same ISO one",
       {"|  + Codec ID: A_AC3\n",
        "|  + Language: ger\n|  + Codec ID: A_AC3\n|  + Language (IETF BCP 47): de\n"},
       {R"("language": "eng")", R"("language": "ger")"}, true},
      {"a BCP 47 language that differs",
       {"|  + Codec ID: A_AC3\n", "|  + Codec ID: A_AC3\n|  + Language (IETF BCP 47): en-GB\n"},
       {R"("language": "eng")", R"("language": "eng", "language_ietf": "en-US")"}, false},
      {"the same BCP 47 language",
       {"|  + Codec ID: A_AC3\n", "|  + Codec ID: A_AC3\n|  + Language (IETF BCP 47): en-US\n"},
       {R"("language": "eng")", R"("language": "eng", "language_ietf": "en-US")"}, true},
      {"a default flag the report leaves out (set)", {},
       {R"("number": 1)", R"("number": 1, "default_track": true)"}, true},
      {"a default flag mkvmerge says is not set", {},
       {R"("number": 1)", R"("number": 1, "default_track": false)"}, false},
      {"a default flag cleared on both sides",
       {"|  + Codec ID: A_AC3\n", "|  + Codec ID: A_AC3\n|  + \"Default track\" flag: 0\n"},
       {R"("number": 1)", R"("number": 1, "default_track": false)"}, true},
      {"a forced flag only the report shows",
       {"|  + Codec ID: A_AC3\n", "|  + Codec ID: A_AC3\n|  + \"Forced display\" flag: 1\n"},
       {R"("number": 1)", R"("number": 1, "forced_track": false)"}, false},
      {"a forced flag on both sides",
       {"|  + Codec ID: A_AC3\n", "|  + Codec ID: A_AC3\n|  + \"Forced display\" flag: 1\n"},
       {R"("number": 1)", R"("number": 1, "forced_track": true)"}, true},
      {"a name with a line break",
       {},
       {R"("track_name": "Kommentar")", R"("track_name": "Kommentar\n|  + Channels: 2")"},
       false},
      {"a name the report trims", {}, {R"("track_name": "Kommentar")", R"("track_name": "Kommentar  ")"},
       true},
      {"a forged audio element before the real one",
       {"|  + Name: Kommentar\n", "|  + Name: Kommentar\n|  + Audio track\n|   + Channels: 2\n"},
       {},
       false},
      {"channels", {"Channels: 6", "Channels: 2"}, {}, false},
      {"a fraction of a hertz", {"frequency: 48000", "frequency: 48000.5"}, {}, true},
      {"sampling frequency", {"frequency: 48000", "frequency: 44100"}, {}, false},
      {"an extra track",
       {"|+ Attachments\n",
        "| + Track\n|  + Track number: 2\n|  + Track type: video\n|+ Attachments\n"},
       {},
       false},
      {"a track mkvmerge left out of its ids", {}, {R"("id": 0)", R"("id": 1)"}, false},
      {"attachment name", {}, {R"("file_name": "cover.jpg")", R"("file_name": "cover.png")"},
       false},
      {"attachment MIME type", {}, {R"("content_type": "image/jpeg")", R"("content_type": "")"},
       false},
      {"attachment size", {}, {R"("size": 12)", R"("size": 13)"}, false},
      {"a description only the report has", {}, {R"("description": "Front cover")", R"("description": "")"},
       false},
      {"a chapter more", {}, {R"("num_entries": 2)", R"("num_entries": 3)"}, false},
      {"chapters spread over two editions",
       {"|    + Chapter string: One\n|  + Chapter atom\n",
        "|    + Chapter string: One\n| + Edition entry\n|  + Chapter atom\n"},
       {},
       true},
      {"no segment", {"+ Segment: size 1000", "|+ Segment"}, {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TMkvInfo info;
    LoadReport(info, Replaced(kReport, c.report.first, c.report.second));
    const Identification id = Identify(Replaced(kJson, c.json.first, c.json.second));
    const TrackItems before = ComposeTrackItems(info);
    EXPECT_EQ(ReconcileReport(info, id), c.matches);
    // The tree is left as it was either way (nothing here was cut).
    EXPECT_EQ(cli::texts::ItemCaptions(ComposeTrackItems(info)), cli::texts::ItemCaptions(before));
  }
}

TEST(Identification, ANameCutByTheLineLimitMatchesAndGetsItsFullText) {
  std::string longName;
  for (int i = 0; i < 290; ++i) longName += "é";
  longName += ".txt";
  const std::string report = Replaced(kReport, "File name: cover.jpg", "File name: " + longName);
  const std::string json = Replaced(kJson, "\"file_name\": \"cover.jpg\"",
                                    "\"file_name\": \"" + longName + "\"");
  TMkvInfo info;
  LoadReport(info, report);
  const TSegment& attachment = *info.Segments()->Get("Attachments")->Get(0);
  ASSERT_NE(attachment.GetValue("File name"), longName);  // the parser cut it
  ASSERT_TRUE(ReconcileReport(info, Identify(json)));
  EXPECT_EQ(attachment.GetValue("File name"), longName);
  EXPECT_EQ(attachment.Get(0)->Name, "File name: " + longName);

  // A cut line must still be a cut of the same name.
  TMkvInfo other;
  LoadReport(other, report);
  const std::string otherName = "x" + longName.substr(std::string("é").size());
  EXPECT_FALSE(ReconcileReport(
      other, Identify(Replaced(kJson, "\"file_name\": \"cover.jpg\"",
                               "\"file_name\": \"" + otherName + "\""))));
  EXPECT_NE(other.Segments()->Get("Attachments")->Get(0)->GetValue("File name"), longName);
}

TEST(Identification, TheTreeBuiltFromItListsWhatTheReportLists) {
  TMkvInfo fromReport;
  LoadReport(fromReport, kReport);
  TMkvInfo built;
  ASSERT_TRUE(built.ParseFromText("+ stale\n+ nodes\n"));
  BuildTreeFromIdentification(Identify(kJson), built);
  const TrackItems expected = ComposeTrackItems(fromReport);
  const TrackItems items = ComposeTrackItems(built);
  EXPECT_EQ(cli::texts::ItemCaptions(items), cli::texts::ItemCaptions(expected));
  EXPECT_EQ(items.Keys, expected.Keys);
  EXPECT_EQ(built.Count(), 2);
  EXPECT_EQ(built.Head()->Name, "EBML head");
  // It agrees with itself.
  EXPECT_TRUE(ReconcileReport(built, Identify(kJson)));
}

TEST(Identification, NoStringAddsStructureToTheBuiltTree) {
  const std::string forged = R"(x\n| + Track\n|  + Track type: video\n+ Segment\n|+ Tracks)";
  TMkvInfo built;
  BuildTreeFromIdentification(
      Identify(Replaced(Replaced(kJson, "\"track_name\": \"Kommentar\"",
                                 "\"track_name\": \"" + forged + "\""),
                        "\"file_name\": \"cover.jpg\"", "\"file_name\": \"" + forged + "\"")),
      built);
  const TrackItems items = ComposeTrackItems(built);
  EXPECT_EQ(items.Keys, (std::vector<std::string>{"tracks=1", "attachments=1", "chapters"}));
  EXPECT_EQ(cli::texts::ItemCaptions(items)[0],
            "轨道 1: audio, A_AC3 [eng] x\n| + Track\n|  + Track type: video\n+ Segment\n|+ "
            "Tracks (6ch, 48000hz)");
  EXPECT_EQ(built.Count(), 2);
}

// mkvextract numbers items by their place in the file; an item mkvmerge
// leaves out must not shift the ones after it.
// The batch rules read the BCP 47 language, the flags and whether the file
// has tags; the identification is where they come from when the report is
// set aside, and where a report without BCP 47 values gets them.
TEST(Identification, LanguagesFlagsAndTagsReachTheTree) {
  const std::string json =
      Replaced(Replaced(kJson, R"("language": "eng")",
                        R"("language": "chi", "language_ietf": "zh-Hans", "default_track": false,
                           "forced_track": true)"),
               R"("warnings": [])", R"("warnings": [], "track_tags": [{"num_entries": 1}])");
  const Identification id = Identify(json);
  EXPECT_TRUE(id.hasTags);
  EXPECT_FALSE(Identify(kJson).hasTags);

  TMkvInfo built;
  BuildTreeFromIdentification(id, built);
  const TSegment* track = built.Segments()->Get("Segment tracks")->Get(0);
  EXPECT_EQ(track->GetValue("Language (IETF BCP 47)"), "zh-Hans");
  EXPECT_EQ(track->GetValue("\"Default track\" flag"), "0");
  EXPECT_EQ(track->GetValue("\"Forced display\" flag"), "1");

  // A report that shows the same values but no BCP 47 language gets it.
  TMkvInfo report;
  LoadReport(report, Replaced(kReport, "|  + Codec ID: A_AC3\n",
                              "|  + Codec ID: A_AC3\n|  + Language: chi\n"
                              "|  + \"Default track\" flag: 0\n|  + \"Forced display\" flag: 1\n"));
  ASSERT_TRUE(ReconcileReport(report, id));
  EXPECT_EQ(report.Segments()->Get("Segment tracks")->Get(0)->GetValue("Language (IETF BCP 47)"),
            "zh-Hans");
}

TEST(Identification, ItemsKeepTheirIdsAcrossAGap) {
  const Identification id = Identify(R"({
    "container": {"recognized": true},
    "tracks": [{"id": 0, "type": "video", "properties": {"codec_id": "V_VP9"}},
               {"id": 2, "type": "subtitles", "properties": {"codec_id": "S_VOBSUB"}}],
    "attachments": [{"id": 2, "file_name": "b.txt", "content_type": "text/plain", "size": 1}]
  })");
  TMkvInfo built;
  BuildTreeFromIdentification(id, built);
  const TSegment& tracks = *built.Segments()->Get("Segment tracks");
  ASSERT_EQ(tracks.Count(), 3);
  EXPECT_EQ(tracks.Get(0)->GetValue("Codec ID"), "V_VP9");
  EXPECT_EQ(tracks.Get(1)->Count(), 0);
  EXPECT_EQ(tracks.Get(2)->GetValue("Codec ID"), "S_VOBSUB");
  const TSegment& attachments = *built.Segments()->Get("Attachments");
  ASSERT_EQ(attachments.Count(), 2);
  EXPECT_EQ(attachments.Get(1)->GetValue("File name"), "b.txt");
  EXPECT_EQ(built.Segments()->Get("Chapters"), nullptr);
}

}  // namespace
}  // namespace vessora
