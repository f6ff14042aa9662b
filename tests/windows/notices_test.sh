#!/usr/bin/env bash
# The portable zip carries the licence and the third-party notices: our
# GPL-3.0 text as LICENSE.txt, and a THIRD-PARTY.txt that names every DLL
# the zip holds with its licence (Qt's LGPL-3.0 with the source it was
# built from, the GCC runtime library exception, winpthreads) and the
# libraries compiled in (SQLite, Leptonica's licence and Tesseract's
# Apache-2.0 among them), and the OCR language data in tessdata/ with its
# licence. The installer installs the same staged files.
#
#   notices_test.sh ZIP
set -euo pipefail
zip=${1:?usage: notices_test.sh ZIP}
. "$(dirname "$0")/../app/test_lib.sh"
[ -f "$zip" ] || fail "no zip at $zip (scripts/build-windows.sh makes it)"
listing=$(unzip -Z1 "$zip")
top=$(head -n1 <<<"$listing" | cut -d/ -f1)
for f in LICENSE.txt THIRD-PARTY.txt; do
  grep -qx "$top/$f" <<<"$listing" || fail "the zip has no $f"
done
license=$(unzip -p "$zip" "$top/LICENSE.txt" | tr -d '\r')
grep -q 'GNU GENERAL PUBLIC LICENSE' <<<"$license" && grep -q 'Version 3, 29 June 2007' <<<"$license" ||
  fail "LICENSE.txt is not the GPL version 3"
notices=$(unzip -p "$zip" "$top/THIRD-PARTY.txt" | tr -d '\r')
while read -r dll; do
  grep -qF "$(basename "$dll")" <<<"$notices" || fail "THIRD-PARTY.txt does not name $dll"
done < <(grep -i '\.dll$' <<<"$listing" | grep -v -e '/platforms/' -e '/styles/')
for data in eng chi_sim chi_tra; do
  grep -qx "$top/tessdata/$data.traineddata" <<<"$listing" || fail "the zip has no tessdata/$data.traineddata"
  grep -qF "tessdata/$data.traineddata" <<<"$notices" || fail "THIRD-PARTY.txt does not name $data.traineddata"
done
for phrase in 'GNU LESSER GENERAL PUBLIC LICENSE' 'apt-get source qt6-base=' \
              'scripts/build-qt-windows.sh' 'GCC RUNTIME LIBRARY EXCEPTION' \
              'winpthreads' 'SQLite' 'scripts/build-sqlite-windows.sh' 'SimpleIni' 'CLI11' \
              'nlohmann-json' \
              'Copyright (C) 2001 Leptonica' 'apt-get source leptonlib=' \
              'apt-get source tesseract=' 'scripts/build-ocr-windows.sh' \
              'Apache License' 'Version 2.0, January 2004'; do
  grep -qF "$phrase" <<<"$notices" || fail "THIRD-PARTY.txt lacks '$phrase'"
done
echo "notices test passed"
