#pragma once

// `vessora-cli convert`: one extracted subtitle file (PGS .sup, VobSub
// .idx with its .sub, ASS, SSA, WebVTT, SRT) written as an SRT file. Image
// subtitles are read by OCR in the track's language. An extraction run
// with "subtitles as SRT" runs this on each track it extracted.
//
// What it prints: "Progress: N%" lines on standard output while it reads
// images (as the tools do, for the run's progress), then the SRT's path;
// on failure one line "Error: ..." on standard error, in the chosen
// language.

#include <iosfwd>
#include <optional>
#include <string>

#include "vessora/model/image_subtitles.h"

namespace vessora::cli {

struct ConvertOptions {
  std::string input;
  // Empty: the input's name with ".srt" for its extension.
  std::string output;
  // "pgs", "vobsub", "ass", "ssa", "webvtt", "srt"; empty: from the
  // input's extension.
  std::string format;
  // The track's language (ISO 639-2, ISO 639-1 or BCP 47); picks the OCR
  // language data. Empty reads English.
  std::string trackLanguage;
  bool overwrite = false;
};

// Converts as described above. Exit status: 0 written, 2 not (nothing is
// left behind; an existing output is replaced only with `overwrite`).
int Convert(const ConvertOptions& options, std::ostream& out, std::ostream& err);

// The cues of an image subtitle file, through the OCR this build has;
// nullopt when it has none (a build without Tesseract).
std::optional<subtitles::OcrResult> ReadImageSubtitles(const std::string& path,
                                                       subtitles::ImageFormat format,
                                                       const subtitles::OcrOptions& options);

}  // namespace vessora::cli
