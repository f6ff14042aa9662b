#include "vessora/model/ocr_prepare.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace vessora::subtitles {

namespace {

constexpr int kOpaque = 128;  // alpha from which a pixel counts as drawn

int Luma(std::uint32_t p) {
  return static_cast<int>((77 * (p >> 16 & 0xFF) + 150 * (p >> 8 & 0xFF) + 29 * (p & 0xFF)) >> 8);
}

// Otsu's threshold over a histogram: the split with the largest variance
// between the two sides; also that variance.
int Otsu(const std::array<double, 256>& histogram, double& between) {
  double total = 0, sum = 0;
  for (int i = 0; i < 256; ++i) {
    total += histogram[static_cast<std::size_t>(i)];
    sum += i * histogram[static_cast<std::size_t>(i)];
  }
  double weightLow = 0, sumLow = 0, best = -1;
  int threshold = 128;
  for (int t = 0; t < 256; ++t) {
    weightLow += histogram[static_cast<std::size_t>(t)];
    sumLow += t * histogram[static_cast<std::size_t>(t)];
    const double weightHigh = total - weightLow;
    if (weightLow <= 0 || weightHigh <= 0) continue;
    const double meanLow = sumLow / weightLow, meanHigh = (sum - sumLow) / weightHigh;
    const double v = weightLow * weightHigh * (meanHigh - meanLow) * (meanHigh - meanLow);
    if (v > best) {
      best = v;
      threshold = t;
    }
  }
  between = total > 0 ? best / (total * total) : 0;
  return threshold;
}

// A float plane of ink 0..1.
struct Ink {
  int w = 0, h = 0;
  std::vector<float> v;
  float at(int x, int y) const { return v[static_cast<std::size_t>(y) * w + x]; }
};

// The slant (dx per dy) under which the ink's columns line up best: the
// vertical strokes of upright type line up at 0, those of italic type at
// their slant. Measured as the sharpness (sum of squares) of the column
// profile of the sheared ink.
double MeasureSlant(const Ink& ink) {
  double bestScore = -1, best = 0;
  const double yc = ink.h / 2.0;
  std::vector<double> columns;
  for (int step = -6; step <= 16; ++step) {
    const double s = step * 0.025;
    const int extra = static_cast<int>(std::ceil(std::abs(s) * ink.h)) + 2;
    columns.assign(static_cast<std::size_t>(ink.w + 2 * extra), 0.0);
    for (int y = 0; y < ink.h; ++y) {
      const double shift = s * (yc - y);  // a right-leaning stroke moves left at the top
      for (int x = 0; x < ink.w; ++x) {
        const float v = ink.at(x, y);
        if (v <= 0) continue;
        const double nx = x - shift + extra;
        const int i = static_cast<int>(nx);
        const double f = nx - i;
        columns[static_cast<std::size_t>(i)] += v * (1 - f);
        columns[static_cast<std::size_t>(i) + 1] += v * f;
      }
    }
    double score = 0;
    for (double c : columns) score += c * c;
    if (score > bestScore) {
      bestScore = score;
      best = s;
    }
  }
  return best;
}

// The ink sheared by -slant (upright again), scaled by `scale`, as black on
// white with a margin.
GreyImage Render(const Ink& ink, double slant, double scale, int margin) {
  const double yc = ink.h / 2.0;
  const int shearExtra = static_cast<int>(std::ceil(std::abs(slant) * ink.h / 2)) + 1;
  const int srcW = ink.w + 2 * shearExtra;
  GreyImage out;
  out.width = static_cast<int>(std::ceil(srcW * scale)) + 2 * margin;
  out.height = static_cast<int>(std::ceil(ink.h * scale)) + 2 * margin;
  out.pixels.assign(static_cast<std::size_t>(out.width) * out.height, 255);
  auto sample = [&](double x, double y) -> double {  // bilinear in the unsheared ink
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    const double fx = x - x0, fy = y - y0;
    double v = 0;
    for (int dy = 0; dy <= 1; ++dy)
      for (int dx = 0; dx <= 1; ++dx) {
        const int px = x0 + dx, py = y0 + dy;
        if (px < 0 || py < 0 || px >= ink.w || py >= ink.h) continue;
        v += ink.at(px, py) * (dx ? fx : 1 - fx) * (dy ? fy : 1 - fy);
      }
    return v;
  };
  for (int oy = 0; oy < out.height - 2 * margin; ++oy)
    for (int ox = 0; ox < out.width - 2 * margin; ++ox) {
      const double sy = (oy + 0.5) / scale - 0.5;
      const double sxUpright = (ox + 0.5) / scale - 0.5 - shearExtra;
      const double sx = sxUpright + slant * (yc - sy);
      const double v = sample(sx, sy);
      out.pixels[static_cast<std::size_t>(oy + margin) * out.width + ox + margin] =
          static_cast<std::uint8_t>(std::lround(255 * (1 - std::clamp(v, 0.0, 1.0))));
    }
  return out;
}

}  // namespace

