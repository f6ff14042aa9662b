// Our PGS decoder against libavcodec's on the test set (mkvmerge muxed,
// mkvextract extracted) and on streams built here for the cases the set
// does not hold: objects split over several segments, palette-only
// updates, several compositions without a clear between them, damage.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "libav_reference.h"
#include "subtitle_set.h"
#include "vessora/model/subtitle_images.h"

namespace vessora::subtitles {
namespace {

using testset::Frame;

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Our image drawn onto a clear frame, as the reference draws its own.
Frame Draw(const SubtitleImage& image) {
  Frame f;
  f.pts = image.startPts;
  f.width = image.frameWidth;
  f.height = image.frameHeight;
  f.argb.assign(static_cast<std::size_t>(f.width) * f.height, 0);
  for (const SubtitleBitmap& b : image.bitmaps)
    for (int y = 0; y < b.height; ++y)
      for (int x = 0; x < b.width; ++x) {
        const int fx = b.x + x, fy = b.y + y;
        if (fx < 0 || fy < 0 || fx >= f.width || fy >= f.height) continue;
        const std::uint32_t p = b.argb[static_cast<std::size_t>(y) * b.width + x];
        if (p >> 24) f.argb[static_cast<std::size_t>(fy) * f.width + fx] = p;
      }
  return f;
}

// Every image the same as libavcodec's, pixel for pixel, at the same time.
void ExpectSameAsLibav(const std::string& path, const std::vector<SubtitleImage>& ours) {
  ASSERT_FALSE(ours.empty());
  const std::vector<Frame> theirs =
      testset::LibavFrames(path, ours.front().frameWidth, ours.front().frameHeight);
  ASSERT_EQ(ours.size(), theirs.size()) << path;
  for (std::size_t i = 0; i < ours.size(); ++i) {
    const Frame mine = Draw(ours[i]);
    EXPECT_EQ(mine.pts, theirs[i].pts) << "image " << i;
    std::size_t differing = 0, first = mine.argb.size();
    for (std::size_t p = 0; p < mine.argb.size(); ++p)
      if (mine.argb[p] != theirs[i].argb[p]) {
        if (!differing) first = p;
        ++differing;
      }
    EXPECT_EQ(differing, 0u) << "image " << i << ": first at (" << first % mine.width << ", "
                             << first / mine.width << "): ours " << std::hex
                             << (first < mine.argb.size() ? mine.argb[first] : 0) << ", libavcodec's "
                             << (first < mine.argb.size() ? theirs[i].argb[first] : 0);
  }
}

class PgsSet : public testing::TestWithParam<std::string> {};

TEST_P(PgsSet, DecodesEveryImageLikeLibavcodecWithTheTruthsTimes) {
  const std::string stem = std::string(VESSORA_SUBTITLE_SET_DIR) + "/" + GetParam();
  const std::optional<std::vector<SubtitleImage>> images = DecodePgs(ReadFile(stem + ".sup"));
  ASSERT_TRUE(images.has_value());
  ExpectSameAsLibav(stem + ".sup", *images);
  const std::vector<testset::TruthCue> truth = testset::ReadTruth(stem + ".tsv");
  ASSERT_EQ(images->size(), truth.size());
  for (std::size_t i = 0; i < truth.size(); ++i) {
    EXPECT_EQ((*images)[i].startPts, truth[i].startMs * 90) << i;
    EXPECT_EQ((*images)[i].endPts, truth[i].endMs * 90) << i;
    EXPECT_EQ((*images)[i].frameWidth, 1920);
    EXPECT_EQ((*images)[i].frameHeight, 1080);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, PgsSet, testing::Values("en-pgs", "zh-hans-pgs"));

TEST(VobSubSet, DecodesEveryImageLikeLibavcodecWithTheTruthsTimes) {
  const std::string stem = std::string(VESSORA_SUBTITLE_SET_DIR) + "/en-vobsub";
  const auto images = DecodeVobSub(ReadFile(stem + ".idx"), ReadFile(stem + ".sub"));
  ASSERT_TRUE(images.has_value());
  ExpectSameAsLibav(stem + ".idx", *images);
  const std::vector<testset::TruthCue> truth = testset::ReadTruth(stem + ".tsv");
  ASSERT_EQ(images->size(), truth.size());
  for (std::size_t i = 0; i < truth.size(); ++i) {
    EXPECT_EQ((*images)[i].startPts, truth[i].startMs * 90) << i;
    EXPECT_EQ((*images)[i].endPts / 90, truth[i].endMs) << i;
    EXPECT_EQ((*images)[i].frameWidth, 720);
    EXPECT_EQ((*images)[i].frameHeight, 480);
  }
}

TEST(VobSubStream, DamagedFilesGiveNothingOrWhatIsWhole) {
  const std::string stem = std::string(VESSORA_SUBTITLE_SET_DIR) + "/en-vobsub";
  const std::string idx = ReadFile(stem + ".idx"), sub = ReadFile(stem + ".sub");
  EXPECT_FALSE(DecodeVobSub("", sub).has_value());
  EXPECT_FALSE(DecodeVobSub("size: 720x480\n", sub).has_value());  // no palette
  EXPECT_FALSE(DecodeVobSub(idx, "").has_value());
  for (std::size_t cut = 0; cut < sub.size(); cut += 997) {
    const auto images = DecodeVobSub(idx, sub.substr(0, cut));
    if (!images) continue;
    for (const SubtitleImage& image : *images)
      for (const SubtitleBitmap& bm : image.bitmaps)
        EXPECT_EQ(bm.argb.size(), static_cast<std::size_t>(bm.width) * bm.height);
  }
  std::string bad = sub;
  for (std::size_t at = 0; at < bad.size(); at += 101) bad[at] = static_cast<char>(bad[at] ^ 0x5A);
  const auto images = DecodeVobSub(idx, bad);  // no crash; whatever is left is well formed
  if (images) {
    for (const SubtitleImage& image : *images)
      for (const SubtitleBitmap& bm : image.bitmaps)
        EXPECT_EQ(bm.argb.size(), static_cast<std::size_t>(bm.width) * bm.height);
  }
}

// ---- streams built here ----

struct Builder {
  std::string out;
  void Segment(std::int64_t pts, int type, const std::string& body) {
    out += "PG";
    for (int shift : {24, 16, 8, 0}) out += static_cast<char>(pts >> shift & 0xFF);
    out.append(4, '\0');
    out += static_cast<char>(type);
    out += static_cast<char>(body.size() >> 8);
    out += static_cast<char>(body.size() & 0xFF);
    out += body;
  }
  static std::string U16(int v) { return {static_cast<char>(v >> 8), static_cast<char>(v & 0xFF)}; }
  // A composition of `objects` (id, x, y), optionally cropping the first.
  void Composition(std::int64_t pts, int number, int state, bool paletteOnly,
                   std::vector<std::array<int, 3>> objects, bool cropFirst = false) {
    std::string b = U16(720) + U16(480) + '\x10' + U16(number) + static_cast<char>(state) +
                    static_cast<char>(paletteOnly ? 0x80 : 0) + '\0' +
                    static_cast<char>(objects.size());
    for (std::size_t k = 0; k < objects.size(); ++k) {
      const bool crop = cropFirst && k == 0;
      b += U16(objects[k][0]) + '\0' + static_cast<char>(crop ? 0x80 : 0) + U16(objects[k][1]) +
           U16(objects[k][2]);
      if (crop) b += U16(2) + U16(1) + U16(5) + U16(3);
    }
    Segment(pts, 0x16, b);
  }
  void Palette(std::int64_t pts, std::vector<std::array<int, 5>> entries) {
    std::string b(2, '\0');
    for (const auto& e : entries)
      for (int v : e) b += static_cast<char>(v);
    Segment(pts, 0x14, b);
  }
  // An object of w x h whose row y is colour (y % 3) + 1, sent in `parts`.
  void Object(std::int64_t pts, int id, int w, int h, int parts) {
    std::string rle;
    for (int y = 0; y < h; ++y) {
      rle += std::string("\0", 1) + static_cast<char>(0x80 | w) + static_cast<char>(y % 3 + 1);
      rle += std::string(2, '\0');
    }
    const std::size_t step = (rle.size() + static_cast<std::size_t>(parts) - 1) / static_cast<std::size_t>(parts);
    for (int k = 0; k < parts; ++k) {
      const bool first = k == 0, last = k == parts - 1;
      std::string b = U16(id) + '\0' + static_cast<char>((first ? 0x80 : 0) | (last ? 0x40 : 0));
      if (first) {
        const std::size_t len = rle.size() + 4;
        b += static_cast<char>(len >> 16);
        b += static_cast<char>(len >> 8 & 0xFF);
        b += static_cast<char>(len & 0xFF);
        b += U16(w) + U16(h);
      }
      b += rle.substr(static_cast<std::size_t>(k) * step, step);
      Segment(pts, 0x15, b);
    }
  }
  void End(std::int64_t pts) { Segment(pts, 0x80, ""); }
};

std::string BuiltStream(bool crop = false) {
  Builder b;
  // Two objects, the second split over three segments.
  b.Composition(9000, 0, 0x80, false, {{0, 10, 400}, {1, 100, 20}});
  b.Palette(9000, {{1, 235, 128, 128, 255}, {2, 16, 128, 128, 255}, {3, 81, 90, 240, 128}});
  b.Object(9000, 0, 40, 12, 1);
  b.Object(9000, 1, 30, 9, 3);
  b.End(9000);
  // The same objects, a new palette only: a new image.
  b.Composition(45000, 1, 0x00, true, {{0, 10, 400}, {1, 100, 20}});
  b.Palette(45000, {{1, 16, 128, 128, 255}, {2, 235, 128, 128, 128}});
  b.End(45000);
  // One object, cropped, replacing the two without a clear between.
  b.Composition(90000, 2, 0x00, false, {{1, 300, 300}}, crop);
  b.End(90000);
  // Cleared.
  b.Composition(135000, 3, 0x00, false, {});
  b.End(135000);
  return b.out;
}

TEST(PgsStream, SplitObjectsPaletteUpdatesAndCropsDecodeLikeLibavcodec) {
  const std::string stream = BuiltStream();
  const std::string path = testing::TempDir() + "/built.sup";
  std::ofstream(path, std::ios::binary) << stream;
  const auto images = DecodePgs(stream);
  ASSERT_TRUE(images.has_value());
  ASSERT_EQ(images->size(), 3u);
  EXPECT_EQ((*images)[0].bitmaps.size(), 2u);
  EXPECT_EQ((*images)[0].endPts, 45000);
  EXPECT_EQ((*images)[1].endPts, 90000);
  ASSERT_EQ((*images)[2].bitmaps.size(), 1u);
  EXPECT_EQ((*images)[2].endPts, 135000);
  ExpectSameAsLibav(path, *images);
}

// libavcodec shows a cropped object whole; the composition asks for the
// part from (2, 1) of 5 x 3 only.
TEST(PgsStream, CroppedObjectsShowOnlyTheirPart) {
  const auto images = DecodePgs(BuiltStream(true));
  ASSERT_TRUE(images.has_value());
  ASSERT_EQ(images->size(), 3u);
  ASSERT_EQ((*images)[2].bitmaps.size(), 1u);
  const SubtitleBitmap& b = (*images)[2].bitmaps[0];
  EXPECT_EQ(b.x, 300);
  EXPECT_EQ(b.y, 300);
  ASSERT_EQ(b.width, 5);
  ASSERT_EQ(b.height, 3);
  // Rows 1, 2, 3 of the object: colours 2, 3, 1 of the updated palette.
  const std::uint32_t expected[3] = {(*images)[1].bitmaps[0].argb[40 * 1],
                                     (*images)[1].bitmaps[0].argb[40 * 2],
                                     (*images)[1].bitmaps[0].argb[0]};
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) EXPECT_EQ(b.argb[static_cast<std::size_t>(y) * 5 + x], expected[y]);
}

TEST(PgsStream, DamagedStreamsGiveWhatWasCompleteOrNothing) {
  EXPECT_FALSE(DecodePgs("").has_value());
  EXPECT_FALSE(DecodePgs("not a subtitle stream at all").has_value());
  const std::string stream = BuiltStream();
  // Cut anywhere: never more images than the whole, never a crash.
  for (std::size_t cut = 13; cut < stream.size(); cut += 7) {
    const auto images = DecodePgs(stream.substr(0, cut));
    ASSERT_TRUE(images.has_value());
    EXPECT_LE(images->size(), 3u);
  }
  // Bytes flipped: still no crash, and bitmaps stay inside their sizes.
  for (std::size_t at = 0; at < stream.size(); at += 3) {
    std::string bad = stream;
    bad[at] = static_cast<char>(bad[at] ^ 0xA5);
    const auto images = DecodePgs(bad);
    if (!images) continue;
    for (const SubtitleImage& image : *images)
      for (const SubtitleBitmap& bm : image.bitmaps)
        EXPECT_EQ(bm.argb.size(), static_cast<std::size_t>(bm.width) * bm.height);
  }
}

}  // namespace
}  // namespace vessora::subtitles
