#!/usr/bin/env bash
# Builds Leptonica and Tesseract for Windows (x86_64, MinGW-w64 posix
# threads) as static libraries from Debian's source packages and installs
# them into a cache folder outside the repository, keyed by their versions,
# the options below and the toolchain files, so that every later build on
# this machine reuses them. Prints the install prefix.
#
#   scripts/build-ocr-windows.sh            build unless cached, print prefix
#   scripts/build-ocr-windows.sh --prefix   only print where it goes
#
# The cache root is $VESSORA_CACHE, else $XDG_CACHE_HOME/vessora, else
# ~/.cache/vessora. Only what OCR of subtitle images needs is built: no
# image file formats in Leptonica (the pictures come from our own decoders
# in memory), no training tools, archives, downloads or OpenMP in
# Tesseract. Progress goes to standard error; standard output gets the
# prefix alone.
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$PWD

triplet=x86_64-w64-mingw32

# The Debian source package and version of a library: the installed -dev
# package's (the one the Linux build links), else the archive's candidate.
source_of() {
  local s
  s=$(dpkg-query -W -f='${source:Package} ${source:Version}' "$1" 2>/dev/null || true)
  if [ -z "$s" ]; then
    s=$(apt-cache show --no-all-versions "$1" \
        | awk '/^Package:/ { p = $2 } /^Source:/ { p = $2; if ($3 != "") v = $3 }
               /^Version:/ { if (v == "") v = $2 } END { gsub(/[()]/, "", v); print p, v }')
  fi
  echo "$s"
}
read -r lept_package lept_version <<<"$(source_of libleptonica-dev)"
read -r tess_package tess_version <<<"$(source_of libtesseract-dev)"
upstream() { local u=${1#*:}; echo "${u%%-*}"; }
lept_upstream=$(upstream "$lept_version")
tess_upstream=$(upstream "$tess_version")

# Every option that changes what is installed goes into the cache key.
common_options=(
  -DCMAKE_BUILD_TYPE=Release
  -DBUILD_SHARED_LIBS=OFF
)
lept_options=(
  -DSW_BUILD=OFF -DBUILD_PROG=OFF
  -DENABLE_ZLIB=OFF -DENABLE_PNG=OFF -DENABLE_GIF=OFF -DENABLE_JPEG=OFF
  -DENABLE_TIFF=OFF -DENABLE_WEBP=OFF -DENABLE_OPENJPEG=OFF
)
tess_options=(
  -DSW_BUILD=OFF -DBUILD_TRAINING_TOOLS=OFF -DBUILD_TESTS=OFF
  -DDISABLE_ARCHIVE=ON -DDISABLE_CURL=ON -DOPENMP_BUILD=OFF
  -DGRAPHICS_DISABLED=ON
  # The LSTM engine alone: Debian's language data (tesseract-ocr-*) holds
  # LSTM models only, and without the legacy engine the build is a third
  # smaller.
  -DDISABLED_LEGACY_ENGINE=ON
  # Code for this machine's processor would not run on every Windows PC;
  # Tesseract picks its SIMD paths at run time.
  -DENABLE_NATIVE=OFF
)
# Tesseract names the Windows socket library with capitals, which the MinGW
# linker on a case-sensitive file system does not find (libws2_32.a).
tess_fix='s/set(LIB_Ws2_32 Ws2_32)/set(LIB_Ws2_32 ws2_32)/'
key=$(printf '%s\n' "$lept_version" "$tess_version" "$triplet" "$tess_fix" \
      "${common_options[@]}" "${lept_options[@]}" "${tess_options[@]}" \
      "$(cat "$repo"/cmake/toolchains/mingw-common.cmake "$repo"/cmake/toolchains/mingw-x86_64.cmake | sha256sum | cut -c1-64)" \
  | sha256sum | cut -c1-12)
cache_root=${VESSORA_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/vessora}
prefix=$cache_root/ocr-leptonica-$lept_upstream-tesseract-$tess_upstream-$triplet-$key

if [ "${1:-}" = "--prefix" ]; then
  echo "$prefix"
  exit 0
fi
if [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi

"$repo"/scripts/deb-src.sh "$lept_package"

work=$cache_root/work-ocr-$key
mkdir -p "$work"
cd "$work"
# dpkg-source applies Debian's patches while unpacking.
lept_src=$(find . -maxdepth 1 -type d -name "$lept_package-*" | head -1)
if [ -z "$lept_src" ]; then
  apt-get source -qq "$lept_package=$lept_version" >&2
  lept_src=$(find . -maxdepth 1 -type d -name "$lept_package-*" | head -1)
fi
tess_src=$(find . -maxdepth 1 -type d -name "$tess_package-*" | head -1)
if [ -z "$tess_src" ]; then
  apt-get source -qq "$tess_package=$tess_version" >&2
  tess_src=$(find . -maxdepth 1 -type d -name "$tess_package-*" | head -1)
fi
lept_src=$(cd "$lept_src" && pwd)
tess_src=$(cd "$tess_src" && pwd)
sed -i "$tess_fix" "$tess_src/CMakeLists.txt"

echo "Building Leptonica $lept_upstream and Tesseract $tess_upstream for $triplet into $prefix" >&2
start=$(date +%s)
rm -rf build-leptonica build-tesseract "$prefix"
toolchain=(-DCMAKE_TOOLCHAIN_FILE="$repo/cmake/toolchains/mingw-x86_64.cmake"
           -DCMAKE_INSTALL_PREFIX="$prefix")
# ccache (when there) makes a rebuild after a changed option cheap; it does
# not change what is built. Paths below the work folder (whose name carries
# the key) are hashed as relative ones, so that a new key still hits.
if command -v ccache >/dev/null; then
  toolchain+=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  export CCACHE_BASEDIR=$work
fi
step() {  # step NAME LOG COMMAND...: runs a build step, shows its log's end on failure
  local name=$1 log=$2; shift 2
  "$@" >"$log" 2>&1 || { echo "$name failed:" >&2; grep -B5 -A20 'FAILED\|error:\|Error' "$log" | head -80 >&2 || tail -60 "$log" >&2; exit 1; }
}
step "Leptonica configure" lept-configure.log \
  cmake -S "$lept_src" -B build-leptonica -G Ninja "${toolchain[@]}" "${common_options[@]}" "${lept_options[@]}"
step "Leptonica build" lept-build.log cmake --build build-leptonica -j "$(nproc)"
step "Leptonica install" lept-install.log cmake --install build-leptonica
lept_cmake_dir=$(dirname "$(find "$prefix" -name 'LeptonicaConfig.cmake' | head -1)")
step "Tesseract configure" tess-configure.log \
  cmake -S "$tess_src" -B build-tesseract -G Ninja "${toolchain[@]}" "${common_options[@]}" "${tess_options[@]}" \
    -DLeptonica_DIR="$lept_cmake_dir" -DCMAKE_PREFIX_PATH="$prefix"
step "Tesseract build" tess-build.log cmake --build build-tesseract -j "$(nproc)"
step "Tesseract install" tess-install.log cmake --install build-tesseract
echo "Leptonica $lept_upstream and Tesseract $tess_upstream for $triplet built in $(( $(date +%s) - start )) s" \
  | tee "$prefix/.complete" >&2
# The sources and build trees are only needed while building.
cd "$cache_root" && rm -rf "$work"
echo "$prefix"