bool LooksLikeNote(const GreyImage& image, int left, int top, int width, int height, int lineHeight) {
  if (width <= 0 || height <= 0 || height * 2 < lineHeight) return false;
  const double aspect = double(width) / height;
  if (aspect < 0.3 || aspect > 0.95) return false;
  auto ink = [&](int x, int y) { return image.pixels[static_cast<std::size_t>(y) * image.width + x] < 128; };
  // Density of ink in a part of the box given in fractions of it.
  auto density = [&](double x0, double y0, double x1, double y1) {
    int n = 0, all = 0;
    for (int y = top + static_cast<int>(y0 * height); y < top + static_cast<int>(y1 * height); ++y)
      for (int x = left + static_cast<int>(x0 * width); x < left + static_cast<int>(x1 * width); ++x) {
        ++all;
        n += ink(x, y);
      }
    return all ? double(n) / all : 0.0;
  };
  // The head: filled (a letter's bowl is hollow), at the bottom left.
  const double head = density(0, 0.75, 0.55, 1.0);
  if (head < 0.65) return false;
  // Above it only thin strokes (stem and flag), in every row: measured
  // row by row so that a note leaning either way still counts. They lie to
  // the right of the head (an L, whose foot is as full, has its stem on the
  // left).
  double upperX = 0, upperN = 0, headX = 0, headN = 0;
  for (int y = top; y < top + height; ++y) {
    const bool upper = y < top + height * 6 / 10;
    const bool inHead = y >= top + height * 3 / 4;
    int run = 0, longest = 0, any = 0;
    for (int x = left; x < left + width; ++x) {
      if (!ink(x, y)) {
        run = 0;
        continue;
      }
      longest = std::max(longest, ++run);
      ++any;
      if (upper) {
        upperX += x - left;
        ++upperN;
      } else if (inHead) {
        headX += x - left;
        ++headN;
      }
    }
    if (upper && (!any || longest * 2 > width)) return false;
  }
  return upperN > 0 && headN > 0 && upperX / upperN - headX / headN >= 0.1 * width;
}

