#include <algorithm>
#include <array>
#include <map>

#include "vessora/model/subtitle_images.h"

namespace vessora::subtitles {

namespace {

// Limited-range YCbCr to RGB in 10-bit fixed point: the arithmetic players
// and libavcodec use, so that the colours match theirs exactly.
constexpr int kScaleBits = 10;
constexpr int kHalf = 1 << (kScaleBits - 1);
constexpr int Fix(double v) { return static_cast<int>(v * (1 << kScaleBits) + 0.5); }

std::uint8_t Clip(int v) { return static_cast<std::uint8_t>(std::clamp(v, 0, 255)); }

std::uint32_t YCrCbToArgb(int y, int cr, int cb, int alpha, bool bt709) {
  cb -= 128;
  cr -= 128;
  int rAdd, gAdd, bAdd;
  if (bt709) {
    rAdd = Fix(1.5747 * 255.0 / 224.0) * cr + kHalf;
    gAdd = -Fix(0.1873 * 255.0 / 224.0) * cb - Fix(0.4682 * 255.0 / 224.0) * cr + kHalf;
    bAdd = Fix(1.8556 * 255.0 / 224.0) * cb + kHalf;
  } else {
    rAdd = Fix(1.40200 * 255.0 / 224.0) * cr + kHalf;
    gAdd = -Fix(0.34414 * 255.0 / 224.0) * cb - Fix(0.71414 * 255.0 / 224.0) * cr + kHalf;
    bAdd = Fix(1.77200 * 255.0 / 224.0) * cb + kHalf;
  }
  const int yy = (y - 16) * Fix(255.0 / 219.0);
  const std::uint32_t r = Clip((yy + rAdd) >> kScaleBits), g = Clip((yy + gAdd) >> kScaleBits),
                      b = Clip((yy + bAdd) >> kScaleBits);
  return static_cast<std::uint32_t>(alpha) << 24 | r << 16 | g << 8 | b;
}

struct Reader {
  const unsigned char* p;
  std::size_t size;
  std::size_t pos = 0;
  bool Has(std::size_t n) const { return pos + n <= size; }
  int U8() { return p[pos++]; }
  int U16() {
    const int v = p[pos] << 8 | p[pos + 1];
    pos += 2;
    return v;
  }
  int U24() {
    const int v = p[pos] << 16 | p[pos + 1] << 8 | p[pos + 2];
    pos += 3;
    return v;
  }
};

struct Entry {  // one palette entry as the stream gives it
  std::uint8_t y = 16, cr = 128, cb = 128, alpha = 0;
};
using Palette = std::array<Entry, 256>;

struct Object {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> rle;  // the run-length data of all its fragments
  std::size_t expected = 0;        // the length the first fragment announced
};

struct Placement {
  int objectId = 0;
  int x = 0;
  int y = 0;
  bool cropped = false;
  int cropX = 0, cropY = 0, cropW = 0, cropH = 0;
};

// The object's palette indices, row by row. Runs past a line's end are cut;
// lines left short stay index 0 (clear in any sane palette).
std::vector<std::uint8_t> DecodeRle(const Object& object) {
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(object.width) * object.height, 0);
  const auto& d = object.rle;
  std::size_t i = 0;
  int x = 0, y = 0;
  auto put = [&](int count, int colour) {
    if (y >= object.height) return;
    const int n = std::min(count, object.width - x);
    if (n > 0) {
      std::fill_n(pixels.begin() + static_cast<std::ptrdiff_t>(y) * object.width + x, n,
                  static_cast<std::uint8_t>(colour));
      x += n;
    }
  };
  while (i < d.size() && y < object.height) {
    const int b = d[i++];
    if (b != 0) {
      put(1, b);
      continue;
    }
    if (i >= d.size()) break;
    const int flags = d[i++];
    if (flags == 0) {  // end of line
      x = 0;
      ++y;
      continue;
    }
    int count = flags & 0x3F;
    if (flags & 0x40) {
      if (i >= d.size()) break;
      count = count << 8 | d[i++];
    }
    int colour = 0;
    if (flags & 0x80) {
      if (i >= d.size()) break;
      colour = d[i++];
    }
    put(count, colour);
  }
  return pixels;
}

bool AnyVisible(const SubtitleBitmap& b) {
  return std::any_of(b.argb.begin(), b.argb.end(), [](std::uint32_t p) { return p >> 24 != 0; });
}

}  // namespace

