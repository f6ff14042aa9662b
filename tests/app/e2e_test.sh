#!/usr/bin/env bash
# End to end: the real vessora under a virtual X server with a window
# manager. Opens a copy of basic.mkv from the command line, checks every line
# with Ctrl+A, unchecks the first with the system-wide hotkey Ctrl+1, presses
# Enter, waits for the run's end (the taskbar signal on a private session
# bus), verifies the extracted files against mkvextract's own, closes the
# window and verifies the settings file.
#
# The executable is copied into a fresh folder first, as an installed copy
# would lie in a folder of its own: its settings must go to the user's
# configuration folder (a private one here), never beside it.
set -euo pipefail

if [ "${1:-}" != --inside ]; then
  bin=${1:?usage: e2e_test.sh VESSORA_BINARY MEDIA_DIR}
  media=${2:?usage: e2e_test.sh VESSORA_BINARY MEDIA_DIR}
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  cp "$bin" "$work/vessora"
  cp "$media/basic.mkv" "$work/basic.mkv"
  xvfb-run -a -s "-screen 0 1024x768x24" dbus-run-session -- "$0" --inside "$work"
  exit
fi

work=$2
cd "$work"
export XDG_CONFIG_HOME="$work/config"
. "$(dirname "$0")/test_lib.sh"

openbox >/dev/null 2>&1 &
wm=$!
wm_ready() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
wait_for 20 "the window manager" wm_ready

# The window shows the end of a run only in its status line and on the
# taskbar; the taskbar's launcher-entry signals are what a script can see.
dbus-monitor --session "type='signal',interface='com.canonical.Unity.LauncherEntry'" \
  >taskbar.log 2>&1 &
monitor=$!
monitor_ready() { grep -q NameAcquired taskbar.log; }
wait_for 10 "the bus monitor" monitor_ready

./vessora basic.mkv >app.log 2>&1 &
app=$!
cleanup() { kill "$app" "$monitor" "$wm" 2>/dev/null || true; }
trap cleanup EXIT

wid=$(timeout 30 xdotool search --sync --onlyvisible --name '^Vessora ' | head -n1)
[ -n "$wid" ] || fail "no window"
xdotool windowactivate --sync "$wid"
active() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$wid" ]; }
wait_for 10 "the window to become active" active
# The window reads its file on a worker once it is up: the keys wait until
# the tools have ended (the list is filled as their result arrives).
tools_done() { ! pgrep -P "$app" -x 'mkvinfo|mkvmerge' >/dev/null; }
wait_for 20 "the file to be read" tools_done

xdotool key --delay 50 ctrl+a ctrl+1 Return

expected=(basic_track2_ger.ac3 basic_track3_jpn.aac basic_track4_chi.srt
          cover.jpg notes.txt basic_chapters.xml)
# Over when the bar was shown for the run and has been hidden again: the
# timer's tick that finds the run over clears it, and only then is the window
# idle (closing it earlier would rightly ask whether to abort).
run_done() {
  awk '/string "progress-visible"/ { getline; v = $NF; if (v == "true") shown = 1 }
       END { exit !(shown && v == "false") }' taskbar.log
}
wait_for 60 "the extraction" run_done
for f in "${expected[@]}"; do [ -f "$f" ] || fail "$f was not extracted"; done
[ ! -e basic_track1_und.h264 ] || fail "Ctrl+1 did not uncheck the first line"

# The same items extracted by the tool itself must be byte-identical.
mkdir ref
mkvextract basic.mkv tracks 1:ref/basic_track2_ger.ac3 2:ref/basic_track3_jpn.aac \
  3:ref/basic_track4_chi.srt >/dev/null
mkvextract basic.mkv attachments 1:ref/cover.jpg 2:ref/notes.txt >/dev/null
mkvextract basic.mkv chapters ref/basic_chapters.xml >/dev/null
for f in "${expected[@]}"; do cmp -s "$f" "ref/$f" || fail "$f differs from mkvextract's"; done

xdotool key alt+F4
gone() { ! kill -0 "$app" 2>/dev/null; }
wait_for 20 "the program to end" gone
wait "$app" || fail "vessora exited with status $?"

[ ! -e vessora.ini ] || fail "settings written beside the executable"
ini=config/vessora/vessora.ini
[ -f "$ini" ] || fail "no settings file in \$XDG_CONFIG_HOME/vessora"
for key in Left Top Width Height Source Output ChapterFormat; do
  grep -q "^$key=" "$ini" || fail "settings lack $key"
done
grep -qx "Output=$work/" "$ini" || fail "unexpected output folder: $(grep Output= "$ini")"
grep -qx "ChapterFormat=0" "$ini" || fail "unexpected chapter format"
! grep -q ScreenReader "$ini" || fail "ScreenReader must never be written"
echo "e2e passed"
