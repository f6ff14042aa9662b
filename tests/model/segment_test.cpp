#include "vessora/model/segment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace vessora {
namespace {

// The tree as "Name(child,child)", so whole shapes compare in one line.
std::string Shape(const TSegment& node) {
  std::string out;
  for (int i = 0; i < node.Count(); ++i) {
    if (i > 0) out += ",";
    const TSegment& child = *node.Get(i);
    out += child.Name;
    if (child.Count() > 0) out.append("(").append(Shape(child)).append(")");
  }
  return out;
}

// ---------------------------------------------------------------------------
// The parser walks pre-split lines instead of re-parsing each child's text.
// This is the text form it must match, written as plainly as possible.

struct RefNode {
  std::string name;
  std::vector<std::string> strings;
  std::vector<RefNode> children;
};

int RefColumn(std::string_view line) {
  int column = 0;
  for (char c : line) {
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++column;
    if (c == '+') return column;
  }
  return 0;
}

bool RefParse(RefNode& node, std::string_view text) {
  node.strings.clear();
  node.children.clear();
  const std::string_view trimmed = TrimBlanks(text);
  if (trimmed.empty()) return false;

  std::vector<std::string> lines;
  std::string current;
  for (std::size_t i = 0; i < trimmed.size(); ++i) {
    const char c = trimmed[i];
    if (c == '\r' || c == '\n') {
      lines.push_back(current);
      current.clear();
      if (c == '\r' && i + 1 < trimmed.size() && trimmed[i + 1] == '\n') ++i;
    } else {
      current.push_back(c);
    }
  }
  lines.push_back(current);
  lines.push_back(lines.front());

  const int depth = RefColumn(lines.front());
  std::string header;
  std::string collected;
  for (const std::string& raw : lines) {
    const std::string_view line = TrimBlanks(raw);
    if (line.empty()) continue;
    const int p = RefColumn(line);
    if (p == depth) {
      if (!header.empty()) {
        RefNode child;
        RefParse(child, collected);
        child.name = header;
        std::string entry = header;
        if (const auto sep = entry.find(": "); sep != std::string::npos) {
          entry.replace(sep, 2, "=");
        }
        node.strings.push_back(entry);
        node.children.push_back(std::move(child));
        collected.clear();
      }
      header = StripTreeMarker(line);
    } else if (p > depth) {
      collected += "\r";
      collected += line;
    }
  }
  return true;
}

void ExpectSameTree(const RefNode& expected, const TSegment& actual,
                    const std::string& path) {
  ASSERT_EQ(expected.strings, actual.Strings) << path;
  ASSERT_EQ(expected.children.size(), actual.SubSegments.size()) << path;
  for (std::size_t i = 0; i < expected.children.size(); ++i) {
    const TSegment& child = *actual.SubSegments[i];
    ASSERT_EQ(expected.children[i].name, child.Name) << path;
    ExpectSameTree(expected.children[i], child, path + "/" + child.Name);
  }
}

// Reports with the awkward parts mixed in: empty headers, lines shallower
// than their block, depth jumps, lines without a marker, blank lines, every
// kind of line break, blanks around lines and texts with ": " and "+".
std::string RandomReport(std::mt19937& rng) {
  auto pick = [&rng](std::size_t n) {
    return static_cast<int>(std::uniform_int_distribution<std::size_t>(0, n - 1)(rng));
  };
  static const char* const kTexts[] = {
      "A", "Track", "Name: a: b", "File name: x+y.mkv", "Codec ID: A_AAC",
      "é", "Chapters", "Audio track", "Channels: 2"};
  static const char* const kBreaks[] = {"\n", "\r\n", "\r", "\n\n", "\r\n \r\n"};
  std::string text;
  int depth = 1 + pick(3);
  const int lines = 1 + pick(30);
  for (int i = 0; i < lines; ++i) {
    depth = std::max(0, depth + pick(5) - 2);
    if (pick(4) == 0) text += " \t";
    if (depth > 0) {
      text += std::string(depth > 1 ? 1 : 0, '|');
      text += std::string(depth > 2 ? depth - 2 : 0, ' ');
      text += "+";
    }
    if (pick(8) != 0) {
      text += " ";
      text += kTexts[pick(std::size(kTexts))];
    }
    if (pick(6) == 0) text += "  ";
    text += kBreaks[pick(std::size(kBreaks))];
  }
  return text;
}

TEST(SegmentParse, MatchesTextFormOnRandomReports) {
  std::mt19937 rng(20240611);
  for (int round = 0; round < 2000; ++round) {
    const std::string text = RandomReport(rng);
    RefNode expected;
    const bool expectedResult = RefParse(expected, text);
    TSegment actual;
    EXPECT_EQ(expectedResult, actual.ParseFromText(text));
    ExpectSameTree(expected, actual, "report " + std::to_string(round));
    if (HasFatalFailure()) {
      ADD_FAILURE() << "report was:\n" << text;
      return;
    }
  }
}

// ---------------------------------------------------------------------------

struct ShapeCase {
  const char* label;
  const char* text;
  bool result;
  const char* shape;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const ShapeCase& c, std::ostream* out) { *out << c.label; }

class SegmentShape : public testing::TestWithParam<ShapeCase> {};

TEST_P(SegmentShape, BuildsExpectedTree) {
  const ShapeCase& c = GetParam();
  TSegment root;
  EXPECT_EQ(c.result, root.ParseFromText(c.text));
  EXPECT_EQ(c.shape, Shape(root));
  EXPECT_EQ(root.Strings.size(), root.SubSegments.size());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SegmentShape,
    testing::Values(
        ShapeCase{"Empty", "", false, ""},
        ShapeCase{"BlanksAndBreaksOnly", " \r\n\t\n \x01 ", false, ""},
        ShapeCase{"TopLevelOnlyKeepsLast", "+ A\n+ B\n+ C", true, "A,B,C"},
        ShapeCase{"LastElementKeepsSubtree", "+ A\n+ B\n|+ C\n| + D\n|+ E", true,
                  "A,B(C(D),E)"},
        ShapeCase{"MixedLineBreaks", "+ A\r\n|+ B\r+ C\n\n|+ D", true,
                  "A(B),C(D)"},
        ShapeCase{"BlankLinesInside", "+ A\n\n \t \n|+ B", true, "A(B)"},
        ShapeCase{"BlanksAroundLines", "+ A\n  |+ B\t\n  + C  ", true, "A(B),C"},
        ShapeCase{"ShallowerThanFirstLineIgnored", "| + A\n|+ X\n| + B\n|  + C",
                  true, "A,B(C)"},
        ShapeCase{"ShallowLineBetweenChildLines",
                  "| + A\n|  + a1\n|+ X\n|  + a2", true, "A(a1,a2)"},
        ShapeCase{"ChildDepthSetByFirstDeeperLine", "+ A\n|  + B\n| + C", true,
                  "A(B)"},
        ShapeCase{"EmptyHeaderPassesLinesOn", "+ A\n+\n|+ x\n+ B\n|+ y", true,
                  "A,B(x,y)"},
        ShapeCase{"EmptyHeaderFirst", "|+ \n| + x\n|+ B", true, "B(x)"},
        ShapeCase{"EmptyHeaderLastDropsLines", "+ A\n+  \n|+ x", true, "A"},
        ShapeCase{"LineWithoutMarkerUnderMarkedBlock", "+ A\nfree text\n+ B",
                  true, "A,B"},
        ShapeCase{"FirstLineWithoutMarker", "foo\nbar\n+ x", true, "foo,bar(x)"},
        ShapeCase{"MultiByteBeforeMarkerIsOneColumn", "é+ A\n|+ B", true,
                  "A,B"}),
    [](const auto& p) { return std::string(p.param.label); });

// ---------------------------------------------------------------------------

struct StripCase {
  const char* label;
  std::string line;
  std::string expected;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const StripCase& c, std::ostream* out) { *out << c.label; }

class StripMarker : public testing::TestWithParam<StripCase> {};

TEST_P(StripMarker, KeepsLineText) {
  EXPECT_EQ(GetParam().expected, StripTreeMarker(GetParam().line));
}

std::string Repeat(std::string_view piece, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StripMarker,
    testing::Values(
        StripCase{"Nested", "|  + Codec ID: A_AAC", "Codec ID: A_AAC"},
        StripCase{"NoMarker", "  no marker \t", "no marker"},
        StripCase{"PlusInValue", "|+ File name: a+b.mkv", "File name: a+b.mkv"},
        StripCase{"MarkerOnly", "|+", ""},
        StripCase{"TrailingControls", "+ x\t\r\x01", "x"},
        StripCase{"CutAt255", "+" + Repeat("a", 255) + "b", Repeat("a", 255)},
        StripCase{"CutBeforeTrim", "+" + Repeat(" ", 10) + Repeat("a", 250) + "b",
                  Repeat("a", 245)},
        StripCase{"CutCountsCodePoints", "+ " + Repeat("é", 254) + "z",
                  Repeat("é", 254)},
        StripCase{"CutKeepsWholeSequence", "+" + Repeat("a", 254) + "€x",
                  Repeat("a", 254) + "€"}),
    [](const auto& p) { return std::string(p.param.label); });

// ---------------------------------------------------------------------------

struct FoldCase {
  const char* a;
  const char* b;
  bool same;
};

TEST(SameTextAsciiFold, FoldsOnlyAsciiLetters) {
  const FoldCase cases[] = {
      {"Segment tracks", "SEGMENT TRACKS", true},
      {"abc", "abc", true},
      {"", "", true},
      {"abc", "abd", false},
      {"a", "a ", false},
      {"é", "É", false},  // no folding beyond A-Z
      {"[", "{", false},  // one bit apart, like case, but not letters
      {"@", "`", false},
  };
  for (const FoldCase& c : cases) {
    EXPECT_EQ(c.same, SameTextAsciiFold(c.a, c.b)) << c.a << " vs " << c.b;
  }
}

// ---------------------------------------------------------------------------

class SegmentLookup : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(info.ParseFromText(
        "+ EBML head\n"
        "+ Segment: size 10\n"
        "|+ Segment tracks\n"
        "| + A track\n"
        "|  + Codec ID: A_AAC\n"
        "|  + Name: Kom: mentar\n"
        "|  + Language: ger\n"
        "|  + Language: eng\n"
        "|  + Audio track\n"
        "|   + Channels: 6\n"
        "| + A track\n"
        "|  + Codec ID: V_MPEG4/ISO/AVC\n"
        "|+ Attachments\n"
        "| + Attached\n"
        "|  + File name: a+b.mkv\n"));
  }
  TSegment& Track(int i) { return *info.Segments()->Get("Segment tracks")->Get(i); }
  TMkvInfo info;
};

