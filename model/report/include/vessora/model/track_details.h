#pragma once

// What a track is, beyond what the item list's caption shows: every flag,
// the picture size, the audio layout, when it starts (its delay) and, where
// the file's statistics tags (or a full read of the file) give them, its
// size, bit rate, frame count and duration. Read from the report tree; the
// tree built from mkvmerge's identification carries the same labels.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace vessora {

class TMkvInfo;
class TSegment;

// The label of a track's first timestamp in nanoseconds (may be negative).
// mkvinfo's report never shows it (it lies in the clusters); the tree gets
// it from mkvmerge's identification (`minimum_timestamp`).
inline constexpr std::string_view kMinimumTimestampLabel = "Minimum timestamp";

// The statistics mkvmerge writes into the files it makes (the tags BPS,
// NUMBER_OF_FRAMES, NUMBER_OF_BYTES, DURATION), or that mkvinfo counts
// when it reads a whole file (--track-info). Absent values are unknown.
struct TrackStatistics {
  std::optional<std::uint64_t> bytes;
  std::optional<std::uint64_t> bitRate;  // bits per second
  std::optional<std::uint64_t> frames;
  std::optional<std::uint64_t> durationNs;

  bool Empty() const { return !bytes && !bitRate && !frames && !durationNs; }
};

struct TrackDetails {
  std::optional<std::uint64_t> trackNumber;  // the file's own number (not the position)
  std::optional<std::uint64_t> uid;
  // Matroska's defaults where the report leaves a flag out.
  bool isDefault = true;
  bool isForced = false;
  bool hearingImpaired = false;
  bool visualImpaired = false;
  bool textDescriptions = false;
  bool original = false;
  bool commentary = false;
  bool enabled = true;
  std::optional<std::uint64_t> pixelWidth, pixelHeight;         // video
  std::optional<std::uint64_t> channels, samplingFrequency;     // audio; whole hertz
  std::optional<std::int64_t> delayNs;  // the first timestamp; unknown without mkvmerge
  // A subtitle track: its first timestamp is its first cue, not a delay.
  bool subtitles = false;
  // The first timestamp of the file's first video track (see
  // ReadVideoStart), which a delay counts from; unknown: from zero.
  std::optional<std::int64_t> videoStartNs;
  TrackStatistics statistics;

  // The delay as players mean it, in whole milliseconds cut toward zero (as
  // mkvmerge's --sync takes it): how much later than the first video track
  // an audio or video track starts (negative: earlier). None for subtitles
  // and where the first timestamp is unknown. The one value the names, the
  // listing and the windows show.
  std::optional<std::int64_t> DelayMilliseconds() const {
    if (!delayNs || subtitles) return std::nullopt;
    return (*delayNs - videoStartNs.value_or(0)) / 1000000;
  }
};

// The details of one track node ("Track" / "A track") of the tree, without
// its statistics (see ReadStatisticsTags).
TrackDetails ReadTrackDetails(const TSegment& track);

// The first timestamp of the first video track among `tracks` (the
// "Segment tracks" node), in nanoseconds; nullopt without a video track or
// where it is not known.
std::optional<std::int64_t> ReadVideoStart(const TSegment& tracks);

// The statistics tags of the segment's "Tags" node, by the track UID they
// target. Empty when the tree holds no tags (mkvinfo stops at the first
// cluster, and mkvmerge writes the tags after the clusters).
std::map<std::uint64_t, TrackStatistics> ReadStatisticsTags(const TSegment& segment);

// The counts of `mkvinfo --track-info` (with or without --summary): its
// lines "Statistics for track number N: number of blocks: B; size in bytes:
// S; duration in seconds: D; approximate bitrate in bits/second: R", by the
// track number N. Lines that do not read so are ignored.
std::map<std::uint64_t, TrackStatistics> ParseTrackInfoStatistics(std::string_view output);

// The segment's duration in nanoseconds ("Segment information" /
// "Duration": "00:23:40.020000000" or the older "1420.020s (...)").
std::optional<std::uint64_t> ReadSegmentDuration(const TMkvInfo& info);

// A duration as the report writes it, in nanoseconds; nullopt when it is not
// one.
std::optional<std::uint64_t> ParseReportDuration(std::string_view text);

}  // namespace vessora
