#include "vessora/model/identification.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <utility>
#include <nlohmann/json.hpp>

#include "vessora/model/languages.h"
#include "vessora/model/segment.h"
#include "vessora/model/track_details.h"

namespace vessora {

namespace {

using nlohmann::json;

// The report's labels of the values the batch rules read.
constexpr std::string_view kIetfLabel = "Language (IETF BCP 47)";
constexpr std::string_view kDefaultLabel = "\"Default track\" flag";
constexpr std::string_view kForcedLabel = "\"Forced display\" flag";

// Item ids come from positions in the file; one past this is taken for a
// broken identification rather than filled with that many empty places.
constexpr std::uint64_t kMaxItemId = 1u << 16;

const json* Member(const json& object, const char* key) {
  if (!object.is_object()) return nullptr;
  auto it = object.find(key);
  return it == object.end() ? nullptr : &*it;
}

std::optional<std::string> StringMember(const json& object, const char* key) {
  const json* value = Member(object, key);
  if (!value || !value->is_string()) return std::nullopt;
  return value->get<std::string>();
}

// A whole number >= 0; a fraction is cut to its whole part (mkvmerge writes
// sampling frequencies as whole hertz, mkvinfo may show a fraction).
std::optional<std::uint64_t> NumberMember(const json& object, const char* key) {
  const json* value = Member(object, key);
  if (!value) return std::nullopt;
  if (value->is_number_unsigned()) return value->get<std::uint64_t>();
  if (value->is_number_integer()) {
    const std::int64_t n = value->get<std::int64_t>();
    if (n >= 0) return static_cast<std::uint64_t>(n);
  } else if (value->is_number_float()) {
    const double d = value->get<double>();
    if (d >= 0 && d < 1.8e19) return static_cast<std::uint64_t>(d);
  }
  return std::nullopt;
}

std::optional<std::int64_t> SignedMember(const json& object, const char* key) {
  const json* value = Member(object, key);
  if (!value) return std::nullopt;
  if (value->is_number_unsigned()) {
    const std::uint64_t n = value->get<std::uint64_t>();
    if (n <= static_cast<std::uint64_t>(INT64_MAX)) return static_cast<std::int64_t>(n);
  } else if (value->is_number_integer()) {
    return value->get<std::int64_t>();
  }
  return std::nullopt;
}

// "1920x1080" as two whole numbers.
void ReadDimensions(const std::optional<std::string>& text, IdentifiedTrack& track) {
  if (!text) return;
  const std::size_t x = text->find('x');
  if (x == std::string::npos) return;
  std::uint64_t width = 0, height = 0;
  const char* begin = text->data();
  const char* end = begin + text->size();
  auto [wend, wec] = std::from_chars(begin, begin + x, width);
  auto [hend, hec] = std::from_chars(begin + x + 1, end, height);
  if (wec != std::errc() || wend != begin + x || hec != std::errc() || hend != end) return;
  track.pixelWidth = width;
  track.pixelHeight = height;
}

std::optional<bool> BoolMember(const json& object, const char* key) {
  const json* value = Member(object, key);
  if (!value || !value->is_boolean()) return std::nullopt;
  return value->get<bool>();
}

const json& ArrayMember(const json& object, const char* key) {
  static const json kEmpty = json::array();
  const json* value = Member(object, key);
  return value && value->is_array() ? *value : kEmpty;
}

IdentifiedTrack ReadTrack(const json& entry, std::uint64_t position) {
  static const json kNoProperties = json::object();
  const json* found = Member(entry, "properties");
  const json& properties = found && found->is_object() ? *found : kNoProperties;
  IdentifiedTrack track;
  track.id = NumberMember(entry, "id").value_or(position);
  track.number = NumberMember(properties, "number");
  track.type = StringMember(entry, "type").value_or("");
  track.codecId = StringMember(properties, "codec_id").value_or("");
  track.language = StringMember(properties, "language").value_or("eng");
  track.name = StringMember(properties, "track_name");
  track.languageIetf = StringMember(properties, "language_ietf");
  track.isDefault = BoolMember(properties, "default_track");
  track.isForced = BoolMember(properties, "forced_track");
  track.channels = NumberMember(properties, "audio_channels");
  track.samplingFrequency = NumberMember(properties, "audio_sampling_frequency");
  track.uid = NumberMember(properties, "uid");
  track.isEnabled = BoolMember(properties, "enabled_track");
  track.hearingImpaired = BoolMember(properties, "flag_hearing_impaired");
  track.visualImpaired = BoolMember(properties, "flag_visual_impaired");
  track.textDescriptions = BoolMember(properties, "flag_text_descriptions");
  track.original = BoolMember(properties, "flag_original");
  track.commentary = BoolMember(properties, "flag_commentary");
  track.minimumTimestamp = SignedMember(properties, "minimum_timestamp");
  ReadDimensions(StringMember(properties, "pixel_dimensions"), track);
  return track;
}

IdentifiedAttachment ReadAttachment(const json& entry, std::uint64_t position) {
  IdentifiedAttachment attachment;
  attachment.id = NumberMember(entry, "id").value_or(position + 1);
  attachment.fileName = StringMember(entry, "file_name").value_or("");
  attachment.mimeType = StringMember(entry, "content_type").value_or("");
  attachment.description = StringMember(entry, "description").value_or("");
  attachment.size = NumberMember(entry, "size").value_or(0);
  return attachment;
}

bool HasLineBreak(std::string_view text) {
  return text.find_first_of("\r\n") != std::string_view::npos;
}

// What the item list reads for `label` from the report line that mkvinfo
// prints for `value`: the line cut and trimmed as the parser does, then the
// part after the first ": " (nothing when the trimmed line has none). Sets
// `cut` when the line limit shortened it. nullopt for a value holding a line
// break, which the report cannot have shown as one line.
std::optional<std::string> ShownValue(std::string_view label, std::string_view value,
                                      bool* cut = nullptr) {
  if (HasLineBreak(value)) return std::nullopt;
  std::string line = "+ ";
  line.append(label).append(": ").append(value);
  const std::string text = StripTreeMarker(line);
  if (cut) *cut = text != TrimBlanks(std::string_view(line).substr(1));
  const std::size_t sep = text.find(": ");
  return sep == std::string::npos ? std::string() : text.substr(sep + 2);
}

bool ShowsAs(const TSegment& node, std::string_view label, std::string_view value,
             bool* cut = nullptr) {
  const std::optional<std::string> shown = ShownValue(label, value, cut);
  return shown && node.GetValue(label) == *shown;
}

std::string LanguageOrEnglish(std::string language) {
  return language.empty() ? "eng" : language;
}

// The frequency as the report shows it, cut to whole hertz; nullopt when it
// is not a number.
std::optional<std::uint64_t> WholeHertz(const std::string& text) {
  double value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || !(value >= 0) ||
      value >= 1.8e19)
    return std::nullopt;
  return static_cast<std::uint64_t>(value);
}

std::string Number(std::uint64_t n) { return std::to_string(n); }

// A flag as the report shows it: "0" or "1", absent for Matroska's default.
std::optional<bool> ReportFlag(const TSegment& node, std::string_view label, bool fallback) {
  // A missing entry reads empty; no flag the tools print is.
  const std::string value = node.GetValue(label);
  if (value.empty()) return fallback;
  if (value == "0") return false;
  if (value == "1") return true;
  return std::nullopt;
}

bool TrackMatches(const TSegment& node, const IdentifiedTrack& track, bool* nameCut) {
  if (track.number && node.GetValue("Track number") != Number(*track.number)) return false;
  if (!ShowsAs(node, "Track type", track.type)) return false;
  if (!ShowsAs(node, "Codec ID", track.codecId)) return false;
  const std::optional<std::string> language = ShownValue("Language", track.language);
  // The two tools may spell one language with its two ISO 639-2 codes
  // ("fre" and "fra"): the same language is no disagreement.
  if (!language || CanonicalLanguage(LanguageOrEnglish(node.GetValue("Language"))) !=
                       CanonicalLanguage(LanguageOrEnglish(*language)))
    return false;
  if (!ShowsAs(node, "Name", track.name.value_or(""), nameCut)) return false;
  // Compared where both sides have one: older tools know no BCP 47 value.
  if (track.languageIetf && !node.GetValue(kIetfLabel).empty() &&
      !ShowsAs(node, kIetfLabel, *track.languageIetf))
    return false;
  if (track.isDefault && ReportFlag(node, kDefaultLabel, true) != track.isDefault) return false;
  if (track.isForced && ReportFlag(node, kForcedLabel, false) != track.isForced) return false;
  // The caption shows these for audio tracks only, and only when the report
  // has them.
  if (node.GetValue("Track type") == "audio") {
    if (const TSegment* audio = node.Get("Audio track")) {
      const std::string channels = audio->GetValue("Channels");
      if (!channels.empty() && (!track.channels || channels != Number(*track.channels)))
        return false;
      const std::string frequency = audio->GetValue("Sampling frequency");
      if (!frequency.empty() &&
          (!track.samplingFrequency || WholeHertz(frequency) != track.samplingFrequency))
        return false;
    }
  }
  return true;
}

bool AttachmentMatches(const TSegment& node, const IdentifiedAttachment& attachment,
                       bool* nameCut) {
  return ShowsAs(node, "File name", attachment.fileName, nameCut) &&
         ShowsAs(node, "Mime type", attachment.mimeType) &&
         node.GetValue("File data, size") == Number(attachment.size) &&
         ShowsAs(node, "File description", attachment.description);
}

std::uint64_t ReportChapterAtoms(const TSegment* chapters) {
  std::uint64_t atoms = 0;
  if (!chapters) return 0;
  for (const TSegment* edition : chapters->SubSegments())
    for (const TSegment* child : edition->SubSegments())
      if (child->Name == "ChapterAtom") ++atoms;
  return atoms;
}

// The ids must be the positions: 0, 1, 2 ... for tracks, 1, 2, 3 ... for
// attachments.
template <typename Item>
bool IdsArePositions(const std::vector<Item>& items, std::uint64_t first) {
  for (std::size_t i = 0; i < items.size(); ++i)
    if (items[i].id != first + i) return false;
  return true;
}

// Gives the child that GetValue(label) reads the text "<label>: <value>"
// (the parent's "name=value" entries follow the children's names).
void SetValue(TSegment& node, std::string_view label, const std::string& value) {
  const std::vector<std::string> entries = node.Strings();
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const std::string& entry = entries[i];
    const std::size_t eq = entry.find('=');
    if (eq == std::string::npos ||
        !SameTextAsciiFold(std::string_view(entry).substr(0, eq), label))
      continue;
    node.SubSegments()[i]->Name = entry.substr(0, eq) + ": " + value;
    return;
  }
}

