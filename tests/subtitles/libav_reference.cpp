#include "libav_reference.h"

#include <algorithm>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

namespace vessora::subtitles::testset {

bool Frame::Empty() const {
  return std::none_of(argb.begin(), argb.end(), [](std::uint32_t p) { return p >> 24 != 0; });
}

std::vector<Frame> LibavFrames(const std::string& path, int width, int height) {
  std::vector<Frame> frames;
  AVFormatContext* format = nullptr;
  if (avformat_open_input(&format, path.c_str(), nullptr, nullptr) < 0) return frames;
  avformat_find_stream_info(format, nullptr);
  const AVStream* stream = format->streams[0];
  const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
  AVCodecContext* context = avcodec_alloc_context3(codec);
  avcodec_parameters_to_context(context, stream->codecpar);
  avcodec_open2(context, codec, nullptr);
  AVPacket* packet = av_packet_alloc();
  while (av_read_frame(format, packet) >= 0) {
    AVSubtitle sub{};
    int got = 0;
    if (avcodec_decode_subtitle2(context, &sub, &got, packet) >= 0 && got) {
      Frame frame;
      frame.pts = av_rescale_q(packet->pts, stream->time_base, AVRational{1, 90000}) +
                  static_cast<std::int64_t>(sub.start_display_time) * 90;
      frame.width = width;
      frame.height = height;
      frame.argb.assign(static_cast<std::size_t>(width) * height, 0);
      for (unsigned r = 0; r < sub.num_rects; ++r) {
        const AVSubtitleRect* rect = sub.rects[r];
        if (rect->type != SUBTITLE_BITMAP) continue;
        const auto* palette = reinterpret_cast<const std::uint32_t*>(rect->data[1]);
        for (int y = 0; y < rect->h; ++y)
          for (int x = 0; x < rect->w; ++x) {
            const int fx = rect->x + x, fy = rect->y + y;
            if (fx < 0 || fy < 0 || fx >= width || fy >= height) continue;
            const std::uint32_t p = palette[rect->data[0][y * rect->linesize[0] + x]];
            if (p >> 24) frame.argb[static_cast<std::size_t>(fy) * width + fx] = p;
          }
      }
      avsubtitle_free(&sub);
      if (!frame.Empty()) frames.push_back(std::move(frame));
    }
    av_packet_unref(packet);
  }
  av_packet_free(&packet);
  avcodec_free_context(&context);
  avformat_close_input(&format);
  return frames;
}

}  // namespace vessora::subtitles::testset
