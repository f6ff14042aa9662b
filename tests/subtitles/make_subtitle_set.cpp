// Makes one case of the image subtitle test set: renders cues from the
// sentences with FreeType (Debian's Liberation, DejaVu and Noto CJK fonts),
// white or yellow text with a black outline as Blu-ray subtitles have it,
// encodes them as a PGS stream with our own encoder, muxes it with mkvmerge
// into an .mkv of the case's language and extracts it again with
// mkvextract, so that the tests read what the real path gives them.
//
//   make_subtitle_set SENTENCES_DIR OUT_DIR CASE COUNT
//
// writes OUT_DIR/CASE.mkv, OUT_DIR/CASE.sup (extracted) and OUT_DIR/CASE.tsv
// (the truth). The cues cycle through the kinds a viewer meets: one line,
// two lines, italic, two objects (two speakers), yellow, top of the frame,
// music lines.

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "subtitle_set.h"

namespace ts = vessora::subtitles::testset;

namespace {

std::vector<std::string> ReadLines(const std::string& path) {
  std::vector<std::string> lines;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line))
    if (!line.empty()) lines.push_back(line);
  return lines;
}

std::u32string Decode(const std::string& s) {
  std::u32string out;
  for (std::size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    const int n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    char32_t cp = n == 1 ? c : n == 2 ? c & 0x1F : n == 3 ? c & 0x0F : c & 0x07;
    for (int k = 1; k < n && i + static_cast<std::size_t>(k) < s.size(); ++k)
      cp = cp << 6 | (static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]) & 0x3F);
    out += cp;
    i += static_cast<std::size_t>(n);
  }
  return out;
}

// A plane of coverage values 0..1.
struct Plane {
  int w = 0, h = 0;
  std::vector<float> v;
  Plane(int width, int height) : w(width), h(height), v(static_cast<std::size_t>(width) * height, 0.f) {}
  float& at(int x, int y) { return v[static_cast<std::size_t>(y) * w + x]; }
  float at(int x, int y) const { return v[static_cast<std::size_t>(y) * w + x]; }
};

struct Fonts {
  FT_Library lib = nullptr;
  FT_Face regular = nullptr, italic = nullptr, fallback = nullptr;
  bool synthItalic = false;  // no italic face: slant the regular one
};

FT_Face OpenFace(FT_Library lib, const std::string& path, const std::string& family) {
  FT_Face face = nullptr;
  for (FT_Long index = 0;; ++index) {
    if (FT_New_Face(lib, path.c_str(), index, &face) != 0) return nullptr;
    if (family.empty() || (face->family_name && family == face->family_name)) return face;
    const FT_Long count = face->num_faces;
    FT_Done_Face(face);
    if (index + 1 >= count) return nullptr;
  }
}

// Renders a line of text into the glyph coverage plane, centred at `cx`,
// with its baseline at `baseline`.
void RenderLine(const Fonts& fonts, const std::u32string& text, bool italic, int size, Plane& plane,
                int cx, int baseline) {
  struct Placed {
    FT_Face face;
    FT_UInt glyph;
    long x;
  };
  FT_Matrix shear{0x10000, static_cast<FT_Fixed>(0.21 * 0x10000), 0, 0x10000};
  std::vector<Placed> glyphs;
  long pen = 0;
  for (char32_t cp : text) {
    FT_Face face = italic && !fonts.synthItalic ? fonts.italic : fonts.regular;
    FT_UInt glyph = FT_Get_Char_Index(face, cp);
    if (glyph == 0 && fonts.fallback) {
      face = fonts.fallback;
      glyph = FT_Get_Char_Index(face, cp);
    }
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(size));
    FT_Set_Transform(face, nullptr, nullptr);
    FT_Load_Glyph(face, glyph, FT_LOAD_DEFAULT);
    glyphs.push_back({face, glyph, pen});
    pen += face->glyph->advance.x >> 6;
  }
  const long left = cx - pen / 2;
  for (const Placed& g : glyphs) {
    const bool slant = italic && (fonts.synthItalic || g.face != fonts.italic);
    FT_Set_Pixel_Sizes(g.face, 0, static_cast<FT_UInt>(size));
    FT_Set_Transform(g.face, slant ? &shear : nullptr, nullptr);
    if (FT_Load_Glyph(g.face, g.glyph, FT_LOAD_RENDER) != 0) continue;
    const FT_Bitmap& bm = g.face->glyph->bitmap;
    const int ox = static_cast<int>(left + g.x) + g.face->glyph->bitmap_left;
    const int oy = baseline - g.face->glyph->bitmap_top;
    for (unsigned yy = 0; yy < bm.rows; ++yy)
      for (unsigned xx = 0; xx < bm.width; ++xx) {
        const int px = ox + static_cast<int>(xx), py = oy + static_cast<int>(yy);
        if (px < 0 || py < 0 || px >= plane.w || py >= plane.h) continue;
        const float c = bm.buffer[static_cast<long>(yy) * bm.pitch + xx] / 255.f;
        plane.at(px, py) = std::max(plane.at(px, py), c);
      }
    FT_Set_Transform(g.face, nullptr, nullptr);
  }
}

