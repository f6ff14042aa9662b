#pragma once

// Turning a subtitle image into the line images Tesseract reads: the text
// plane separated from its outline, black text on white, one image per line
// in reading order, slant measured. Pure functions; no Tesseract.

#include <array>
#include <cstdint>
#include <vector>

#include "vessora/model/subtitle_images.h"

namespace vessora::subtitles {

// A grey image, 0 black .. 255 white, row by row.
struct GreyImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;
};

// One line of text of a subtitle image, ready for OCR.
struct TextLine {
  GreyImage image;     // black text on white with a margin, upright, scaled
  double slant = 0;    // the glyphs' slant measured before it was undone (dx/dy, right leaning > 0)
  bool italic = false; // slant as italic type has it
  int top = 0;         // where the line lies in the frame (for reading order)
  // The line starts (ends) with a music note, which OCR misreads: the note
  // is blanked out of `image` and goes back into the text as "♪".
  bool noteFirst = false;
  bool noteLast = false;
};

// Whether the glyph in `box` of a black-on-white image (ink below 128) is
// an eighth note: a filled head at the bottom left, above it only thin
// strokes (stem, flag) lying to the right of the head. `lineHeight` is the height of the
// line's text.
bool LooksLikeNote(const GreyImage& image, int left, int top, int width, int height, int lineHeight);

// The leftmost and rightmost glyphs (8-connected ink) of a line image as
// boxes {left, top, width, height}; empty when there is no ink.
std::vector<std::array<int, 4>> OuterGlyphs(const GreyImage& image);

// The ink of a bitmap: how much each pixel belongs to the text (0..255).
// The text plane is told from the outline by where each lies, not by colour
// or palette index: of the two groups of opaque pixels (split by
// brightness), the outline is the one that borders the clear background.
std::vector<std::uint8_t> TextInk(const SubtitleBitmap& bitmap);

// The lines of an image, top to bottom: each bitmap's ink split where
// empty rows separate lines, sheared upright when slanted, scaled so that
// the line's body is `lineHeight` pixels tall.
std::vector<TextLine> PrepareLines(const SubtitleImage& image, int lineHeight);

}  // namespace vessora::subtitles