TEST_F(SegmentLookup, GetByNameFoldsCaseAndTakesFirst) {
  const TSegment* segment = info.Segments();
  ASSERT_NE(nullptr, segment);
  const TSegment* tracks = segment->Get("SEGMENT TRACKS");
  ASSERT_NE(nullptr, tracks);
  EXPECT_EQ("Segment tracks", tracks->Name);
  EXPECT_EQ(nullptr, segment->Get("Segment track"));
  EXPECT_EQ(nullptr, segment->Get(""));
  EXPECT_EQ("A_AAC", (*tracks)["a track"]->GetValue("Codec ID"));
}

TEST_F(SegmentLookup, GetValue) {
  struct {
    const char* name;
    const char* value;
  } const cases[] = {
      {"Codec ID", "A_AAC"},
      {"codec id", "A_AAC"},
      {"Name", "Kom: mentar"},  // only the first ": " separates
      {"Language", "ger"},      // the first of two wins
      {"Audio track", ""},      // a bare element has no value
      {"Channels", ""},         // values of grandchildren are not reached
      {"Missing", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.value, Track(0).GetValue(c.name)) << c.name;
  }
  EXPECT_EQ("6", Track(0).Get("Audio track")->GetValue("Channels"));
}

TEST_F(SegmentLookup, EntriesJoinNameAndValue) {
  const std::vector<std::string> expected = {
      "Codec ID=A_AAC", "Name=Kom: mentar", "Language=ger", "Language=eng",
      "Audio track"};
  EXPECT_EQ(expected, Track(0).Strings);
}