// The outline: the glyphs grown by `radius` pixels with a soft edge.
Plane Outline(const Plane& fill, float radius) {
  Plane out(fill.w, fill.h);
  const int r = static_cast<int>(std::ceil(radius));
  for (int y = 0; y < fill.h; ++y)
    for (int x = 0; x < fill.w; ++x) {
      const float f = fill.at(x, y);
      if (f <= 0) continue;
      for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx) {
          const int px = x + dx, py = y + dy;
          if (px < 0 || py < 0 || px >= fill.w || py >= fill.h) continue;
          const float d = std::sqrt(float(dx * dx + dy * dy));
          const float w = std::clamp(radius + 0.5f - d, 0.f, 1.f) * f;
          out.at(px, py) = std::max(out.at(px, py), w);
        }
    }
  return out;
}

struct Rgb {
  double r, g, b;
};

// One object of a cue: palette indices over its box. Index 0 is clear;
// 1 + (alpha level - 1) * 16 + fill share: 15 alpha levels by 16 mixes of
// the text colour with the black outline.
struct Object {
  int x = 0, y = 0, w = 0, h = 0;
  std::vector<std::uint8_t> index;
};

Object MakeObject(const Plane& fill, const Plane& outline, int frameX, int frameY) {
  int x0 = fill.w, y0 = fill.h, x1 = -1, y1 = -1;
  for (int y = 0; y < fill.h; ++y)
    for (int x = 0; x < fill.w; ++x)
      if (outline.at(x, y) > 1.f / 30) {
        x0 = std::min(x0, x);
        y0 = std::min(y0, y);
        x1 = std::max(x1, x);
        y1 = std::max(y1, y);
      }
  Object o;
  if (x1 < 0) return o;
  o.x = frameX + x0;
  o.y = frameY + y0;
  o.w = x1 - x0 + 1;
  o.h = y1 - y0 + 1;
  o.index.resize(static_cast<std::size_t>(o.w) * o.h);
  for (int y = 0; y < o.h; ++y)
    for (int x = 0; x < o.w; ++x) {
      const float f = fill.at(x0 + x, y0 + y), a = std::max(f, outline.at(x0 + x, y0 + y));
      const int alpha = static_cast<int>(std::lround(a * 15));
      std::uint8_t idx = 0;
      if (alpha > 0) {
        const int share = static_cast<int>(std::lround(std::clamp(f / a, 0.f, 1.f) * 15));
        idx = static_cast<std::uint8_t>(1 + (alpha - 1) * 16 + share);
      }
      o.index[static_cast<std::size_t>(y) * o.w + x] = idx;
    }
  return o;
}

// ---- PGS encoder ----

void Put16(std::string& s, int v) {
  s += static_cast<char>(v >> 8 & 0xFF);
  s += static_cast<char>(v & 0xFF);
}

