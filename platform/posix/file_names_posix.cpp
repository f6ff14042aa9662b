#include "vessora/platform/file_names.h"

#include <locale.h>
#include <sys/stat.h>
#include <wctype.h>

namespace vessora::platform {

NameRules NativeNameRules() { return NameRules::Posix; }

char32_t UpperCaseForNames(char32_t c) {
  if (c > 0xFFFF) return c;
  // The C.UTF-8 locale holds the whole Unicode case table, whatever
  // locale the user runs; made once, never freed.
  static const locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
  if (utf8 == static_cast<locale_t>(0)) {
    return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c;
  }
  const wint_t upper = towupper_l(static_cast<wint_t>(c), utf8);
  // A character whose upper case lies outside the plane keeps its own.
  return upper > 0xFFFF ? c : static_cast<char32_t>(upper);
}

std::optional<FileIdentity> IdentityOf(const std::string& path) {
  struct stat st {};
  if (path.empty() || stat(path.c_str(), &st) != 0) return std::nullopt;
  return FileIdentity{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
}

}  // namespace vessora::platform
