#!/usr/bin/env bash
# Makes the Debian package dist/vessora_<version>_amd64.deb from the build
# in build/ (set up and built first when needed): both programs, the sound
# module, the desktop entry, the icons, the AppStream file, the man pages,
# the bash completion and Dolphin's service menu, with a machine-readable
# copyright file and a Debian changelog made from CHANGELOG.md. The library
# dependencies are computed by dpkg-shlibdeps; MKVToolNix is a dependency
# and the CJK fonts the Chinese interface needs a recommendation. Checks
# the result with lintian (errors fail; warnings are printed).
#
#   scripts/package-deb.sh
set -euo pipefail
cd "$(dirname "$0")/.."
umask 022

scripts/setup.sh
scripts/build.sh vessora vessora-cli vessora_sound

version=$(sed -n 's/^project(Vessora VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
arch=$(dpkg --print-architecture)
maintainer="The Vessora contributors <vessora@users.noreply.github.com>"
deb=dist/vessora_${version}_${arch}.deb

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# dpkg-shlibdeps wants the package's files in debian/<package>, marked by
# their DEBIAN folder, beside the debian/control it reads the name from.
root=$work/src/debian/vessora
mkdir -p "$root/DEBIAN"

# Everything but the doc component, stripped, under /usr.
DESTDIR=$root cmake --install build --prefix /usr --component Unspecified --strip >/dev/null
# Man pages compressed as the policy asks (no name or time in the header).
find "$root/usr/share/man" -type f -name '*.[0-9]' -exec gzip -9n {} +

docs=$root/usr/share/doc/vessora
mkdir -p "$docs"
scripts/third-party-notices.sh debian >"$docs/copyright"

# The Debian changelog from CHANGELOG.md: one entry per release heading
# "## [X.Y.Z] - YYYY-MM-DD", newest first, its "- " items as "*" items
# wrapped at 78 columns. Entries of one day get earlier hours the older
# they are, so that every entry is later than the one before it.
awk -v maint="$maintainer" '
  function flush_item(  n, words, i, line, prefix) {
    if (item == "") return
    n = split(item, words, / +/); line = ""; prefix = "  * "
    for (i = 1; i <= n; i++) {
      if (line != "" && length(prefix line " " words[i]) > 78) { print prefix line; line = ""; prefix = "    " }
      line = line == "" ? words[i] : line " " words[i]
    }
    print prefix line; item = ""
  }
  function close_entry() {
    flush_item()
    if (open) { print ""; printf " -- %s  %s\n", maint, stamp; open = 0 }
  }
  /^## \[[0-9.]+\] - [0-9-]+$/ {
    close_entry()
    v = $2; gsub(/[][]/, "", v)
    cmd = sprintf("date -R -u -d \"%s %02d:00\"", $4, 12 - (entries < 11 ? entries : 11))
    cmd | getline stamp; close(cmd)
    if (entries++) print ""
    printf "vessora (%s) unstable; urgency=medium\n\n", v
    open = 1; next
  }
  /^\[/ { close_entry(); next }
  open && /^- / { flush_item(); item = substr($0, 3); next }
  open && item != "" && /^  [^ ]/ { sub(/^ +/, ""); item = item " " $0; next }
  { flush_item() }
  END { close_entry() }
' CHANGELOG.md >"$work/changelog"
gzip -9n <"$work/changelog" >"$docs/changelog.gz"

cat >"$work/src/debian/control" <<EOF
Source: vessora

Package: vessora
Architecture: any
EOF
mapfile -t elves < <(find "$root" -type f \( -perm -u+x -o -name '*.so' \) -exec sh -c 'head -c4 "$1" | grep -q ELF' _ {} \; -print)
# What cmake's strip leaves that the policy asks to remove too.
strip --remove-section=.comment --remove-section=.note "${elves[@]}"
depends=$(cd "$work/src" && dpkg-shlibdeps -O "${elves[@]#"$work/src/"}" | sed -n 's/^shlibs:Depends=//p')

cat >"$root/DEBIAN/control" <<EOF
Package: vessora
Version: $version
Architecture: $arch
Maintainer: $maintainer
Installed-Size: $(du -sk --exclude=DEBIAN "$root" | cut -f1)
Depends: $depends, mkvtoolnix
Recommends: fonts-noto-cjk, qt6-translations-l10n, tesseract-ocr-eng, tesseract-ocr-chi-sim, tesseract-ocr-chi-tra
Section: video
Priority: optional
Homepage: https://github.com/vessora/vessora
Description: look inside Matroska files and extract their tracks
 Vessora lists the video, audio and subtitle tracks, the attached files and
 the chapters of a Matroska file (.mkv, .mka, .mks, .mk3d, .webm) and
 extracts the checked ones into separate files, with progress, pause,
 resume and abort. Many files at once are extracted by rules (kinds,
 languages, codecs, flags) with a naming template.
 .
 It drives the MKVToolNix tools mkvinfo, mkvmerge and mkvextract. The
 package holds the window program (its interface is in Simplified
 Chinese) and vessora-cli, which does the same from the command line.
EOF
(cd "$root" && find usr -type f -print0 | sort -z | xargs -0 md5sum) >"$root/DEBIAN/md5sums"

mkdir -p dist
rm -f "$deb"
dpkg-deb --root-owner-group -Zxz --build "$root" "$deb" >/dev/null

# lintian: errors fail the packing; the rest is shown.
status=0
lintian --fail-on error --info "$deb" || status=$?
ls -l "$deb"
exit "$status"
