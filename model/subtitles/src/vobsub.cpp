#include "vessora/model/subtitle_images.h"

namespace vessora::subtitles {

std::optional<std::vector<SubtitleImage>> DecodeVobSub(std::string_view, std::string_view) {
  return std::nullopt;
}

}  // namespace vessora::subtitles
