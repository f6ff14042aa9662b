#!/usr/bin/env bash
# What a screen reader finds: the real vessora with a file listed, read
# through AT-SPI (pyatspi) on a private X server, session bus and
# accessibility bus. atspi_check.py holds the checks.
#
# Every process is started here, in a process group of its own, and the
# whole group is ended afterwards, so nothing outlives the test even when a
# step fails or times out.
set -euo pipefail

if [ "${1:-}" != --inside ]; then
  bin=${1:?usage: atspi_test.sh VESSORA_BINARY MEDIA_DIR}
  media=${2:?usage: atspi_test.sh VESSORA_BINARY MEDIA_DIR}
  for need in Xvfb dbus-daemon xdotool /usr/libexec/at-spi-bus-launcher; do
    command -v "$need" >/dev/null || { echo "FAIL: $need is missing (scripts/setup.sh)" >&2; exit 1; }
  done
  /usr/bin/python3 -c 'import pyatspi' ||
    { echo "FAIL: python3-pyatspi is missing (scripts/setup.sh)" >&2; exit 1; }
  work=$(mktemp -d)
  status=0
  setsid "$0" --inside "$bin" "$media" "$work" &
  group=$!
  wait "$group" || status=$?
  # Whatever the inside left (the accessibility bus's daemons included).
  kill -TERM -- "-$group" 2>/dev/null || true
  for _ in $(seq 50); do kill -0 -- "-$group" 2>/dev/null || break; sleep 0.1; done
  kill -KILL -- "-$group" 2>/dev/null || true
  rm -rf "$work"
  exit "$status"
fi

bin=$2 media=$3 work=$4
. "$(dirname "$0")/test_lib.sh"

pids=()
cleanup() {
  local i
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null || true; done
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do wait "${pids[i]}" 2>/dev/null || true; done
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
pids+=($!)
wait_for 20 "the X server" test -s "$work/display"
export DISPLAY=":$(head -n 1 "$work/display")"

dbus-daemon --session --nofork --print-address=3 3>"$work/bus" 2>"$work/bus.log" &
pids+=($!)
wait_for 20 "the session bus" test -s "$work/bus"
export DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$work/bus")

# The accessibility bus; the registry daemon is started on it on demand.
/usr/libexec/at-spi-bus-launcher --launch-immediately >"$work/a11y.log" 2>&1 &
pids+=($!)
a11y_ready() {
  dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress \
    >/dev/null 2>&1
}
wait_for 20 "the accessibility bus" a11y_ready

cp "$media/basic.mkv" "$work/basic.mkv"
mkdir -p "$work/config"
XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work" QT_QPA_PLATFORM=xcb \
  QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$bin" "$work/basic.mkv" >"$work/app.log" 2>&1 &
pids+=($!)

if ! timeout 90 /usr/bin/python3 "$(dirname "$0")/atspi_check.py" "$work/basic.mkv"; then
  echo "--- program output" >&2
  cat "$work/app.log" >&2
  fail "the accessibility tree is not as expected"
fi
echo "AT-SPI check passed"