std::optional<std::vector<SubtitleImage>> DecodePgs(std::string_view data) {
  Reader r{reinterpret_cast<const unsigned char*>(data.data()), data.size()};
  if (data.size() < 13 || data[0] != 'P' || data[1] != 'G') return std::nullopt;

  std::vector<SubtitleImage> images;
  std::map<int, Palette> palettes;
  std::map<int, Object> objects;
  int width = 0, height = 0;
  // The composition being read (its display set ends with the end segment).
  std::int64_t pts = 0;
  int paletteId = 0;
  std::vector<Placement> placements;
  bool havePcs = false;
  bool open = false;  // an image is on the screen (the last in `images`)

  while (r.Has(13)) {
    if (r.U8() != 'P' || r.U8() != 'G') break;
    const std::int64_t segmentPts = static_cast<std::uint32_t>(r.U16() << 16 | r.U16());
    r.pos += 4;  // decoding time: not needed to show the image
    const int type = r.U8();
    const int length = r.U16();
    if (!r.Has(static_cast<std::size_t>(length))) break;
    Reader s{r.p + r.pos, static_cast<std::size_t>(length)};
    r.pos += static_cast<std::size_t>(length);

    switch (type) {
      case 0x16: {  // presentation composition
        if (!s.Has(11)) break;
        width = s.U16();
        height = s.U16();
        s.U8();   // frame rate
        s.U16();  // composition number
        const int state = s.U8();
        s.U8();  // palette update flag: a palette-only update shows as a new image anyway
        paletteId = s.U8();
        const int count = s.U8();
        if (state & 0x80) objects.clear();  // epoch start: earlier objects are gone
        pts = segmentPts;
        placements.clear();
        for (int k = 0; k < count && s.Has(8); ++k) {
          Placement p;
          p.objectId = s.U16();
          s.U8();  // window
          const int flags = s.U8();
          p.x = s.U16();
          p.y = s.U16();
          if ((flags & 0x80) && s.Has(8)) {
            p.cropped = true;
            p.cropX = s.U16();
            p.cropY = s.U16();
            p.cropW = s.U16();
            p.cropH = s.U16();
          }
          placements.push_back(p);
        }
        havePcs = true;
        break;
      }
      case 0x14: {  // palette definition: entries replace those of the same index
        if (!s.Has(2)) break;
        const int id = s.U8();
        s.U8();  // version
        Palette& palette = palettes[id];
        while (s.Has(5)) {
          Entry& e = palette[static_cast<std::size_t>(s.U8())];
          e.y = static_cast<std::uint8_t>(s.U8());
          e.cr = static_cast<std::uint8_t>(s.U8());
          e.cb = static_cast<std::uint8_t>(s.U8());
          e.alpha = static_cast<std::uint8_t>(s.U8());
        }
        break;
      }
      case 0x15: {  // object definition (a fragment of one)
        if (!s.Has(4)) break;
        const int id = s.U16();
        s.U8();  // version
        const int sequence = s.U8();
        Object& object = objects[id];
        if (sequence & 0x80) {
          if (!s.Has(7)) break;
          object.expected = static_cast<std::size_t>(std::max(0, s.U24() - 4));
          object.width = s.U16();
          object.height = s.U16();
          object.rle.clear();
        }
        object.rle.insert(object.rle.end(), s.p + s.pos, s.p + s.size);
        break;
      }
      case 0x80: {  // end of display set: the composition takes effect
        if (!havePcs) break;
        havePcs = false;
        if (open) {
          images.back().endPts = pts;
          open = false;
        }
        if (placements.empty()) break;
        const Palette& palette = palettes[paletteId];
        const bool bt709 = height > 576;
        std::array<std::uint32_t, 256> argb{};
        for (std::size_t k = 0; k < 256; ++k) {
          const Entry& e = palette[k];
          argb[k] = YCrCbToArgb(e.y, e.cr, e.cb, e.alpha, bt709);
        }
        SubtitleImage image;
        image.startPts = pts;
        image.frameWidth = width;
        image.frameHeight = height;
        for (const Placement& p : placements) {
          const auto found = objects.find(p.objectId);
          if (found == objects.end() || found->second.width <= 0 || found->second.height <= 0)
            continue;
          const Object& object = found->second;
          const std::vector<std::uint8_t> indices = DecodeRle(object);
          int sx = 0, sy = 0, w = object.width, h = object.height;
          if (p.cropped) {
            sx = std::clamp(p.cropX, 0, object.width);
            sy = std::clamp(p.cropY, 0, object.height);
            w = std::clamp(p.cropW, 0, object.width - sx);
            h = std::clamp(p.cropH, 0, object.height - sy);
          }
          SubtitleBitmap bitmap;
          bitmap.x = p.x;
          bitmap.y = p.y;
          bitmap.width = w;
          bitmap.height = h;
          bitmap.argb.resize(static_cast<std::size_t>(w) * h);
          for (int yy = 0; yy < h; ++yy)
            for (int xx = 0; xx < w; ++xx)
              bitmap.argb[static_cast<std::size_t>(yy) * w + xx] =
                  argb[indices[static_cast<std::size_t>(sy + yy) * object.width + sx + xx]];
          if (AnyVisible(bitmap)) image.bitmaps.push_back(std::move(bitmap));
        }
        if (!image.bitmaps.empty()) {
          images.push_back(std::move(image));
          open = true;
        }
        break;
      }
      default:  // window definitions and anything unknown: nothing to show
        break;
    }
  }
  return images;
}

}  // namespace vessora::subtitles
