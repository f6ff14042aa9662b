#!/usr/bin/env bash
# Brings translations/*.ts up to date with the texts of the sources (the
# window designs and every tr()/translate() call of both programs), then
# offers a Traditional Chinese text for each new message that has a
# Simplified one: OpenCC's s2twp (Taiwan characters and phrases), marked
# unfinished until someone has read it and removed the mark (the
# translation test fails while one is left).
#   scripts/update-translations.sh
# Needs lupdate (Debian: qt6-l10n-tools) and opencc.
set -euo pipefail
cd "$(dirname "$0")/.."
lupdate=$(command -v lupdate || echo /usr/lib/qt6/bin/lupdate)
sources=(app desktop cli i18n)
update() {
  local language
  for language in zh_CN zh_TW; do
    "$lupdate" -silent -no-obsolete -locations none -disable-heuristic sametext \
      -disable-heuristic similartext -disable-heuristic number -source-language en \
      -target-language "$language" "${sources[@]}" -ts "translations/vessora_$language.ts"
  done
}
update
python3 translations/offer_traditional.py translations/vessora_zh_CN.ts translations/vessora_zh_TW.ts
# lupdate writes the files in its own layout again.
update
