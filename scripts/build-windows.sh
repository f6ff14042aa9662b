#!/usr/bin/env bash
# Cross-builds Vessora for Windows with MinGW-w64:
#   build-win64/  x86_64 (PE32+): vessora.exe, vessora-cli.exe and the
#                 Windows test suites, against Qt for Windows and Leptonica
#                 and Tesseract for Windows (each built once per machine
#                 into a cache by scripts/build-qt-windows.sh and
#                 scripts/build-ocr-windows.sh)
#   build-win32/  i686 (PE32), the libraries and vessora-cli.exe only
# and packs
#   dist/vessora-<version>-win64.zip and dist/vessora-<version>-win64-setup.exe
#                 the window program with everything it loads, portable and as
#                 an installer (scripts/package-windows.sh)
#   dist/vessora-cli-<version>-win64.zip / -win32.zip
#                 vessora-cli.exe alone (the GCC runtime and SQLite are linked in)
# With --no-pack only the builds are made.
set -euo pipefail
cd "$(dirname "$0")/.."
pack=1
[ "${1:-}" = "--no-pack" ] && pack=0

build() {  # build DIR TOOLCHAIN TESTS QT_PREFIX SQLITE_PREFIX OCR_PREFIX TARGET... (none: "")
  local dir=$1 toolchain=$2 tests=$3 qt=$4 sqlite=$5 ocr=$6
  shift 6
  local options=(-DVESSORA_BUILD_GUI=OFF)
  [ -n "$qt" ] && options=(-DVESSORA_BUILD_GUI=ON -DVESSORA_QT_WINDOWS_PREFIX="$qt")
  options+=(-DVESSORA_SQLITE_WINDOWS_PREFIX="$sqlite" -DVESSORA_OCR_WINDOWS_PREFIX="$ocr")
  cmake -S . -B "$dir" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="cmake/toolchains/$toolchain.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DVESSORA_WERROR=ON \
    "${options[@]}" -DVESSORA_BUILD_BENCH=OFF -DVESSORA_BUILD_TESTS="$tests" >/dev/null
  local targets=()
  for t in "$@"; do targets+=(--target "$t"); done
  cmake --build "$dir" -j "$(nproc)" "${targets[@]}"
}

# The first run on a machine builds Qt (about 40 minutes on two cores).
qt=$(scripts/build-qt-windows.sh)
# SQLite, for the record of outputs: a minute or two the first time.
sqlite64=$(scripts/build-sqlite-windows.sh x86_64-w64-mingw32)
sqlite32=$(scripts/build-sqlite-windows.sh i686-w64-mingw32)
# And Leptonica and Tesseract (about 6 minutes on two idle cores).
ocr=$(scripts/build-ocr-windows.sh)
build build-win64 mingw-x86_64 ON "$qt" "$sqlite64" "$ocr" all
build build-win32 mingw-i686 OFF "" "$sqlite32" "" vessora-cli

if [ "$pack" = 1 ]; then
  version=$(sed -n 's/^project(Vessora VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
  mkdir -p dist
  for bits in 64 32; do
    staging=$(mktemp -d)
    cp "build-win$bits/bin/vessora-cli.exe" "$staging/"
    "$( [ $bits = 64 ] && echo x86_64 || echo i686 )-w64-mingw32-strip" "$staging/vessora-cli.exe"
    rm -f "dist/vessora-cli-$version-win$bits.zip"
    zip -q -j "dist/vessora-cli-$version-win$bits.zip" "$staging/vessora-cli.exe"
    rm -rf "$staging"
  done
  scripts/package-windows.sh build-win64 "$qt"
  ls -l dist/
fi
