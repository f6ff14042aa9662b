#include "vessora/model/codec_table.h"

#include <gtest/gtest.h>

namespace vessora {
namespace {

TEST(CodecToExtension, LastMatchingRowWins) {
  struct {
    const char* codec;
    const char* extension;
  } const cases[] = {
      // The identifier is looked for inside the keys, not the other way.
      {"A_MPEG/L", "mpa"},  // inside L3, L2 and L1: the last of them
      {"A_AAC", "aac"},     // also inside every A_AAC/... row below it
      {"V_MPEG4/ISO/AVC", "h264"},
      {"A_MPEG/L3", "mp3"},
      {"A_AC3", "ac3"},     // not inside A_EAC3
      {"A_EAC3", "eac3"},
      {"A_PCM/INT/LIT", "wav"},
      {"A_PCM/INT/BIG", "wav"},
      {"A_AAC/MPEG4/LC", "aac"},
      {"A_AAC/MPEG4/LC/SBR", "aac"},
      {"V_MPEGH/ISO/HEVC", "h265"},
      {"S_TEXT/UTF8", "srt"},
      {"S_TEXT/ASCII", "srt"},
      {"S_TEXT/WEBVTT", "vtt"},
      {"S_HDMV/PGS", "sup"},
      {"S_HDMV/TEXTST", "textst"},
      {"V_VP9", "ivf"},
      {"A_OPUS", "opus"},
      // No match.
      {"", ""},
      {"V_MPEG4/ISO/AVC/X", ""},  // a key followed by more is inside no key
      {"V_MPEG4/ISO/ASP", ""},
      {"a_aac", ""},              // compared with case
      {"A_PCM/FLOAT/IEEE", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.extension, CodecToExtension(c.codec)) << c.codec;
  }
}

}  // namespace
}  // namespace vessora
