#pragma once

// libavcodec's reading of an image subtitle file, for comparing our
// decoders with it: each subtitle it decodes, drawn onto a clear frame.

#include <cstdint>
#include <string>
#include <vector>

namespace vessora::subtitles::testset {

// A frame of 0xAARRGGBB pixels; clear pixels are 0 whatever their colour.
struct Frame {
  std::int64_t pts = 0;  // 90 kHz
  int width = 0, height = 0;
  std::vector<std::uint32_t> argb;
  bool Empty() const;
};

// The subtitles libavformat and libavcodec read from `path` (a .sup, or an
// .idx with its .sub), with frames of the given size; subtitles without a
// visible pixel are left out. Empty when the file cannot be opened.
std::vector<Frame> LibavFrames(const std::string& path, int width, int height);

}  // namespace vessora::subtitles::testset
