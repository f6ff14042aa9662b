#pragma once

// Image subtitles decoded into what a viewer sees: for each time span the
// bitmaps on the screen, where they are and how large the frame is. Blu-ray
// PGS (the .sup file mkvextract writes) and DVD VobSub (.idx + .sub). Pure
// functions over bytes: no files, no threads, no tools.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace vessora::subtitles {

// One bitmap on the screen. `argb` holds width*height pixels, row by row,
// each 0xAARRGGBB with straight (not premultiplied) alpha; 0 alpha is clear.
struct SubtitleBitmap {
  int x = 0;  // top left corner in the frame
  int y = 0;
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> argb;
};

// What the screen shows from `startPts` until `endPts` (90 kHz ticks, the
// streams' own clock; milliseconds are ticks / 90). `endPts` is -1 when the
// stream ends while the image is still shown. `bitmaps` are in the stream's
// order (not necessarily top to bottom) and never empty.
struct SubtitleImage {
  std::int64_t startPts = 0;
  std::int64_t endPts = -1;
  int frameWidth = 0;
  int frameHeight = 0;
  std::vector<SubtitleBitmap> bitmaps;
};

// The images of a PGS stream: display sets made of segments ("PG", PTS,
// DTS, type, length) of the kinds composition, window, palette, object
// (split over several segments when large) and end. A composition shows its
// objects (cropped where it says so) with the palette it names, until the
// next composition replaces or clears it; a composition that only updates
// the palette makes a new image. Images whose pixels are all clear are left
// out. Palette entries (Y, Cr, Cb, alpha) become RGB with BT.709 for frames
// taller than 576 lines, BT.601 otherwise, limited range.
// std::nullopt when `data` is not a PGS stream (no first segment header);
// a stream cut short keeps what was complete before the cut.
std::optional<std::vector<SubtitleImage>> DecodePgs(std::string_view data);

// The images of a VobSub track: `idx` is the text of the .idx file (frame
// "size", the 16 colour "palette", "timestamp: ..., filepos: ..." lines),
// `sub` the bytes of the .sub (MPEG program stream packs carrying the
// subpicture units in private stream 1). Each subpicture unit's control
// sequences give its colours (indices into the palette), contrast (alpha),
// area and field offsets and its start and stop delays; a unit without a
// stop command ends where the next one starts. A unit's time is the .idx
// timestamp of the pack where it starts (what mkvextract writes from the
// Matroska blocks), else its PES presentation time; the delays add to it.
// std::nullopt when `idx` names no frame size or palette, or `sub` holds no
// subpicture unit.
std::optional<std::vector<SubtitleImage>> DecodeVobSub(std::string_view idx, std::string_view sub);

}  // namespace vessora::subtitles
