// The items a batch reads from a file, and the rules that pick among them.

#include "vessora/model/batch_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vessora/model/report_names.h"
#include "vessora/model/segment.h"
#include "texts.h"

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

}  // namespace
}  // namespace vessora
