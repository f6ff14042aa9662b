#include "vessora/model/subtitle_formats.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace vessora::subtitles {

namespace {

struct FormatRow {
  SubtitleFormat format;
  std::string_view word;
  std::string_view extension;
};

constexpr FormatRow kFormats[] = {
    {SubtitleFormat::Pgs, "pgs", "sup"},       {SubtitleFormat::VobSub, "vobsub", "idx"},
    {SubtitleFormat::Ass, "ass", "ass"},       {SubtitleFormat::Ssa, "ssa", "ssa"},
    {SubtitleFormat::WebVtt, "webvtt", "vtt"}, {SubtitleFormat::Srt, "srt", "srt"},
};

}  // namespace

std::optional<SubtitleFormat> SubtitleFormatOfCodec(std::string_view codecId) {
  if (codecId == "S_HDMV/PGS") return SubtitleFormat::Pgs;
  if (codecId == "S_VOBSUB") return SubtitleFormat::VobSub;
  if (codecId == "S_TEXT/ASS") return SubtitleFormat::Ass;
  if (codecId == "S_TEXT/SSA") return SubtitleFormat::Ssa;
  if (codecId == "S_TEXT/WEBVTT") return SubtitleFormat::WebVtt;
  if (codecId == "S_TEXT/UTF8" || codecId == "S_TEXT/ASCII") return SubtitleFormat::Srt;
  return std::nullopt;
}

std::string_view SubtitleFormatWord(SubtitleFormat format) {
  for (const FormatRow& row : kFormats)
    if (row.format == format) return row.word;
  return {};
}

std::optional<SubtitleFormat> SubtitleFormatFromWord(std::string_view word) {
  for (const FormatRow& row : kFormats)
    if (row.word == word) return row.format;
  return std::nullopt;
}

std::optional<SubtitleFormat> SubtitleFormatOfExtension(std::string_view extension) {
  std::string lower(extension);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  for (const FormatRow& row : kFormats)
    if (row.extension == lower) return row.format;
  return std::nullopt;
}

}  // namespace vessora::subtitles
