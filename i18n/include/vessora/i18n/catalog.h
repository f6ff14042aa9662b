#pragma once

// The translations of translations/*.ts for programs without Qt (the
// command line), compiled into the program: the same files the window
// loads as Qt's .qm, looked up here by context and English source text.

#include <string_view>

#include "vessora/i18n/language.h"

namespace vessora::i18n {

// The text of `source` (an English source text of `context`) in
// `language`: the translation in the .ts file of that language, or
// `source` itself for English and for a text without a translation. The
// result lives as long as the program.
std::string_view Translate(Language language, std::string_view context, std::string_view source);

}  // namespace vessora::i18n
