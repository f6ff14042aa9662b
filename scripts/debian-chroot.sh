#!/usr/bin/env bash
# Makes a minimal Debian 12 system (debootstrap --variant=minbase, amd64)
# once per machine in a cache folder outside the repository, for the test
# that installs the Debian package on a clean system. Prints its root.
#
#   scripts/debian-chroot.sh            make unless cached, print the root
#   scripts/debian-chroot.sh --prefix   only print where it goes
#
# The cache root is $VESSORA_CACHE, else $XDG_CACHE_HOME/vessora, else
# ~/.cache/vessora (as for Qt for Windows). The mirror is
# $VESSORA_DEBIAN_MIRROR, else the machine's own Debian mirror (the first
# entry of its apt sources). The system holds package lists for bookworm,
# bookworm-updates and the security archive, and nothing installed beyond
# minbase. Beside it, apt-archives/ keeps the packages the test downloads,
# so that later runs do not fetch them again. Needs root (or sudo).
# Progress goes to standard error; standard output gets the root alone.
set -euo pipefail
cd "$(dirname "$0")/.."

suite=bookworm
cache_root=${VESSORA_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/vessora}
root=$cache_root/debian-$suite-minbase-amd64

if [ "${1:-}" = "--prefix" ]; then
  echo "$root"
  exit 0
fi
if [ -f "$root/.complete" ]; then
  echo "$root"
  exit 0
fi

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi

# The first URI of the machine's Debian entry (not its security one).
machine_mirror() {
  local f
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    sed -n 's/^URIs:[[:space:]]*\([^[:space:]]*\).*/\1/p' "$f"
  done
  if [ -f /etc/apt/sources.list ]; then
    sed -n 's/^deb[[:space:]]\+\(\[[^]]*\][[:space:]]\+\)\?\([^[:space:]]*\).*/\2/p' /etc/apt/sources.list
  fi
}
mirror=${VESSORA_DEBIAN_MIRROR:-$(machine_mirror | grep -v security | grep '/debian/\?$' | head -n1)}
if [ -z "$mirror" ]; then
  echo "debian-chroot.sh: no Debian mirror in the apt sources; set VESSORA_DEBIAN_MIRROR" >&2
  exit 1
fi
mirror=${mirror%/}
security=${mirror%/debian}/debian-security

echo "Making a minimal Debian 12 system in $root from $mirror" >&2
start=$(date +%s)
$sudo rm -rf "$root" "$root.tmp"
mkdir -p "$cache_root" "$cache_root/apt-archives"
$sudo debootstrap --variant=minbase --arch=amd64 "$suite" "$root.tmp" "$mirror" >"$cache_root/debootstrap.log" 2>&1 ||
  { tail -30 "$cache_root/debootstrap.log" >&2; exit 1; }
$sudo tee "$root.tmp/etc/apt/sources.list" >/dev/null <<EOF
deb $mirror $suite main
deb $mirror $suite-updates main
deb $security $suite-security main
EOF
# Package scripts must not start services in the chroot.
printf '#!/bin/sh\nexit 101\n' | $sudo tee "$root.tmp/usr/sbin/policy-rc.d" >/dev/null
$sudo chmod 755 "$root.tmp/usr/sbin/policy-rc.d"
$sudo chroot "$root.tmp" apt-get update -qq >&2
$sudo chroot "$root.tmp" apt-get clean
$sudo mv "$root.tmp" "$root"
echo "Debian 12 minbase made in $(( $(date +%s) - start )) s" | $sudo tee "$root/.complete" >&2
echo "$root"
