#include "vessora/model/track_details.h"

#include <charconv>

#include "vessora/model/segment.h"

namespace vessora {
namespace {

// The whole number at the start of `text` (digits only); nullopt when it
// does not start with one or it does not fit.
std::optional<std::uint64_t> LeadingNumber(std::string_view text) {
  std::uint64_t value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end == text.data()) return std::nullopt;
  return value;
}

std::optional<std::uint64_t> WholeNumber(std::string_view text) {
  std::uint64_t value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

std::optional<std::int64_t> SignedNumber(std::string_view text) {
  std::int64_t value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

std::optional<std::uint64_t> WholeHertz(std::string_view text) {
  double value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || !(value >= 0) || value >= 1.8e19)
    return std::nullopt;
  return static_cast<std::uint64_t>(value);
}

bool Flag(const TSegment& node, std::string_view label, bool fallback) {
  const std::string value = node.GetValue(label);
  if (value == "0") return false;
  if (value == "1") return true;
  return fallback;
}

void Store(TrackStatistics& statistics, std::string_view name, std::string_view value) {
  if (name == "NUMBER_OF_BYTES")
    statistics.bytes = WholeNumber(value);
  else if (name == "BPS")
    statistics.bitRate = WholeNumber(value);
  else if (name == "NUMBER_OF_FRAMES")
    statistics.frames = WholeNumber(value);
  else if (name == "DURATION")
    statistics.durationNs = ParseReportDuration(value);
}

std::string_view AfterLabel(std::string_view text, std::string_view label) {
  const std::size_t at = text.find(label);
  return at == std::string_view::npos ? std::string_view() : text.substr(at + label.size());
}

}  // namespace

TrackDetails ReadTrackDetails(const TSegment& track) {
  TrackDetails details;
  details.trackNumber = LeadingNumber(track.GetValue("Track number"));
  details.uid = WholeNumber(track.GetValue("Track UID"));
  details.isDefault = Flag(track, "\"Default track\" flag", true);
  details.isForced = Flag(track, "\"Forced display\" flag", false);
  details.hearingImpaired = Flag(track, "\"Hearing impaired\" flag", false);
  details.visualImpaired = Flag(track, "\"Visual impaired\" flag", false);
  details.textDescriptions = Flag(track, "\"Text descriptions\" flag", false);
  details.original = Flag(track, "\"Original language\" flag", false);
  details.commentary = Flag(track, "\"Commentary\" flag", false);
  details.enabled = Flag(track, "\"Enabled\" flag", true);
  if (const TSegment* video = track.Get("Video track")) {
    details.pixelWidth = LeadingNumber(video->GetValue("Pixel width"));
    details.pixelHeight = LeadingNumber(video->GetValue("Pixel height"));
  }
  if (const TSegment* audio = track.Get("Audio track")) {
    details.channels = LeadingNumber(audio->GetValue("Channels"));
    details.samplingFrequency = WholeHertz(audio->GetValue("Sampling frequency"));
  }
  details.delayNs = SignedNumber(track.GetValue(kMinimumTimestampLabel));
  details.subtitles = SameTextAsciiFold(track.GetValue("Track type"), "subtitles");
  return details;
}

std::optional<std::int64_t> ReadVideoStart(const TSegment& tracks) {
  // Players line the other tracks up against the picture: the first video
  // track's start is where "no delay" lies.
  for (int i = 0; i < tracks.Count(); ++i) {
    const TSegment& track = *tracks.Get(i);
    if (SameTextAsciiFold(track.GetValue("Track type"), "video"))
      return SignedNumber(track.GetValue(kMinimumTimestampLabel));
  }
  return std::nullopt;
}

std::map<std::uint64_t, TrackStatistics> ReadStatisticsTags(const TSegment& segment) {
  std::map<std::uint64_t, TrackStatistics> found;
  for (const TSegment* tags : segment.SubSegments()) {
    if (!SameTextAsciiFold(tags->Name, "Tags")) continue;
    for (const TSegment* tag : tags->SubSegments()) {
      const TSegment* targets = tag->Get("Targets");
      const std::optional<std::uint64_t> uid =
          targets ? WholeNumber(targets->GetValue("Track UID")) : std::nullopt;
      if (!uid) continue;
      TrackStatistics statistics = found[*uid];
      for (const TSegment* simple : tag->SubSegments())
        if (SameTextAsciiFold(simple->Name, "Simple"))
          Store(statistics, simple->GetValue("Name"), simple->GetValue("String"));
      if (statistics.Empty())
        found.erase(*uid);
      else
        found[*uid] = statistics;
    }
  }
  return found;
}

std::map<std::uint64_t, TrackStatistics> ParseTrackInfoStatistics(std::string_view output) {
  constexpr std::string_view kLead = "Statistics for track number ";
  std::map<std::uint64_t, TrackStatistics> found;
  std::size_t start = 0;
  while (start < output.size()) {
    std::size_t end = output.find('\n', start);
    if (end == std::string_view::npos) end = output.size();
    std::string_view line = output.substr(start, end - start);
    start = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (!line.starts_with(kLead)) continue;
    const std::optional<std::uint64_t> number = LeadingNumber(line.substr(kLead.size()));
    if (!number) continue;
    TrackStatistics statistics;
    statistics.frames = LeadingNumber(AfterLabel(line, "number of blocks: "));
    statistics.bytes = LeadingNumber(AfterLabel(line, "size in bytes: "));
    statistics.bitRate = LeadingNumber(AfterLabel(line, "bits/second: "));
    const std::string_view seconds = AfterLabel(line, "duration in seconds: ");
    double value = 0;
    auto [stop, ec] = std::from_chars(seconds.data(), seconds.data() + seconds.size(), value);
    if (ec == std::errc() && stop != seconds.data() && value >= 0 && value < 1.8e10)
      statistics.durationNs = static_cast<std::uint64_t>(value * 1e9 + 0.5);
    found[*number] = statistics;
  }
  return found;
}

std::optional<std::uint64_t> ParseReportDuration(std::string_view text) {
  text = TrimBlanks(text);
  // "1420.020s (00:23:40.020)", as older tools write it.
  {
    double value = 0;
    auto [stop, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec == std::errc() && stop != text.data() && stop != text.data() + text.size() &&
        *stop == 's')
      return value >= 0 && value < 1.8e10 ? std::optional<std::uint64_t>(
                                                static_cast<std::uint64_t>(value * 1e9 + 0.5))
                                          : std::nullopt;
  }
  // "HH:MM:SS.nnnnnnnnn"
  const std::size_t colon = text.find(':');
  if (colon == std::string_view::npos) return std::nullopt;
  {
    const std::size_t second = text.find(':', colon + 1);
    if (second == std::string_view::npos) return std::nullopt;
    const auto hours = WholeNumber(text.substr(0, colon));
    const auto minutes = WholeNumber(text.substr(colon + 1, second - colon - 1));
    std::string_view rest = text.substr(second + 1);
    const std::size_t space = rest.find(' ');
    if (space != std::string_view::npos) rest = rest.substr(0, space);
    const std::size_t dot = rest.find('.');
    const auto seconds = WholeNumber(rest.substr(0, dot));
    std::uint64_t fraction = 0;
    if (dot != std::string_view::npos) {
      std::string digits(rest.substr(dot + 1));
      if (digits.empty() || digits.size() > 9 || !WholeNumber(digits)) return std::nullopt;
      digits.resize(9, '0');
      fraction = *WholeNumber(digits);
    }
    if (!hours || !minutes || !seconds || *hours > 1000000) return std::nullopt;
    return ((*hours * 60 + *minutes) * 60 + *seconds) * 1000000000ULL + fraction;
  }
}

std::optional<std::uint64_t> ReadSegmentDuration(const TMkvInfo& info) {
  const TSegment* segment = info.Segments();
  const TSegment* information = segment ? segment->Get("Segment information") : nullptr;
  if (!information) return std::nullopt;
  return ParseReportDuration(information->GetValue("Duration"));
}

}  // namespace vessora
