// The items a batch reads from a file, and the rules that pick among them.

#include "vessora/model/batch_rules.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "vessora/model/item_list.h"
#include "vessora/model/report_names.h"
#include "vessora/model/segment.h"
#include "texts.h"
#include "vessora/model/track_details.h"

namespace vessora {
namespace {

// A season episode as the batch sees it: video, Japanese audio, subtitles in
// Simplified and Traditional Chinese (one ISO code, two BCP 47 values), a
// forced French sign track and a plain French one, an attachment, chapters.
const std::string kReport = R"(+ EBML head
|+ Document type: matroska
+ Segment: size 1000
|+ Tracks
| + Track
|  + Track number: 1 (track ID for mkvmerge & mkvextract: 0)
|  + Track type: video
|  + Codec ID: V_MPEG4/ISO/AVC
| + Track
|  + Track number: 2 (track ID for mkvmerge & mkvextract: 1)
|  + Track type: audio
|  + "Default track" flag: 1
|  + Language: jpn
|  + Codec ID: A_AAC
|  + Language (IETF BCP 47): ja
| + Track
|  + Track number: 3 (track ID for mkvmerge & mkvextract: 2)
|  + Track type: subtitles
|  + Language: chi
|  + Codec ID: S_TEXT/UTF8
|  + Language (IETF BCP 47): zh-Hans
|  + Name: 简体中文
| + Track
|  + Track number: 4 (track ID for mkvmerge & mkvextract: 3)
|  + Track type: subtitles
|  + "Default track" flag: 0
|  + Language: chi
|  + Codec ID: S_HDMV/PGS
|  + Language (IETF BCP 47): zh-Hant-TW
|  + Name: 繁體中文
| + Track
|  + Track number: 5 (track ID for mkvmerge & mkvextract: 4)
|  + Track type: subtitles
|  + "Default track" flag: 0
|  + "Forced display" flag: 1
|  + Language: fre
|  + Codec ID: S_TEXT/ASS
|  + Name: Signs & Songs
| + Track
|  + Track number: 6 (track ID for mkvmerge & mkvextract: 5)
|  + Track type: subtitles
|  + "Default track" flag: 0
|  + Language: und
|  + Codec ID: S_TEXT/UTF8
|+ Attachments
| + Attached
|  + File name: Signs Font.ttf
|  + MIME type: font/ttf
|  + File data: size 3
|+ Chapters
| + Edition entry
|  + Chapter atom
)";

FileContents Episode(bool hasTags = false) {
  TMkvInfo info;
  EXPECT_TRUE(info.ParseFromText(NormalizeReportNames(kReport)));
  return ReadContents(info, "/season/ep1.mkv", 0, hasTags);
}

// The items as "kind number", for comparing selections at a glance.
std::vector<std::string> Picked(const FileContents& contents, const std::vector<std::size_t>& at) {
  std::vector<std::string> picked;
  for (std::size_t i : at) {
    const BatchItem& item = contents.items[i];
    picked.push_back(std::string(KindName(item.kind)) + " " + std::to_string(item.number));
  }
  return picked;
}

TEST(BatchItems, AFileIsReadIntoOneFlatListInExtractionOrder) {
  const FileContents contents = Episode(true);
  EXPECT_EQ(Picked(contents, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}),
            (std::vector<std::string>{"video 1", "audio 2", "subtitles 3", "subtitles 4",
                                      "subtitles 5", "subtitles 6", "attachments 1", "chapters 0",
                                      "tags 0", "timestamps 1", "timestamps 2", "timestamps 3",
                                      "timestamps 4", "timestamps 5", "timestamps 6",
                                      "cuesheet 0"}));
  ASSERT_EQ(contents.items.size(), 16u);
  const BatchItem& video = contents.items[0];
  EXPECT_EQ(video.language, "eng") << "a track without a language is English, as in Matroska";
  EXPECT_TRUE(video.isDefault) << "a flag the report leaves out has Matroska's default";
  EXPECT_FALSE(video.isForced);
  const BatchItem& signs = contents.items[4];
  EXPECT_EQ(signs.toolId, 4);
  EXPECT_EQ(signs.language, "fre");
  EXPECT_EQ(signs.languageBcp47, "");
  EXPECT_EQ(signs.trackName, "Signs & Songs");
  EXPECT_FALSE(signs.isDefault);
  EXPECT_TRUE(signs.isForced);
  EXPECT_EQ(contents.items[6].storedName, "Signs Font.ttf");
  EXPECT_EQ(contents.items[6].toolId, 1);
  EXPECT_EQ(contents.items[10].toolId, 1) << "timestamps take their track's id";

