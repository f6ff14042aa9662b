#pragma once

// The subtitle formats a track can be turned into SRT from, as the codec
// IDs of Matroska tracks, the words the converter takes and the extensions
// the extracted files have name them.

#include <optional>
#include <string_view>

namespace vessora::subtitles {

enum class SubtitleFormat {
  Pgs,     // S_HDMV/PGS, .sup: images, read by OCR
  VobSub,  // S_VOBSUB, .idx with its .sub: images, read by OCR
  Ass,     // S_TEXT/ASS, .ass
  Ssa,     // S_TEXT/SSA, .ssa
  WebVtt,  // S_TEXT/WEBVTT, .vtt
  Srt,     // S_TEXT/UTF8 and S_TEXT/ASCII, .srt: SRT already
};

// The format of a track with Matroska codec ID `codecId`; nullopt for
// every other codec (USF, HDMV text, Kate, ...: nothing to convert from).
std::optional<SubtitleFormat> SubtitleFormatOfCodec(std::string_view codecId);

// The format's word on the converter's command line: "pgs", "vobsub",
// "ass", "ssa", "webvtt", "srt"; and back (nullopt for any other word).
std::string_view SubtitleFormatWord(SubtitleFormat format);
std::optional<SubtitleFormat> SubtitleFormatFromWord(std::string_view word);

// The format an extracted file's extension names ("sup", "idx", "ass",
// "ssa", "vtt", "srt", in any case); nullopt for any other.
std::optional<SubtitleFormat> SubtitleFormatOfExtension(std::string_view extension);

// Whether the format holds images (read by OCR) rather than text.
constexpr bool IsImageFormat(SubtitleFormat format) {
  return format == SubtitleFormat::Pgs || format == SubtitleFormat::VobSub;
}

}  // namespace vessora::subtitles
