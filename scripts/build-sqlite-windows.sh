#!/usr/bin/env bash
# Builds SQLite for Windows (MinGW-w64, posix threads) from Debian's sqlite3
# source package, as a static library with its header, into a cache folder
# outside the repository keyed by SQLite version, target and the options
# below, so that every later build on this machine reuses it. Prints the
# install prefix (include/sqlite3.h, lib/libsqlite3.a).
#
#   scripts/build-sqlite-windows.sh [TRIPLET]            build unless cached
#   scripts/build-sqlite-windows.sh [TRIPLET] --prefix   only print where it goes
#
# TRIPLET: x86_64-w64-mingw32 (the default) or i686-w64-mingw32. The cache
# root is $VESSORA_CACHE, else $XDG_CACHE_HOME/vessora, else ~/.cache/vessora.
# The source tree's own make target makes the one-file amalgamation
# (sqlite3.c; it needs tclsh), which the MinGW compiler then builds: a
# minute or two. Progress goes to standard error; standard output gets the
# prefix alone.
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$PWD

triplet=x86_64-w64-mingw32
if [ $# -gt 0 ] && [ "$1" != "--prefix" ]; then
  triplet=$1
  shift
fi
case $triplet in
  x86_64-w64-mingw32 | i686-w64-mingw32) ;;
  *) echo "build-sqlite-windows.sh: unknown target $triplet" >&2; exit 2 ;;
esac

# The same version as the build machine's SQLite, whose header the Linux
# build compiles against.
sqlite_version=$(dpkg-query -W -f='${Version}' libsqlite3-dev)
sqlite_upstream=${sqlite_version%%-*}

# Every option that changes what is built goes into the cache key.
options=(
  -O2
  -DSQLITE_THREADSAFE=1
  -DSQLITE_OMIT_LOAD_EXTENSION=1
  -DSQLITE_DQS=0
)
key=$(printf '%s\n' "$sqlite_version" "$triplet" "${options[@]}" \
  | sha256sum | cut -c1-12)
cache_root=${VESSORA_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/vessora}
prefix=$cache_root/sqlite-$sqlite_upstream-$triplet-$key

if [ "${1:-}" = "--prefix" ]; then
  echo "$prefix"
  exit 0
fi
if [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi

# apt-get source needs a deb-src entry; scripts/build-qt-windows.sh adds one
# the same way when there is none.
if ! apt-get source --print-uris sqlite3 >/dev/null 2>&1; then
  src_list=/etc/apt/sources.list.d/vessora-deb-src.sources
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    awk 'BEGIN { RS=""; ORS="\n\n" }
         /(^|\n)Types:[^\n]*deb/ && /URIs:[^\n]*debian\/?(\n|$)/ {
           sub(/Types:[^\n]*/, "Types: deb-src"); print; exit }' \
      /etc/apt/sources.list.d/debian.sources | $sudo tee "$src_list" >/dev/null
  else
    grep -h '^deb ' /etc/apt/sources.list | grep -v security | head -1 \
      | sed 's/^deb /deb-src /' | $sudo tee "${src_list%.sources}.list" >/dev/null
  fi
  $sudo apt-get update -qq >&2
fi

# One amalgamation serves both targets: it is made once per version.
work=$cache_root/work-sqlite-$sqlite_version
mkdir -p "$work"
cd "$work"
if [ ! -s amalgamation/sqlite3.c ]; then
  echo "Making the SQLite $sqlite_upstream amalgamation from Debian's source" >&2
  rm -rf ./*
  # dpkg-source applies Debian's patches while unpacking.
  apt-get source -qq "sqlite3=$sqlite_version" >&2
  src=$(find . -maxdepth 1 -type d -name "sqlite3-*" | head -1)
  src=$(cd "$src" && pwd)
  mkdir -p host amalgamation
  (cd host && "$src/configure" --disable-tcl >configure.log 2>&1 &&
    make sqlite3.c sqlite3.h >make.log 2>&1) ||
    { tail -40 host/configure.log host/make.log >&2 2>/dev/null; exit 1; }
  cp host/sqlite3.c host/sqlite3.h amalgamation/
  rm -rf "$src" host
fi

echo "Building SQLite $sqlite_upstream for $triplet into $prefix" >&2
rm -rf "$prefix"
mkdir -p "$prefix/include" "$prefix/lib"
obj=$(mktemp -d)
trap 'rm -rf "$obj"' EXIT
"$triplet-gcc-posix" "${options[@]}" -c amalgamation/sqlite3.c -o "$obj/sqlite3.o"
"$triplet-ar" rcs "$prefix/lib/libsqlite3.a" "$obj/sqlite3.o"
cp amalgamation/sqlite3.h "$prefix/include/"
echo "SQLite $sqlite_upstream ($sqlite_version) for $triplet" >"$prefix/.complete"
echo "$prefix"
