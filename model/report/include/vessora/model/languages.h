#pragma once

// ISO 639 language codes as Matroska files, BCP 47 tags and rules spell
// them. ISO 639-2 gives some languages two codes, a bibliographic one
// ("fre", "ger", "chi", "cze", "dut") and a terminology one ("fra", "deu",
// "zho", "ces", "nld"); ISO 639-1 a third ("fr"). All of them name the same
// language here. The table comes from Debian's iso-codes (ISO 639-2 and
// 639-3), turned into C++ when the program is built.

#include <string>
#include <string_view>

namespace vessora {

struct LanguageCode {
  std::string_view code;           // ISO 639-2/T or 639-3: "fra", "yue"
  std::string_view bibliographic;  // ISO 639-2/B where it differs: "fre"; else empty
  std::string_view alpha2;         // ISO 639-1: "fr"; empty when there is none
  std::string_view name;           // English name from iso-codes: "French"
  std::string_view chineseName;    // Simplified Chinese from its translations: "法语"; may be empty
  std::string_view traditionalName;  // Traditional Chinese (zh_TW) likewise: "法語"; may be empty
};

// How a rule editor names a language value: "法语 / French" for a code
// (any spelling) or a BCP 47 tag whose language is known ("zh-Hans" gives
// "汉语 / Chinese (zh-Hans)"), the English name alone where iso-codes has no
// Chinese one; the value itself for anything else.
std::string LanguageLabel(std::string_view value);

// The row of the language that `code` names in any of its spellings, ASCII
// case ignored; nullptr for an unknown code (and for the local-use range
// qaa-qtz, which has no row).
const LanguageCode* FindLanguage(std::string_view code);

// One spelling per language, for comparing: a known ISO 639 code becomes
// its terminology code ("fre", "FR" -> "fra"); a BCP 47 tag has its
// language subtag so replaced and the rest in lower case ("fr-CA" ->
// "fra-ca"); anything else is only put in lower case.
std::string CanonicalLanguage(std::string_view language);

// Whether `text` is a language a rule may name: an ISO 639 code (any of
// the spellings above, or one of the local-use codes qaa-qtz), or a
// well-formed BCP 47 tag whose language subtag is one ("zh-Hans",
// "pt-BR", "sr-Latn-RS"). "xx", "ger:jpn" and "en_US" are not.
bool IsLanguageCode(std::string_view text);

// The script a Chinese language value is written in, as far as the value
// says: its script subtag ("zh-Hans", "zh-Hant-TW"), else the script its
// region writes (CN, SG: simplified; TW, HK, MO: traditional). Cantonese
// ("yue") says nothing by itself, like a bare "chi", "zho" or "zh"; a
// language other than Chinese or Cantonese gives Unstated too. The
// separator may be "-" or "_", ASCII case is ignored.
enum class ChineseScript { Unstated, Simplified, Traditional };
ChineseScript ChineseScriptOf(std::string_view language);

}  // namespace vessora
