#!/usr/bin/env bash
# Packs the x86_64 Windows build into what a user downloads:
#   dist/vessora-<version>-win64.zip        the portable program
#   dist/vessora-<version>-win64-setup.exe  the per-user installer (NSIS)
#
#   scripts/package-windows.sh BUILD_DIR QT_PREFIX
#
# The package holds vessora.exe, vessora-cli.exe, every DLL they load that
# is not part of Windows (Qt, and the MinGW runtime Qt was built against),
# the Qt plugins the window needs with their DLLs, Qt's Chinese
# translations, the OCR language data (tessdata/: English, Simplified and
# Traditional Chinese, from Debian's tesseract-ocr-* packages), README.txt, LICENSE.txt and THIRD-PARTY.txt. DLLs are found by following the import
# tables, so a new dependency cannot be forgotten; one that is found
# nowhere stops the packing.
set -euo pipefail
cd "$(dirname "$0")/.."
build=$1
qt=$2
triplet=x86_64-w64-mingw32
version=$(sed -n 's/^project(Vessora VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
name=vessora-$version-win64

# Where DLLs may come from, in order; anything else must be Windows' own.
dll_dirs=("$qt/bin" "/usr/lib/gcc/$triplet/12-posix" "/usr/$triplet/lib")
# DLLs that every Windows 10/11 has (the system and its API sets).
is_system_dll() {
  case "${1,,}" in
    api-ms-win-*|ext-ms-win-*) return 0 ;;
  esac
  [ -n "$(find /usr/$triplet/lib -maxdepth 1 -iname "lib${1%.*}.a" -print -quit)" ]
}

staging=$(mktemp -d)
trap 'rm -rf "$staging"' EXIT
root=$staging/$name
mkdir -p "$root/platforms" "$root/styles" "$root/translations"

cp "$build/bin/vessora.exe" "$build/bin/vessora-cli.exe" "$root/"
cp "$qt/plugins/platforms/qwindows.dll" "$root/platforms/"
for style in "$qt"/plugins/styles/*.dll; do cp "$style" "$root/styles/"; done
# Qt's own texts for both Chinese interfaces (ours are inside vessora.exe).
for language in zh_CN zh_TW; do
  cp "/usr/share/qt6/translations/qtbase_$language.qm" "/usr/share/qt6/translations/qt_$language.qm" \
    "$root/translations/"
done
# The OCR's language data, beside the executables where they look for it.
mkdir -p "$root/tessdata"
for language in eng chi_sim chi_tra; do
  cp "/usr/share/tesseract-ocr/5/tessdata/$language.traineddata" "$root/tessdata/"
done
# Notepad on older Windows needs CRLF and a byte-order mark to read UTF-8.
as_windows_text() {  # SOURCE DESTINATION
  printf '\xef\xbb\xbf' >"$2"
  sed 's/$/\r/' "$1" >>"$2"
}
as_windows_text packaging/windows/README.txt "$root/README.txt"
# Our licence, and the notices of Qt, the MinGW runtime and the libraries
# compiled in; the installer installs (and removes) them with the rest.
as_windows_text LICENSE "$root/LICENSE.txt"
scripts/third-party-notices.sh windows "$qt" >"$staging/THIRD-PARTY.txt"
as_windows_text "$staging/THIRD-PARTY.txt" "$root/THIRD-PARTY.txt"

# Follows the import tables from the executables and plugins, copying each
# DLL that is not Windows' own beside the executables.
declare -A seen=()
queue=("$root"/*.exe "$root"/platforms/*.dll "$root"/styles/*.dll)
while [ ${#queue[@]} -gt 0 ]; do
  file=${queue[0]}
  queue=("${queue[@]:1}")
  while read -r dll; do
    key=${dll,,}
    [ -n "${seen[$key]:-}" ] && continue
    seen[$key]=1
    found=""
    for dir in "${dll_dirs[@]}"; do
      if [ -f "$dir/$dll" ]; then found=$dir/$dll; break; fi
    done
    if [ -n "$found" ]; then
      cp "$found" "$root/"
      queue+=("$root/$dll")
    elif ! is_system_dll "$dll"; then
      echo "package-windows: $file needs $dll, which was found nowhere" >&2
      exit 1
    fi
  done < <("$triplet-objdump" -p "$file" | sed -n 's/^\s*DLL Name: //p')
done
find "$root" \( -name '*.exe' -o -name '*.dll' \) -exec "$triplet-strip" --strip-unneeded {} +

mkdir -p dist
rm -f "dist/$name.zip" "dist/$name-setup.exe"
(cd "$staging" && zip -q -r -9 "$OLDPWD/dist/$name.zip" "$name")

# The uninstaller removes exactly the files installed, nothing the user put
# beside them (the tools, vessora.ini).
list=$staging/uninstall.nsh
(cd "$root" && find . -type f | sed 's|^\./||' | sort) | while read -r f; do
  printf 'Delete "$INSTDIR\\%s"\n' "${f//\//\\}"
done >"$list"
(cd "$root" && find . -mindepth 1 -type d | sed 's|^\./||' | sort -r) | while read -r d; do
  printf 'RMDir "$INSTDIR\\%s"\n' "${d//\//\\}"
done >>"$list"
# The version resource of the installer wants four parts.
file_version=$version
while [ "$(tr -cd . <<<"$file_version" | wc -c)" -lt 3 ]; do file_version+=.0; done
makensis -V2 -DVERSION="$version" -DFILEVERSION="$file_version" -DSTAGING="$root" -DICON="$PWD/resources/windows/vessora.ico" \
  -DUNINSTALL_LIST="$list" -DOUTFILE="$PWD/dist/$name-setup.exe" packaging/windows/vessora.nsi
ls -l "dist/$name.zip" "dist/$name-setup.exe"