void Segment(std::string& out, std::int64_t pts, int type, const std::string& body) {
  out += "PG";
  const auto p = static_cast<std::uint32_t>(pts);
  Put16(out, static_cast<int>(p >> 16));
  Put16(out, static_cast<int>(p & 0xFFFF));
  out.append(4, '\0');
  out += static_cast<char>(type);
  Put16(out, static_cast<int>(body.size()));
  out += body;
}

std::string RleLine(const std::uint8_t* row, int w) {
  std::string s;
  for (int x = 0; x < w;) {
    const std::uint8_t c = row[x];
    int n = 1;
    while (x + n < w && row[x + n] == c && n < 16383) ++n;
    if (c == 0) {
      s += '\0';
      if (n < 64) s += static_cast<char>(n);
      else { s += static_cast<char>(0x40 | n >> 8); s += static_cast<char>(n & 0xFF); }
    } else if (n <= 2) {
      s.append(static_cast<std::size_t>(n), static_cast<char>(c));
    } else {
      s += '\0';
      if (n < 64) s += static_cast<char>(0x80 | n);
      else { s += static_cast<char>(0xC0 | n >> 8); s += static_cast<char>(n & 0xFF); }
      s += static_cast<char>(c);
    }
    x += n;
  }
  s += '\0';
  s += '\0';
  return s;
}

void YCbCr(const Rgb& c, int& y, int& cb, int& cr) {
  const double yy = 0.2126 * c.r + 0.7152 * c.g + 0.0722 * c.b;  // BT.709, 0..1
  y = static_cast<int>(std::lround(16 + 219 * yy));
  cb = static_cast<int>(std::lround(128 + 224 * (c.b - yy) / 1.8556));
  cr = static_cast<int>(std::lround(128 + 224 * (c.r - yy) / 1.5748));
}

void EncodeDisplaySet(std::string& out, std::int64_t pts, int number, int width, int height,
                      const std::vector<Object>& objects, const Rgb& text, bool palettePart) {
  std::string pcs;
  Put16(pcs, width);
  Put16(pcs, height);
  pcs += static_cast<char>(0x10);
  Put16(pcs, number);
  pcs += static_cast<char>(objects.empty() ? 0x00 : 0x80);
  pcs += '\0';  // palette update
  pcs += '\0';  // palette id
  pcs += static_cast<char>(objects.size());
  for (std::size_t k = 0; k < objects.size(); ++k) {
    Put16(pcs, static_cast<int>(k));
    pcs += static_cast<char>(k);
    pcs += '\0';
    Put16(pcs, objects[k].x);
    Put16(pcs, objects[k].y);
  }
  Segment(out, pts, 0x16, pcs);
  std::string wds;
  wds += static_cast<char>(objects.size());
  for (std::size_t k = 0; k < objects.size(); ++k) {
    wds += static_cast<char>(k);
    Put16(wds, objects[k].x);
    Put16(wds, objects[k].y);
    Put16(wds, objects[k].w);
    Put16(wds, objects[k].h);
  }
  Segment(out, pts, 0x17, wds);
  if (palettePart) {
    std::string pds;
    pds += '\0';
    pds += '\0';
    for (int a = 1; a <= 15; ++a)
      for (int share = 0; share < 16; ++share) {
        const double t = share / 15.0;
        int y, cb, cr;
        YCbCr({text.r * t, text.g * t, text.b * t}, y, cb, cr);
        pds += static_cast<char>(1 + (a - 1) * 16 + share);
        pds += static_cast<char>(y);
        pds += static_cast<char>(cr);
        pds += static_cast<char>(cb);
        pds += static_cast<char>(a * 17);
      }
    Segment(out, pts, 0x14, pds);
    for (std::size_t k = 0; k < objects.size(); ++k) {
      const Object& o = objects[k];
      std::string rle;
      for (int y = 0; y < o.h; ++y) rle += RleLine(&o.index[static_cast<std::size_t>(y) * o.w], o.w);
      // The first fragment carries the size; fragments hold at most 65535 bytes.
      std::size_t pos = 0;
      bool first = true;
      do {
        std::string ods;
        Put16(ods, static_cast<int>(k));
        ods += '\0';
        const std::size_t room = first ? 65535 - 11 : 65535 - 4;
        const std::size_t n = std::min(room, rle.size() - pos);
        const bool last = pos + n == rle.size();
        ods += static_cast<char>((first ? 0x80 : 0) | (last ? 0x40 : 0));
        if (first) {
          const std::size_t len = rle.size() + 4;
          ods += static_cast<char>(len >> 16 & 0xFF);
          ods += static_cast<char>(len >> 8 & 0xFF);
          ods += static_cast<char>(len & 0xFF);
          Put16(ods, o.w);
          Put16(ods, o.h);
        }
        ods.append(rle, pos, n);
        Segment(out, pts, 0x15, ods);
        pos += n;
        first = false;
      } while (pos < rle.size());
    }
  }
  Segment(out, pts, 0x80, "");
}