std::vector<std::array<int, 4>> OuterGlyphs(const GreyImage& image) {
  const int w = image.width, h = image.height;
  std::vector<int> label(static_cast<std::size_t>(w) * h, 0);
  auto ink = [&](int x, int y) { return image.pixels[static_cast<std::size_t>(y) * w + x] < 128; };
  std::array<int, 4> leftmost{}, rightmost{};
  int leftX = w, rightX = -1;
  int next = 0;
  std::vector<std::pair<int, int>> stack;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      if (!ink(x, y) || label[static_cast<std::size_t>(y) * w + x]) continue;
      ++next;
      int x0 = x, x1 = x, y0 = y, y1 = y;
      stack.assign(1, {x, y});
      label[static_cast<std::size_t>(y) * w + x] = next;
      while (!stack.empty()) {
        const auto [cx, cy] = stack.back();
        stack.pop_back();
        x0 = std::min(x0, cx);
        x1 = std::max(x1, cx);
        y0 = std::min(y0, cy);
        y1 = std::max(y1, cy);
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) {
            const int nx = cx + dx, ny = cy + dy;
            if (nx < 0 || ny < 0 || nx >= w || ny >= h || !ink(nx, ny)) continue;
            int& l = label[static_cast<std::size_t>(ny) * w + nx];
            if (l) continue;
            l = next;
            stack.push_back({nx, ny});
          }
      }
      const int area = (x1 - x0 + 1) * (y1 - y0 + 1);
      if (area < 9) continue;  // specks
      if (x0 < leftX) {
        leftX = x0;
        leftmost = {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
      }
      if (x1 > rightX) {
        rightX = x1;
        rightmost = {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
      }
    }
  if (rightX < 0) return {};
  return {leftmost, rightmost};
}

std::vector<std::uint8_t> TextInk(const SubtitleBitmap& b) {
  const std::size_t n = b.argb.size();
  std::vector<std::uint8_t> ink(n, 0);
  std::array<double, 256> histogram{};
  for (std::uint32_t p : b.argb)
    if ((p >> 24) >= kOpaque) histogram[static_cast<std::size_t>(Luma(p))] += 1;
  double between = 0;
  const int threshold = Otsu(histogram, between);
  auto opaque = [&](int x, int y) {
    return x >= 0 && y >= 0 && x < b.width && y < b.height &&
           (b.argb[static_cast<std::size_t>(y) * b.width + x] >> 24) >= kOpaque;
  };
  // Text and outline differ by far more than antialiasing steps; a bitmap
  // of one shade (no outline) is text throughout.
  if (between < 15 * 15 / 4.0) {
    for (std::size_t i = 0; i < n; ++i) ink[i] = static_cast<std::uint8_t>(b.argb[i] >> 24);
    return ink;
  }
  double count[2] = {0, 0}, border[2] = {0, 0}, mean[2] = {0, 0};
  for (int y = 0; y < b.height; ++y)
    for (int x = 0; x < b.width; ++x) {
      const std::uint32_t p = b.argb[static_cast<std::size_t>(y) * b.width + x];
      if ((p >> 24) < kOpaque) continue;
      const int l = Luma(p);
      const int group = l > threshold ? 1 : 0;
      count[group] += 1;
      mean[group] += l;
      if (!opaque(x - 1, y) || !opaque(x + 1, y) || !opaque(x, y - 1) || !opaque(x, y + 1))
        border[group] += 1;
    }
  if (count[0] == 0 || count[1] == 0) {
    for (std::size_t i = 0; i < n; ++i) ink[i] = static_cast<std::uint8_t>(b.argb[i] >> 24);
    return ink;
  }
  mean[0] /= count[0];
  mean[1] /= count[1];
  const bool brightText = border[1] / count[1] < border[0] / count[0];
  const double textLuma = brightText ? mean[1] : mean[0], outlineLuma = brightText ? mean[0] : mean[1];
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint32_t p = b.argb[i];
    const double alpha = (p >> 24) / 255.0;
    const double share = std::clamp((Luma(p) - outlineLuma) / (textLuma - outlineLuma), 0.0, 1.0);
    ink[i] = static_cast<std::uint8_t>(std::lround(255 * alpha * share));
  }
  return ink;
}