  // Tools that count tracks from 1 give ids from 1; tags only when the file has them.
  TMkvInfo info;
  ASSERT_TRUE(info.ParseFromText(NormalizeReportNames(kReport)));
  const FileContents counted = ReadContents(info, "/x.mkv", 1);
  EXPECT_EQ(counted.items[1].toolId, 2);
  EXPECT_EQ(counted.items.size(), 15u);
}

// Every line of the single-file list finds its item by its key, and the
// kinds without a line have no key.
TEST(BatchItems, TheItemListKeysNameTheItemsOfTheirLines) {
  const FileContents contents = Episode(true);
  TMkvInfo info;
  ASSERT_TRUE(info.ParseFromText(NormalizeReportNames(kReport)));
  const TrackItems list = ComposeTrackItems(info);
  std::vector<std::string> keys;
  for (const BatchItem& item : contents.items)
    if (const std::string key = ItemListKey(item); !key.empty()) keys.push_back(key);
  EXPECT_EQ(keys, list.Keys);
  EXPECT_EQ(ItemListKey(contents.items[8]), "") << "tags";
  EXPECT_EQ(ItemListKey(contents.items[9]), "") << "timestamps";
  EXPECT_EQ(ItemListKey(contents.items[15]), "") << "cue sheet";
}

TEST(BatchItems, LanguagesAreOfferedOnceEachInOrder) {
  const std::vector<std::string> languages = LanguagesOf({Episode(), Episode()});
  // Each language once however it is spelt ("jpn" and "ja"), in the order
  // of its ISO 639-2/T code ("fre" as "fra", "chi" as "zho").
  EXPECT_EQ(languages, (std::vector<std::string>{"eng", "fre", "jpn", "und", "chi", "zh-Hans",
                                                 "zh-Hant-TW"}));
}

