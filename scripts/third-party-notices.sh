#!/usr/bin/env bash
# Writes the licence notices of what a Vessora package carries besides our
# own code, on standard output. The licence texts are taken from the
# copyright files of the Debian packages the parts come from, so they are
# those of the very versions built.
#
#   scripts/third-party-notices.sh windows QT_PREFIX   THIRD-PARTY.txt of the
#       Windows zip and installer: Qt (LGPL-3.0, with where its exact source
#       comes from), the MinGW-w64 runtime DLLs, the libraries compiled
#       into the executables (SQLite, SimpleIni, CLI11, nlohmann-json,
#       Leptonica, Tesseract) and the OCR language data in tessdata/
#   scripts/third-party-notices.sh debian              the Debian package's
#       copyright file (machine-readable format 1.0): our code and the
#       libraries compiled in; Qt and the rest are dependencies there, with
#       their own copyright files.
set -euo pipefail
cd "$(dirname "$0")/.."

doc=/usr/share/doc

# The version of an installed Debian package.
version_of() { dpkg-query -W -f='${Version}' "$1"; }

# The text of the stand-alone "License: NAME" paragraph of a machine-readable
# copyright file, de-indented, with " ." lines as empty lines.
license_text() {  # FILE NAME
  awk -v name="$2" '
    found && /^[^ \t]/ { exit }
    found && /^[ \t]*$/ { exit }
    found { sub(/^ /, ""); if ($0 == ".") $0 = ""; print; next }
    $0 == "License: " name { getline; if ($0 ~ /^ /) { found = 1; sub(/^ /, ""); if ($0 == ".") $0 = ""; print } }
  ' "$1"
}

# The Copyright field of the "Files: *" paragraph, one holder per line.
main_copyright() {  # FILE
  awk '
    /^Files: \*$/ { files = 1; next }
    files && /^Copyright:/ { sub(/^Copyright: */, ""); print; copy = 1; next }
    copy && /^[ \t]/ { sub(/^[ \t]+/, ""); print; next }
    copy { exit }
    /^$/ { files = 0 }
  ' "$1"
}

# The libraries compiled into the executables: Debian package, name,
# licence short name, where in our programs.
compiled_in=(
  "libsimpleini-dev|SimpleIni|Expat|vessora (the settings file)"
  "libcli11-dev|CLI11|BSD-3-clause|vessora-cli (the command line parser)"
  "nlohmann-json3-dev|nlohmann-json|Expat|vessora and vessora-cli (reading mkvmerge's JSON)"
)

rule() { printf '%s\n' "------------------------------------------------------------------------------"; }

windows() {
  local qt=${1:?usage: third-party-notices.sh windows QT_PREFIX}
  local qt_version triplet=x86_64-w64-mingw32
  qt_version=$(version_of qt6-base-dev)
  cat <<EOF
Vessora for Windows: third-party notices
========================================

Vessora itself is free software under the GNU General Public License,
version 3 or later; LICENSE.txt holds that licence's text. This package
also carries the following parts of other projects, each under its own
licence, given in full below.

EOF
  rule
  cat <<EOF
Qt $qt_version
  Qt6Core.dll, Qt6Gui.dll, Qt6Widgets.dll, platforms/qwindows.dll,
  styles/*.dll and translations/*.qm

Qt is licensed under the GNU Lesser General Public License, version 3
(LGPL-3.0), whose text follows; the LGPL-3.0 adds permissions to the GNU
General Public License version 3, whose text is LICENSE.txt. You may
replace these DLLs with your own build of Qt $(echo "$qt_version" | sed 's/[+-].*//') (the same
binary interface).

The exact source of these DLLs is Debian's qt6-base source package,
version $qt_version, with Debian's patches applied:

    apt-get source qt6-base=$qt_version