// ---- VobSub encoder ----

// A DVD bitmap: 2-bit pixels (0 clear, 1 text, 2 outline, 3 their mix).
std::vector<std::uint8_t> DvdPixels(const Plane& fill, const Plane& outline, int x0, int y0, int w, int h) {
  std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * h, 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const float f = fill.at(x0 + x, y0 + y), a = std::max(f, outline.at(x0 + x, y0 + y));
      if (a < 0.5f) continue;
      const float t = f / a;
      px[static_cast<std::size_t>(y) * w + x] = t > 0.66f ? 1 : t < 0.33f ? 2 : 3;
    }
  return px;
}

struct Nibbles {
  std::string bytes;
  bool half = false;
  void Put(int v) {
    if (!half) bytes += static_cast<char>(v << 4);
    else bytes.back() = static_cast<char>(bytes.back() | v);
    half = !half;
  }
  void Code(int v, int nibbles) {
    for (int k = nibbles - 1; k >= 0; --k) Put(v >> (4 * k) & 0xF);
  }
  void Align() { half = false; }
};

std::string DvdField(const std::vector<std::uint8_t>& px, int w, int h, int first) {
  Nibbles out;
  for (int y = first; y < h; y += 2) {
    for (int x = 0; x < w;) {
      const int c = px[static_cast<std::size_t>(y) * w + x];
      int n = 1;
      while (x + n < w && px[static_cast<std::size_t>(y) * w + x + n] == c && n < 255) ++n;
      if (x + n == w && n >= 64) out.Code(c, 4);  // to the end of the line
      else if (n < 4) out.Code(n << 2 | c, 1);
      else if (n < 16) out.Code(n << 2 | c, 2);
      else if (n < 64) out.Code(n << 2 | c, 3);
      else out.Code(n << 2 | c, 4);
      x += n;
    }
    out.Align();
  }
  return out.bytes;
}

// One subpicture unit: shown from its packet's time for `stopDelay` ticks
// of 1024/90000 s, text colour `pattern` (a palette index).
std::string SubpictureUnit(const std::vector<std::uint8_t>& px, int x, int y, int w, int h, int pattern,
                           int stopDelay) {
  const std::string top = DvdField(px, w, h, 0), bottom = DvdField(px, w, h, 1);
  const std::size_t field0 = 4, field1 = field0 + top.size(), control = field1 + bottom.size();
  std::string first;  // the first control sequence
  const std::size_t second = control + 4 + 3 + 3 + 7 + 5 + 1 + 1;
  Put16(first, 0);
  Put16(first, static_cast<int>(second));
  first += '\x03';
  first += static_cast<char>(3 << 4 | 2);      // emphasis 2, emphasis 1
  first += static_cast<char>(pattern << 4 | 0);  // pattern, background
  first += '\x04';
  first += static_cast<char>(0xFF);
  first += static_cast<char>(0xF0);
  first += '\x05';
  const int x2 = x + w - 1, y2 = y + h - 1;
  first += static_cast<char>(x >> 4);
  first += static_cast<char>((x & 0xF) << 4 | x2 >> 8);
  first += static_cast<char>(x2 & 0xFF);
  first += static_cast<char>(y >> 4);
  first += static_cast<char>((y & 0xF) << 4 | y2 >> 8);
  first += static_cast<char>(y2 & 0xFF);
  first += '\x06';
  Put16(first, static_cast<int>(field0));
  Put16(first, static_cast<int>(field1));
  first += '\x01';
  first += static_cast<char>(0xFF);
  std::string last;
  Put16(last, stopDelay);
  Put16(last, static_cast<int>(second));
  last += '\x02';
  last += static_cast<char>(0xFF);
  std::string unit;
  Put16(unit, static_cast<int>(control + first.size() + last.size()));
  Put16(unit, static_cast<int>(control));
  return unit + top + bottom + first + last;
}

