#!/usr/bin/env bash
# Makes the test media (scripts/make_test_media.sh) into $1 and keeps what
# the real mkvinfo reports for each file as FILE.report, for the stand-in
# mkvinfo.exe of the Windows suites to print.
set -euo pipefail
media=${1:?usage: capture_reports.sh MEDIA_DIR}
here=$(cd "$(dirname "$0")/../.." && pwd)
if [ ! -f "$media/basic.mkv" ]; then
  "$here/scripts/make_test_media.sh" "$media" >/dev/null
fi
for file in "$media"/*.mkv "$media"/*.mka; do
  # Some of the media are broken on purpose; their report is what it is.
  mkvinfo --ui-language en_US --output-charset utf-8 "$file" > "$file.report" || true
done
test -s "$media/basic.mkv.report"
