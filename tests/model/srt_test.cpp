#include "vessora/model/srt.h"

#include <gtest/gtest.h>

namespace vessora::subtitles {
namespace {

TEST(Srt, TimesAreHoursMinutesSecondsAndMilliseconds) {
  const struct {
    std::int64_t ms;
    const char* text;
  } cases[] = {{0, "00:00:00,000"},     {1, "00:00:00,001"},        {61001, "00:01:01,001"},
               {3600000, "01:00:00,000"}, {-5, "00:00:00,000"},    {360000000, "100:00:00,000"}};
  for (const auto& c : cases) EXPECT_EQ(FormatSrtTime(c.ms), c.text) << c.ms;
}

TEST(Srt, DocumentNumbersTheCuesThatShowAndKeepsEachOneBlock) {
  const std::vector<Cue> cues = {
      {1000, 2500, "Hello\r\nworld"},
      {3000, 3000, "never shown"},         // no duration
      {4000, 5000, "   "},                 // nothing to show
      {6000, 7000, "{\\an8}Top\n\n<i>line</i>\n"},  // a blank line would end the cue
  };
  EXPECT_EQ(SrtDocument(cues),
            "1\n00:00:01,000 --> 00:00:02,500\nHello\nworld\n\n"
            "2\n00:00:06,000 --> 00:00:07,000\n{\\an8}Top\n<i>line</i>\n\n");
}

}  // namespace
}  // namespace vessora::subtitles