// The unit in 2048-byte program stream packs, the first with the time.
std::string Packs(const std::string& unit, std::int64_t pts) {
  std::string out;
  std::size_t pos = 0;
  bool first = true;
  while (pos < unit.size()) {
    std::string pack("\x00\x00\x01\xBA\x44\x00\x04\x00\x04\x01\x01\x89\xC3\xF8", 14);
    const std::size_t header = first ? 8 : 3;  // PES header: flags, length, time
    const std::size_t room = 2048 - 14 - 6 - header - 1;
    const std::size_t n = std::min(room, unit.size() - pos);
    std::size_t stuffing = 0;
    const std::size_t leftover = room - n;
    if (leftover > 0 && leftover < 6) stuffing = leftover;  // too small for a padding packet
    std::string pes("\x00\x00\x01\xBD", 4);
    Put16(pes, static_cast<int>(header + stuffing + 1 + n));
    pes += '\x81';
    pes += static_cast<char>(first ? 0x80 : 0x00);
    pes += static_cast<char>((first ? 5 : 0) + stuffing);
    if (first) {
      pes += static_cast<char>(0x21 | (pts >> 29 & 0x0E));
      pes += static_cast<char>(pts >> 22 & 0xFF);
      pes += static_cast<char>((pts >> 14 & 0xFE) | 1);
      pes += static_cast<char>(pts >> 7 & 0xFF);
      pes += static_cast<char>((pts << 1 & 0xFE) | 1);
    }
    pes.append(stuffing, static_cast<char>(0xFF));
    pes += '\x20';
    pes.append(unit, pos, n);
    pack += pes;
    if (pack.size() < 2048) {
      const std::size_t pad = 2048 - pack.size();
      pack += std::string("\x00\x00\x01\xBE", 4);
      Put16(pack, static_cast<int>(pad - 6));
      pack.append(pad - 6, static_cast<char>(0xFF));
    }
    out += pack;
    pos += n;
    first = false;
  }
  return out;
}

