// A build without Tesseract (the 32-bit Windows command line): image
// subtitles cannot be read.
#include "convert.h"

namespace vessora::cli {

std::optional<subtitles::OcrResult> ReadImageSubtitles(const std::string&, subtitles::ImageFormat,
                                                       const subtitles::OcrOptions&) {
  return std::nullopt;
}

}  // namespace vessora::cli