std::vector<TextLine> PrepareLines(const SubtitleImage& image, int lineHeight) {
  std::vector<TextLine> lines;
  for (const SubtitleBitmap& b : image.bitmaps) {
    const std::vector<std::uint8_t> ink = TextInk(b);
    // Rows that hold text.
    std::vector<int> rowInk(static_cast<std::size_t>(b.height), 0);
    for (int y = 0; y < b.height; ++y)
      for (int x = 0; x < b.width; ++x)
        if (ink[static_cast<std::size_t>(y) * b.width + x] > 64) ++rowInk[static_cast<std::size_t>(y)];
    std::vector<std::pair<int, int>> bands;  // [top, bottom)
    for (int y = 0; y < b.height;) {
      if (!rowInk[static_cast<std::size_t>(y)]) {
        ++y;
        continue;
      }
      int end = y;
      while (end < b.height && rowInk[static_cast<std::size_t>(end)]) ++end;
      bands.push_back({y, end});
      y = end;
    }
    // Parts of a line that stand apart (dots, accents, the separate strokes
    // of some characters) join the nearest band of full height.
    int tallest = 0;
    for (const auto& band : bands) tallest = std::max(tallest, band.second - band.first);
    for (std::size_t k = 0; k < bands.size();) {
      if (bands.size() > 1 && (bands[k].second - bands[k].first) * 100 < tallest * 45) {
        const int gapUp = k > 0 ? bands[k].first - bands[k - 1].second : 1 << 30;
        const int gapDown = k + 1 < bands.size() ? bands[k + 1].first - bands[k].second : 1 << 30;
        const std::size_t into = gapUp <= gapDown ? k - 1 : k + 1;
        bands[into] = {std::min(bands[into].first, bands[k].first),
                       std::max(bands[into].second, bands[k].second)};
        bands.erase(bands.begin() + static_cast<std::ptrdiff_t>(k));
        k = 0;
        continue;
      }
      ++k;
    }
    for (const auto& [top, bottom] : bands) {
      int left = b.width, right = -1;
      for (int y = top; y < bottom; ++y)
        for (int x = 0; x < b.width; ++x)
          if (ink[static_cast<std::size_t>(y) * b.width + x] > 32) {
            left = std::min(left, x);
            right = std::max(right, x);
          }
      if (right < left) continue;
      Ink line;
      line.w = right - left + 1;
      line.h = bottom - top;
      line.v.resize(static_cast<std::size_t>(line.w) * line.h);
      for (int y = 0; y < line.h; ++y)
        for (int x = 0; x < line.w; ++x)
          line.v[static_cast<std::size_t>(y) * line.w + x] =
              ink[static_cast<std::size_t>(top + y) * b.width + left + x] / 255.f;
      TextLine out;
      out.slant = MeasureSlant(line);
      // Italic type leans by about 10 to 15 degrees (0.18..0.27); upright
      // type's strokes line up within a step or two of 0.
      out.italic = out.slant >= 0.1;
      const double scale = std::clamp(double(lineHeight) / line.h, 0.25, 4.0);
      out.image = Render(line, out.italic ? out.slant : 0.0, scale, 12);
      out.top = b.y + top;
      const std::vector<std::array<int, 4>> outer = OuterGlyphs(out.image);
      if (outer.size() == 2) {
        const int textHeight = out.image.height - 24;
        out.noteFirst = LooksLikeNote(out.image, outer[0][0], outer[0][1], outer[0][2], outer[0][3], textHeight);
        out.noteLast = outer[1] != outer[0] &&
                       LooksLikeNote(out.image, outer[1][0], outer[1][1], outer[1][2], outer[1][3], textHeight);
        // Tesseract reads a note as stray letters or symbols: it gets the
        // line without them, and the note goes back into the text as ♪.
        auto blank = [&](const std::array<int, 4>& box) {
          for (int y = box[1]; y < box[1] + box[3]; ++y)
            std::fill_n(out.image.pixels.begin() + static_cast<std::ptrdiff_t>(y) * out.image.width + box[0],
                        box[2], std::uint8_t{255});
        };
        if (out.noteFirst) blank(outer[0]);
        if (out.noteLast) blank(outer[1]);
      }
      lines.push_back(std::move(out));
    }
  }
  std::stable_sort(lines.begin(), lines.end(),
                   [](const TextLine& a, const TextLine& c) { return a.top < c.top; });
  return lines;
}

}  // namespace vessora::subtitles
