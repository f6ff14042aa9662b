#include <cstdlib>

#include "vessora/i18n/language.h"

namespace vessora::i18n {

std::vector<std::string> SystemUiLanguages() {
  std::vector<std::string> tags;
  // GNU gettext's order: LANGUAGE lists the preferences; the locale of
  // messages is the first of LC_ALL, LC_MESSAGES and LANG that is set.
  if (const char* list = std::getenv("LANGUAGE"); list != nullptr && *list != '\0') {
    std::string_view rest(list);
    while (!rest.empty()) {
      const std::size_t colon = rest.find(':');
      if (colon != 0) tags.emplace_back(rest.substr(0, colon));
      if (colon == std::string_view::npos) break;
      rest.remove_prefix(colon + 1);
    }
  }
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    if (const char* value = std::getenv(name); value != nullptr && *value != '\0') {
      tags.emplace_back(value);
      break;
    }
  }
  return tags;
}

}  // namespace vessora::i18n