TEST(SelectionRules, TheTextFormReadsAndWritesBack) {
  struct Case {
    const char* text;
    const char* canonical;  // nullptr: an error
  } cases[] = {
      {"subtitles:chi,zh-Hans", "subtitles:chi,zh-Hans"},
      {"chapters", "chapters"},
      {" Subs : fre ; forced ", "subtitles:fre;forced"},
      {"audio,video:jpn;codec=A_AAC,V_", "audio,video:jpn;codec=A_AAC,V_"},
      {"*:und", "*:und"},
      {"all", "*"},
      {"s;name=signs  songs;!default;!forced", "subtitles;name=signs songs;!default;!forced"},
      {"cue,timestamp,att,tag", "cuesheet,timestamps,attachments,tags"},
      {"", nullptr},
      {":chi", nullptr},
      {"sutbitles", nullptr},
      {"audio:,jpn", nullptr},
      {"audio:", nullptr},
      {"audio;;forced", nullptr},
      {"audio;loud", nullptr},
      {"audio;forced;!forced", nullptr},
      {"audio;codec=A_AAC;codec=A_AC3", nullptr},
      {"audio;name=", nullptr},
      {"audio;codec=", nullptr},
      {"audio;forced=yes", nullptr},
      // Languages are codes: a misspelt one is refused, not matched to nothing.
      {"subs:fra,GER,zh-Hans,pt-BR,sr-Latn-RS,qaa", "subtitles:fra,GER,zh-Hans,pt-BR,sr-Latn-RS,qaa"},
      {"subs:xx", nullptr},
      {"audio:ger:jpn", nullptr},
      {"audio:en_US", nullptr},
      {"audio:english", nullptr},
      {"audio:zh-", nullptr},
      {"audio:zh-Hans-", nullptr},
      {"audio:zh-H", nullptr},
      {"subs:eng; SDH ;!commentary;original;!visual;descriptions;largest",
       "subtitles:eng;sdh;!commentary;original;!visual;descriptions;largest"},
      {"subs;smallest;!sdh", "subtitles;!sdh;smallest"},
      {"subs;sdh;!sdh", nullptr},
      {"subs;largest;smallest", nullptr},
      {"subs;largest=1", nullptr},
      {"subs;!largest", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const ParsedRule parsed = ParseRule(c.text);
    if (!c.canonical) {
      EXPECT_FALSE(parsed.rule.has_value());
      EXPECT_TRUE(parsed.problem.has_value());
      continue;
    }
    ASSERT_TRUE(parsed.rule.has_value()) << cli::texts::RuleProblem(*parsed.problem);
    EXPECT_EQ(FormatRule(*parsed.rule), c.canonical);
    EXPECT_EQ(ParseRule(FormatRule(*parsed.rule)).rule, parsed.rule) << "stored and read back";
  }
}

TEST(SelectionRules, AnyRuleTakesAnItemAndEveryConditionOfARuleMustHold) {
  const FileContents contents = Episode(true);
  struct Case {
    std::vector<const char*> rules;
    std::vector<std::string> picked;
  } cases[] = {
      {{"subtitles:chi"}, {"subtitles 3", "subtitles 4"}},
      {{"subtitles:zh-Hans"}, {"subtitles 3"}},
      {{"subtitles:zh"}, {"subtitles 3", "subtitles 4"}},  // a leading subtag
      {{"subtitles:zh-Hant"}, {"subtitles 4"}},
      {{"subtitles:zh-Han"}, {}},                          // not at a subtag boundary
      {{"subtitles:ZH-HANS"}, {"subtitles 3"}},
      {{"subtitles:und"}, {"subtitles 6"}},
      // Timestamps and the cue sheet are made from the file rather than
      // held in it: only a rule that names them takes them.
      {{"*:jpn"}, {"audio 2"}},
      {{"*:eng"}, {"video 1"}},
      {{"timestamps:jpn"}, {"timestamps 2"}},
      {{"audio:ja"}, {"audio 2"}},
      {{"subtitles;codec=S_TEXT/"}, {"subtitles 3", "subtitles 5", "subtitles 6"}},
      {{"subtitles;codec=s_hdmv"}, {"subtitles 4"}},
      {{"subtitles;forced"}, {"subtitles 5"}},
      {{"subtitles:fre;!forced"}, {}},
      {{"subtitles;default"}, {"subtitles 3"}},
      {{"*;name=SONGS signs"}, {"subtitles 5"}},
      {{"*;name=font"}, {"attachments 1"}},
      {{"*;name=signs missing"}, {}},
      {{"chapters", "subtitles:fre"}, {"subtitles 5", "chapters 0"}},
      {{"subtitles:fre", "subtitles;forced"}, {"subtitles 5"}},  // taken once
      {{"chapters:fre"}, {}},  // chapters have no language
      {{"attachments;forced"}, {}},
      {{"timestamps;codec=A_"}, {"timestamps 2"}},
      {{"tags", "cuesheet"}, {"tags 0", "cuesheet 0"}},
      // Both ISO 639-2 codes of a language, and its ISO 639-1 code, name it.
      {{"subtitles:fra"}, {"subtitles 5"}},
      {{"subtitles:fr"}, {"subtitles 5"}},
      {{"subtitles:zho"}, {"subtitles 3", "subtitles 4"}},
      {{"subtitles:zho-Hans"}, {"subtitles 3"}},
      {{"audio:JA"}, {"audio 2"}},
      {{}, {}},
  };
  for (const Case& c : cases) {
    std::vector<SelectionRule> rules;
    std::string label;
    for (const char* text : c.rules) {
      label.append(text).append(" | ");
      rules.push_back(*ParseRule(text).rule);
    }
    SCOPED_TRACE(label);
    EXPECT_EQ(Picked(contents, Select(contents, rules)), c.picked);
  }
}

// English subtitles as a media library has them: full, forced, SDH and a
// commentary; French full and forced; an English original-language audio
// track. Sizes come from the statistics tags (which target track UIDs);
// the last subtitle track has none.
const std::string kLibraryReport = R"(+ EBML head
+ Segment: size 1000
|+ Tracks
| + Track
|  + Track number: 1 (track ID for mkvmerge & mkvextract: 0)
|  + Track UID: 101
|  + Track type: audio
|  + Codec ID: A_AC3
|  + Language: eng
|  + "Original language" flag: 1
| + Track
|  + Track number: 2 (track ID for mkvmerge & mkvextract: 1)
|  + Track UID: 102
|  + Track type: subtitles
|  + Codec ID: S_TEXT/UTF8
|  + Language: eng
| + Track
|  + Track number: 3 (track ID for mkvmerge & mkvextract: 2)
|  + Track UID: 103
|  + Track type: subtitles
|  + Codec ID: S_TEXT/UTF8
|  + Language: eng
|  + "Forced display" flag: 1
| + Track
|  + Track number: 4 (track ID for mkvmerge & mkvextract: 3)
|  + Track UID: 104
|  + Track type: subtitles
|  + Codec ID: S_TEXT/UTF8
|  + Language: eng
|  + "Hearing impaired" flag: 1
| + Track
|  + Track number: 5 (track ID for mkvmerge & mkvextract: 4)
|  + Track UID: 105
|  + Track type: subtitles
|  + Codec ID: S_TEXT/UTF8
|  + Language: eng
|  + Name: Commentary
|  + "Commentary" flag: 1
| + Track
|  + Track number: 6 (track ID for mkvmerge & mkvextract: 5)
|  + Track UID: 106
|  + Track type: subtitles
|  + Codec ID: S_TEXT/UTF8
|  + Language: fre
| + Track
|  + Track number: 7 (track ID for mkvmerge & mkvextract: 6)
|  + Track UID: 107
|  + Track type: subtitles
|  + Codec ID: S_TEXT/UTF8
|  + Language: fre
|  + "Forced display" flag: 1
|  + "Visual impaired" flag: 1
|  + "Text descriptions" flag: 1
| + Track
|  + Track number: 8 (track ID for mkvmerge & mkvextract: 7)
|  + Track UID: 108
|  + Track type: subtitles
|  + Codec ID: S_TEXT/UTF8
|  + Language: ger
|+ Tags
| + Tag
|  + Targets
|  + Simple
|   + Name: NUMBER_OF_BYTES
|   + String: 999999
| + Tag
|  + Targets
|   + Track UID: 101
|  + Simple
|   + Name: NUMBER_OF_BYTES
|   + String: 9000000
| + Tag
|  + Targets
|   + Track UID: 102
|  + Simple
|   + Name: BPS
|   + String: 40
|  + Simple
|   + Name: NUMBER_OF_BYTES
|   + String: 40000
|  + Simple
|   + Name: DURATION
|   + String: 00:23:40.020000000
| + Tag
|  + Targets
|   + Track UID: 103
|  + Simple
|   + Name: NUMBER_OF_BYTES
|   + String: 2000
| + Tag
|  + Targets
|   + Track UID: 104
|  + Simple
|   + Name: NUMBER_OF_BYTES
|   + String: 42000
| + Tag
|  + Targets
|   + Track UID: 105
|  + Simple
|   + Name: NUMBER_OF_BYTES
|   + String: 30000
| + Tag
|  + Targets
|   + Track UID: 106
|  + Simple
|   + Name: NUMBER_OF_BYTES
|   + String: 35000
| + Tag
|  + Targets
|   + Track UID: 107
|  + Simple
|   + Name: NUMBER_OF_BYTES
|   + String: 1000
)";

