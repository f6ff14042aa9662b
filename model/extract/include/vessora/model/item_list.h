#pragma once

// The logic shared by the main window and the command line: turning a report
// tree into the lines of the item list, and checked item keys into the
// extractor's Extract calls.

#include <string>
#include <vector>

namespace vessora {

class TMkvInfo;

// The lines of the item list: captions and item keys, index for index.
// Keys are "tracks=N", "attachments=N" (N the 1-based item number) or the
// bare "chapters".
struct TrackItems {
  std::vector<std::string> Captions;
  std::vector<std::string> Keys;
};

// Reads the tracks, attachments and chapters of the loaded report into one
// caption and one key per line: tracks first, then attachments, then at most
// one chapters line.
TrackItems ComposeTrackItems(const TMkvInfo& info);

// The mode names in the order the window runs them.
inline constexpr const char* kExtractModes[] = {"tracks", "attachments",
                                                "chapters"};

// One call of TMkvExtractor::Extract.
struct ExtractCall {
  std::string Mode;    // "tracks", "attachments" or "chapters"
  std::string Tracks;  // item numbers, each followed by "," ("0," for chapters)
};

// Groups the keys of the checked lines (in list order) into at most three
// calls, tracks first, then attachments, then chapters. Within a call the
// numbers follow the text order of the "name=value" requests, without regard
// to case (so 1, 10, 2), each followed by a comma.
std::vector<ExtractCall> GroupCheckedKeys(const std::vector<std::string>& checkedKeys);

}  // namespace vessora
