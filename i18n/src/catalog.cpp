/*
 * Finds a translation by binary search in the generated table, so the key built here must compare
 * in the table's sort order: language number, context, source.
 */
#include "vessora/i18n/catalog.h"

#include <algorithm>
#include <tuple>

#include "catalog_table.h"

namespace vessora::i18n {

std::string_view Translate(Language language, std::string_view context, std::string_view source) {
  if (language == Language::English) return source;
  const auto key = std::make_tuple(static_cast<int>(language), context, source);
  const auto keyOf = [](const CatalogEntry& e) {
    return std::make_tuple(static_cast<int>(e.language), e.context, e.source);
  };
  const CatalogEntry* end = kCatalog + kCatalogSize;
  const CatalogEntry* found = std::lower_bound(
      kCatalog, end, key, [&](const CatalogEntry& e, const auto& k) { return keyOf(e) < k; });
  // For an absent text lower_bound stops at the next greater entry or the end, hence both checks.
  if (found != end && keyOf(*found) == key) return found->translation;
  return source;
}

}  // namespace vessora::i18n