// Places items at their ids in [first, ...): an id that mkvmerge skipped
// becomes an empty place (nullptr) so that the others keep their ids.
template <typename Item>
std::vector<const Item*> ByPosition(const std::vector<Item>& items, std::uint64_t first) {
  std::vector<const Item*> places;
  for (const Item& item : items) {
    if (item.id < first || item.id - first >= kMaxItemId) continue;
    const std::size_t at = static_cast<std::size_t>(item.id - first);
    if (places.size() <= at) places.resize(at + 1, nullptr);
    if (!places[at]) places[at] = &item;
  }
  return places;
}

void AddTrack(TSegment& tracks, const IdentifiedTrack* track) {
  TSegment& node = tracks.AddChild("A track");
  if (!track) return;
  if (track->number) node.AddChild("Track number: " + Number(*track->number));
  node.AddChild("Track type: " + track->type);
  node.AddChild("Codec ID: " + track->codecId);
  node.AddChild("Language: " + track->language);
  if (track->languageIetf)
    node.AddChild(std::string(kIetfLabel) + ": " + *track->languageIetf);
  if (track->name) node.AddChild("Name: " + *track->name);
  if (track->isDefault)
    node.AddChild(std::string(kDefaultLabel) + ": " + (*track->isDefault ? "1" : "0"));
  if (track->isForced)
    node.AddChild(std::string(kForcedLabel) + ": " + (*track->isForced ? "1" : "0"));
  const std::pair<const std::optional<bool>*, const char*> flags[] = {
      {&track->isEnabled, "\"Enabled\" flag"},
      {&track->hearingImpaired, "\"Hearing impaired\" flag"},
      {&track->visualImpaired, "\"Visual impaired\" flag"},
      {&track->textDescriptions, "\"Text descriptions\" flag"},
      {&track->original, "\"Original language\" flag"},
      {&track->commentary, "\"Commentary\" flag"}};
  for (const auto& [flag, label] : flags)
    if (*flag) node.AddChild(std::string(label) + ": " + (**flag ? "1" : "0"));
  if (track->uid) node.AddChild("Track UID: " + Number(*track->uid));
  if (track->minimumTimestamp)
    node.AddChild(std::string(kMinimumTimestampLabel) + ": " +
                  std::to_string(*track->minimumTimestamp));
  if (track->pixelWidth && track->pixelHeight) {
    TSegment& video = node.AddChild("Video track");
    video.AddChild("Pixel width: " + Number(*track->pixelWidth));
    video.AddChild("Pixel height: " + Number(*track->pixelHeight));
  }
  if (track->channels || track->samplingFrequency) {
    TSegment& audio = node.AddChild("Audio track");
    if (track->samplingFrequency)
      audio.AddChild("Sampling frequency: " + Number(*track->samplingFrequency));
    if (track->channels) audio.AddChild("Channels: " + Number(*track->channels));
  }
}

