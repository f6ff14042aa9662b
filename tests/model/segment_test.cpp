#include "vessora/model/segment.h"

#include <gtest/gtest.h>

#include <pthread.h>

#include <algorithm>
#include <functional>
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

std::string Repeat(std::string_view piece, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

// ---------------------------------------------------------------------------
// The parser builds the tree in one pass over the lines. This is the text
// form it must match, written as plainly as possible: each child re-parses
// the text of its deeper lines.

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

// The value lookup over stored "name=value" entries, the form the node
// now computes from its children's names.
std::string RefGetValue(const std::vector<std::string>& entries,
                        std::string_view name) {
  for (const std::string& entry : entries) {
    const std::size_t eq = entry.find('=');
    if (eq == std::string::npos) continue;
    if (SameTextAsciiFold(std::string_view(entry).substr(0, eq), name)) {
      return entry.substr(eq + 1);
    }
  }
  return {};
}

void ExpectSameTree(const RefNode& expected, const TSegment& actual,
                    const std::string& path) {
  ASSERT_EQ(expected.strings, actual.Strings()) << path;
  ASSERT_EQ(expected.children.size(), actual.SubSegments().size()) << path;
  ASSERT_EQ(static_cast<int>(expected.children.size()), actual.Count()) << path;
  // Every entry's name part, in other case too, and names no entry has.
  std::vector<std::string> keys = {"", "Name", "a", "x", "k", "=", "Codec ID"};
  for (const std::string& entry : expected.strings) {
    keys.push_back(entry.substr(0, entry.find('=')));
    std::string upper = keys.back();
    for (char& c : upper) c = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
    keys.push_back(upper);
  }
  for (const std::string& key : keys) {
    ASSERT_EQ(RefGetValue(expected.strings, key), actual.GetValue(key))
        << path << " key " << key;
  }
  for (std::size_t i = 0; i < expected.children.size(); ++i) {
    const TSegment& child = *actual.SubSegments()[i];
    ASSERT_EQ(&child, actual.Get(static_cast<int>(i))) << path;
    ASSERT_EQ(expected.children[i].name, child.Name) << path;
    // Get(name) finds the first child of that name.
    const auto first = std::find_if(
        expected.children.begin(), expected.children.end(),
        [&](const RefNode& c) { return SameTextAsciiFold(c.name, child.Name); });
    ASSERT_EQ(actual.Get(static_cast<int>(first - expected.children.begin())),
              actual.Get(child.Name))
        << path;
    ExpectSameTree(expected.children[i], child, path + "/" + child.Name);
  }
}

// Reports with the awkward parts mixed in: empty headers (alone, in runs,
// first, last, with deeper lines after them), lines whose depth lies between
// a block's depth and its children's, jumps several levels deeper and back,
// lines without a marker, multi-byte characters and tabs in markers, blank
// lines, every kind of line break, blanks around lines, texts with ": ",
// "=" and "+", and texts longer than the 255-code-point cut.
std::string RandomReport(std::mt19937& rng) {
  auto pick = [&rng](std::size_t n) {
    return static_cast<int>(std::uniform_int_distribution<std::size_t>(0, n - 1)(rng));
  };
  static const char* const kTexts[] = {
      "A", "Track", "Name: a: b", "File name: x+y.mkv", "Codec ID: A_AAC",
      "é", "Chapters", "Audio track", "Channels: 2", "a=b", "x=1: y",
      "Name: k=v", ": v", "k:  v", "=", "NAME: upper", "a = b: c"};
  static const char* const kBreaks[] = {"\n", "\r\n", "\r", "\n\n", "\r\n \r\n"};
  static const char* const kFillers[] = {"|", " ", " ", "\t", "é"};
  std::string text;
  auto line = [&](int depth, bool empty) {
    if (pick(4) == 0) text += " \t";
    if (depth > 0) {
      // Depth d puts the "+" at column d: one filler per column before it,
      // the first never a blank (it would be trimmed off).
      for (int c = 1; c < depth; ++c) {
        text += c == 1 ? (pick(6) == 0 ? "é" : "|") : kFillers[pick(std::size(kFillers))];
      }
      text += "+";
    }
    if (empty) {
      if (pick(3) == 0) text += "  ";
    } else if (pick(40) == 0) {
      // Around the cut, in bytes or in two-byte code points.
      text += pick(2) ? " " + Repeat("a", 250 + pick(10)) + "bc"
                      : "  " + Repeat("é", 252 + pick(5)) + "z";
    } else {
      text += " ";
      text += kTexts[pick(std::size(kTexts))];
    }
    if (pick(6) == 0) text += "  ";
    text += kBreaks[pick(std::size(kBreaks))];
  };

  int depth = 1 + pick(3);
  const int steps = 1 + pick(40);
  for (int i = 0; i < steps; ++i) {
    const int move = pick(20);
    if (move < 13) {
      depth += pick(5) - 2;
    } else if (move < 16) {
      depth += 2 + pick(5);  // several levels deeper at once
    } else {
      depth = pick(static_cast<std::size_t>(std::max(depth, 0)) + 1);  // back out
    }
    depth = std::max(0, depth);
    switch (pick(8)) {
      case 0: {
        // An empty header, deeper lines (maybe with more empty headers of
        // that depth among them), then maybe a named header of that depth
        // and lines under it.
        line(depth, true);
        for (int n = pick(4); n > 0; --n) line(depth + 1 + pick(4), false);
        if (pick(3) == 0) {
          line(depth, true);
          for (int n = pick(3); n > 0; --n) line(depth + 1 + pick(3), false);
        }
        if (pick(3) != 0) line(depth, false);
        for (int n = pick(3); n > 0; --n) line(depth + 1 + pick(3), pick(5) == 0);
        break;
      }
      case 1: {
        // Children two or more levels deeper, then a line between the
        // block's depth and theirs, then more children.
        const int child = depth + 2 + pick(3);
        line(depth, false);
        line(child, false);
        line(child + pick(2), false);
        line(depth + 1 + pick(static_cast<std::size_t>(child - depth - 1)), pick(4) == 0);
        line(child + pick(2), false);
        break;
      }
      default:
        line(depth, pick(8) == 0);
        break;
    }
  }
  return text;
}

TEST(SegmentParse, MatchesTextFormOnRandomReports) {
  std::mt19937 rng(20240611);
  for (int round = 0; round < 5000; ++round) {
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
  EXPECT_EQ(root.Strings().size(), root.SubSegments().size());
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
        ShapeCase{"EmptyHeaderRunCollectsOn",
                  "+ A\n+\n|+ x\n+ \n| + y\n+ B\n|+ z", true, "A,B(x(y),z)"},
        ShapeCase{"NamedHeaderKeepsCollectedNodesOpen", "+\n|+ x\n+ B\n| + y",
                  true, "B(x(y))"},
        ShapeCase{"EmptyHeaderInChildDroppedWhenParentEnds",
                  "+ A\n|+ B\n|+\n| + x\n+ C", true, "A(B),C"},
        ShapeCase{"LineBetweenDepthsKeepsDeeperNodesOpen",
                  "+ A\n|  + a1\n|   + x\n| + between\n|   + y", true,
                  "A(a1(x,y))"},
        ShapeCase{"EmptyLineBetweenDepthsIsNoHeader",
                  "+ A\n|  + a1\n|+\n|  + a2", true, "A(a1,a2)"},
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
  EXPECT_EQ(expected, Track(0).Strings());
}

TEST_F(SegmentLookup, PlusInValueStaysWhole) {
  const TSegment* attached = info.Segments()->Get("Attachments")->Get(0);
  EXPECT_EQ("File name: a+b.mkv", attached->Get(0)->Name);
  EXPECT_EQ("a+b.mkv", attached->GetValue("File name"));
}

TEST_F(SegmentLookup, ReparseReplacesWholeTree) {
  EXPECT_TRUE(info.ParseFromText("+ Only"));
  EXPECT_EQ("Only", Shape(info));
  EXPECT_EQ(std::vector<std::string>{"Only"}, info.Strings());
  EXPECT_FALSE(info.ParseFromText("  \n"));
  EXPECT_EQ(0, info.Count());
  EXPECT_TRUE(info.Strings().empty());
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

// ---------------------------------------------------------------------------
// A chapter string may hold line breaks and markers, and mkvinfo prints it
// as it is: a hostile file can forge thousands of ever-deeper lines. Neither
// building nor freeing such a tree may take one stack frame per level.

// Runs `body` on a thread with a 256 KiB stack, a small fraction of a main
// thread's, as worker threads may have: one frame per level of the reports
// below would overflow it.
void OnSmallStack(const std::function<void()>& body) {
  pthread_attr_t attr;
  ASSERT_EQ(0, pthread_attr_init(&attr));
  ASSERT_EQ(0, pthread_attr_setstacksize(&attr, 256 * 1024));
  pthread_t thread;
  auto run = [](void* arg) -> void* {
    (*static_cast<const std::function<void()>*>(arg))();
    return nullptr;
  };
  ASSERT_EQ(0, pthread_create(&thread, &attr, run,
                              const_cast<std::function<void()>*>(&body)));
  pthread_join(thread, nullptr);
  pthread_attr_destroy(&attr);
}

// The report of a file whose one chapter string is "x" followed by forged
// lines "|" + k blanks + "+ forged k" for k = 6 .. 5 + levels (each one
// level below the one before), then the rest of the chapter.
std::string ForgedChapterReport(int levels) {
  std::string text =
      "+ EBML head\n"
      "|+ Document type: matroska\n"
      "+ Segment: size 1\n"
      "|+ Chapters\n"
      "| + Edition entry\n"
      "|  + Chapter atom\n"
      "|   + Chapter display\n"
      "|    + Chapter string: x\n";
  for (int k = 6; k < 6 + levels; ++k) {
    text.append("|").append(static_cast<std::size_t>(k), ' ');
    text.append("+ forged ").append(std::to_string(k)).append("\n");
  }
  text += "|    + Chapter language: eng\n|+ Cluster\n";
  return text;
}

TEST(SegmentDeep, ForgedLevelsParseAndFreeOnSmallStack) {
  static constexpr int kLevels = 5000;  // a report of 12.5 MB
  const std::string text = ForgedChapterReport(kLevels);
  OnSmallStack([&text] {
    TMkvInfo info;
    ASSERT_TRUE(info.ParseFromText(text));
    ASSERT_EQ(2, info.Count());
    ASSERT_EQ(2, info.Segments()->Count());
    EXPECT_EQ("Cluster", info.Segments()->Get(1)->Name);
    const TSegment* display = info.Segments()
                                  ->Get("Chapters")
                                  ->Get("Edition entry")
                                  ->Get("Chapter atom")
                                  ->Get("Chapter display");
    ASSERT_NE(nullptr, display);
    // The line after the forged ones closes all their levels at once.
    ASSERT_EQ(2, display->Count());
    EXPECT_EQ("eng", display->GetValue("Chapter language"));
    const TSegment* node = display->Get(0);
    EXPECT_EQ("x", display->GetValue("Chapter string"));
    for (int k = 6; k < 6 + kLevels; ++k) {
      ASSERT_EQ(1, node->Count()) << "forged " << k - 1;
      node = node->Get(0);
      ASSERT_EQ("forged " + std::to_string(k), node->Name);
    }
    EXPECT_EQ(0, node->Count());
    // A new report frees the deep tree, as does the end of `info`.
    ASSERT_TRUE(info.ParseFromText(text));
    EXPECT_EQ(2, info.Count());
  });
}

TEST(SegmentDeep, DeepTreeBuiltInCodeFreesOnSmallStack) {
  static constexpr int kLevels = 100'000;
  OnSmallStack([] {
    TSegment root;
    TSegment* node = &root;
    for (int i = 0; i < kLevels; ++i) node = &node->AddChild(std::to_string(i));
    int depth = 0;
    for (const TSegment* n = &root; n->Count() > 0; n = n->Get(0)) ++depth;
    EXPECT_EQ(kLevels, depth);
    EXPECT_EQ(std::to_string(kLevels - 1), node->Name);
  });
}

// ---------------------------------------------------------------------------
// Trees built in code, and trees that change hands.

TEST(SegmentBuild, AddChildReadsLikeParsedTree) {
  TSegment root;
  TSegment& track = root.AddChild("A track");
  track.AddChild("Codec ID: A_AAC");
  TSegment& audio = track.AddChild("Audio track");
  audio.AddChild("Channels: 6");
  track.AddChild("Name: Kom: mentar");
  // Nodes stay where they are however many come after them.
  for (int i = 0; i < 100; ++i) root.AddChild("Other: " + std::to_string(i));
  ASSERT_EQ(101, root.Count());
  EXPECT_EQ(&track, root.Get(0));
  EXPECT_EQ(&audio, track.Get("audio track"));
  EXPECT_EQ("A_AAC", root["a track"]->GetValue("Codec ID"));
  EXPECT_EQ("Kom: mentar", track.GetValue("Name"));
  EXPECT_EQ("6", audio.GetValue("Channels"));
  EXPECT_EQ("0", root.GetValue("Other"));  // the first of equal names wins
  EXPECT_EQ("Other=99", root.Strings()[100]);

  const TSegment parsed(
      "+ A track\n|+ Codec ID: A_AAC\n|+ Audio track\n| + Channels: 6\n"
      "|+ Name: Kom: mentar");
  EXPECT_EQ(Shape(parsed), Shape(root).substr(0, Shape(parsed).size()));
  EXPECT_EQ(parsed.Get(0)->Strings(), track.Strings());
}

TEST(SegmentBuild, AddChildKeepsNameAsGiven) {
  TSegment root;
  EXPECT_EQ("|+  x  ", root.AddChild("|+  x  ").Name);
  const std::string longName(300, 'a');
  EXPECT_EQ(longName, root.AddChild(longName).Name);
  EXPECT_EQ(2, root.Count());
}

TEST(SegmentBuild, AddChildExtendsParsedTree) {
  TMkvInfo info;
  ASSERT_TRUE(info.ParseFromText("+ EBML head\n+ Segment: size 1\n|+ Tracks\n| + A track"));
  TSegment& tracks = *info.Segments()->Get(0);
  tracks.AddChild("A track").AddChild("Codec ID: S_TEXT/UTF8");
  info.Segments()->AddChild("Chapters");
  EXPECT_EQ("EBML head,Segment: size 1(Tracks(A track,A track(Codec ID: S_TEXT/UTF8)),Chapters)",
            Shape(info));
  EXPECT_EQ("S_TEXT/UTF8", tracks.Get(1)->GetValue("Codec ID"));

  // Clearing a node below the root empties it for new children.
  tracks.Clear();
  EXPECT_EQ(0, tracks.Count());
  tracks.AddChild("New");
  EXPECT_EQ("EBML head,Segment: size 1(Tracks(New),Chapters)", Shape(info));
  ASSERT_TRUE(tracks.ParseFromText("+ P\n|+ Q"));
  EXPECT_EQ("EBML head,Segment: size 1(Tracks(P(Q)),Chapters)", Shape(info));
}

TEST(SegmentBuild, ClearedRootStartsAfresh) {
  TMkvInfo info;
  ASSERT_TRUE(info.ParseFromText("+ A\n|+ B"));
  info.Clear();
  EXPECT_EQ(0, info.Count());
  EXPECT_EQ("root", info.Name);
  EXPECT_EQ(nullptr, info.Get("A"));
  info.AddChild("C").AddChild("D");
  EXPECT_EQ("C(D)", Shape(info));
}

TEST(SegmentBuild, MovingRootMovesTree) {
  TMkvInfo info;
  ASSERT_TRUE(info.ParseFromText("+ EBML head\n+ Segment: size 1\n|+ Tracks"));
  const TSegment* segment = info.Segments();
  TMkvInfo moved(std::move(info));
  EXPECT_EQ(segment, moved.Segments());  // the nodes stay where they are
  EXPECT_EQ("root", moved.Name);
  EXPECT_EQ(0, info.Count());
  // The moved-from root is a root of its own again.
  ASSERT_TRUE(info.ParseFromText("+ Other"));
  EXPECT_EQ("Other", Shape(info));

  TMkvInfo assigned;
  assigned.AddChild("Old");
  assigned = std::move(moved);
  EXPECT_EQ("EBML head,Segment: size 1(Tracks)", Shape(assigned));
  EXPECT_EQ(segment, assigned.Segments());
  EXPECT_EQ(0, moved.Count());
  EXPECT_EQ("Other", Shape(info));
}

TEST(SegmentBuild, NodeMovedOntoItsOwnRootKeepsItsChildren) {
  TSegment root("+ A\n|+ B\n| + C\n+ D");
  root = std::move(*root.Get(0));
  EXPECT_EQ("A", root.Name);
  EXPECT_EQ("B(C)", Shape(root));
  root.AddChild("E");
  EXPECT_EQ("B(C),E", Shape(root));
}

}  // namespace
}  // namespace vessora
