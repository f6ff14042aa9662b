#include <algorithm>
#include <array>
#include <cstdlib>
#include <map>
#include <string>

#include "vessora/model/subtitle_images.h"

namespace vessora::subtitles {

namespace {

struct IdxFile {
  int width = 0, height = 0;
  std::array<std::uint32_t, 16> palette{};
  bool havePalette = false;
  std::map<std::size_t, std::int64_t> times;  // file position -> 90 kHz
};

IdxFile ReadIdx(std::string_view text) {
  IdxFile idx;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string line(text.substr(start, end - start));
    start = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.rfind("size:", 0) == 0) {
      const char* p = line.c_str() + 5;
      char* next = nullptr;
      idx.width = static_cast<int>(std::strtol(p, &next, 10));
      if (next && *next == 'x') idx.height = static_cast<int>(std::strtol(next + 1, nullptr, 10));
    } else if (line.rfind("palette:", 0) == 0) {
      const char* p = line.c_str() + 8;
      int k = 0;
      for (; k < 16; ++k) {
        while (*p == ' ' || *p == ',') ++p;
        char* next = nullptr;
        const unsigned long v = std::strtoul(p, &next, 16);
        if (next == p) break;
        idx.palette[static_cast<std::size_t>(k)] = static_cast<std::uint32_t>(v & 0xFFFFFF);
        p = next;
      }
      idx.havePalette = k == 16;
    } else if (line.rfind("timestamp:", 0) == 0) {
      int h = 0, m = 0, s = 0, ms = 0;
      unsigned long long pos = 0;
      if (std::sscanf(line.c_str(), "timestamp: %d:%d:%d:%d, filepos: %llx", &h, &m, &s, &ms, &pos) == 5)
        idx.times[static_cast<std::size_t>(pos)] =
            ((static_cast<std::int64_t>(h) * 60 + m) * 60 + s) * 90000 + static_cast<std::int64_t>(ms) * 90;
    }
  }
  return idx;
}

struct Unit {
  std::size_t filePos = 0;  // of the pack where it starts
  std::int64_t pts = -1;
  std::string data;
  std::size_t expected = 0;
};

// The subpicture units of private stream 1 in the program stream, each
// joined from the packets it spans.
std::vector<Unit> ReadUnits(std::string_view sub) {
  std::vector<Unit> units;
  const auto* d = reinterpret_cast<const unsigned char*>(sub.data());
  const std::size_t n = sub.size();
  std::size_t packStart = 0;
  std::size_t i = 0;
  Unit* open = nullptr;
  while (i + 4 <= n) {
    if (!(d[i] == 0 && d[i + 1] == 0 && d[i + 2] == 1)) {
      ++i;
      continue;
    }
    const int code = d[i + 3];
    if (code == 0xBA) {  // pack header (MPEG-2: 14 bytes plus stuffing; MPEG-1: 12)
      packStart = i;
      if (i + 14 <= n && (d[i + 4] & 0xC0) == 0x40) i += 14 + (d[i + 13] & 7);
      else i += 12;
      continue;
    }
    if (i + 6 > n) break;
    const std::size_t length = static_cast<std::size_t>(d[i + 4] << 8 | d[i + 5]);
    const std::size_t bodyStart = i + 6, bodyEnd = std::min(n, bodyStart + length);
    if (code == 0xBD && bodyStart + 3 <= bodyEnd) {
      std::size_t p = bodyStart;
      std::int64_t pts = -1;
      if ((d[p] & 0xC0) == 0x80) {  // MPEG-2 PES header
        const int flags = d[p + 1];
        const std::size_t headerLength = d[p + 2];
        if ((flags & 0x80) && p + 8 <= bodyEnd)
          pts = (static_cast<std::int64_t>(d[p + 3] & 0x0E) << 29) | (d[p + 4] << 22) |
                ((d[p + 5] & 0xFE) << 14) | (d[p + 6] << 7) | (d[p + 7] >> 1);
        p += 3 + headerLength;
      }
      if (p < bodyEnd && (d[p] & 0xE0) == 0x20) {  // a subpicture stream
        ++p;
        const std::string_view payload(sub.data() + p, bodyEnd - p);
        if (!open || pts >= 0 || open->data.size() >= open->expected) {
          units.push_back(Unit{packStart, pts, std::string(), 0});
          open = &units.back();
        }
        open->data.append(payload);
        if (open->expected == 0 && open->data.size() >= 2)
          open->expected = static_cast<std::size_t>(static_cast<unsigned char>(open->data[0]) << 8 |
                                                    static_cast<unsigned char>(open->data[1]));
      }
    }
    i = bodyEnd;
  }
  return units;
}

// Decodes one field's lines (every second line from `firstLine`) from the
// nibble stream at `offset`.
void DecodeField(const std::string& data, std::size_t offset, std::size_t end, int width, int height,
                 int firstLine, std::vector<std::uint8_t>& pixels) {
  std::size_t nibble = offset * 2;
  const std::size_t lastNibble = end * 2;
  auto get = [&]() -> int {
    if (nibble >= lastNibble) return -1;
    const int byte = static_cast<unsigned char>(data[nibble / 2]);
    const int v = nibble % 2 == 0 ? byte >> 4 : byte & 0xF;
    ++nibble;
    return v;
  };
  for (int y = firstLine; y < height; y += 2) {
    int x = 0;
    while (x < width) {
      int v = get();
      if (v < 0) return;
      if (v < 0x4) {
        v = v << 4 | std::max(0, get());
        if (v < 0x10) {
          v = v << 4 | std::max(0, get());
          if (v < 0x40) v = v << 4 | std::max(0, get());
        }
      }
      int run = v >> 2;
      const int colour = v & 3;
      if (run == 0 || x + run > width) run = width - x;  // to the end of the line
      std::fill_n(pixels.begin() + static_cast<std::ptrdiff_t>(y) * width + x, run,
                  static_cast<std::uint8_t>(colour));
      x += run;
    }
    if (nibble % 2) ++nibble;  // lines start on a byte
  }
}

}  // namespace

