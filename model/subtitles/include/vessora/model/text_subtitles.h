#pragma once

// Text subtitle tracks as SRT cues: ASS and SSA scripts, WebVTT and SRT as
// mkvextract writes them (UTF-8; a byte order mark and CRLF line ends are
// accepted). Pure functions of the text, safe on any thread; no tools run.
//
// What the cues promise, for every format:
// - Times are the source's own, exact (ASS centiseconds as milliseconds).
// - Only italic, bold and underline survive, as <i>, <b>, <u>: properly
//   nested, opened only around text and closed at every line end. A style's
//   own italic/bold/underline counts as if tagged. Colours, fonts, sizes,
//   karaoke, animation, clipping and the rest are dropped.
// - A position other than bottom centre leads the text as one "{\anN}"
//   (ASS \anN, legacy \aN, a style's Alignment; WebVTT top placement as
//   {\an8}); \pos and \move are not positions SRT can say and go.
// - ASS drawings (\p1 .. \p0) are dropped, and an event with nothing else
//   goes; Comment lines and other non-dialogue events go.
//
// Overlapping events: the cues never overlap within one position. Where
// events overlap, the time is split into ranges in which the set of shown
// lines is the same, and each range becomes one cue with every line shown
// then, in the order the lines appeared (start time, then layer, then the
// order in the file); ranges next to each other with the same text join.
// This is what a player of the source shows at each moment, and it reads
// the same in every SRT reader: many (TV sets, some players) show only one
// cue at a time and would drop or flicker overlapping ones. Events at
// different positions stay separate cues (they may overlap in time), since
// one cue has one position. An event on another layer with exactly the
// text of one already shown (a glow or shadow copy drawn under it) adds no
// line, as a player draws the two in one place.
//
// WebVTT: the header and NOTE/STYLE/REGION blocks, cue identifiers and cue
// settings go; a cue whose `line:` puts it in the upper half (a line number
// counted from the top, 0 and up, or a percentage under 50) is {\an8}.
// <i>, <b>, <u> are kept; <c>, <v Name> (the voice's name is not shown),
// <lang>, <ruby> tags and timestamp tags go with their text kept, except a
// ruby annotation (<rt>), which would otherwise run into the base text.
// Entities are decoded.
//
// SRT: cues are cleaned (tags other than <i>, <b>, <u> and one leading
// {\anN} dropped, blank lines dropped) and put in time order; SrtDocument
// numbers them afresh.

#include <string>
#include <string_view>
#include <vector>

#include "vessora/model/srt.h"

namespace vessora::subtitles {

enum class TextFormat { Ass, Ssa, WebVtt, Srt };

struct TextResult {
  enum class Code {
    Converted,   // `cues` holds the cues (possibly none: a track may be empty)
    Unreadable,  // the file could not be read; `detail` is the system's reason
                 // (empty for a file that is not there)
    Failed       // the text is not in the format; `detail` is the first line
                 // that shows it (its number, from 1), or empty
  };
  Code code = Code::Failed;
  std::string detail;
  std::vector<Cue> cues;  // in time order
};

// Converts the subtitle file at `path` (as mkvextract writes the track).
TextResult ConvertTextSubtitles(const std::string& path, TextFormat format);

// The same over the file's text in memory.
TextResult ConvertTextSubtitlesText(std::string_view text, TextFormat format);

}  // namespace vessora::subtitles
