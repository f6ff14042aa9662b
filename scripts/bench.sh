#!/usr/bin/env bash
# Benchmarks of the core, figures printed to standard output:
#  1. report parsing (Google Benchmark): 1k..1M-line reports; a flat report
#     against one of the same size whose chapter string forges thousands of
#     ever-deeper lines, parsing and freeing timed apart; the heap the tree
#     of a 100,000-chapter report holds per report byte (tree_per_byte);
#  2. wall time of `vessora-cli extract --all` against running the same
#     mkvextract command lines directly, on a generated file of ~300 MB;
#  3. peak memory (maximum resident set) of `vessora-cli list` and `extract`;
#  4. opening a file (LoadFromFile, with mkvmerge's identification run side
#     by side) against the mkvinfo run alone, medians of 20.
#  5. subtitles as SRT: the OCR against the plain tesseract route, and a
#     --subtitles srt run against mkvextract and the converter run directly.
# Builds in Release into build-bench/ (and build-bench-ocr/ for 5); media
# goes to build-bench/media.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh

build=build-bench
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DVESSORA_BUILD_TESTS=OFF -DVESSORA_BUILD_GUI=OFF >/dev/null
cmake --build "$build" --target vessora-cli vessora_bench_parse vessora_bench_load \
  vessora_bench_record >/dev/null

echo "== 1. ParseFromText"
"$build/bin/vessora_bench_parse" --benchmark_min_time=0.2

echo "== 1b. The record of outputs (1,000 sources, 10,000 runs)"
"$build/bin/vessora_bench_record"

media="$build/media"
mkdir -p "$media"
big="$media/bench_300mb.mkv"
if [ ! -s "$big" ]; then
  echo "== making a ~300 MB file"
  tmp="$media/src"
  mkdir -p "$tmp"
  ffmpeg -nostdin -v error -y -f lavfi -i testsrc=size=320x240:rate=25 -t 60 \
    -c:v libx264 -preset ultrafast -pix_fmt yuv420p "$tmp/video.mkv"
  head -c 270M /dev/urandom |
    ffmpeg -nostdin -v error -y -f s16le -ar 48000 -ac 2 -i - -c:a pcm_s16le "$tmp/pcm.mka"
  ffmpeg -nostdin -v error -y -f lavfi -i sine=frequency=440:sample_rate=48000 -t 60 \
    -c:a aac "$tmp/aac.mka"
  for i in $(seq 1 60); do
    printf '%d\n00:%02d:%02d,000 --> 00:%02d:%02d,500\nLine %d\n\n' "$i" 0 $((i-1)) 0 $((i-1)) "$i"
  done > "$tmp/subs.srt"
  head -c 20M /dev/urandom > "$tmp/blob.bin"
  {
    echo '<?xml version="1.0"?><Chapters><EditionEntry>'
    for i in $(seq 0 59); do
      printf '<ChapterAtom><ChapterTimeStart>00:00:%02d.000</ChapterTimeStart></ChapterAtom>' "$i"
    done
    echo '</EditionEntry></Chapters>'
  } > "$tmp/chapters.xml"
  mkvmerge -q -o "$big" "$tmp/video.mkv" "$tmp/pcm.mka" "$tmp/aac.mka" "$tmp/subs.srt" \
    --attachment-mime-type application/octet-stream --attach-file "$tmp/blob.bin" \
    --chapters "$tmp/chapters.xml"
  rm -rf "$tmp"
fi
ls -l "$big" | awk '{printf "file: %s (%.0f MB)\n", $NF, $5/1048576}'

out="$media/out"
rm -rf "$out"; mkdir -p "$out"
cli="$build/bin/vessora-cli"
"$cli" extract "$big" --all --out "$out" --dry-run > "$media/direct.sh"
echo "== 2. extract --all vs the same mkvextract lines run directly"
echo "command lines:"; sed 's/^/  /' "$media/direct.sh"
hyperfine --warmup 1 --runs 7 --style basic \
  --prepare "rm -rf '$out' && mkdir -p '$out'" \
  -n vessora-cli "'$cli' extract '$big' --all --out '$out' 2>/dev/null" \
  -n direct "sh '$media/direct.sh' >/dev/null"

echo "== 3. peak memory"
# The program's own peak resident set (VmHWM), sampled until it exits; the
# tools it runs are separate processes and not counted here.
own_peak() {
  "$@" >/dev/null 2>&1 &
  local pid=$! hwm=0 v
  while kill -0 "$pid" 2>/dev/null; do
    v=$(awk '/^VmHWM/ {print $2}' "/proc/$pid/status" 2>/dev/null || true)
    [ -n "$v" ] && hwm=$v
    sleep 0.002
  done
  wait "$pid" || true
  echo "$hwm"
}
rm -rf "$out"; mkdir -p "$out"
echo "vessora-cli list:    $(own_peak "$cli" list "$big") KiB"
echo "vessora-cli extract: $(own_peak "$cli" extract "$big" --all --out "$out") KiB"
/usr/bin/time -f "mkvinfo alone:       %M KiB" mkvinfo --ui-language en_US "$big" >/dev/null
/usr/bin/time -f "mkvextract alone:    %M KiB (the tracks command)" sh -c "$(head -1 "$media/direct.sh")" >/dev/null
rm -rf "$out"

echo "== 4. opening a file"
"$build/bin/vessora_bench_load" 20 "$big"

echo "== 5. subtitles as SRT"
# The OCR on the test set against the plain tesseract route (accuracy and
# cues per second per core), then a whole run with --subtitles srt against
# mkvextract and the converter run directly on the same track. The test set
# needs the tests' tools, so this part builds in build-bench-ocr/.
ocrbuild=build-bench-ocr
cmake -S . -B "$ocrbuild" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVESSORA_BUILD_GUI=OFF >/dev/null
cmake --build "$ocrbuild" --target vessora_bench_ocr vessora-cli >/dev/null
"$ocrbuild/bin/vessora_bench_ocr" 40 "$media/ocr"
srtout="$media/srt-out"
hyperfine --warmup 1 --runs 5 --style basic \
  --prepare "rm -rf '$srtout' && mkdir -p '$srtout'" \
  -n "vessora-cli --subtitles srt" \
  "VESSORA_RECORD='$media/srt-record.sqlite' '$ocrbuild/bin/vessora-cli' extract '$media/ocr/en-pgs.mkv' --all --subtitles srt --out '$srtout' 2>/dev/null" \
  -n "mkvextract + convert" \
  "mkvextract '$media/ocr/en-pgs.mkv' tracks 0:'$srtout/t.sup' >/dev/null && '$ocrbuild/bin/vessora-cli' convert '$srtout/t.sup' --track-language eng >/dev/null"
rm -rf "$srtout"