FileContents LibraryEpisode() {
  TMkvInfo info;
  EXPECT_TRUE(info.ParseFromText(NormalizeReportNames(kLibraryReport)));
  return ReadContents(info, "/season/ep1.mkv", 0);
}

TEST(SelectionRules, TheAccessibilityFlagsAndTheSizePickTakeWhatTheySay) {
  const FileContents contents = LibraryEpisode();
  struct Case {
    std::vector<const char*> rules;
    std::vector<std::string> picked;
  } cases[] = {
      {{"subtitles;sdh"}, {"subtitles 4"}},
      {{"subtitles:eng;!sdh;!forced;!commentary"}, {"subtitles 2"}},
      {{"subtitles;commentary"}, {"subtitles 5"}},
      {{"*;original"}, {"audio 1"}},
      {{"subtitles;visual"}, {"subtitles 7"}},
      {{"subtitles;descriptions"}, {"subtitles 7"}},
      {{"subtitles;!visual;!descriptions;forced"}, {"subtitles 3"}},
      // The full English track, not the forced one nor SDH or commentary.
      {{"subtitles:eng;largest;!sdh"}, {"subtitles 2"}},
      {{"subtitles:eng;largest"}, {"subtitles 4"}},
      {{"subtitles:eng;smallest"}, {"subtitles 3"}},
      // One per language the rule names; one in all when it names none.
      {{"subtitles:eng,fre;largest"}, {"subtitles 4", "subtitles 6"}},
      {{"subtitles:fre,fra;largest"}, {"subtitles 6"}},
      {{"subtitles;smallest"}, {"subtitles 7"}},
      // A track of unknown size is never picked by size.
      {{"subtitles:ger;largest"}, {}},
      {{"subtitles:ger"}, {"subtitles 8"}},
      // Each rule picks in its own set; the picks add up.
      {{"subtitles:eng;largest", "subtitles:eng;smallest"}, {"subtitles 3", "subtitles 4"}},
      {{"attachments;largest"}, {}},
      {{"chapters;sdh"}, {}},
  };
  for (const Case& c : cases) {
    std::vector<SelectionRule> rules;
    std::string label;
    for (const char* text : c.rules) {
      label.append(text).append(" | ");
      const ParsedRule parsed = ParseRule(text);
      ASSERT_TRUE(parsed.rule) << text << ": " << cli::texts::RuleProblem(*parsed.problem);
      rules.push_back(*parsed.rule);
    }
    SCOPED_TRACE(label);
    EXPECT_EQ(Picked(contents, Select(contents, rules)), c.picked);
  }
  const BatchItem& full = contents.items[1];
  EXPECT_EQ(full.details.statistics.bitRate, 40u);
  EXPECT_EQ(full.details.statistics.durationNs, 1420020000000u);
  EXPECT_FALSE(contents.items.back().details.statistics.bytes) << "no tag: unknown, not 0";
  EXPECT_TRUE(RulesNeedSizes({*ParseRule("chapters").rule, *ParseRule("subs;smallest").rule}));
  EXPECT_FALSE(RulesNeedSizes({*ParseRule("subs;sdh").rule}));
}

