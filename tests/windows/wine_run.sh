#!/usr/bin/env bash
# Runs a Windows program under Wine, in the build's own Wine prefix ($1),
# without a display and without Wine's debug output. Creates the prefix on
# first use, quietly and within a time limit; runs that overlap wait for it.
#   wine_run.sh PREFIX PROGRAM.exe [ARGS...]
set -euo pipefail
export WINEPREFIX=$1
shift
export WINEDEBUG=-all
# Console programs need no display; without one Wine never tries X.
unset DISPLAY WAYLAND_DISPLAY
# No Mono or Gecko download prompts while the prefix is made.
export WINEDLLOVERRIDES="mscoree,mshtml=${WINEDLLOVERRIDES:+;$WINEDLLOVERRIDES}"
if [ ! -f "$WINEPREFIX/.vessora-ready" ]; then
  mkdir -p "$WINEPREFIX"
  (
    flock 9
    if [ ! -f "$WINEPREFIX/.vessora-ready" ]; then
      timeout 300 wineboot --init >/dev/null 2>&1
      touch "$WINEPREFIX/.vessora-ready"
    fi
  ) 9>"$WINEPREFIX.lock"
fi
exec wine "$@"