std::string Escape(const std::string& s) {
  std::string out = "'";
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5) {
    std::cerr << "usage: make_subtitle_set SENTENCES_DIR OUT_DIR CASE COUNT\n";
    return 2;
  }
  const std::string sentencesDir = argv[1], outDir = argv[2], caseName = argv[3];
  const int count = std::atoi(argv[4]);
  const ts::Case* chosen = nullptr;
  for (const ts::Case& c : ts::Cases())
    if (c.name == caseName) chosen = &c;
  if (!chosen) {
    std::cerr << "unknown case " << caseName << "\n";
    return 2;
  }
  const bool latin = chosen->sentences == "en.txt";
  std::vector<std::string> sentences = ReadLines(sentencesDir + "/" + chosen->sentences);
  const std::vector<std::string> music =
      latin ? ReadLines(sentencesDir + "/music_en.txt") : std::vector<std::string>{};
  if (sentences.empty()) {
    std::cerr << "no sentences\n";
    return 2;
  }

  // The faces of the cues, taken in turn: English in Liberation Sans,
  // Liberation Sans Bold (as many discs have it) and DejaVu Sans (slanted
  // by the renderer for italics); CJK in the Noto Sans CJK face of its
  // language, slanted for italics.
  FT_Library lib = nullptr;
  FT_Init_FreeType(&lib);
  // Frees the library and every face opened in it, whichever way main ends.
  const std::unique_ptr<FT_LibraryRec_, decltype(&FT_Done_FreeType)> libraryGuard(
      lib, FT_Done_FreeType);
  const std::string fontDir = "/usr/share/fonts/truetype/";
  FT_Face fallback = OpenFace(lib, fontDir + "dejavu/DejaVuSans.ttf", "");
  std::vector<Fonts> faces;
  if (latin) {
    faces.push_back({lib, OpenFace(lib, fontDir + "liberation/LiberationSans-Regular.ttf", ""),
                     OpenFace(lib, fontDir + "liberation/LiberationSans-Italic.ttf", ""), fallback, false});
    faces.push_back({lib, OpenFace(lib, fontDir + "liberation/LiberationSans-Bold.ttf", ""),
                     OpenFace(lib, fontDir + "liberation/LiberationSans-BoldItalic.ttf", ""), fallback, false});
    faces.push_back({lib, fallback, nullptr, fallback, true});
  } else {
    const std::string family = chosen->language == "jpn"       ? "Noto Sans CJK JP"
                               : chosen->language == "zh-Hant" ? "Noto Sans CJK TC"
                                                               : "Noto Sans CJK SC";
    faces.push_back({lib, OpenFace(lib, "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc", family),
                     nullptr, fallback, true});
  }
  for (const Fonts& f : faces)
    if (!f.regular || (!f.synthItalic && !f.italic) || !f.fallback) {
      std::cerr << "fonts missing (fonts-liberation, fonts-dejavu-core, fonts-noto-cjk)\n";
      return 2;
    }

  const bool dvd = chosen->vobsub;
  const int width = dvd ? 720 : 1920, height = dvd ? 480 : 1080;
  const int size = dvd ? 28 : latin ? 54 : 52;
  const int margin = dvd ? 30 : 60;
  std::string sub, idxTimes;
  const int lineHeight = static_cast<int>(size * 1.3);
  const Rgb white{1, 1, 1}, yellow{1, 1, 0};
  std::string sup;
  std::vector<ts::TruthCue> truth;
  std::size_t next = 0;
  auto sentence = [&] { return sentences[next++ % sentences.size()]; };
  std::int64_t t = 1000;
  int number = 0;
  for (int i = 0; i < count; ++i) {
    const int kind = i % 8;
    struct Line {
      std::string text;
      bool italic;
    };
    std::vector<Line> lines;
    bool top = false, twoObjects = false;
    Rgb colour = white;
    switch (kind) {
      case 0: lines = {{sentence(), false}}; break;
      case 1: lines = {{sentence(), false}, {sentence(), false}}; break;
      case 2: lines = {{sentence(), true}}; break;
      case 3: lines = {{"- " + sentence(), false}, {"- " + sentence(), false}}; twoObjects = true; break;
      case 4: lines = {{sentence(), false}}; colour = yellow; break;
      case 5: lines = {{sentence(), false}}; top = true; break;
      case 6:
        if (!music.empty()) lines = {{music[static_cast<std::size_t>(i / 8) % music.size()], true}};
        else lines = {{sentence(), true}, {sentence(), true}};
        break;
      default: lines = {{sentence(), false}, {sentence(), true}}; break;
    }
    if (dvd && twoObjects) twoObjects = false;  // a DVD unit holds one bitmap
    if (!latin)  // CJK dialogue marks differ; keep the plain lines
      for (Line& l : lines)
        if (l.text.rfind("- ", 0) == 0) l.text = l.text.substr(2);

    // Lay the lines out: bottom lines end 60 px above the frame's foot; top
    // captions start 60 px below its head.
    const int n = static_cast<int>(lines.size());
    const int firstBaseline = top ? margin + size : height - margin - (n - 1) * lineHeight - size / 3;
    std::vector<Object> objects;
    auto render = [&](int from, int to) {
      const int y0 = firstBaseline + from * lineHeight - size - 10;
      const int planeH = (to - from) * lineHeight + 30;
      Plane fill(width, planeH);
      const Fonts& fonts = faces[static_cast<std::size_t>(i) % faces.size()];
      for (int k = from; k < to; ++k)
        RenderLine(fonts, Decode(lines[static_cast<std::size_t>(k)].text),
                   lines[static_cast<std::size_t>(k)].italic, size, fill, width / 2,
                   firstBaseline + k * lineHeight - y0);
      const Plane outline = Outline(fill, dvd ? 1.5f : 3.0f);
      Object o = MakeObject(fill, outline, 0, y0);
      if (dvd && o.w > 0) {  // one 2-bit bitmap per unit, of even height
        o.h += o.h % 2;
        o.y -= y0;
        o.x -= 0;
        o.index = DvdPixels(fill, outline, o.x, o.y, o.w, std::min(o.h, planeH - o.y));
        o.index.resize(static_cast<std::size_t>(o.w) * o.h, 0);
        o.y += y0;
      }
      if (o.w > 0) objects.push_back(std::move(o));
    };
    if (twoObjects && !dvd) {
      render(0, 1);
      render(1, 2);
    } else {
      render(0, n);
    }
    std::int64_t duration = 1200 + (i * 337) % 1800;
    const std::int64_t start = t;
    if (dvd) {
      // The stop delay counts in 1024/90000 s; the truth is what it says.
      const int delay = static_cast<int>(duration * 90 / 1024);
      duration = delay * 1024 / 90;
      char line[96];
      std::snprintf(line, sizeof line, "timestamp: %02lld:%02lld:%02lld:%03lld, filepos: %09zx\n",
                    static_cast<long long>(start / 3600000), static_cast<long long>(start / 60000 % 60),
                    static_cast<long long>(start / 1000 % 60), static_cast<long long>(start % 1000),
                    sub.size());
      idxTimes += line;
      const Object& o = objects.front();
      sub += Packs(SubpictureUnit(o.index, o.x, o.y, o.w, o.h, colour.b > 0 ? 1 : 4, delay), start * 90);
    }
    const std::int64_t end = start + duration;
    if (!dvd) {
      EncodeDisplaySet(sup, start * 90, number++, width, height, objects, colour, true);
      EncodeDisplaySet(sup, end * 90, number++, width, height, {}, colour, false);
    }
    t = end + 200 + (i * 211) % 900;

    ts::TruthCue cue;
    cue.startMs = start;
    cue.endMs = end;
    if (top) cue.text = "{\\an8}";
    for (int k = 0; k < n; ++k) {
      if (k) cue.text += '\n';
      const Line& l = lines[static_cast<std::size_t>(k)];
      cue.text += l.italic ? "<i>" + l.text + "</i>" : l.text;
    }
    truth.push_back(cue);
  }

  const std::string stem = outDir + "/" + caseName;
  const std::string raw = dvd ? stem + ".raw.idx" : stem + ".raw.sup";
  if (dvd) {
    std::ofstream idx(raw, std::ios::binary);
    idx << "# VobSub index file, v7 (do not modify this line!)\n"
        << "size: " << width << "x" << height << "\n"
        << "palette: 000000, ffffff, 000000, 808080, ffff00, 000000, 000000, 000000, "
           "000000, 000000, 000000, 000000, 000000, 000000, 000000, 000000\n"
        << "langidx: 0\n"
        << "id: en, index: 0\n"
        << idxTimes;
    std::ofstream(stem + ".raw.sub", std::ios::binary) << sub;
  } else {
    std::ofstream(raw, std::ios::binary) << sup;
  }
  if (!ts::WriteTruth(stem + ".tsv", truth)) return 1;
  const std::string mux = "mkvmerge -q -o " + Escape(stem + ".mkv") + " --language 0:" +
                          chosen->language + " " + Escape(raw);
  if (std::system(mux.c_str()) != 0) {
    std::cerr << "mkvmerge failed: " << mux << "\n";
    return 1;
  }
  const std::string extract =
      "mkvextract " + Escape(stem + ".mkv") + " tracks 0:" + Escape(stem + (dvd ? ".idx" : ".sup")) +
      " >/dev/null";
  if (std::system(extract.c_str()) != 0) {
    std::cerr << "mkvextract failed\n";
    return 1;
  }
  return 0;
}