// The delay as players mean it: how much later than the first video track
// an audio or video track starts; a subtitle track's first cue is no delay.
TEST(TrackDetails, TheDelayCountsFromTheFirstVideoTrackAndSubtitlesHaveNone) {
  const auto contentsOf = [](const std::string& tracks) {
    TMkvInfo info;
    EXPECT_TRUE(info.ParseFromText(NormalizeReportNames(
        "+ EBML head\n|+ Document type: matroska\n+ Segment: size 1000\n|+ Tracks\n" + tracks)));
    return ReadContents(info, "/season/ep1.mkv", 0);
  };
  const auto track = [](int number, const char* type, const char* first) {
    std::string text = "| + Track\n|  + Track number: " + std::to_string(number) +
                       " (track ID for mkvmerge & mkvextract: " + std::to_string(number - 1) +
                       ")\n|  + Track type: " + type + "\n";
    if (first != nullptr) text += "|  + Minimum timestamp: " + std::string(first) + "\n";
    return text;
  };
  struct Case {
    const char* what;
    std::string tracks;
    std::vector<std::optional<std::int64_t>> delays;  // in the items' order: video, audio, subtitles
  } cases[] = {
      {"audio 120 ms after the picture, a subtitle's first cue at 620 ms",
       track(1, "video", "40000000") + track(2, "audio", "160000000") +
           track(3, "subtitles", "620000000"),
       {0, 120, std::nullopt}},
      {"audio that starts before the picture",
       track(1, "video", "40000000") + track(2, "audio", "0"), {0, -40}},
      {"the second video track counts from the first",
       track(1, "video", "0") + track(2, "video", "83000000") + track(3, "audio", "-17500000"),
       {0, 83, -17}},
      {"no video: from zero", track(1, "audio", "120000000") + track(2, "audio", "0"), {120, 0}},
      {"the picture's start unknown: from zero",
       track(1, "video", nullptr) + track(2, "audio", "120000000"), {std::nullopt, 120}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const FileContents contents = contentsOf(c.tracks);
    ASSERT_EQ(contents.items.size(), 2 * c.delays.size());  // and their timestamps
    for (std::size_t i = 0; i < c.delays.size(); ++i)
      EXPECT_EQ(contents.items[i].details.DelayMilliseconds(), c.delays[i]) << "item " << i;
  }
}

TEST(TrackDetails, TheCountsOfAWholeReadAreReadByTrackNumber) {
  const std::map<std::uint64_t, TrackStatistics> counted = ParseTrackInfoStatistics(
      "I frame, track 1, timestamp 00:00:00.000000000, size 1725, adler 0x5b17e355\n"
      "Statistics for track number 1: number of blocks: 20; size in bytes: 3811; duration in "
      "seconds: 2.5; approximate bitrate in bits/second: 15244\r\n"
      "Statistics for track number 3: number of blocks: 1; size in bytes: 5; duration in "
      "seconds: 1; approximate bitrate in bits/second: 40\n"
      "Statistics for track number x: size in bytes: 5\n");
  ASSERT_EQ(counted.size(), 2u);
  EXPECT_EQ(counted.at(1).bytes, 3811u);
  EXPECT_EQ(counted.at(1).frames, 20u);
  EXPECT_EQ(counted.at(1).bitRate, 15244u);
  EXPECT_EQ(counted.at(1).durationNs, 2500000000u);
  EXPECT_EQ(counted.at(3).bytes, 5u);

  struct Case {
    const char* text;
    std::optional<std::uint64_t> ns;
  } durations[] = {
      {"00:23:40.020000000", 1420020000000u},
      {"01:00:00.5", 3600500000000u},
      {"1420.020s (00:23:40.020)", 1420020000000u},
      {"00:00:02", 2000000000u},
      {"", std::nullopt},
      {"soon", std::nullopt},
      {"00:xx:01.0", std::nullopt},
      {"00:00:01.0000000001", std::nullopt},
  };
  for (const Case& c : durations) EXPECT_EQ(ParseReportDuration(c.text), c.ns) << c.text;
}

}  // namespace
}  // namespace vessora
