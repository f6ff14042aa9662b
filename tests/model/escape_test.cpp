// Escaping what a file names, for one item per printed line.

#include "vessora/model/escape.h"

#include <gtest/gtest.h>

#include <string>

namespace vessora {
namespace {

TEST(Escape, ControlCharactersBecomeEscapes) {
  struct Case {
    std::string text;
    std::string escaped;
  } cases[] = {
      {"", ""},
      {"轨道 1: audio, A_AC3 [ger] Kommentar (6ch, 48000hz)",
       "轨道 1: audio, A_AC3 [ger] Kommentar (6ch, 48000hz)"},
      {"a\tb\nc\rd", "a\\tb\\nc\\rd"},
      {"x\n| + Track", "x\\n| + Track"},
      {std::string("nul\0end", 7), "nul\\u0000end"},
      {"\x1b[31mred\x7f", "\\u001b[31mred\\u007f"},
      {"back\\slash \\n", "back\\\\slash \\\\n"},
      // C1 controls (NEL among them) are two bytes in UTF-8.
      {"a\xc2\x85" "b\xc2\x9f" "c\xc2\xa0", "a\\u0085b\\u009fc\xc2\xa0"},
      // Bidi controls, first and last of each range, and the Unicode line
      // and paragraph separators.
      {"\u202e" "txt.exe", "\\u202etxt.exe"},
      {"\u200e\u200f\u202a\u2066\u2069\u061c", "\\u200e\\u200f\\u202a\\u2066\\u2069\\u061c"},
      {"\u2028\u2029", "\\u2028\\u2029"},
      // Their neighbours stay.
      {"\u200d\u2030\u2065\u206a", "\u200d\u2030\u2065\u206a"},
      // Bytes that are not UTF-8: stray, cut, overlong, a surrogate.
      {"\xff" "a\x80", "\\xffa\\x80"},
      {"cut\xe2\x80", "cut\\xe2\\x80"},
      {"\xc0\xaf", "\\xc0\\xaf"},
      {"\xed\xa0\x80", "\\xed\\xa0\\x80"},
      {"\U0001F600 ok", "\U0001F600 ok"},
  };
  for (const Case& c : cases) EXPECT_EQ(EscapeControlCharacters(c.text), c.escaped) << c.text;
}

}  // namespace
}  // namespace vessora