TEST_F(SegmentLookup, PlusInValueStaysWhole) {
  const TSegment* attached = info.Segments()->Get("Attachments")->Get(0);
  EXPECT_EQ("File name: a+b.mkv", attached->Get(0)->Name);
  EXPECT_EQ("a+b.mkv", attached->GetValue("File name"));
}

TEST_F(SegmentLookup, ReparseReplacesWholeTree) {
  EXPECT_TRUE(info.ParseFromText("+ Only"));
  EXPECT_EQ("Only", Shape(info));
  EXPECT_EQ(std::vector<std::string>{"Only"}, info.Strings);
  EXPECT_FALSE(info.ParseFromText("  \n"));
  EXPECT_EQ(0, info.Count());
  EXPECT_TRUE(info.Strings.empty());
  EXPECT_EQ("root", info.Name);
}

TEST(MkvInfo, HeadAndSegmentsNeedEnoughTopLevelNodes) {
  TMkvInfo info;
  EXPECT_EQ("root", info.Name);
  EXPECT_EQ(nullptr, info.Head());
  EXPECT_EQ(nullptr, info.Segments());

  info.ParseFromText("+ EBML head\n|+ Doc type: matroska");
  ASSERT_NE(nullptr, info.Head());
  EXPECT_EQ("EBML head", info.Head()->Name);
  EXPECT_EQ(nullptr, info.Segments());

  info.ParseFromText("+ EBML head\n+ Segment: size 1\n+ Third");
  ASSERT_NE(nullptr, info.Segments());
  EXPECT_EQ("Segment: size 1", info.Segments()->Name);
}

TEST(SegmentConstruct, TextConstructorParses) {
  const TSegment node("\r|+ A\r| + B\r|+ C");
  EXPECT_EQ("", node.Name);
  EXPECT_EQ("A(B),C", Shape(node));
}

}  // namespace
}  // namespace vessora
