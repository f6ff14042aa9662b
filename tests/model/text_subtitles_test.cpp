#include "vessora/model/text_subtitles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

namespace vessora::subtitles {
namespace {

// A cue as "start end text", for compact tables.
std::string Show(const Cue& c) {
  return std::to_string(c.startMs) + " " + std::to_string(c.endMs) + " " + c.text;
}

std::vector<std::string> Shown(const TextResult& r) {
  std::vector<std::string> out;
  for (const auto& c : r.cues) out.push_back(Show(c));
  return out;
}

struct Case {
  const char* name;
  std::string input;
  std::vector<std::string> cues;
};

const char* const kAssHead =
    "[Script Info]\nScriptType: v4.00+\nPlayResX: 1920\nPlayResY: 1080\n\n"
    "[V4+ Styles]\n"
    "Format: Name, Fontname, Fontsize, PrimaryColour, SecondaryColour, OutlineColour, "
    "BackColour, Bold, Italic, Underline, StrikeOut, ScaleX, ScaleY, Spacing, Angle, "
    "BorderStyle, Outline, Shadow, Alignment, MarginL, MarginR, MarginV, Encoding\n"
    "Style: Default,Arial,48,&H00FFFFFF,&H000000FF,&H00000000,&H00000000,0,0,0,0,100,100,"
    "0,0,1,2,2,2,10,10,10,1\n"
    "Style: Thought,Arial,48,&H00FFFFFF,&H000000FF,&H00000000,&H00000000,0,-1,0,0,100,100,"
    "0,0,1,2,2,2,10,10,10,1\n"
    "Style: Loud,Arial,48,&H00FFFFFF,&H000000FF,&H00000000,&H00000000,-1,0,-1,0,100,100,"
    "0,0,1,2,2,2,10,10,10,1\n"
    "Style: Sign,Arial,48,&H00FFFFFF,&H000000FF,&H00000000,&H00000000,0,0,0,0,100,100,"
    "0,0,1,2,2,8,10,10,10,1\n\n"
    "[Events]\n"
    "Format: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\n";

std::string Ass(const std::string& events) { return kAssHead + events; }

std::string Dialogue(const char* times, const std::string& text, const char* style = "Default",
                     int layer = 0) {
  return "Dialogue: " + std::to_string(layer) + "," + times + "," + style + ",,0,0,0,," + text +
         "\n";
}

TEST(TextSubtitlesAss, OverrideTagsBecomeSrtTagsOrGo) {
  const char* t = "0:00:01.00,0:00:02.50";
  const Case cases[] = {
      {"plain, exact centiseconds", Ass(Dialogue("0:00:01.23,1:02:03.45", "Hello")),
       {"1230 3723450 Hello"}},
      {"line breaks and hard space", Ass(Dialogue(t, "One\\Ntwo\\nthree\\hfour")),
       {"1000 2500 One\ntwo\nthree four"}},
      {"italic on and off", Ass(Dialogue(t, "a {\\i1}b{\\i0} c")), {"1000 2500 a <i>b</i> c"}},
      {"bold weights", Ass(Dialogue(t, "{\\b700}x{\\b400}y{\\b1}z{\\b0}")),
       {"1000 2500 <b>x</b>y<b>z</b>"}},
      {"nesting closes inner first and reopens",
       Ass(Dialogue(t, "{\\b1}a{\\i1}b{\\b0}c{\\i0}d")), {"1000 2500 <b>a<i>b</i></b><i>c</i>d"}},
      {"closed at each line end", Ass(Dialogue(t, "{\\u1}a\\Nb")), {"1000 2500 <u>a</u>\n<u>b</u>"}},
      {"no empty tags", Ass(Dialogue(t, "{\\i1}{\\i0}a{\\i1}")), {"1000 2500 a"}},
      {"other tags dropped, look-alike names not read as b/i/u",
       Ass(Dialogue(t, "{\\blur3\\bord2\\be1\\iclip(0,0,5,5)\\fnBold Font\\fs20\\c&H0000FF&"
                       "\\t(0,500,\\i1\\fscx120)\\1c&HFFFFFF&\\pos(10,20)}x")),
       {"1000 2500 x"}},
      {"style italic, \\i0 inside, \\r back to style",
       Ass(Dialogue(t, "a{\\i0}b{\\r}c", "Thought")), {"1000 2500 <i>a</i>b<i>c</i>"}},
      {"\\r with another style's name", Ass(Dialogue(t, "a{\\rLoud}b", "Default")),
       {"1000 2500 a<b><u>b</u></b>"}},
      {"\\i alone restores the style's", Ass(Dialogue(t, "{\\i0}a{\\i}b", "Thought")),
       {"1000 2500 a<i>b</i>"}},
      {"unknown style uses Default", Ass(Dialogue(t, "x", "Nope")), {"1000 2500 x"}},
      {"text keeps commas", Ass(Dialogue(t, "Well, well, well")), {"1000 2500 Well, well, well"}},
      {"\\an8 leads once; first one wins", Ass(Dialogue(t, "{\\an8}Top{\\an1}")),
       {"1000 2500 {\\an8}Top"}},
      {"\\an2 is the default and adds nothing", Ass(Dialogue(t, "{\\an2}x")), {"1000 2500 x"}},
      {"legacy \\a6 is top centre", Ass(Dialogue(t, "{\\a6}x")), {"1000 2500 {\\an8}x"}},
      {"legacy \\a9 is middle left", Ass(Dialogue(t, "{\\a9}x")), {"1000 2500 {\\an4}x"}},
      {"style alignment", Ass(Dialogue(t, "x", "Sign")), {"1000 2500 {\\an8}x"}},
      {"drawing dropped, text after \\p0 kept",
       Ass(Dialogue(t, "{\\p1}m 0 0 l 100 0 100 100 0 100{\\p0}Sign")), {"1000 2500 Sign"}},
      {"drawing-only event gone", Ass(Dialogue(t, "{\\an7\\pos(0,0)\\p2}m 0 0 l 10 0 10 10")), {}},
      {"comments and other events gone",
       Ass("Comment: 0,0:00:01.00,0:00:02.00,Default,,0,0,0,,secret\n" +
           Dialogue(t, "kept") + "Picture: 0,0:00:01.00,0:00:02.00,Default,,0,0,0,,x.bmp\n"),
       {"1000 2500 kept"}},
      {"empty and zero-length events gone",
       Ass(Dialogue(t, "{\\i1}  ") + Dialogue("0:00:03.00,0:00:03.00", "never")), {}},
      {"an unclosed brace is text", Ass(Dialogue(t, "a {b")), {"1000 2500 a {b"}},
  };
  for (const auto& c : cases) {
    const auto r = ConvertTextSubtitlesText(c.input, TextFormat::Ass);
    EXPECT_EQ(r.code, TextResult::Code::Converted) << c.name;
    EXPECT_EQ(Shown(r), c.cues) << c.name;
  }
}

TEST(TextSubtitlesAss, OverlapsAndLayersShowWhatAPlayerShows) {
  const Case cases[] = {
      {"same times merge in layer then file order",
       Ass(Dialogue("0:00:01.00,0:00:02.00", "second", "Default", 1) +
           Dialogue("0:00:01.00,0:00:02.00", "first") +
           Dialogue("0:00:01.00,0:00:02.00", "also first layer")),
       {"1000 2000 first\nalso first layer\nsecond"}},
      {"overlap splits where the shown lines change",
       Ass(Dialogue("0:00:01.00,0:00:03.00", "A") + Dialogue("0:00:02.00,0:00:04.00", "B")),
       {"1000 2000 A", "2000 3000 A\nB", "3000 4000 B"}},
      {"a glow copy on another layer adds no line",
       Ass(Dialogue("0:00:01.00,0:00:02.00", "{\\blur5}Hi", "Default", 0) +
           Dialogue("0:00:01.00,0:00:02.00", "Hi", "Default", 1)),
       {"1000 2000 Hi"}},
      {"the same text twice on one layer is shown twice",
       Ass(Dialogue("0:00:01.00,0:00:02.00", "No!") + Dialogue("0:00:01.00,0:00:02.00", "No!")),
       {"1000 2000 No!\nNo!"}},
      {"back to back with the same text joins",
       Ass(Dialogue("0:00:01.00,0:00:02.00", "Hold") + Dialogue("0:00:02.00,0:00:03.00", "Hold")),
       {"1000 3000 Hold"}},
      {"a top sign overlapping dialogue stays its own cue",
       Ass(Dialogue("0:00:01.00,0:00:03.00", "Talk") +
           Dialogue("0:00:02.00,0:00:04.00", "{\\an8}EXIT")),
       {"1000 3000 Talk", "2000 4000 {\\an8}EXIT"}},
      {"events out of order come out in time order",
       Ass(Dialogue("0:00:05.00,0:00:06.00", "later") + Dialogue("0:00:01.00,0:00:02.00", "sooner")),
       {"1000 2000 sooner", "5000 6000 later"}},
  };
  for (const auto& c : cases) EXPECT_EQ(Shown(ConvertTextSubtitlesText(c.input, TextFormat::Ass)), c.cues) << c.name;
}

TEST(TextSubtitlesAss, SsaStylesBomCrlfAndMissingFormatLines) {
  const std::string ssa =
      "\xEF\xBB\xBF[Script Info]\r\nScriptType: v4.00\r\n\r\n[V4 Styles]\r\n"
      "Format: Name, Fontname, Fontsize, PrimaryColour, SecondaryColour, TertiaryColour, "
      "BackColour, Bold, Italic, BorderStyle, Outline, Shadow, Alignment, MarginL, MarginR, "
      "MarginV, AlphaLevel, Encoding\r\n"
      "Style: Default,Arial,20,16777215,65535,65535,0,0,0,1,2,0,2,10,10,10,0,0\r\n"
      "Style: Top,Arial,20,16777215,65535,65535,0,-1,-1,1,2,0,6,10,10,10,0,0\r\n\r\n"
      "[Events]\r\n"
      "Format: Marked, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\r\n"
      "Dialogue: Marked=0,0:00:01.00,0:00:02.00,Default,,0000,0000,0000,,Bottom\\Nline\r\n"
      "Dialogue: Marked=0,0:00:03.00,0:00:04.00,Top,,0000,0000,0000,,Up\r\n";
  EXPECT_EQ(Shown(ConvertTextSubtitlesText(ssa, TextFormat::Ssa)),
            (std::vector<std::string>{"1000 2000 Bottom\nline", "3000 4000 {\\an8}<b><i>Up</i></b>"}));

  // No Format lines: the format's own default field order.
  const std::string bare =
      "[Script Info]\n[V4+ Styles]\n"
      "Style: Default,Arial,48,&H00FFFFFF,&H000000FF,&H00000000,&H00000000,0,-1,0,0,100,100,"
      "0,0,1,2,2,2,10,10,10,1\n[Events]\n"
      "Dialogue: 0,0:00:01.00,0:00:02.00,Default,,0,0,0,,x, y\n";
  EXPECT_EQ(Shown(ConvertTextSubtitlesText(bare, TextFormat::Ass)),
            (std::vector<std::string>{"1000 2000 <i>x, y</i>"}));

  const auto notAss = ConvertTextSubtitlesText("just some words\n", TextFormat::Ass);
  EXPECT_EQ(notAss.code, TextResult::Code::Failed);
}

TEST(TextSubtitlesWebVtt, CuesTagsEntitiesAndPlacement) {
  const std::string head = "WEBVTT - a title\nKind: captions\n\n";
  const Case cases[] = {
      {"times with and without hours, identifier dropped",
       head + "intro\n00:01.500 --> 01:00:02.250\nHello\n", {"1500 3602250 Hello"}},
      {"NOTE, STYLE and REGION blocks dropped",
       head + "NOTE a --> looking note\nstill note\n\nSTYLE\n::cue { color: red }\n\n"
              "REGION\nid:r1\n\n00:01.000 --> 00:02.000\nx\n",
       {"1000 2000 x"}},
      {"tags mapped", head + "00:01.000 --> 00:02.000\n<v Bob>I <i.loud>said</i> <c.red>so</c>"
                             "<00:01.500> <b>twice</b> <u>now</u></v>\n",
       {"1000 2000 I <i>said</i> so <b>twice</b> <u>now</u>"}},
      {"italic spans lines, closed at each end",
       head + "00:01.000 --> 00:02.000\n<i>one\ntwo</i>\n", {"1000 2000 <i>one</i>\n<i>two</i>"}},
      {"ruby keeps the base, drops the annotation",
       head + "00:01.000 --> 00:02.000\n<ruby>漢字<rt>かんじ</rt></ruby>です\n",
       {"1000 2000 漢字です"}},
      {"entities decoded",
       head + "00:01.000 --> 00:02.000\nA &amp; B &lt;3 &gt;&nbsp;&lrm;&rlm;&#65;&#x42; &bogus;\n",
       {"1000 2000 A & B <3 >\u00A0\u200E\u200FAB &bogus;"}},
      {"top placement is {\\an8}",
       head + "00:01.000 --> 00:02.000 line:0 align:center\na\n\n"
              "00:03.000 --> 00:04.000 position:10% line:10%,start\nb\n\n"
              "00:05.000 --> 00:06.000 line:-1\nc\n\n"
              "00:07.000 --> 00:08.000 line:85%\nd\n",
       {"1000 2000 {\\an8}a", "3000 4000 {\\an8}b", "5000 6000 c", "7000 8000 d"}},
      {"BOM and CRLF", "\xEF\xBB\xBFWEBVTT\r\n\r\n00:01.000 --> 00:02.000\r\nx\r\n",
       {"1000 2000 x"}},
      {"overlapping cues split", head + "00:01.000 --> 00:03.000\nA\n\n00:02.000 --> 00:03.000\nB\n",
       {"1000 2000 A", "2000 3000 A\nB"}},
  };
  for (const auto& c : cases) {
    const auto r = ConvertTextSubtitlesText(c.input, TextFormat::WebVtt);
    EXPECT_EQ(r.code, TextResult::Code::Converted) << c.name;
    EXPECT_EQ(Shown(r), c.cues) << c.name;
  }
  const auto notVtt = ConvertTextSubtitlesText("WEBVTTX\n\n", TextFormat::WebVtt);
  EXPECT_EQ(notVtt.code, TextResult::Code::Failed);
  EXPECT_EQ(notVtt.detail, "1");
}

TEST(TextSubtitlesSrt, CleanedAndPutInOrder) {
  const std::string srt =
      "\xEF\xBB\xBF"
      "7\r\n00:00:05,000 --> 00:00:06,000\r\n<font color=\"#ff0000\">Red</font> <I>it</I> <3\r\n\r\n"
      "3\r\n00:00:01,000 --> 00:00:02,500 X1:10 X2:20\r\n{\\an8}{\\c&HFF&}Top\r\n\r\n\r\n"
      "00:00:03.000 --> 00:00:04.000\r\n<b>bold\r\nstill</b>\r\n\r\n"
      "9\r\n00:00:07,000 --> 00:00:08,000\r\n   \r\n";
  EXPECT_EQ(Shown(ConvertTextSubtitlesText(srt, TextFormat::Srt)),
            (std::vector<std::string>{"1000 2500 {\\an8}Top", "3000 4000 <b>bold</b>\n<b>still</b>",
                                      "5000 6000 Red <i>it</i> <3"}));
}

// What every SRT reader needs of the cues, whatever the source held: a
// duration, text, SRT's tags nested and closed on each line, a position tag
// only at the very start, and no two cues at one position at once.
void ExpectWellFormed(const TextResult& r, const std::string& name) {
  std::map<std::string, std::int64_t> positionFreeFrom;
  for (const Cue& cue : r.cues) {
    EXPECT_LT(cue.startMs, cue.endMs) << name;
    std::string text = cue.text, position;
    if (text.rfind("{\\an", 0) == 0) {
      position = text.substr(0, 6);
      text = text.substr(6);
    }
    EXPECT_EQ(text.find("{\\"), std::string::npos) << name << ": " << cue.text;
    EXPECT_FALSE(text.empty()) << name;
    std::size_t lineStart = 0;
    while (lineStart <= text.size()) {
      auto lineEnd = text.find('\n', lineStart);
      if (lineEnd == std::string::npos) lineEnd = text.size();
      const std::string line = text.substr(lineStart, lineEnd - lineStart);
      EXPECT_FALSE(line.empty()) << name << ": " << cue.text;
      std::string open;
      for (std::size_t k = 0; k < line.size(); ++k) {
        if (line[k] != '<') continue;
        if (line.compare(k, 3, "<i>") == 0 || line.compare(k, 3, "<b>") == 0 ||
            line.compare(k, 3, "<u>") == 0) {
          EXPECT_EQ(open.find(line[k + 1]), std::string::npos) << name << ": " << line;
          open += line[k + 1];
        } else if (line.compare(k, 2, "</") == 0 && k + 3 < line.size() &&
                   line[k + 3] == '>') {
          ASSERT_FALSE(open.empty()) << name << ": " << line;
          EXPECT_EQ(open.back(), line[k + 2]) << name << ": " << line;
          open.pop_back();
        }
      }
      EXPECT_EQ(open, "") << name << ": " << line;
      lineStart = lineEnd + 1;
    }
    auto& freeFrom = positionFreeFrom[position];
    EXPECT_GE(cue.startMs, freeFrom) << name << ": " << cue.text;
    freeFrom = cue.endMs;
  }
}

TEST(TextSubtitles, HostileOrBrokenTextStillGivesCuesEveryReaderTakes) {
  const char* t = "0:00:01.00,0:00:04.00";
  const struct {
    const char* name;
    std::string input;
    TextFormat format;
  } cases[] = {
      {"ass tags crossing", Ass(Dialogue(t, "{\\i1}a{\\b1}b{\\i0}c{\\u1\\b0}d{\\i1}e\\Nf{\\r}g")),
       TextFormat::Ass},
      {"ass unclosed drawing and braces", Ass(Dialogue(t, "x{\\p1}m 0 0 {\\i1") +
                                              Dialogue(t, "{{\\b1}}y}{") + Dialogue(t, "\\N\\N\\h")),
       TextFormat::Ass},
      {"ass tangled overlaps at two positions",
       Ass(Dialogue("0:00:01.00,0:00:09.00", "long") + Dialogue("0:00:02.00,0:00:03.00", "{\\an8}a") +
           Dialogue("0:00:02.50,0:00:05.00", "{\\a6}b", "Default", 3) +
           Dialogue("0:00:02.50,0:00:05.00", "{\\i1}c") +
           Dialogue("9:99:99.99,0:00:00.00", "backwards") +
           Dialogue("x:00:01.00,0:00:02.00", "bad time") +
           Dialogue("99999999999:00:00.00,99999999999:00:01.00", "huge")),
       TextFormat::Ass},
      {"ass fields missing", Ass("Dialogue: 0,0:00:01.00\nDialogue:\nDialogue: ,,,,,,,,,\n"),
       TextFormat::Ass},
      {"vtt crossed and stray closers",
       "WEBVTT\n\n00:01.000 --> 00:04.000\n</i></b><i><b>x</i>y</b><u\n"
       "00:02.000 --> 00:03.000 line:0%\n<rt>hidden</rt>z\n\n00:02.000 --> 00:01.000\nback\n",
       TextFormat::WebVtt},
      {"srt crossed tags and junk",
       "1\n00:00:01,000 --> 00:00:04,000\n<i><b>x</i>y</b></u>\n{\\an5}{\\an8}mid\n\n"
       "2\n00:00:02,000 --> 00:00:03,000\n{\\an8}<font>top</font>\n\n-->\n\n"
       "3\n00:00:03,000 --> 00:00:02,000\nback\n",
       TextFormat::Srt},
  };
  for (const auto& c : cases) ExpectWellFormed(ConvertTextSubtitlesText(c.input, c.format), c.name);
}

TEST(TextSubtitlesFile, ReadsTheFileAndSaysWhenItCannot) {
  const auto dir = std::filesystem::path(testing::TempDir()) / "vessora_text_subtitles";
  std::filesystem::create_directories(dir);
  const auto file = dir / "track.vtt";
  std::ofstream(file) << "WEBVTT\n\n00:01.000 --> 00:02.000\nfrom a file\n";
  const auto read = ConvertTextSubtitles(file.string(), TextFormat::WebVtt);
  EXPECT_EQ(read.code, TextResult::Code::Converted);
  EXPECT_EQ(Shown(read), (std::vector<std::string>{"1000 2000 from a file"}));

  EXPECT_EQ(ConvertTextSubtitles((dir / "missing.vtt").string(), TextFormat::WebVtt).code,
            TextResult::Code::Unreadable);
  const auto folder = ConvertTextSubtitles(dir.string(), TextFormat::WebVtt);
  EXPECT_EQ(folder.code, TextResult::Code::Unreadable);
  EXPECT_FALSE(folder.detail.empty());
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace vessora::subtitles
