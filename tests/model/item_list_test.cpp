#include "vessora/model/item_list.h"

#include <gtest/gtest.h>

#include "fixtures.h"
#include "vessora/model/report_names.h"
#include "vessora/model/segment.h"
#include "texts.h"

namespace vessora {

// Found by argument-dependent lookup, so these live beside ExtractCall.
bool operator==(const ExtractCall& a, const ExtractCall& b) {
  return a.Mode == b.Mode && a.Tracks == b.Tracks;
}

void PrintTo(const ExtractCall& call, std::ostream* out) {
  *out << call.Mode << ":" << call.Tracks;
}

namespace {

TrackItems ItemsOf(std::string_view report) {
  TMkvInfo info;
  info.ParseFromText(NormalizeReportNames(report));
  return ComposeTrackItems(info);
}

// ---------------------------------------------------------------------------
// Both report shapes of the same file must give the same list.

const std::vector<std::string> kFixtureCaptions = {
    "轨道 1: video, V_MPEG4/ISO/AVC [und]  ",
    "轨道 2: audio, A_AAC [ger] Kom: mentar (2ch, 48000hz)",
    "轨道 3: subtitles, S_TEXT/UTF8 [chi]  ",
    "附件: att.txt, text/plain, 3 字节 (Front cover)",
    "附件: s.srt, application/x-subrip, 45 字节 ",
    "章节: 2",
};
const std::vector<std::string> kFixtureKeys = {
    "tracks=1",      "tracks=2",      "tracks=3",
    "attachments=1", "attachments=2", "chapters",
};

struct FixtureCase {
  const char* label;
  const char* file;
  bool crlf;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const FixtureCase& c, std::ostream* out) { *out << c.label; }

class FixtureItems : public testing::TestWithParam<FixtureCase> {};

TEST_P(FixtureItems, GiveSameCaptionsAndKeys) {
  std::string report = test::ReadFixture(GetParam().file);
  if (GetParam().crlf) report = test::WithCrLf(report);
  const TrackItems items = ItemsOf(report);
  EXPECT_EQ(kFixtureCaptions, cli::texts::ItemCaptions(items));
  EXPECT_EQ(kFixtureKeys, items.Keys);
}

INSTANTIATE_TEST_SUITE_P(
    Reports, FixtureItems,
    testing::Values(FixtureCase{"Current", "current_report.txt", false},
                    FixtureCase{"CurrentCrLf", "current_report.txt", true},
                    FixtureCase{"Legacy", "legacy_report.txt", false},
                    FixtureCase{"LegacyCrLf", "legacy_report.txt", true}),
    [](const auto& p) { return std::string(p.param.label); });

// ---------------------------------------------------------------------------

struct ItemsCase {
  const char* label;
  const char* segment;  // the lines below the segment
  std::vector<std::string> captions;
  std::vector<std::string> keys;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const ItemsCase& c, std::ostream* out) { *out << c.label; }

class ComposeItems : public testing::TestWithParam<ItemsCase> {};

TEST_P(ComposeItems, Lists) {
  const ItemsCase& c = GetParam();
  const TrackItems items =
      ItemsOf(std::string("+ EBML head\n+ Segment: size 1\n") + c.segment);
  EXPECT_EQ(c.captions, cli::texts::ItemCaptions(items));
  EXPECT_EQ(c.keys, items.Keys);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ComposeItems,
    testing::Values(
        ItemsCase{"AudioValues",
                  "|+ Segment tracks\n| + A track\n"
                  "|  + Track number: 2\n|  + Track type: audio\n"
                  "|  + Codec ID: A_AC3\n|  + Language: ger\n"
                  "|  + Name: Kommentar\n|  + Audio track\n"
                  "|   + Channels: 6\n|   + Sampling frequency: 48000\n",
                  {"轨道 2: audio, A_AC3 [ger] Kommentar (6ch, 48000hz)"},
                  {"tracks=1"}},
        ItemsCase{"AudioWithoutAudioElement",
                  "|+ Segment tracks\n| + A track\n"
                  "|  + Track number: 1\n|  + Track type: audio\n"
                  "|  + Codec ID: A_DTS\n|  + Language: eng\n",
                  {"轨道 1: audio, A_DTS [eng]  (1ch, 8000hz)"},
                  {"tracks=1"}},
        // A muxer leaves out values equal to the format's defaults.
        ItemsCase{"MonoAt8000HzLeftOut",
                  "|+ Segment tracks\n| + A track\n"
                  "|  + Track number: 1\n|  + Track type: audio\n"
                  "|  + Codec ID: A_PCM/INT/LIT\n|  + Language: und\n"
                  "|  + Audio track\n|   + Bit depth: 16\n",
                  {"轨道 1: audio, A_PCM/INT/LIT [und]  (1ch, 8000hz)"},
                  {"tracks=1"}},
        ItemsCase{"OnlyTheMissingValueDefaults",
                  "|+ Segment tracks\n| + A track\n"
                  "|  + Track number: 1\n|  + Track type: audio\n"
                  "|  + Codec ID: A_OPUS\n|  + Audio track\n"
                  "|   + Sampling frequency: 48000\n"
                  "| + A track\n"
                  "|  + Track number: 2\n|  + Track type: audio\n"
                  "|  + Codec ID: A_AAC\n|  + Audio track\n"
                  "|   + Channels: 2\n",
                  {"轨道 1: audio, A_OPUS [eng]  (1ch, 48000hz)",
                   "轨道 2: audio, A_AAC [eng]  (2ch, 8000hz)"},
                  {"tracks=1", "tracks=2"}},
        ItemsCase{"AudioTypeComparedWithCase",
                  "|+ Segment tracks\n| + A track\n"
                  "|  + Track number: 1\n|  + Track type: Audio\n"
                  "|  + Audio track\n|   + Channels: 2\n",
                  {"轨道 1: Audio,  [eng]  "},
                  {"tracks=1"}},
        ItemsCase{"NoLanguageIsEng",
                  "|+ Segment tracks\n| + A track\n"
                  "|  + Track number: 1\n|  + Track type: video\n"
                  "|  + Codec ID: V_MPEG4/ISO/AVC\n| + A track\n"
                  "|  + Track number: 2\n|  + Track type: subtitles\n"
                  "|  + Language: \n",
                  {"轨道 1: video, V_MPEG4/ISO/AVC [eng]  ",
                   "轨道 2: subtitles,  [eng]  "},
                  {"tracks=1", "tracks=2"}},
        ItemsCase{"AttachmentDescription",
                  "|+ Attachments\n| + Attached\n"
                  "|  + File name: cover.jpg\n|  + Mime type: image/jpeg\n"
                  "|  + File data, size: 900\n"
                  "|  + File description: Front cover\n"
                  "| + Attached\n|  + File name: x.ttf\n",
                  {"附件: cover.jpg, image/jpeg, 900 字节 (Front cover)",
                   "附件: x.ttf, ,  字节 "},
                  {"attachments=1", "attachments=2"}},
        ItemsCase{"ChaptersCountEditions",
                  "|+ Chapters\n| + EditionEntry\n|  + ChapterAtom\n"
                  "|  + ChapterAtom\n|  + ChapterAtom\n| + EditionEntry\n"
                  "|  + ChapterAtom\n",
                  {"章节: 2"},
                  {"chapters"}},
        ItemsCase{"ChaptersCountAtomsOfOneEdition",
                  "|+ Chapters\n| + EditionEntry\n|  + EditionUID: 5\n"
                  "|  + ChapterAtom\n|   + ChapterUID: 1\n|  + ChapterAtom\n"
                  "|  + chapteratom\n|  + ChapterAtom\n",
                  {"章节: 3"},
                  {"chapters"}},
        ItemsCase{"ChaptersWithoutEditions", "|+ Chapters\n", {"章节: 0"},
                  {"chapters"}},
        ItemsCase{"ListOrderIsFixed",
                  "|+ Chapters\n| + EditionEntry\n|  + ChapterAtom\n"
                  "|+ Attachments\n| + Attached\n|  + File name: a\n"
                  "|+ Segment tracks\n| + A track\n|  + Track number: 1\n",
                  {"轨道 1: ,  [eng]  ", "附件: a, ,  字节 ", "章节: 1"},
                  {"tracks=1", "attachments=1", "chapters"}},
        ItemsCase{"ElementNamesFoldCase",
                  "|+ SEGMENT TRACKS\n| + A track\n|  + track number: 4\n",
                  {"轨道 4: ,  [eng]  "},
                  {"tracks=1"}},
        ItemsCase{"NothingToList", "|+ Cluster\n", {}, {}}),
    [](const auto& p) { return std::string(p.param.label); });

TEST(ComposeTrackItems, NoSegmentGivesEmptyList) {
  const TrackItems items = ItemsOf("+ EBML head\n|+ Segment tracks\n| + A track\n");
  EXPECT_TRUE(items.Items.empty());
  EXPECT_TRUE(items.Keys.empty());
}

// ---------------------------------------------------------------------------

struct GroupCase {
  const char* label;
  std::vector<std::string> keys;
  std::vector<ExtractCall> calls;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const GroupCase& c, std::ostream* out) { *out << c.label; }

class GroupKeys : public testing::TestWithParam<GroupCase> {};

TEST_P(GroupKeys, BuildsCalls) {
  EXPECT_EQ(GetParam().calls, GroupCheckedKeys(GetParam().keys));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GroupKeys,
    testing::Values(
        GroupCase{"Nothing", {}, {}},
        GroupCase{"TracksEachFollowedByComma",
                  {"tracks=1", "tracks=3"},
                  {{"tracks", "1,3,"}}},
        GroupCase{"NumbersSortAsText",
                  {"tracks=2", "tracks=10", "tracks=1", "tracks=11"},
                  {{"tracks", "1,10,11,2,"}}},
        GroupCase{"ModesInFixedOrder",
                  {"chapters", "attachments=2", "tracks=3", "attachments=1"},
                  {{"tracks", "3,"}, {"attachments", "1,2,"}, {"chapters", "0,"}}},
        GroupCase{"OnlyChapters", {"chapters"}, {{"chapters", "0,"}}},
        GroupCase{"ModeNameComparedWithCase",
                  {"Tracks=1", "tracks=2"},
                  {{"tracks", "2,"}}},
        GroupCase{"UnknownModeDropped", {"tags=1"}, {}},
        GroupCase{"SortIgnoresCase",
                  {"tracks=B", "tracks=a"},
                  {{"tracks", "a,B,"}}},
        GroupCase{"EqualTextsKeepListOrder",
                  {"tracks=X", "tracks=x", "tracks=A"},
                  {{"tracks", "A,X,x,"}}},
        GroupCase{"ValueAfterFirstEquals",
                  {"tracks=1=2"},
                  {{"tracks", "1=2,"}}}),
    [](const auto& p) { return std::string(p.param.label); });

}  // namespace
}  // namespace vessora
