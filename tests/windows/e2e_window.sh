#!/usr/bin/env bash
# End to end, the Windows package under Wine: unpacks the portable zip into
# a folder with a Chinese name, puts the stand-in tools beside vessora.exe,
# opens a copy of basic.mkv (under a Chinese name) from the command line
# under a virtual X server with a window manager, checks every line with
# Ctrl+A, presses Enter, waits for the outputs, closes the window and
# verifies the settings file written beside the executable.
#
#   e2e_window.sh ZIP STANDIN_DIR MEDIA_DIR [SCREENSHOT.png]
#
# Runs in a Wine prefix of its own: the suites' prefix has a Wine server
# that was started without a display.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

if [ "${1:-}" != --inside ]; then
  zip=${1:?usage: e2e_window.sh ZIP STANDIN_DIR MEDIA_DIR [SCREENSHOT]}
  standins=${2:?usage: e2e_window.sh ZIP STANDIN_DIR MEDIA_DIR [SCREENSHOT]}
  media=${3:?usage: e2e_window.sh ZIP STANDIN_DIR MEDIA_DIR [SCREENSHOT]}
  shot=${4:-}
  [ -f "$zip" ] || { echo "no package at $zip (scripts/build-windows.sh makes it)" >&2; exit 1; }
  work=$(mktemp -d)
  trap 'WINEPREFIX="$work/prefix" wineserver -k 2>/dev/null || true; rm -rf "$work"' EXIT
  app="$work/程序 文件夹"
  mkdir -p "$app"
  unzip -q "$zip" -d "$work/unpacked"
  mv "$work"/unpacked/*/* "$app/"
  cp "$standins/mkvinfo.exe" "$standins/mkvextract.exe" "$app/"
  cp "$media/basic.mkv" "$work/影片.mkv"
  cp "$media/basic.mkv.report" "$work/report.txt"
  xvfb-run -a -s "-screen 0 1024x768x24" "$0" --inside "$work" "$app" "$shot"
  exit
fi

work=$2
app=$3
shot=$4
cd "$work"
. "$here/../app/test_lib.sh"
export WINEPREFIX=$work/prefix WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
timeout 300 wineboot --init >/dev/null 2>&1

openbox >/dev/null 2>&1 &
wm=$!
wm_ready() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
wait_for 20 "the window manager" wm_ready

# The stand-in mkvinfo prints the real tool's report of basic.mkv.
export VESSORA_STANDIN_REPORT
VESSORA_STANDIN_REPORT=$(winepath -w "$work/report.txt")
source_win=$(winepath -w "$work/影片.mkv")
# The texts checked below are the Simplified Chinese ones, whatever language
# Wine's user has.
printf '[General]\r\nLanguage=zh_CN\r\n' >"$app/vessora.ini"
wine "$app/vessora.exe" "$source_win" >app.log 2>&1 &
pid=$!
cleanup() { kill "$pid" "$wm" 2>/dev/null || true; }
trap cleanup EXIT

# Wine may show a window and replace it while the program starts (a window
# found a moment ago can be gone when it is asked for its name): the main
# window is the visible one that still answers with its title.
wid= title=
main_window() {
  local w t
  for w in $(xdotool search --onlyvisible --name '^Vessora ' 2>/dev/null); do
    t=$(xdotool getwindowname "$w" 2>/dev/null) || continue
    title=$t
    case "$t" in "Vessora 汉化版-"*) wid=$w; return 0 ;; esac
  done
  return 1
}
wait_for 60 "the main window, titled 'Vessora 汉化版-…'" main_window
xdotool windowactivate --sync "$wid" 2>/dev/null || true
active() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$wid" ]; }
wait_for 20 "the window to become active" active
# The list is filled once the report has been read.
sleep 2
if [ -n "$shot" ]; then import -window root "$shot"; fi

xdotool key --delay 100 ctrl+a Return
expected=(影片_track1_und.h264 影片_track2_ger.ac3 影片_track3_jpn.aac 影片_track4_chi.srt
          cover.jpg notes.txt 影片_chapters.xml)
all_there() {
  local f
  for f in "${expected[@]}"; do [ -s "$work/$f" ] || return 1; done
}
wait_for 60 "the outputs" all_there
grep -q "stand-in tracks 0" "$work/影片_track1_und.h264" || fail "track 1 holds $(cat "$work/影片_track1_und.h264")"
grep -q "stand-in attachments 2" "$work/notes.txt" || fail "notes.txt holds $(cat "$work/notes.txt")"
if [ -n "$shot" ]; then import -window root "${shot%.png}-done.png"; fi

# The run is over when the stand-in is gone; closing earlier would ask.
sleep 2
xdotool windowactivate --sync "$wid" 2>/dev/null || true
xdotool key alt+F4
gone() { ! kill -0 "$pid" 2>/dev/null; }
wait_for 30 "the program to end" gone
wait "$pid" || fail "vessora.exe exited with status $?"

ini="$app/vessora.ini"
[ -f "$ini" ] || fail "no vessora.ini beside vessora.exe"
for key in Left Top Width Height Source Output ChapterFormat Language; do
  grep -q "^$key=" "$ini" || fail "settings lack $key"
done
echo "Windows e2e passed"