void AddAttachment(TSegment& attachments, const IdentifiedAttachment* attachment) {
  TSegment& node = attachments.AddChild("Attached");
  if (!attachment) return;
  node.AddChild("File name: " + attachment->fileName);
  node.AddChild("Mime type: " + attachment->mimeType);
  node.AddChild("File data, size: " + Number(attachment->size));
  if (!attachment->description.empty())
    node.AddChild("File description: " + attachment->description);
}

}  // namespace

std::optional<Identification> ParseIdentification(std::string_view text) {
  const json root = json::parse(text.begin(), text.end(), nullptr, false);
  if (!root.is_object()) return std::nullopt;
  Identification result;
  if (const json* container = Member(root, "container")) {
    const json* recognized = Member(*container, "recognized");
    result.recognized = recognized && recognized->is_boolean() && recognized->get<bool>();
    result.containerType = StringMember(*container, "type").value_or("");
    if (const json* properties = Member(*container, "properties"))
      result.durationNs = NumberMember(*properties, "duration");
  }
  for (const json& error : ArrayMember(root, "errors"))
    if (error.is_string()) result.errors.push_back(error.get<std::string>());
  for (const json& warning : ArrayMember(root, "warnings"))
    if (warning.is_string()) result.warnings.push_back(warning.get<std::string>());

  const json& tracks = ArrayMember(root, "tracks");
  for (std::size_t i = 0; i < tracks.size(); ++i)
    result.tracks.push_back(ReadTrack(tracks[i], i));
  std::stable_sort(result.tracks.begin(), result.tracks.end(),
                   [](const auto& a, const auto& b) { return a.id < b.id; });

  const json& attachments = ArrayMember(root, "attachments");
  for (std::size_t i = 0; i < attachments.size(); ++i)
    result.attachments.push_back(ReadAttachment(attachments[i], i));
  std::stable_sort(result.attachments.begin(), result.attachments.end(),
                   [](const auto& a, const auto& b) { return a.id < b.id; });

  result.hasTags = !ArrayMember(root, "global_tags").empty() ||
                   !ArrayMember(root, "track_tags").empty();

  const json& chapters = ArrayMember(root, "chapters");
  result.hasChapters = !chapters.empty();
  for (const json& entry : chapters)
    result.chapterAtoms += NumberMember(entry, "num_entries").value_or(0);
  return result;
}

