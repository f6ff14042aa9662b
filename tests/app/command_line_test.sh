#!/usr/bin/env bash
# What both programs answer on the command line without a display:
# --version names the version and the licence, the window's --help its
# usage; and the window, started offscreen on a file with
# VESSORA_PRINT_ITEMS set, lists the same captions as `vessora-cli list`.
#
#   command_line_test.sh VESSORA VESSORA_CLI VERSION MEDIA_DIR
set -euo pipefail
vessora=$1 cli=$2 version=$3 media=$4
. "$(dirname "$0")/test_lib.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME=$work/config XDG_CACHE_HOME=$work/cache
unset DISPLAY WAYLAND_DISPLAY

for program in "$vessora" "$cli"; do
  name=$(basename "$program")
  out=$("$program" --version) || fail "$name --version exited with $?"
  [ "$(head -n1 <<<"$out")" = "$name $version" ] || fail "$name --version says: $out"
  grep -q 'GPL-3.0-or-later' <<<"$out" || fail "$name --version names no licence: $out"
done
out=$("$vessora" --help) || fail "vessora --help exited with $?"
grep -q '^Usage: vessora \[FILE...\]' <<<"$out" || fail "vessora --help says: $out"

cp "$media/basic.mkv" "$work/"
"$cli" list "$work/basic.mkv" | cut -f2- >"$work/expected"
[ -s "$work/expected" ] || fail "vessora-cli lists nothing"
VESSORA_PRINT_ITEMS=1 QT_QPA_PLATFORM=offscreen timeout 60 "$vessora" "$work/basic.mkv" \
  >"$work/shown" || fail "the window exited with $?"
diff -u "$work/expected" "$work/shown" || fail "the window lists other lines than vessora-cli"
echo "command line test passed"
