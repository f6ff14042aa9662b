#pragma once

// The language vessora-cli speaks: chosen once at start (--language, else
// the system's), then used by every text it prints.

#include <string>

#include "vessora/i18n/language.h"

namespace vessora::cli {

void SetLanguage(i18n::Language language);
i18n::Language CurrentLanguage();

// `source` (an English text of `context`) in the current language, from
// translations/*.ts. lupdate finds the texts by this function's name, so
// both arguments must be string literals at every call.
std::string translate(const char* context, const char* source);

}  // namespace vessora::cli