void TakeChaptersFromReport(const TMkvInfo& info, Identification& identification) {
  if (identification.warnings.empty() || identification.chapterAtoms > 0) return;
  const TSegment* segment = info.Segments();
  if (!segment) return;
  identification.chapterAtoms = ReportChapterAtoms(segment->Get("Chapters"));
  identification.hasChapters = identification.chapterAtoms > 0;
}

bool ReconcileReport(TMkvInfo& info, const Identification& identification) {
  TSegment* segment = info.Segments();
  if (!segment) return false;
  TSegment* tracks = segment->Get("Segment tracks");
  TSegment* attachments = segment->Get("Attachments");
  const auto trackCount = static_cast<std::size_t>(tracks ? tracks->Count() : 0);
  const auto attachmentCount = static_cast<std::size_t>(attachments ? attachments->Count() : 0);
  if (trackCount != identification.tracks.size() ||
      attachmentCount != identification.attachments.size() ||
      !IdsArePositions(identification.tracks, 0) ||
      !IdsArePositions(identification.attachments, 1) ||
      ReportChapterAtoms(segment->Get("Chapters")) != identification.chapterAtoms)
    return false;

  // Which names the line limit cut; restored only once everything matched.
  std::vector<bool> trackNameCut(trackCount), attachmentNameCut(attachmentCount);
  for (std::size_t i = 0; i < trackCount; ++i) {
    bool cut = false;
    if (!TrackMatches(*tracks->Get(static_cast<int>(i)), identification.tracks[i], &cut))
      return false;
    trackNameCut[i] = cut;
  }
  for (std::size_t i = 0; i < attachmentCount; ++i) {
    bool cut = false;
    if (!AttachmentMatches(*attachments->Get(static_cast<int>(i)),
                           identification.attachments[i], &cut))
      return false;
    attachmentNameCut[i] = cut;
  }

  for (std::size_t i = 0; i < trackCount; ++i)
    if (trackNameCut[i])
      SetValue(*tracks->Get(static_cast<int>(i)), "Name", *identification.tracks[i].name);
  for (std::size_t i = 0; i < trackCount; ++i) {
    const IdentifiedTrack& track = identification.tracks[i];
    TSegment& node = *tracks->Get(static_cast<int>(i));
    if (track.languageIetf && node.GetValue(kIetfLabel).empty() &&
        !HasLineBreak(*track.languageIetf))
      node.AddChild(std::string(kIetfLabel) + ": " + *track.languageIetf);
    if (track.minimumTimestamp && node.GetValue(kMinimumTimestampLabel).empty())
      node.AddChild(std::string(kMinimumTimestampLabel) + ": " +
                    std::to_string(*track.minimumTimestamp));
  }
  for (std::size_t i = 0; i < attachmentCount; ++i)
    if (attachmentNameCut[i])
      SetValue(*attachments->Get(static_cast<int>(i)), "File name",
               identification.attachments[i].fileName);
  return true;
}

