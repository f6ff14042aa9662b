#!/usr/bin/env bash
# Installs the Debian 12 packages that building, running and testing need,
# skipping those already installed. Uses sudo when not run as root.
set -euo pipefail

packages=(
  # build
  cmake ninja-build g++ pkg-config
  # reading mkvmerge's JSON identification
  nlohmann-json3-dev
  # the ISO 639 language codes (both ISO 639-2 spellings of a language),
  # made into a table at build time by a python3 script
  iso-codes python3
  # the fuzz harnesses: clang with libFuzzer and its sanitizers
  clang libclang-rt-14-dev
  # tests and benchmarks
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  # the test of vessora-cli list --json checks it against its JSON schema
  python3-jsonschema
  # the tools the program drives, and ffmpeg to make test media
  mkvtoolnix ffmpeg
  # vessora-cli's option parser
  libcli11-dev
  # the record of runs and outputs
  libsqlite3-dev
  # the window: Qt 6 Widgets and D-Bus, the INI library, X11 key grabs
  qt6-base-dev qt6-base-dev-tools libqt6dbus6 libsimpleini-dev
  libxcb1-dev libxcb-keysyms1-dev qt6-qpa-plugins qt6-gtk-platformtheme
  # sound playback of the picture window; Qt's own dialogs in Chinese
  qt6-multimedia-dev qt6-translations-l10n
  # the translations: lupdate/lrelease turn translations/*.ts into the
  # window's .qm files; OpenCC makes the Traditional Chinese texts from the
  # Simplified ones (scripts/update-translations.sh)
  qt6-l10n-tools opencc
  # fonts that show the Chinese interface texts
  fonts-noto-cjk
  # OCR of image subtitles: Tesseract and Leptonica, the language data of
  # English, Chinese (Simplified, Traditional) and Japanese; the plain
  # tesseract command for the benchmark's comparison
  libtesseract-dev libleptonica-dev tesseract-ocr tesseract-ocr-eng
  tesseract-ocr-chi-sim tesseract-ocr-chi-tra tesseract-ocr-jpn
  # the image subtitle tests: libavcodec decodes the same streams for the
  # pixel comparison, FreeType and these fonts render the test set
  libavcodec-dev libavformat-dev libavutil-dev libfreetype-dev
  fonts-dejavu-core fonts-liberation
  # window tests: a virtual X server, a window manager, key presses, a
  # private session bus, the clipboard, desktop-entry checks
  xvfb xauth openbox xdotool x11-utils dbus-daemon dbus-x11 xclip
  desktop-file-utils appstream
  # the screen-reader test: the AT-SPI buses and their Python client
  at-spi2-core python3-pyatspi
  # the benchmark scripts: timing whole commands, peak memory; the start-up
  # probe sees a window's first drawing through the X DAMAGE extension
  hyperfine time libxcb-damage0-dev
  # the Windows packages: zip, the NSIS installer, Debian's Qt source
  # (Qt for Windows is built from it); the Windows end-to-end test unpacks
  # the zip and takes a screenshot; tclsh makes SQLite's one-file source
  # for the Windows build (scripts/build-sqlite-windows.sh)
  zip unzip nsis dpkg-dev imagemagick tcl
  # OCR of image subtitles on Windows: the versions of Leptonica and
  # Tesseract whose Debian sources scripts/build-ocr-windows.sh builds, and
  # the language data the Windows packages ship
  libleptonica-dev libtesseract-dev
  tesseract-ocr-eng tesseract-ocr-chi-sim tesseract-ocr-chi-tra
  # the Debian package: lintian checks it, debootstrap makes the clean
  # Debian 12 its test installs it on, man checks the man pages
  debootstrap lintian man-db
)
# The Windows build: MinGW-w64 (posix threads) and Wine to run its tests.
# Installed with the packages they recommend: Wine is tested that way.
with_recommends=(
  g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix wine wine64
)

# The packages of the list in "$@" that are not installed yet.
missing_of() {
  local p
  for p in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
      echo "$p"
    fi
  done
}
mapfile -t missing < <(missing_of "${packages[@]}")
mapfile -t missing_rec < <(missing_of "${with_recommends[@]}")
[ ${#missing[@]} -eq 0 ] && [ ${#missing_rec[@]} -eq 0 ] && exit 0

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
$sudo apt-get update -qq
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
if [ ${#missing_rec[@]} -gt 0 ]; then
  echo "Installing: ${missing_rec[*]}"
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing_rec[@]}"
fi
