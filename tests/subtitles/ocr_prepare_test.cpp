// Preparing subtitle images for OCR: the text plane told from its outline
// by where it lies, whatever the colours.

#include <gtest/gtest.h>

#include "vessora/model/ocr_prepare.h"

namespace vessora::subtitles {
namespace {

// A block of `inner` colour with a 3-pixel ring of `ring` colour, on clear.
SubtitleBitmap Ringed(std::uint32_t inner, std::uint32_t ring) {
  SubtitleBitmap b;
  b.width = 30;
  b.height = 16;
  b.argb.assign(static_cast<std::size_t>(b.width) * b.height, 0);
  for (int y = 1; y < b.height - 1; ++y)
    for (int x = 1; x < b.width - 1; ++x) {
      const bool inside = x >= 4 && x < b.width - 4 && y >= 4 && y < b.height - 4;
      b.argb[static_cast<std::size_t>(y) * b.width + x] = inside ? inner : ring;
    }
  return b;
}

TEST(TextInk, TheTextIsThePlaneInsideTheOutlineWhateverItsColour) {
  struct Case {
    const char* what;
    std::uint32_t inner, ring;
  };
  const Case cases[] = {
      {"white text, black outline", 0xFFFFFFFF, 0xFF000000},
      {"yellow text, black outline", 0xFFFFFF00, 0xFF101010},
      {"black text, white outline", 0xFF000000, 0xFFFFFFFF},
      {"dark blue text, light grey outline", 0xFF000080, 0xFFC0C0C0},
  };
  for (const Case& c : cases) {
    const SubtitleBitmap b = Ringed(c.inner, c.ring);
    const std::vector<std::uint8_t> ink = TextInk(b);
    EXPECT_GE(ink[static_cast<std::size_t>(8) * b.width + 15], 250) << c.what << ": text";
    EXPECT_LE(ink[static_cast<std::size_t>(2) * b.width + 15], 5) << c.what << ": outline";
    EXPECT_EQ(ink[0], 0) << c.what << ": clear";
  }
}

TEST(TextInk, TextWithoutOutlineIsAllOfTheDrawnPixels) {
  const SubtitleBitmap b = Ringed(0xFFFFFFFF, 0xFFFFFFFF);
  const std::vector<std::uint8_t> ink = TextInk(b);
  EXPECT_EQ(ink[static_cast<std::size_t>(8) * b.width + 15], 255);
  EXPECT_EQ(ink[static_cast<std::size_t>(2) * b.width + 15], 255);
  EXPECT_EQ(ink[0], 0);
}

// Two lines in one bitmap become two line images in reading order, and two
// bitmaps listed bottom first still read top to bottom.
TEST(PrepareLines, LinesComeTopToBottomFromOneOrSeveralBitmaps) {
  auto bar = [](int x, int y, int w, int h, int lines) {
    SubtitleBitmap b;
    b.x = x;
    b.y = y;
    b.width = w;
    b.height = h;
    b.argb.assign(static_cast<std::size_t>(w) * h, 0);
    const int band = h / lines;
    for (int l = 0; l < lines; ++l)
      for (int yy = l * band + 4; yy < (l + 1) * band - 4; ++yy)
        for (int xx = 2; xx < w - 2; ++xx)
          if (xx % 6 < 3) b.argb[static_cast<std::size_t>(yy) * w + xx] = 0xFFFFFFFF;
    return b;
  };
  SubtitleImage one;
  one.frameWidth = 720;
  one.frameHeight = 480;
  one.bitmaps = {bar(100, 300, 200, 80, 2)};
  std::vector<TextLine> lines = PrepareLines(one, 40);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_LT(lines[0].top, lines[1].top);

  SubtitleImage two = one;
  two.bitmaps = {bar(100, 400, 200, 40, 1), bar(100, 300, 200, 40, 1)};
  lines = PrepareLines(two, 40);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].top, 304);
  EXPECT_EQ(lines[1].top, 404);
  for (const TextLine& l : lines) {
    EXPECT_FALSE(l.italic);  // upright bars
    EXPECT_NEAR(l.image.height - 24, 40, 2);  // scaled to the asked height, plus the margins
  }
}

}  // namespace
}  // namespace vessora::subtitles
