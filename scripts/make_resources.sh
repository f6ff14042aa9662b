#!/usr/bin/env bash
# Makes the picture window's five sounds and its picture under resources/.
# The outputs are committed, so building and testing never run this; run it
# again only to change the data. Needs espeak-ng, sox, python3 and
# ImageMagick's `convert` (none of them are build dependencies).
#
# Every sound is a RIFF WAVE image of exactly two chunks, a 16-byte "fmt "
# (mono 16-bit PCM) and "data", with the sample rate and data size the
# program's sound table lists. sox would add a LIST chunk, so sox only makes
# raw samples here and the header is written by hand.
set -euo pipefail
cd "$(dirname "$0")/.."

for tool in espeak-ng sox python3 convert; do
  command -v "$tool" >/dev/null || { echo "make_resources.sh: $tool is missing" >&2; exit 1; }
done

sounds=resources/sounds
pictures=resources/pictures
mkdir -p "$sounds" "$pictures"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# raw_from_speech TEXT RATE OUT: spoken Mandarin as raw signed 16-bit
# little-endian mono samples at RATE. No dither (-D), so that running the
# script twice gives the same bytes.
raw_from_speech() {
  espeak-ng -v cmn -s 140 -w "$work/speech.wav" "$1"
  sox -D -V1 "$work/speech.wav" -t raw -r "$2" -c 1 -b 16 -e signed-integer -L "$3" \
    norm -3 fade t 0.01 0 0.05
}

# raw_from_chime RATE OUT NOTE...: soft plucked notes one after another.
raw_from_chime() {
  local rate=$1 out=$2
  shift 2
  local parts=()
  local i=0
  for note in "$@"; do
    sox -D -V1 -n -t raw -r "$rate" -c 1 -b 16 -e signed-integer -L "$work/note$i.raw" \
      synth 0.45 pluck "$note" fade t 0 0.45 0.35
    parts+=(-t raw -r "$rate" -c 1 -b 16 -e signed-integer -L "$work/note$i.raw")
    i=$((i + 1))
  done
  sox -D -V1 "${parts[@]}" -t raw -r "$rate" -c 1 -b 16 -e signed-integer -L "$out" norm -3
}

# write_wav RAW RATE DATA_BYTES OUT: cuts or pads (with silence) the samples
# to exactly DATA_BYTES and writes the 44-byte two-chunk header before them.
write_wav() {
  python3 - "$@" <<'PY'
import struct, sys
raw, rate, size, out = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), sys.argv[4]
data = open(raw, "rb").read()[:size]
data += b"\0" * (size - len(data))
channels, bits = 1, 16
block = channels * bits // 8
header = (b"RIFF" + struct.pack("<I", 4 + 8 + 16 + 8 + size) + b"WAVE"
          + b"fmt " + struct.pack("<IHHIIHH", 16, 1, channels, rate, rate * block, block, bits)
          + b"data" + struct.pack("<I", size))
with open(out, "wb") as f:
    f.write(header + data)
PY
}

# name, rate, data-chunk bytes, then how the sound is made
raw_from_speech "和平!" 8000 "$work/PIECE02.raw"
write_wav "$work/PIECE02.raw" 8000 32680 "$sounds/PIECE02.wav"

raw_from_speech "我很好!" 8000 "$work/IMGOOD12.raw"
write_wav "$work/IMGOOD12.raw" 8000 30264 "$sounds/IMGOOD12.wav"

raw_from_chime 11025 "$work/JONES04.raw" C5 E5 G5 C6
write_wav "$work/JONES04.raw" 11025 44810 "$sounds/JONES04.wav"

raw_from_speech "恭喜你! 你找到了彩蛋." 8000 "$work/SSNORM02.raw"
write_wav "$work/SSNORM02.raw" 8000 92792 "$sounds/SSNORM02.wav"

raw_from_speech "复活吧!" 11025 "$work/PISSES01.raw"
write_wav "$work/PISSES01.raw" 11025 55034 "$sounds/PISSES01.wav"

# The picture: a dawn sky over hills with a large egg; the small gold square
# on the egg is where a press makes a sound (pixels 188,195 to 203,210,
# both corners inclusive). Baseline (not progressive) colour JPEG.
convert -size 300x448 gradient:'#1b2a5c-#f7b36b' \
  -fill '#fff3c4' -stroke none -draw "circle 240,70 240,96" \
  -fill '#ffffff' -draw "circle 40,40 41,41" -draw "circle 90,22 91,23" \
  -draw "circle 150,55 151,56" -draw "circle 200,30 201,31" \
  -fill '#3f7d3a' -draw "ellipse 60,470 200,120 0,360" \
  -fill '#2f6a33' -draw "ellipse 260,480 190,110 0,360" \
  -fill '#f4ead8' -stroke '#b79b73' -strokewidth 3 -draw "ellipse 150,250 82,108 0,360" \
  -fill '#e6d3b3' -stroke none -draw "ellipse 128,215 22,30 0,360" \
  -stroke '#7a5a3a' -strokewidth 2 -fill none \
  -draw "polyline 98,262 116,250 130,266 146,248 162,264 178,250 196,262" \
  -fill '#f2c230' -stroke '#9c3d1a' -strokewidth 1 -draw "rectangle 188,195 203,210" \
  -fill '#9c3d1a' -stroke none -draw "rectangle 194,201 197,204" \
  -strip -interlace none -sampling-factor 2x2 -quality 90 \
  "$pictures/egg.jpg"

ls -l "$sounds" "$pictures"
