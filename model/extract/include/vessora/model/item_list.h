#pragma once

// The logic shared by the main window and the command line: turning a report
// tree into the lines of the item list, and checked item keys into the
// extractor's Extract calls.

#include <string>
#include <vector>

namespace vessora {

class TMkvInfo;

// One line of the item list as the report gives it; each front end words
// its caption. Values are the report's text (UTF-8), empty where the report
// has none.
struct ListedItem {
  enum class Kind { Track, Attachment, Chapters };
  Kind kind = Kind::Track;
  // Track: its "Track number", "Track type" ("video", "audio", ...),
  // "Codec ID", "Language" ("eng", Matroska's default, when the report has
  // none) and "Name".
  std::string number;
  std::string type;
  std::string codec;
  std::string language;
  std::string name;
  // Audio tracks: channels and sampling frequency, Matroska's defaults ("1",
  // "8000") where the report leaves them out. Empty for other tracks.
  std::string channels;
  std::string samplingFrequency;
  // Attachment: its "File name", "Mime type", "File data, size" (bytes) and
  // "File description".
  std::string fileName;
  std::string mimeType;
  std::string size;
  std::string description;
  // Chapters: the editions when there are several, else the chapter atoms
  // of the one edition.
  int chapterCount = 0;
};

// The lines of the item list: items and item keys, index for index.
// Keys are "tracks=N", "attachments=N" (N the 1-based item number) or the
// bare "chapters".
struct TrackItems {
  std::vector<ListedItem> Items;
  std::vector<std::string> Keys;
};

// Reads the tracks, attachments and chapters of the loaded report into one
// item and one key per line: tracks first, then attachments, then at most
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
