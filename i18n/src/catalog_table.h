#pragma once

// The generated table behind catalog.cpp: sorted by language, then context
// and source as bytes.

#include <cstddef>
#include <string_view>

#include "vessora/i18n/language.h"

namespace vessora::i18n {

struct CatalogEntry {
  Language language;
  std::string_view context;
  std::string_view source;
  std::string_view translation;
};

extern const CatalogEntry kCatalog[];
extern const std::size_t kCatalogSize;

}  // namespace vessora::i18n
