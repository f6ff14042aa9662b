#pragma once

// Subtitle cues as text and their SRT form: what every subtitle conversion
// (OCR of image subtitles, ASS/SSA and WebVTT to SRT) produces and writes.

#include <cstdint>
#include <string>
#include <vector>

namespace vessora::subtitles {

// One cue as a player shows it. `text` is UTF-8 with "\n" between lines and
// SRT's few tags (<i>, <b>, <u>) where the source had them; a cue shown at
// the top of the picture starts with "{\an8}" (SRT readers take the ASS
// position tags {\an1}..{\an9}; any of them may lead the text).
struct Cue {
  std::int64_t startMs = 0;
  std::int64_t endMs = 0;  // > startMs for a cue that shows at all
  std::string text;
};

// "HH:MM:SS,mmm" for a time in milliseconds (negative times clamp to 0;
// hours keep counting past 99).
std::string FormatSrtTime(std::int64_t ms);

// The cues as one SRT document: numbered from 1 in the order given, "\n"
// line ends, a blank line after each cue, no byte order mark. Cues with an
// empty text or an end not after their start are left out (and not
// numbered); line breaks inside a text are "\n", blank lines inside a text
// (which would end the cue for a reader) are dropped.
std::string SrtDocument(const std::vector<Cue>& cues);

}  // namespace vessora::subtitles
