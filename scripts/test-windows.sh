#!/usr/bin/env bash
# Cross-builds for Windows (scripts/build-windows.sh) and runs the Windows
# suites of build-win64/ under Wine, in that build's own Wine prefix, with
# one Wine server for the whole run that is stopped at the end.
set -euo pipefail
cd "$(dirname "$0")/.."
# Packs too: the end-to-end test runs the portable zip as a user gets it.
scripts/build-windows.sh
prefix=$PWD/build-win64/wine-prefix
export WINEPREFIX=$prefix WINEDEBUG=-all
unset DISPLAY WAYLAND_DISPLAY
# Makes the prefix (once per build folder) and keeps the server up, so that
# each test program does not start one of its own.
tests/windows/wine_run.sh "$prefix" wineboot
wineserver -w  # the one wineboot started ends by itself; then ours
wineserver -p
trap 'wineserver -k 2>/dev/null || true' EXIT
# Wine's background services (services.exe and the like) start with the
# first program and live as long as the server. Started here, they hold no
# test's output pipe open, which would keep CTest waiting for its end.
wine wineboot </dev/null >/dev/null 2>&1
cd build-win64
ctest --output-on-failure -j "$(nproc)"
