#include "vessora/model/batch_items.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <set>

#include "vessora/model/escape.h"
#include "vessora/model/extractor.h"
#include "vessora/model/languages.h"
#include "vessora/model/segment.h"
#include "vessora/platform/command_line.h"
#include "vessora/platform/process.h"
#include "vessora/platform/system.h"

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

std::string ItemListKey(const BatchItem& item) {
  switch (item.kind) {
    case ItemKind::Video:
    case ItemKind::Audio:
    case ItemKind::Subtitles: return "tracks=" + std::to_string(item.number);
    case ItemKind::Attachment: return "attachments=" + std::to_string(item.number);
    case ItemKind::Chapters: return "chapters";
    case ItemKind::Tags:
    case ItemKind::Timestamps:
    case ItemKind::CueSheet: return {};
  }
  return {};
}

std::string RecordItemKey(const BatchItem& item) {
  switch (item.kind) {
    case ItemKind::Tags: return "tags";
    case ItemKind::Timestamps: return "timestamps=" + std::to_string(item.number);
    case ItemKind::CueSheet: return "cuesheet";
    default: return ItemListKey(item);
  }
}

FileContents ReadContents(const TMkvInfo& info, const std::string& path, int trackIdBase,
                          bool hasTags) {
  FileContents contents;
  contents.path = path;
  const TSegment* segment = info.Segments();
  if (!segment) return contents;

  contents.durationNs = ReadSegmentDuration(info);
  const std::map<std::uint64_t, TrackStatistics> statistics = ReadStatisticsTags(*segment);
  std::vector<BatchItem> timestamps;
  if (const TSegment* tracks = segment->Get("Segment tracks")) {
    const std::optional<std::int64_t> videoStart = ReadVideoStart(*tracks);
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
      item.details = ReadTrackDetails(track);
      item.details.videoStartNs = videoStart;
      item.isDefault = item.details.isDefault;
      item.isForced = item.details.isForced;
      if (item.details.uid)
        if (auto found = statistics.find(*item.details.uid); found != statistics.end())
          item.details.statistics = found->second;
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
      item.description = attachment.GetValue("File description");
      const std::string size = attachment.GetValue("File data, size");
      std::uint64_t bytes = 0;
      if (auto [end, ec] = std::from_chars(size.data(), size.data() + size.size(), bytes);
          ec == std::errc() && end == size.data() + size.size() && !size.empty())
        item.size = bytes;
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

bool LacksTrackSizes(const FileContents& contents) {
  return std::any_of(contents.items.begin(), contents.items.end(), [](const BatchItem& item) {
    return IsTrackKind(item.kind) && !item.details.statistics.bytes;
  });
}

bool ReadTrackSizes(FileContents& contents, const std::string& toolFolder,
                    const std::function<bool(int)>& progress) {
  if (!LacksTrackSizes(contents)) return true;
  const std::string command =
      platform::QuoteArgument(toolFolder + platform::ExecutableName("mkvinfo")) +
      " --ui-language " + platform::EnglishUiLanguage() + " --summary --track-info " +
      platform::QuoteArgument(platform::ToolPath(platform::AbsolutePath(contents.path)));
  platform::ChildProcess child;
  if (child.Start(command, platform::ChildProcess::Streams::SeparateNoInput) !=
      platform::StartResult::Started)
    return false;
  // One line per frame: only the counts at the end are kept, and the last
  // timestamp read for the progress.
  std::string counts, line;
  int percent = 0;
  char buffer[65536];
  auto take = [&](std::string_view piece) {
    for (char c : piece) {
      if (c != '\n') {
        line += c;
        continue;
      }
      if (line.starts_with("Statistics for track number ")) {
        counts.append(line).push_back('\n');
      } else if (const std::size_t at = line.find(", timestamp ");
                 at != std::string::npos && contents.durationNs && *contents.durationNs > 0) {
        if (const auto ns = ParseReportDuration(
                std::string_view(line).substr(at + 12, line.find(',', at + 12) - at - 12)))
          percent = static_cast<int>(std::min<std::uint64_t>(*ns * 100 / *contents.durationNs, 99));
      }
      line.clear();
    }
  };
  bool ended = false;
  while (child.WaitReadable(100)) {
    while (const std::size_t n = child.Read(buffer, sizeof buffer))
      take(std::string_view(buffer, n));
    // Standard error is only drained, so that the tool never blocks on it.
    while (child.Read(buffer, sizeof buffer, platform::ChildProcess::Pipe::Error) > 0) {
    }
    if (progress && !progress(percent)) {
      child.Kill();
      ended = true;
      break;
    }
    if (child.AtEnd(platform::ChildProcess::Pipe::Output) &&
        child.AtEnd(platform::ChildProcess::Pipe::Error))
      break;
  }
  if (!line.empty()) take("\n");
  const platform::ExitInfo exit = child.WaitExit();
  // Exit status 1 is a warning (a file cut short): its counts still hold.
  if (ended || exit.exitStatus < 0 || exit.exitStatus > 1) return false;
  const std::map<std::uint64_t, TrackStatistics> counted = ParseTrackInfoStatistics(counts);
  if (counted.empty()) return false;
  for (BatchItem& item : contents.items) {
    if (!IsTrackKind(item.kind) || item.details.statistics.bytes || !item.details.trackNumber)
      continue;
    if (auto found = counted.find(*item.details.trackNumber); found != counted.end())
      item.details.statistics = found->second;
  }
  if (progress) progress(100);
  return true;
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
