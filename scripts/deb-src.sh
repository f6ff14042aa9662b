#!/usr/bin/env bash
# Makes `apt-get source` work: adds a deb-src entry beside the machine's own
# Debian entry (same mirror, suites and key) when there is none, for the
# scripts that build Windows libraries from Debian's source packages.
#
#   scripts/deb-src.sh PACKAGE   ensure PACKAGE's source can be fetched
set -euo pipefail
package=${1:?package name}

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi

if apt-get source --print-uris "$package" >/dev/null 2>&1; then
  exit 0
fi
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
