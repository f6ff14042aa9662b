#pragma once

// Text subtitles without the UTF-8 byte-order mark that mkvextract writes
// at their start: some televisions and players refuse a file that has one,
// and the tool (v74) has no option to leave it out.

#include <string>
#include <string_view>
#include <vector>

namespace vessora {

// Whether `path` names a text subtitle file by its extension (.srt, .ssa,
// .ass, .vtt, .usf; ASCII case ignored).
bool IsTextSubtitleFile(std::string_view path);

struct BomRemoval {
  std::vector<std::string> rewritten;  // files that had a mark and lost it
  // Files that could not be rewritten, each with the system's reason
  // ("PATH: reason"); they are left exactly as the tool wrote them.
  std::vector<std::string> failed;
};

// Removes the UTF-8 byte-order mark from the start of every text subtitle
// file among `paths` (others, and files without a mark, are left alone).
// Each file is replaced safely: its new contents go into a temporary file
// beside it, which is then renamed over it (platform::ReplaceFileAtomically),
// so that a failure at any point leaves the old file whole.
BomRemoval RemoveByteOrderMarks(const std::vector<std::string>& paths);

}  // namespace vessora
