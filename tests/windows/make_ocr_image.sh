#!/usr/bin/env bash
# Draws the line of text the Windows OCR test reads, black on white in
# DejaVu Sans, as a greyscale PGM (a format Leptonica reads with no image
# library): make_ocr_image.sh OUTPUT.pgm TEXT
set -euo pipefail
out=${1:?usage: make_ocr_image.sh OUTPUT.pgm TEXT}
text=${2:?usage: make_ocr_image.sh OUTPUT.pgm TEXT}
mkdir -p "$(dirname "$out")"
ffmpeg -nostdin -v error -y -f lavfi -i color=white:s=560x96 \
  -vf "drawtext=fontfile=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf:text='$text':fontsize=44:fontcolor=black:x=20:y=24" \
  -frames:v 1 -pix_fmt gray -c:v pgm -f image2 "$out"
