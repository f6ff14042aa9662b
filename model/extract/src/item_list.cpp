#include "vessora/model/item_list.h"

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <string_view>

#include "vessora/model/segment.h"

namespace vessora {

namespace {

std::string Concat(std::initializer_list<std::string_view> parts) {
  std::size_t size = 0;
  for (std::string_view part : parts) size += part.size();
  std::string out;
  out.reserve(size);
  for (std::string_view part : parts) out.append(part);
  return out;
}

// The Matroska defaults of an audio track's Channels and SamplingFrequency.
constexpr std::string_view kDefaultChannels = "1";
constexpr std::string_view kDefaultSamplingFrequency = "8000";

std::string ValueOr(const TSegment* node, std::string_view name, std::string_view fallback) {
  std::string value = node ? node->GetValue(name) : std::string();
  return value.empty() ? std::string(fallback) : value;
}

ListedItem TrackItem(const TSegment& track) {
  ListedItem item;
  item.kind = ListedItem::Kind::Track;
  item.number = track.GetValue("Track number");
  item.type = track.GetValue("Track type");
  item.codec = track.GetValue("Codec ID");
  item.language = track.GetValue("Language");
  if (item.language.empty()) item.language = "eng";
  item.name = track.GetValue("Name");
  if (item.type == "audio") {
    // mkvinfo prints only the elements the file holds, and a muxer leaves
    // out those equal to the format's defaults (mkvmerge does for mono and
    // 8000 Hz): a missing value means the default, as it does to a player.
    // An audio track without its "Audio track" element gets them too.
    const TSegment* audio = track.Get("Audio track");
    item.channels = ValueOr(audio, "Channels", kDefaultChannels);
    item.samplingFrequency = ValueOr(audio, "Sampling frequency", kDefaultSamplingFrequency);
  }
  return item;
}

ListedItem AttachmentItem(const TSegment& attachment) {
  ListedItem item;
  item.kind = ListedItem::Kind::Attachment;
  item.fileName = attachment.GetValue("File name");
  item.mimeType = attachment.GetValue("Mime type");
  item.size = attachment.GetValue("File data, size");
  item.description = attachment.GetValue("File description");
  return item;
}

// Several editions count as one chapter each; a single edition counts its
// chapter atoms, not the identifiers and flags beside them.
int ChapterCount(const TSegment& chapters) {
  if (chapters.Count() >= 2) return chapters.Count();
  if (chapters.Count() == 0) return 0;
  const auto children = chapters.Get(0)->SubSegments();
  return static_cast<int>(std::count_if(
      children.begin(), children.end(),
      [](const TSegment* child) { return child->Name == "ChapterAtom"; }));
}

char FoldAscii(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool LessAsciiFold(std::string_view a, std::string_view b) {
  return std::lexicographical_compare(
      a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return static_cast<unsigned char>(FoldAscii(x)) <
               static_cast<unsigned char>(FoldAscii(y));
      });
}

struct Request {
  std::string text;  // "name=value", the form the order is taken from
  std::size_t nameLength;
  std::string_view Name() const {
    return std::string_view(text).substr(0, nameLength);
  }
  std::string_view Value() const {
    return std::string_view(text).substr(nameLength + 1);
  }
};

}  // namespace

TrackItems ComposeTrackItems(const TMkvInfo& info) {
  TrackItems items;
  const TSegment* segment = info.Segments();
  if (!segment) return items;

  if (const TSegment* tracks = segment->Get("Segment tracks")) {
    for (int i = 0; i < tracks->Count(); ++i) {
      items.Items.push_back(TrackItem(*tracks->Get(i)));
      items.Keys.push_back(Concat({"tracks=", std::to_string(i + 1)}));
    }
  }
  if (const TSegment* attachments = segment->Get("Attachments")) {
    for (int i = 0; i < attachments->Count(); ++i) {
      items.Items.push_back(AttachmentItem(*attachments->Get(i)));
      items.Keys.push_back(Concat({"attachments=", std::to_string(i + 1)}));
    }
  }
  if (const TSegment* chapters = segment->Get("Chapters")) {
    ListedItem item;
    item.kind = ListedItem::Kind::Chapters;
    item.chapterCount = ChapterCount(*chapters);
    items.Items.push_back(std::move(item));
    items.Keys.push_back("chapters");
  }
  return items;
}

std::vector<ExtractCall> GroupCheckedKeys(
    const std::vector<std::string>& checkedKeys) {
  std::vector<Request> requests;
  requests.reserve(checkedKeys.size());
  for (const std::string& key : checkedKeys) {
    const std::size_t eq = key.find('=');
    // The chapters line has no number; the extractor only needs some entry.
    if (eq == std::string::npos) {
      requests.push_back({Concat({key, "=0"}), key.size()});
    } else {
      requests.push_back({key, eq});
    }
  }
  // Requests sort as text, so the numbers come 1, 10, 2; equal texts keep
  // their list order.
  std::stable_sort(requests.begin(), requests.end(),
                   [](const Request& a, const Request& b) {
                     return LessAsciiFold(a.text, b.text);
                   });

  std::vector<ExtractCall> calls;
  for (const char* mode : kExtractModes) {
    std::string joined;
    for (const Request& request : requests) {
      if (request.Name() == mode) {
        joined.append(request.Value());
        joined.push_back(',');
      }
    }
    if (!joined.empty()) calls.push_back({mode, std::move(joined)});
  }
  return calls;
}

}  // namespace vessora
