#include "vessora/model/codec_table.h"

namespace vessora {

namespace {

struct CodecRow {
  std::string_view key;
  std::string_view extension;
};

// Row order matters: the last matching row wins. The first block is the
// long-standing table; the rows after it cover codecs that came later. No key
// lies inside another key with a different extension, so a full identifier
// always gets its own row's extension wherever that row stands.
constexpr CodecRow kCodecTable[] = {
    {"V_MPEG1", "mpg"},
    {"A_AAC", "aac"},
    {"A_AC3", "ac3"},
    {"A_DTS", "dts"},
    {"A_FLAC", "flac"},
    {"A_APE", "ape"},
    {"A_QUICKTIME", "qdm"},
    {"A_TTA1", "tta"},
    {"A_WAVPACK4", "wv"},
    {"A_VORBIS", "ogg"},
    {"A_REAL", "ra"},
    {"V_MPEG2", "mpg"},
    {"V_REAL", "rmvb"},
    {"V_MS/VFW/FOURCC", "avi"},
    {"V_MPEG4/ISO/AVC", "h264"},
    {"S_VOBSUB", "idx"},
    {"A_MPEG/L3", "mp3"},
    {"A_MPEG/L2", "mp2"},
    {"A_MPEG/L1", "mpa"},
    {"A_PCM/INT/LIT", "wav"},
    {"S_HDMV/PGS", "sup"},
    {"S_TEXT/UTF8", "srt"},
    {"S_TEXT/SSA", "ssa"},
    {"S_TEXT/ASS", "ass"},
    {"S_TEXT/USF", "usf"},

    {"V_MPEGH/ISO/HEVC", "h265"},
    {"V_AV1", "ivf"},
    {"V_VP8", "ivf"},
    {"V_VP9", "ivf"},
    {"V_THEORA", "ogv"},
    {"A_EAC3", "eac3"},
    {"A_TRUEHD", "thd"},
    {"A_MLP", "mlp"},
    {"A_OPUS", "opus"},
    {"A_ALAC", "caf"},
    {"A_PCM/INT/BIG", "wav"},
    {"A_AAC/MPEG2/MAIN", "aac"},
    {"A_AAC/MPEG2/LC", "aac"},
    {"A_AAC/MPEG2/LC/SBR", "aac"},
    {"A_AAC/MPEG2/SSR", "aac"},
    {"A_AAC/MPEG4/MAIN", "aac"},
    {"A_AAC/MPEG4/LC", "aac"},
    {"A_AAC/MPEG4/LC/SBR", "aac"},
    {"A_AAC/MPEG4/SSR", "aac"},
    {"A_AAC/MPEG4/LTP", "aac"},
    {"S_TEXT/ASCII", "srt"},
    {"S_TEXT/WEBVTT", "vtt"},
    {"S_HDMV/TEXTST", "textst"},
    {"S_KATE", "ogg"},
};

}  // namespace

std::string CodecToExtension(std::string_view codec) {
  std::string_view extension;
  if (codec.empty()) return {};
  for (const CodecRow& row : kCodecTable) {
    if (row.key.find(codec) != std::string_view::npos) {
      extension = row.extension;
    }
  }
  return std::string(extension);
}

}  // namespace vessora