std::optional<std::vector<SubtitleImage>> DecodeVobSub(std::string_view idxText, std::string_view sub) {
  const IdxFile idx = ReadIdx(idxText);
  if (idx.width <= 0 || idx.height <= 0 || !idx.havePalette) return std::nullopt;
  const std::vector<Unit> units = ReadUnits(sub);
  if (units.empty()) return std::nullopt;

  std::vector<SubtitleImage> images;
  for (const Unit& unit : units) {
    const std::string& d = unit.data;
    if (d.size() < 4) continue;
    auto u16 = [&](std::size_t at) {
      return at + 1 < d.size() ? static_cast<std::size_t>(static_cast<unsigned char>(d[at]) << 8 |
                                                          static_cast<unsigned char>(d[at + 1]))
                               : std::size_t{0};
    };
    const std::size_t size = std::min(d.size(), u16(0));
    std::size_t control = u16(2);
    std::int64_t time = unit.pts;
    if (const auto t = idx.times.find(unit.filePos); t != idx.times.end()) time = t->second;
    if (time < 0) continue;

    std::array<int, 4> colour{0, 1, 2, 3}, alpha{0, 15, 15, 15};
    int x1 = 0, x2 = -1, y1 = 0, y2 = -1;
    std::size_t field0 = 0, field1 = 0;
    std::int64_t startDelay = -1, stopDelay = -1;
    // The control sequences, each pointing to the next; the last to itself.
    for (int guard = 0; guard < 64 && control + 4 <= size; ++guard) {
      const std::int64_t delay = static_cast<std::int64_t>(u16(control)) * 1024;
      const std::size_t next = u16(control + 2);
      std::size_t p = control + 4;
      bool end = false;
      while (!end && p < size) {
        switch (static_cast<unsigned char>(d[p++])) {
          case 0x00:  // forced start
          case 0x01:  // start
            if (startDelay < 0) startDelay = delay;
            break;
          case 0x02:  // stop
            if (stopDelay < 0) stopDelay = delay;
            break;
          case 0x03:  // colours: emphasis 2, emphasis 1, pattern, background
            if (p + 2 > size) { end = true; break; }
            colour = {static_cast<unsigned char>(d[p + 1]) & 0xF, static_cast<unsigned char>(d[p + 1]) >> 4,
                      static_cast<unsigned char>(d[p]) & 0xF, static_cast<unsigned char>(d[p]) >> 4};
            p += 2;
            break;
          case 0x04:  // contrast, same order
            if (p + 2 > size) { end = true; break; }
            alpha = {static_cast<unsigned char>(d[p + 1]) & 0xF, static_cast<unsigned char>(d[p + 1]) >> 4,
                     static_cast<unsigned char>(d[p]) & 0xF, static_cast<unsigned char>(d[p]) >> 4};
            p += 2;
            break;
          case 0x05: {  // display area
            if (p + 6 > size) { end = true; break; }
            auto b = [&](std::size_t k) { return static_cast<int>(static_cast<unsigned char>(d[p + k])); };
            x1 = b(0) << 4 | b(1) >> 4;
            x2 = (b(1) & 0xF) << 8 | b(2);
            y1 = b(3) << 4 | b(4) >> 4;
            y2 = (b(4) & 0xF) << 8 | b(5);
            p += 6;
            break;
          }
          case 0x06:  // field offsets
            if (p + 4 > size) { end = true; break; }
            field0 = u16(p);
            field1 = u16(p + 2);
            p += 4;
            break;
          default:  // 0xFF ends the sequence; anything unknown too
            end = true;
            break;
        }
      }
      if (next == control) break;
      control = next;
    }
    const int width = x2 - x1 + 1, height = y2 - y1 + 1;
    if (startDelay < 0 || width <= 0 || height <= 0 || field0 >= size || field1 >= size) continue;
    std::vector<std::uint8_t> indices(static_cast<std::size_t>(width) * height, 0);
    const std::size_t controlStart = u16(2);
    DecodeField(d, field0, std::min(size, std::max(field1, field0) == field1 ? field1 : controlStart),
                width, height, 0, indices);
    DecodeField(d, field1, std::min(size, controlStart), width, height, 1, indices);

    SubtitleBitmap bitmap;
    bitmap.x = x1;
    bitmap.y = y1;
    bitmap.width = width;
    bitmap.height = height;
    bitmap.argb.resize(indices.size());
    std::array<std::uint32_t, 4> argb{};
    for (std::size_t k = 0; k < 4; ++k)
      argb[k] = alpha[k] ? static_cast<std::uint32_t>(alpha[k] * 17) << 24 |
                               idx.palette[static_cast<std::size_t>(colour[k])]
                         : 0;
    bool visible = false;
    for (std::size_t k = 0; k < indices.size(); ++k) {
      bitmap.argb[k] = argb[indices[k]];
      visible = visible || bitmap.argb[k] != 0;
    }
    if (!images.empty() && images.back().endPts < 0) images.back().endPts = time + startDelay;
    if (!visible) continue;
    SubtitleImage image;
    image.startPts = time + startDelay;
    image.endPts = stopDelay >= 0 ? time + stopDelay : -1;
    image.frameWidth = idx.width;
    image.frameHeight = idx.height;
    image.bitmaps.push_back(std::move(bitmap));
    images.push_back(std::move(image));
  }
  return images;
}

}  // namespace vessora::subtitles