void BuildTreeFromIdentification(const Identification& identification, TMkvInfo& info) {
  info.Clear();
  info.AddChild("EBML head");
  TSegment& segment = info.AddChild("Segment");
  if (identification.durationNs) {
    const std::uint64_t ns = *identification.durationNs;
    char text[48];
    std::snprintf(text, sizeof text, "%02llu:%02llu:%02llu.%09llu",
                  static_cast<unsigned long long>(ns / 3600000000000ULL),
                  static_cast<unsigned long long>(ns / 60000000000ULL % 60),
                  static_cast<unsigned long long>(ns / 1000000000ULL % 60),
                  static_cast<unsigned long long>(ns % 1000000000ULL));
    segment.AddChild("Segment information").AddChild(std::string("Duration: ") + text);
  }
  if (!identification.tracks.empty()) {
    TSegment& tracks = segment.AddChild("Segment tracks");
    for (const IdentifiedTrack* track : ByPosition(identification.tracks, 0))
      AddTrack(tracks, track);
  }
  if (!identification.attachments.empty()) {
    TSegment& attachments = segment.AddChild("Attachments");
    for (const IdentifiedAttachment* attachment : ByPosition(identification.attachments, 1))
      AddAttachment(attachments, attachment);
  }
  if (identification.hasChapters) {
    TSegment& edition = segment.AddChild("Chapters").AddChild("EditionEntry");
    for (std::uint64_t i = 0; i < identification.chapterAtoms && i < kMaxItemId; ++i)
      edition.AddChild("ChapterAtom");
  }
}

}  // namespace vessora
