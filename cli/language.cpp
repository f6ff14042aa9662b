#include "language.h"

#include "vessora/i18n/catalog.h"

namespace vessora::cli {
namespace {

// Until the program chooses, the texts are the specified Simplified
// Chinese ones (what the text tables' tests compare).
i18n::Language gLanguage = i18n::Language::SimplifiedChinese;

}  // namespace

void SetLanguage(i18n::Language language) { gLanguage = language; }

i18n::Language CurrentLanguage() { return gLanguage; }

std::string translate(const char* context, const char* source) {
  return std::string(i18n::Translate(gLanguage, context, source));
}

}  // namespace vessora::cli
