/*
 * Checks that NormalizeReportNames turns the current element names of a text report into the
 * legacy ones and leaves all other text alone. Single lines run through one parameterized test,
 * fed by a table of lines that change and a table of lines that must come back as they went in.
 * The plain tests after it cover what one line cannot show: line breaks, and whole reports read
 * from fixtures.
 */
#include "vessora/model/report_names.h"

#include <gtest/gtest.h>

#include "fixtures.h"

namespace vessora {
namespace {

struct RenameCase {
  // Also becomes the test name's suffix, so it must be unique within its table and hold only
  // letters, digits and underscores, as GoogleTest requires.
  const char* label;
  const char* line;
  const char* expected;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const RenameCase& c, std::ostream* out) { *out << c.label; }

class RenameLine : public testing::TestWithParam<RenameCase> {};

TEST_P(RenameLine, RewritesToLegacyName) {
  const RenameCase& c = GetParam();
  EXPECT_EQ(c.expected, NormalizeReportNames(c.line));
}

// The marker and its indentation survive each rename. Some cases change more than a name: "File
// data: size 3" becomes "File data, size: 3", which moves the colon behind "size", and the track
// number loses its whole parenthesized remark, leaving "Track number: 12".
INSTANTIATE_TEST_SUITE_P(
    Renamed, RenameLine,
    testing::Values(
        RenameCase{"Tracks", "|+ Tracks", "|+ Segment tracks"},
        RenameCase{"Track", "| + Track", "| + A track"},
        RenameCase{"TrackNumberRemark",
                   "|  + Track number: 12 (track ID for mkvmerge & mkvextract: 11)",
                   "|  + Track number: 12"},
        RenameCase{"MimeType", "|  + MIME type: text/plain",
                   "|  + Mime type: text/plain"},
        RenameCase{"FileData", "|  + File data: size 3", "|  + File data, size: 3"},
        RenameCase{"EditionEntry", "| + Edition entry", "| + EditionEntry"},
        RenameCase{"ChapterAtom", "|  + Chapter atom", "|  + ChapterAtom"},
        RenameCase{"NestedChapterAtom", "|   + Chapter atom", "|   + ChapterAtom"},
        RenameCase{"TrailingBlanksKept", "|+ Tracks \t", "|+ Segment tracks \t"}),
    [](const auto& p) { return std::string(p.param.label); });

// Names are matched on the whole text after the marker, so values and other
// elements that merely contain a renamed word stay as they are.
INSTANTIATE_TEST_SUITE_P(
    Unchanged, RenameLine,
    testing::Values(
        RenameCase{"TrackType", "|  + Track type: audio", "|  + Track type: audio"},
        RenameCase{"ValueIsName", "|  + Name: Track", "|  + Name: Track"},
        RenameCase{"ChapterString", "|    + Chapter string: Tracks",
                   "|    + Chapter string: Tracks"},
        RenameCase{"LongerText", "|+ Tracks of mine", "|+ Tracks of mine"},
        RenameCase{"LowerCase", "|+ tracks", "|+ tracks"},
        RenameCase{"LegacyTrackNumber", "|  + Track number: 1",
                   "|  + Track number: 1"},
        RenameCase{"NoMarker", "Tracks", "Tracks"},
        RenameCase{"PlusInsideText", "Name+ Tracks", "Name+ Tracks"}),
    [](const auto& p) { return std::string(p.param.label); });

TEST(NormalizeReportNames, KeepsLineBreaks) {
  EXPECT_EQ("|+ Segment tracks\r\n| + A track\r\n",
            NormalizeReportNames("|+ Tracks\r\n| + Track\r\n"));
  // A lone "\r" ends a line too, the empty line between the two "\n" stays, and the last line
  // gains no break.
  EXPECT_EQ("|+ Segment tracks\r| + A track\n\n| + A track",
            NormalizeReportNames("|+ Tracks\r| + Track\n\n| + Track"));
  EXPECT_EQ("", NormalizeReportNames(""));
}

// Legacy names must not be renamed a second time, with either kind of line break.
TEST(NormalizeReportNames, LegacyReportPassesUnchanged) {
  const std::string legacy = test::ReadFixture("legacy_report.txt");
  EXPECT_EQ(legacy, NormalizeReportNames(legacy));
  const std::string crlf = test::WithCrLf(legacy);
  EXPECT_EQ(crlf, NormalizeReportNames(crlf));
}

// Converting the breaks before or after the renaming must give the same text. This compares two
// results with each other, so the expected names themselves are pinned only by the tables above.
TEST(NormalizeReportNames, CrLfReportGivesSameLinesAsLf) {
  const std::string current = test::ReadFixture("current_report.txt");
  EXPECT_EQ(test::WithCrLf(NormalizeReportNames(current)),
            NormalizeReportNames(test::WithCrLf(current)));
}

}  // namespace
}  // namespace vessora
