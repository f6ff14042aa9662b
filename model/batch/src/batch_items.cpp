#include "vessora/model/batch_items.h"

#include <algorithm>
#include <set>

#include "vessora/model/escape.h"
#include "vessora/model/extractor.h"
#include "vessora/model/languages.h"
#include "vessora/model/segment.h"

namespace vessora {
namespace {

struct KindWords {
  ItemKind kind;
  std::string_view name;
};

constexpr KindWords kKindWords[] = {
    {ItemKind::Video, "video"},
    {ItemKind::Audio, "audio"},
    {ItemKind::Subtitles, "subtitles"},
    {ItemKind::Attachment, "attachments"},
    {ItemKind::Chapters, "chapters"},
    {ItemKind::Tags, "tags"},
    {ItemKind::Timestamps, "timestamps"},
    {ItemKind::CueSheet, "cuesheet"},
};

struct ShortWord {
  std::string_view word;
  ItemKind kind;
};

constexpr ShortWord kShortWords[] = {
    {"v", ItemKind::Video},          {"a", ItemKind::Audio},
    {"s", ItemKind::Subtitles},      {"subs", ItemKind::Subtitles},
    {"subtitle", ItemKind::Subtitles}, {"attachment", ItemKind::Attachment},
    {"att", ItemKind::Attachment},   {"chapter", ItemKind::Chapters},
    {"tag", ItemKind::Tags},         {"timestamp", ItemKind::Timestamps},
    {"cue", ItemKind::CueSheet},
};

std::optional<ItemKind> KindOfTrackType(std::string_view type) {
  if (type == "video") return ItemKind::Video;
  if (type == "audio") return ItemKind::Audio;
  if (type == "subtitles") return ItemKind::Subtitles;
  return std::nullopt;
}

// Matroska's defaults apply where the report leaves a flag out.
bool Flag(const TSegment& track, std::string_view label, bool fallback) {
  const std::string value = track.GetValue(label);
  if (value == "0") return false;
  if (value == "1") return true;
  return fallback;
}

std::string FoldAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

}  // namespace

std::string_view KindName(ItemKind kind) {
  for (const KindWords& words : kKindWords)
    if (words.kind == kind) return words.name;
  return {};
}

std::optional<ItemKind> ParseKindName(std::string_view word) {
  const std::string folded = FoldAscii(word);
  for (const KindWords& words : kKindWords)
    if (folded == words.name) return words.kind;
  for (const ShortWord& entry : kShortWords)
    if (folded == entry.word) return entry.kind;
  return std::nullopt;
}

bool IsTrackKind(ItemKind kind) {
  return kind == ItemKind::Video || kind == ItemKind::Audio || kind == ItemKind::Subtitles ||
         kind == ItemKind::Timestamps;
}

FileContents ReadContents(const TMkvInfo& info, const std::string& path, int trackIdBase,
                          bool hasTags) {
  FileContents contents;
  contents.path = path;
  const TSegment* segment = info.Segments();
  if (!segment) return contents;

  std::vector<BatchItem> timestamps;
  if (const TSegment* tracks = segment->Get("Segment tracks")) {
    for (int i = 0; i < tracks->Count(); ++i) {
      const TSegment& track = *tracks->Get(i);
      const std::optional<ItemKind> kind = KindOfTrackType(track.GetValue("Track type"));
      if (!kind) continue;
      BatchItem item;
      item.kind = *kind;
      item.number = i + 1;
      item.toolId = i + trackIdBase;
      item.language = track.GetValue("Language");
      if (item.language.empty()) item.language = "eng";
      item.languageBcp47 = track.GetValue("Language (IETF BCP 47)");
      item.codecId = track.GetValue("Codec ID");
      item.trackName = track.GetValue("Name");
      item.isDefault = Flag(track, "\"Default track\" flag", true);
      item.isForced = Flag(track, "\"Forced display\" flag", false);
      contents.items.push_back(item);
      item.kind = ItemKind::Timestamps;
      timestamps.push_back(std::move(item));
    }
  }
  // Video, audio and subtitles in the order of kAllItemKinds, each by number.
  std::stable_sort(contents.items.begin(), contents.items.end(),
                   [](const BatchItem& a, const BatchItem& b) { return a.kind < b.kind; });
  if (const TSegment* attachments = segment->Get("Attachments")) {
    for (int i = 0; i < attachments->Count(); ++i) {
      const TSegment& attachment = *attachments->Get(i);
      // An empty place of an identification-built tree is no attachment.
      if (attachment.Count() == 0) continue;
      BatchItem item;
      item.kind = ItemKind::Attachment;
      item.number = i + 1;
      item.toolId = i + 1;
      item.storedName = attachment.GetValue("File name");
      item.mimeType = attachment.GetValue("Mime type");
      contents.items.push_back(std::move(item));
    }
  }
  auto addWhole = [&](ItemKind kind) {
    BatchItem item;
    item.kind = kind;
    contents.items.push_back(std::move(item));
  };
  const bool chapters = segment->Get("Chapters") != nullptr;
  if (chapters) addWhole(ItemKind::Chapters);
  if (hasTags) addWhole(ItemKind::Tags);
  for (BatchItem& item : timestamps) contents.items.push_back(std::move(item));
  if (chapters) addWhole(ItemKind::CueSheet);
  return contents;
}

FileContents ReadContents(const TMkvExtractor& loaded) {
  FileContents contents =
      ReadContents(loaded.Report(), loaded.FileName(), loaded.TrackIndexBase, loaded.HasTags());
  contents.incomplete = loaded.LoadResult().incomplete;
  return contents;
}

std::vector<std::string> LanguagesOf(const std::vector<FileContents>& files) {
  // Keyed by the canonical spelling, so that "ZH-hans" and "zh-Hans" are
  // one, and so are "fre", "fra" and "fr"; the first spelling seen is kept.
  std::vector<std::pair<std::string, std::string>> found;
  std::set<std::string> seen;
  auto add = [&](const std::string& value) {
    if (value.empty()) return;
    std::string folded = CanonicalLanguage(value);
    if (seen.insert(folded).second) found.emplace_back(std::move(folded), value);
  };
  for (const FileContents& file : files)
    for (const BatchItem& item : file.items)
      if (IsTrackKind(item.kind)) {
        add(item.language);
        add(item.languageBcp47);
      }
  std::sort(found.begin(), found.end());
  std::vector<std::string> languages;
  for (auto& [folded, value] : found) languages.push_back(std::move(value));
  return languages;
}

}  // namespace vessora
