#pragma once

// What one file of a batch holds, as a flat list of the items that can be
// extracted from it, read once from the tree of a loaded extractor
// (TMkvExtractor::LoadFromIdentification, which the batch uses, or
// LoadFromFile: the report checked against mkvmerge's identification).
//
// Plain data: copyable, no reference to the extractor or its tree remains.
// Everything here may be used from any thread.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vessora/model/track_details.h"

namespace vessora {

class TMkvInfo;
class TMkvExtractor;

enum class ItemKind {
  Video,
  Audio,
  Subtitles,
  Attachment,
  Chapters,
  Tags,
  Timestamps,  // the timestamps of one track (mkvextract timestamps_v2)
  CueSheet,    // a cue sheet made from the chapters and tags (mkvextract cuesheet)
};

// Every kind, in the order a file's items are listed and extracted.
inline constexpr ItemKind kAllItemKinds[] = {
    ItemKind::Video,    ItemKind::Audio, ItemKind::Subtitles,  ItemKind::Attachment,
    ItemKind::Chapters, ItemKind::Tags,  ItemKind::Timestamps, ItemKind::CueSheet};

// The kind's word in rules and in the {type} placeholder: "video", "audio",
// "subtitles", "attachments", "chapters", "tags", "timestamps", "cuesheet".
std::string_view KindName(ItemKind kind);

// The kind for a word of a rule, ASCII case ignored: the KindName words and
// the short forms "v", "a", "s", "subs", "subtitle", "attachment", "att",
// "chapter", "tag", "timestamp", "cue". nullopt for anything else.
std::optional<ItemKind> ParseKindName(std::string_view word);

// True for the kinds that belong to one track (video, audio, subtitles and a
// track's timestamps): they have a language, a codec, a name and flags.
bool IsTrackKind(ItemKind kind);

struct BatchItem {
  ItemKind kind = ItemKind::Video;
  // The item number of the single-file list: the track's 1-based position
  // among the tracks (also for its timestamps), the attachment's 1-based
  // position among the attachments; 0 for chapters, tags and the cue sheet.
  int number = 0;
  // The id mkvextract takes: the track id (number - 1 + the tool's first
  // track id) for tracks and timestamps, the attachment id (= number) for
  // attachments; -1 for chapters, tags and the cue sheet.
  long toolId = -1;
  // Track kinds only (empty for the others):
  std::string language;       // ISO 639-2 as the file has it; "eng" when it has none
  std::string languageBcp47;  // the file's BCP 47 value; empty when it has none
  std::string codecId;
  std::string trackName;      // empty when the track has none
  bool isDefault = false;     // the "default track" flag (Matroska's default: set)
  bool isForced = false;      // the "forced display" flag (default: not set)
  // Everything else known about the track (its flags again among them);
  // its statistics from the file's statistics tags, or from ReadTrackSizes.
  TrackDetails details;
  // Attachments only: the name stored in the file (as it is: it may hold
  // separators, control characters or be empty) and its MIME type.
  std::string storedName;
  std::string mimeType;
  std::string description;      // empty when there is none
  std::optional<std::uint64_t> size;  // bytes
};

// The key of the single-file item list's line for `item` ("tracks=N",
// "attachments=N", "chapters", as TMkvExtractor::ItemList makes them);
// empty for the kinds that list has no line for (tags, timestamps, the cue
// sheet).
std::string ItemListKey(const BatchItem& item);

// What of its source an output of `item` holds, as the record of outputs
// names it: "tracks=N", "attachments=N", "chapters", "tags",
// "timestamps=N", "cuesheet" (the same words the single-file run uses).
std::string RecordItemKey(const BatchItem& item);

struct FileContents {
  std::string path;  // the source's absolute path
  std::vector<BatchItem> items;  // in kAllItemKinds order; tracks by number
  // The file is cut short: the items are those the tools read before the
  // break (LoadResult::incomplete).
  bool incomplete = false;
  std::optional<std::uint64_t> durationNs;  // the segment's duration
};

// Reads the items of a loaded file. Tracks of a type other than video, audio
// and subtitles (and empty places the identification left) give no track
// item but keep their numbers; every track of one of those three types also
// gives one Timestamps item. A Chapters item when the file has chapter
// atoms, a Tags item when it has tags, and a CueSheet item when it has
// chapters. `trackIdBase` is the id mkvextract gives the first track
// (TMkvExtractor::TrackIndexBase); `hasTags` whether the file holds tags
// (TMkvExtractor::HasTags(): the report seldom shows them).
FileContents ReadContents(const TMkvInfo& info, const std::string& path, int trackIdBase,
                          bool hasTags = false);
// The same for an extractor whose LoadFromFile or LoadFromIdentification
// succeeded.
FileContents ReadContents(const TMkvExtractor& loaded);

// Completes the statistics of the tracks of `contents` that have no size,
// by reading the whole file once with `mkvinfo --track-info --summary` (the
// tools in `toolFolder`; it counts what the clusters hold, so it takes as
// long as reading the file does). Blocks the caller. `progress`, when
// given, is called now and then with how far the tool has read (0..100, by
// the timestamps it reports against contents.durationNs; 0 while that is
// unknown); returning false ends the tool at once. False when the tool
// could not run, failed or was ended, or counted no track of the file;
// `contents` is then as it was. Nothing to complete is true at once.
bool ReadTrackSizes(FileContents& contents, const std::string& toolFolder,
                    const std::function<bool(int)>& progress = {});

// Whether some track of `contents` has no size.
bool LacksTrackSizes(const FileContents& contents);

// The language values found in the track items of `files`: each language
// once, however it is spelt (CanonicalLanguage: "fre", "fra" and "fr" are
// one, shown as first seen; "zh-Hans" stays apart from "chi"), sorted by
// that canonical spelling, for offering in a rule editor.
std::vector<std::string> LanguagesOf(const std::vector<FileContents>& files);

}  // namespace vessora