(also at https://snapshot.debian.org/package/qt6-base/$qt_version/), built
for Windows by scripts/build-qt-windows.sh in Vessora's source, which
names every configuration option used. The translations come from
Debian's qt6-translations-l10n, version $(version_of qt6-translations-l10n),
under the same licence. Qt includes third-party code (FreeType, libpng,
libjpeg, HarfBuzz, PCRE2, zlib, double-conversion, md4c and others); their
copyrights and licences are listed in Qt's copyright file as Debian ships
it, reproduced after the LGPL-3.0 text.

EOF
  cat /usr/share/common-licenses/LGPL-3
  echo
  echo "Qt's copyright file (Debian, qt6-base $qt_version):"
  echo
  cat "$doc/libqt6core6/copyright"
  echo
  rule
  local gcc_version mingw_version
  gcc_version=$(version_of gcc-mingw-w64-x86-64-posix-runtime)
  mingw_version=$(version_of mingw-w64-x86-64-dev)
  cat <<EOF
The MinGW-w64 runtime

libstdc++-6.dll and libgcc_s_seh-1.dll: the GNU C++ library and the GCC
support library of GCC for MinGW-w64 (Debian's
gcc-mingw-w64-x86-64-posix-runtime $gcc_version), under the GNU General
Public License version 3 or later (LICENSE.txt) with the GCC Runtime
Library Exception, version 3.1:

EOF
  awk '/^GCC RUNTIME LIBRARY EXCEPTION$/ { on = 1 } on { print } on && /requirements of the license of GCC\.$/ { exit }' \
    "$doc/gcc-mingw-w64-base/copyright"
  cat <<EOF

libwinpthread-1.dll: the winpthreads library of the MinGW-w64 project
(Debian's mingw-w64-x86-64-dev $mingw_version). Its own notice:

Copyright (c) 2011 mingw-w64 project

EOF
  license_text "$doc/libsimpleini-dev/copyright" Expat
  cat <<EOF

The mingw-w64 project's copyright file as Debian ships it with the source
of this DLL (mingw-w64 $mingw_version):

EOF
  cat "$doc/mingw-w64-x86-64-dev/copyright"
  echo
  rule
  cat <<EOF
SQLite $(version_of libsqlite3-dev | sed 's/-.*//')
  compiled into vessora.exe and vessora-cli.exe (the record of outputs),
  built from Debian's sqlite3 source package, version
  $(version_of libsqlite3-dev), by scripts/build-sqlite-windows.sh

SQLite is in the public domain. Its notice:

EOF
  # The dedication that heads every SQLite source file.
  awk 'NR > 1 && /^[*][*][*][*]/ { exit } NR > 1 { sub(/^[*][*] ?/, ""); print }' /usr/include/sqlite3.h
  echo
  ocr_notices
  local entry pkg name license where
  for entry in "${compiled_in[@]}"; do
    IFS='|' read -r pkg name license where <<<"$entry"
    rule
    echo "$name $(version_of "$pkg")"
    echo "  compiled into $where"
    echo
    main_copyright "$doc/$pkg/copyright" | sed 's/^/Copyright (c) /'
    echo
    license_text "$doc/$pkg/copyright" "$license"
    echo
  done
}

# Leptonica and Tesseract, built for Windows by scripts/build-ocr-windows.sh
# from Debian's source packages and linked into the executables, and the
# language data that ships beside them.
ocr_notices() {
  local lept_version tess_version data_version
  lept_version=$(version_of libleptonica-dev)
  lept_version=${lept_version%+b*}
  tess_version=$(version_of libtesseract-dev)
  data_version=$(version_of tesseract-ocr-eng)
  rule
  cat <<EOF
Leptonica $lept_version
  compiled into the executables (image handling for the OCR of subtitle
  pictures)

Built from Debian's leptonlib source package, version $lept_version
(apt-get source leptonlib=$lept_version), by scripts/build-ocr-windows.sh
in Vessora's source. Its copyright file as Debian ships it:

EOF
  cat "$doc/libleptonica-dev/copyright"
  echo
  echo
  rule
  cat <<EOF
Tesseract $tess_version
  compiled into the executables (the OCR of subtitle pictures)

Built from Debian's tesseract source package, version $tess_version
(apt-get source tesseract=$tess_version), by scripts/build-ocr-windows.sh
in Vessora's source. Tesseract is licensed under the Apache License,
version 2.0, whose text follows the language data's notice below.

EOF
  main_copyright "$doc/libtesseract5/copyright" | sed 's/^/Copyright (c) /'
  echo
  rule
  cat <<EOF
Tesseract language data $data_version
  tessdata/eng.traineddata, tessdata/chi_sim.traineddata and
  tessdata/chi_tra.traineddata

Copied unchanged from Debian's tesseract-ocr-eng, tesseract-ocr-chi-sim
and tesseract-ocr-chi-tra packages, version $data_version; licensed under
the Apache License, version 2.0:

EOF
  main_copyright "$doc/tesseract-ocr-eng/copyright" | sed 's/^/Copyright (c) /'
  echo
  echo "The Apache License, version 2.0 (Tesseract and its language data):"
  echo
  cat /usr/share/common-licenses/Apache-2.0
  echo
}

debian() {
  cat <<EOF
Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: Vessora
Upstream-Contact: https://github.com/vessora/vessora/issues
Source: https://github.com/vessora/vessora
Comment: The executables also hold code of the header-only libraries
 SimpleIni, CLI11 and nlohmann-json, compiled in from the Debian packages
 named in their paragraphs below (under embedded/, which names no folder of
 the source). Qt, MKVToolNix and the other libraries the programs use are
 dependencies of this package, with their own copyright files.

Files: *
Copyright: 2026 The Vessora contributors
License: GPL-3+

EOF
  local entry pkg name license where
  for entry in "${compiled_in[@]}"; do
    IFS='|' read -r pkg name license where <<<"$entry"
    echo "Files: embedded/$name/*"
    main_copyright "$doc/$pkg/copyright" | sed '1s/^/Copyright: /; 2,$s/^/ /'
    echo "License: $license"
    echo "Comment: Compiled into $where from Debian's $pkg $(version_of "$pkg")."
    echo
  done
  cat <<EOF
License: GPL-3+
 This program is free software: you can redistribute it and/or modify
 it under the terms of the GNU General Public License as published by
 the Free Software Foundation, either version 3 of the License, or
 (at your option) any later version.
 .
 This program is distributed in the hope that it will be useful,
 but WITHOUT ANY WARRANTY; without even the implied warranty of
 MERCHANTABILITY or FITNESS FOR A PARTICULAR PURPOSE.  See the
 GNU General Public License for more details.
 .
 You should have received a copy of the GNU General Public License
 along with this program.  If not, see <https://www.gnu.org/licenses/>.
 .
 On Debian systems, the complete text of the GNU General Public License
 version 3 can be found in "/usr/share/common-licenses/GPL-3".
EOF
  local done_licenses=" "
  for entry in "${compiled_in[@]}"; do
    IFS='|' read -r pkg name license where <<<"$entry"
    [[ $done_licenses == *" $license "* ]] && continue
    done_licenses+="$license "
    echo
    echo "License: $license"
    license_text "$doc/$pkg/copyright" "$license" | sed 's/^$/./; s/^/ /'
  done
}

case ${1:-} in
  windows) windows "${2:-}" ;;
  debian) debian ;;
  *) echo "usage: third-party-notices.sh windows QT_PREFIX | debian" >&2; exit 2 ;;
esac
