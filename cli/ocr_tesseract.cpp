// The OCR of a build with Tesseract.
#include "convert.h"

namespace vessora::cli {

std::optional<subtitles::OcrResult> ReadImageSubtitles(const std::string& path,
                                                       subtitles::ImageFormat format,
                                                       const subtitles::OcrOptions& options) {
  return subtitles::RecogniseImageSubtitles(path, format, options);
}

}  // namespace vessora::cli
