#!/usr/bin/env bash
# vessora-cli in each language: with an English system it prints no Han
# character of its own (only names from the file); --language and a Chinese
# system give the Chinese captions; the keys of `list` never change.
#   cli_language_test.sh VESSORA_CLI MEDIA_DIR
set -euo pipefail
cli=${1:?usage: cli_language_test.sh VESSORA_CLI MEDIA_DIR}
media=${2:?usage: cli_language_test.sh VESSORA_CLI MEDIA_DIR}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
# The file's own names are ASCII; a copy under a Han name shows that names
# from the file (here its path) pass through untouched.
cp "$media/basic.mkv" "$work/影片.mkv"

# Every command's output, in the environment given before the command.
outputs() {
  local out=$work/out
  : >"$out"
  "$@" list "$media/basic.mkv" >>"$out" 2>&1 || true
  "$@" list "$work/missing.mkv" >>"$out" 2>&1 || true
  "$@" list "$media" >>"$out" 2>&1 || true
  "$@" extract --items tracks=9 "$media/basic.mkv" >>"$out" 2>&1 || true
  "$@" extract --all --dry-run --out "$work/x" "$media/basic.mkv" >>"$out" 2>&1 || true
  "$@" extract --select 'nosuchkind' --dry-run "$media/basic.mkv" >>"$out" 2>&1 || true
  "$@" extract --select subtitles --name '{nosuch}' --dry-run "$media/basic.mkv" >>"$out" 2>&1 || true
  "$@" extract --select '*' --out "$work/all" "$media/basic.mkv" >>"$out" 2>&1 || true
  "$@" --help >>"$out" 2>&1 || true
  "$@" extract --help >>"$out" 2>&1 || true
  cat "$out"
}
han='[\x{3400}-\x{9fff}\x{f900}-\x{faff}\x{3000}-\x{303f}\x{ff00}-\x{ffef}]'

english=$(outputs env LANGUAGE= LC_ALL= LC_MESSAGES= LANG=en_US.UTF-8 "$cli")
if grep -P "$han" <<<"$english"; then fail "Han characters with LANG=en_US.UTF-8 (above)"; fi
grep -q $'^tracks=1\tTrack 1: video' <<<"$english" || fail "no English caption: $english"
grep -q $'^attachments=1\tAttachment: cover.jpg, image/jpeg, 12 bytes (Front cover)' <<<"$english" ||
  fail "no English size"
# a name from the file passes through in English too
# (Read whole before grep: grep -q leaves at the first match, and the
# program's next write would then fail and fail the pipe.)
lines=$(env LANGUAGE= LC_ALL= LANG=en_US.UTF-8 "$cli" extract --all --dry-run "$work/影片.mkv")
grep -q 影片 <<<"$lines" || fail "the file's name is lost"

check_chinese() {  # LABEL TRACK ATTACHMENT-BYTES COMMAND...
  local label=$1 track=$2 bytes=$3
  shift 3
  local got
  got=$("$@" list "$media/basic.mkv")
  grep -q $'^tracks=1\t'"$track"' 1: video' <<<"$got" || fail "$label: $got"
  grep -q $'^attachments=2\t.*21 '"$bytes" <<<"$got" || fail "$label: $got"
  grep -q $'^chapters\t' <<<"$got" || fail "$label: the chapters key changed: $got"
}
check_chinese "LANG=zh_CN" 轨道 字节 env LANGUAGE= LC_ALL= LANG=zh_CN.UTF-8 "$cli"
check_chinese "LANGUAGE=zh_TW" 軌道 位元組 env LANGUAGE=zh_TW LANG=en_US.UTF-8 "$cli"
check_chinese "LANG=zh_HK" 軌道 位元組 env LANGUAGE= LC_ALL= LANG=zh_HK.UTF-8 "$cli"
check_chinese "--language zh_CN" 轨道 字节 env LANGUAGE= LANG=en_US.UTF-8 "$cli" --language zh_CN
check_chinese "--language zh_TW" 軌道 位元組 env LANGUAGE= LANG=zh_CN.UTF-8 "$cli" --language zh_TW
listed=$(env LANGUAGE=zh_CN "$cli" --language en list "$media/basic.mkv")
grep -q $'^tracks=1\tTrack 1' <<<"$listed" ||
  fail "--language en does not override a Chinese system"
if "$cli" --language fr list "$media/basic.mkv" >/dev/null 2>&1; then
  fail "--language takes an unknown code"
fi
echo "vessora-cli speaks each language"
