#!/usr/bin/env bash
# Cross-builds the core and vessora-cli.exe for Windows with MinGW-w64:
#   build-win64/  x86_64 (PE32+), with the Windows test suites
#   build-win32/  i686 (PE32), the libraries and vessora-cli.exe only
# and packs each vessora-cli.exe (the GCC runtime is linked in, so it needs
# no DLLs) into dist/vessora-cli-<version>-win64.zip / -win32.zip.
# With --no-pack only the builds are made.
set -euo pipefail
cd "$(dirname "$0")/.."
pack=1
[ "${1:-}" = "--no-pack" ] && pack=0

build() {  # build DIR TOOLCHAIN TESTS TARGET...
  local dir=$1 toolchain=$2 tests=$3
  shift 3
  if [ ! -f "$dir/build.ninja" ]; then
    cmake -S . -B "$dir" -G Ninja \
      -DCMAKE_TOOLCHAIN_FILE="cmake/toolchains/$toolchain.cmake" \
      -DCMAKE_BUILD_TYPE=Release -DVESSORA_WERROR=ON \
      -DVESSORA_BUILD_GUI=OFF -DVESSORA_BUILD_BENCH=OFF -DVESSORA_BUILD_TESTS="$tests"
  fi
  local targets=()
  for t in "$@"; do targets+=(--target "$t"); done
  cmake --build "$dir" -j "$(nproc)" "${targets[@]}"
}

build build-win64 mingw-x86_64 ON all
build build-win32 mingw-i686 OFF vessora-cli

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
  ls -l dist/
fi
