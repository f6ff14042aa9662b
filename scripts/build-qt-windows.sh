#!/usr/bin/env bash
# Builds Qt 6 for Windows (x86_64, MinGW-w64 posix threads) from Debian's
# qt6-base source package and installs it into a cache folder outside the
# repository, keyed by Qt version and the options below, so that every later
# build on this machine reuses it. Prints the install prefix.
#
#   scripts/build-qt-windows.sh            build unless cached, print prefix
#   scripts/build-qt-windows.sh --prefix   only print where it goes
#
# The cache root is $VESSORA_CACHE, else $XDG_CACHE_HOME/vessora, else
# ~/.cache/vessora. Only what the window program needs is built: Core, Gui,
# Widgets, Test, the windows and offscreen platform plugins and the Windows
# styles. No network, SQL, D-Bus, OpenGL or printing. Progress goes to
# standard error; standard output gets the prefix alone.
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$PWD

triplet=x86_64-w64-mingw32
host_cmake_dir=/usr/lib/x86_64-linux-gnu/cmake
# The source must be the host Qt's own version: its moc, rcc and uic
# generate the code the Windows libraries are compiled with.
qt_version=$(dpkg-query -W -f='${Version}' qt6-base-dev)
qt_upstream=${qt_version%%+*}
qt_upstream=${qt_upstream%%-*}

# Every option that changes what is installed goes into the cache key.
options=(
  -DCMAKE_BUILD_TYPE=Release
  -DBUILD_SHARED_LIBS=ON
  -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF
  -DQT_GENERATE_SBOM=OFF
  -DFEATURE_network=OFF -DFEATURE_sql=OFF -DFEATURE_dbus=OFF
  -DFEATURE_printsupport=OFF -DFEATURE_xml=OFF -DFEATURE_concurrent=OFF
  -DFEATURE_opengl=OFF -DINPUT_opengl=no -DFEATURE_dynamicgl=OFF
  -DFEATURE_vulkan=OFF
  # Debian's source drops the Wintab header that tablet input includes.
  -DFEATURE_tabletevent=OFF
  -DFEATURE_sql=OFF -DFEATURE_icu=OFF -DFEATURE_zstd=OFF
  -DFEATURE_testlib=ON -DFEATURE_widgets=ON -DFEATURE_gui=ON
  -DFEATURE_style_windowsvista=ON
)
key=$(printf '%s\n' "$qt_version" "$triplet" "${options[@]}" \
      "$(cat "$repo"/cmake/toolchains/mingw-common.cmake "$repo"/cmake/toolchains/mingw-x86_64.cmake | sha256sum | cut -c1-64)" \
  | sha256sum | cut -c1-12)
cache_root=${VESSORA_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/vessora}
prefix=$cache_root/qt-$qt_upstream-$triplet-$key

if [ "${1:-}" = "--prefix" ]; then
  echo "$prefix"
  exit 0
fi
if [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi

"$repo"/scripts/deb-src.sh qt6-base

work=$cache_root/work-qt-$qt_upstream-$key
mkdir -p "$work"
cd "$work"
src=$(find . -maxdepth 1 -type d -name "qt6-base-*" | head -1)
if [ -z "$src" ]; then
  rm -rf ./*
  # dpkg-source applies Debian's patches while unpacking.
  apt-get source -qq "qt6-base=$qt_version" >&2
  src=$(find . -maxdepth 1 -type d -name "qt6-base-*" | head -1)
fi
src=$(cd "$src" && pwd)

echo "Building Qt $qt_upstream for $triplet into $prefix (about 40 minutes on two cores)" >&2
start=$(date +%s)
rm -rf build "$prefix"
cmake -S "$src" -B build -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$repo/cmake/toolchains/mingw-x86_64.cmake" \
  -DCMAKE_INSTALL_PREFIX="$prefix" \
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR="$host_cmake_dir" \
  "${options[@]}" >configure.log 2>&1 || { tail -60 configure.log >&2; exit 1; }
cmake --build build -j "$(nproc)" >build.log 2>&1 || { grep -B5 -A20 'FAILED\|error:' build.log | head -80 >&2; exit 1; }
cmake --install build >install.log 2>&1 || { tail -40 install.log >&2; exit 1; }
echo "Qt $qt_upstream for $triplet built in $(( $(date +%s) - start )) s" | tee "$prefix/.complete" >&2
# The build tree is only needed while building.
cd "$cache_root" && rm -rf "$work"
echo "$prefix"
