#pragma once

// mkvinfo 20.0.0 renamed several elements of its report. The tree readers
// use the older names; this rewrites a current report into them, line by
// line, from one table. An older report passes through unchanged.

#include <string>
#include <string_view>

namespace vessora {

// Returns `report` with the current element names rewritten to the older
// ones ("Tracks" -> "Segment tracks", "Track" -> "A track", the track-ID
// remark after "Track number" dropped, "MIME type" -> "Mime type",
// "File data: size N" -> "File data, size: N", "Edition entry" ->
// "EditionEntry", "Chapter atom" -> "ChapterAtom"). Tree markers and line
// breaks are kept as they are.
std::string NormalizeReportNames(std::string_view report);

}  // namespace vessora
