#!/usr/bin/env bash
# Batch extraction, figures printed to standard output: 24 generated
# episodes of ~40 MB each (video, Japanese and English audio, Chinese
# subtitles, chapters), extracting the Japanese audio track, the subtitles
# and the chapters of each:
#  1. wall time of `vessora-cli extract FOLDER --select ...` against running
#     the same single-pass mkvextract command lines directly (goal: within 5 %);
#     and against mkvmerge's identification plus the single pass per file,
#     run directly: the part of the difference that is the reading of each
#     file's items;
#  2. the single pass per file against three mkvextract calls per file (one
#     per item), the ratio;
#  3. the Japanese audio as one-track Matroska files (--container mka)
#     against the same mkvmerge command lines run directly;
#  4. the largest audio track of files stripped of their statistics tags,
#     whose sizes are read whole with mkvinfo, against mkvinfo plus the
#     single pass of that track run directly.
# Builds in Release into build-bench/; media goes to build-bench/batch-media.
# Needs hyperfine, ffmpeg and the MKVToolNix tools (scripts/setup.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${VESSORA_BENCH_RUNS:-5}

build=build-bench
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DVESSORA_BUILD_TESTS=OFF -DVESSORA_BUILD_GUI=OFF >/dev/null
cmake --build "$build" -j2 --target vessora-cli >/dev/null
cli=$PWD/$build/bin/vessora-cli

media=$PWD/$build/batch-media
season=$media/season
episode=$media/episode.mkv
mkdir -p "$media"
if [ ! -s "$episode" ]; then
  echo "== making a ~40 MB episode"
  tmp=$media/src
  mkdir -p "$tmp"
  ff() { ffmpeg -nostdin -v error -y "$@"; }
  seconds=160
  ff -f lavfi -i testsrc=size=320x240:rate=10 -t $seconds -c:v libx264 -preset ultrafast \
    -pix_fmt yuv420p "$tmp/video.mkv"
  ff -f lavfi -i sine=frequency=440:sample_rate=48000 -t $seconds -c:a aac "$tmp/jpn.mka"
  # Noise does not compress: it makes the file's size.
  head -c 37M /dev/urandom | ff -f s16le -ar 48000 -ac 2 -i - -c:a pcm_s16le "$tmp/eng.mka"
  for i in $(seq 1 $seconds); do
    printf '%d\n00:%02d:%02d,000 --> 00:%02d:%02d,500\n第 %d 行\n\n' \
      "$i" $(((i-1)/60)) $(((i-1)%60)) $(((i-1)/60)) $(((i-1)%60)) "$i"
  done > "$tmp/subs.srt"
  {
    echo '<?xml version="1.0"?><Chapters><EditionEntry>'
    for i in $(seq 0 15); do
      printf '<ChapterAtom><ChapterTimeStart>00:%02d:%02d.000</ChapterTimeStart></ChapterAtom>' \
        $((i*10/60)) $((i*10%60))
    done
    echo '</EditionEntry></Chapters>'
  } > "$tmp/chapters.xml"
  mkvmerge -q -o "$episode" "$tmp/video.mkv" \
    --language 0:jpn "$tmp/jpn.mka" --language 0:eng "$tmp/eng.mka" \
    --language 0:chi "$tmp/subs.srt" --chapters "$tmp/chapters.xml"
  rm -rf "$tmp"
fi
if [ "$(ls "$season" 2>/dev/null | wc -l)" != 24 ]; then
  rm -rf "$season"; mkdir -p "$season"
  # Copies: the same layout 24 times, under names numbered as episodes are.
  for i in $(seq 1 24); do cp "$episode" "$season/ep$i.mkv"; done
fi
ls -l "$episode" | awk '{printf "episode: %.1f MB, 24 copies\n", $5/1048576}'

out=$media/out
select=(--select audio:jpn --select subtitles --select chapters)
"$cli" extract "$season" "${select[@]}" --out "$out" --dry-run > "$media/single_pass.sh"
# Three calls per file: one per item, with the same output names.
awk '{
  n = split($0, w, " ");
  # w[1..4]: tool --ui-language L SOURCE; w[5] "tracks", w[6] audio, w[7] subtitles,
  # w[8] "chapters", w[9] the chapters file.
  head = w[1] " " w[2] " " w[3] " " w[4];
  print head " tracks " w[6];
  print head " tracks " w[7];
  print head " chapters " w[9];
}' "$media/single_pass.sh" > "$media/three_calls.sh"
# Each line of the script IN, after the command CALL on the source file the
# line reads (its word WORD): what reading the file first costs.
#   before_each CALL WORD IN > OUT
before_each() {
  awk -v call="$1" -v word="$2" '{ print call " " $(word == "last" ? NF : word) " >/dev/null"; print }' "$3"
}
# What any program that learns a file's items from mkvmerge pays: its
# identification, then the single pass.
before_each "mkvmerge --ui-language en_US -J" 4 "$media/single_pass.sh" > "$media/identify_and_pass.sh"
echo "one file's single pass:"; head -1 "$media/single_pass.sh" | sed 's/^/  /'
echo "the same as three calls:"; head -3 "$media/three_calls.sh" | sed 's/^/  /'

echo "== 1. vessora-cli against the same single-pass mkvextract calls run directly"
hyperfine --warmup 1 --runs "$runs" --style basic --export-json "$media/single.json" \
  --prepare "rm -rf '$out' && mkdir -p '$out'" \
  -n vessora-cli "'$cli' extract '$season' ${select[*]} --out '$out' >/dev/null 2>&1" \
  -n direct "sh '$media/single_pass.sh' >/dev/null" \
  -n identify-then-direct "sh '$media/identify_and_pass.sh' >/dev/null"

echo "== 2. single pass against three calls per file"
hyperfine --warmup 1 --runs "$runs" --style basic --export-json "$media/three.json" \
  --prepare "rm -rf '$out' && mkdir -p '$out'" \
  -n single-pass "sh '$media/single_pass.sh' >/dev/null" \
  -n three-calls "sh '$media/three_calls.sh' >/dev/null"

echo "== 3. the Japanese audio as one-track Matroska files against the same mkvmerge calls run directly"
"$cli" extract "$season" --select audio:jpn --container mka --out "$out" --dry-run \
  > "$media/matroska.sh"
echo "one file's call:"; head -1 "$media/matroska.sh" | sed 's/^/  /'
before_each "mkvmerge --ui-language en_US -J" last "$media/matroska.sh" > "$media/identify_and_matroska.sh"
hyperfine --warmup 1 --runs "$runs" --style basic --export-json "$media/matroska.json" \
  --prepare "rm -rf '$out' && mkdir -p '$out'" \
  -n vessora-cli "'$cli' extract '$season' --select audio:jpn --container mka --out '$out' >/dev/null 2>&1" \
  -n direct "sh '$media/matroska.sh' >/dev/null" \
  -n identify-then-direct "sh '$media/identify_and_matroska.sh' >/dev/null"

echo "== 4. the largest audio track of files without statistics tags (read whole with mkvinfo)"
bare=$media/bare
if [ "$(ls "$bare" 2>/dev/null | wc -l)" != 24 ]; then
  rm -rf "$bare"; mkdir -p "$bare"
  for i in $(seq 1 24); do
    cp "$episode" "$bare/ep$i.mkv"
    mkvpropedit -q "$bare/ep$i.mkv" --tags all:
  done
fi
rm -rf "$out"
"$cli" extract "$bare" --select 'audio;largest' --out "$out" >/dev/null 2>&1
[ "$(ls "$out" | wc -l)" = 24 ] || { echo "the largest-track run wrote $(ls "$out" | wc -l) files"; exit 1; }
"$cli" extract "$bare" --select audio:eng --out "$out" --dry-run > "$media/eng_pass.sh"
# What reading the sizes costs any program: mkvinfo over the whole file,
# then the single pass of the track it picked.
before_each "mkvinfo --ui-language en_US --summary --track-info" 4 "$media/eng_pass.sh" \
  > "$media/sizes_and_pass.sh"
hyperfine --warmup 1 --runs "$runs" --style basic --export-json "$media/largest.json" \
  --prepare "rm -rf '$out' && mkdir -p '$out'" \
  -n vessora-cli "'$cli' extract '$bare' --select 'audio;largest' --out '$out' >/dev/null 2>&1" \
  -n direct "sh '$media/sizes_and_pass.sh' >/dev/null"

python3 - "$media/single.json" "$media/three.json" "$media/matroska.json" "$media/largest.json" <<'PY'
import json, sys
def means(path):
    return {r["command"]: (r["mean"], r["stddev"] or 0.0) for r in json.load(open(path))["results"]}
one, three = means(sys.argv[1]), means(sys.argv[2])
mka, largest = means(sys.argv[3]), means(sys.argv[4])
cli, direct = one["vessora-cli"][0], one["direct"][0]
single, calls = three["single-pass"][0], three["three-calls"][0]
print("== figures (means of %d runs)" % len(json.load(open(sys.argv[1]))["results"][0]["times"]))
print("vessora-cli %.3f s, direct single pass %.3f s: %+.1f %% (goal: within 5 %%)"
      % (cli, direct, (cli / direct - 1) * 100))
floor = one["identify-then-direct"][0]
print("vessora-cli against mkvmerge -J + the single pass per file run directly (%.3f s): %+.1f %%"
      % (floor, (cli / floor - 1) * 100))
print("three calls per file %.3f s, single pass %.3f s: ratio %.2f" % (calls, single, calls / single))
for name, figures in (("one-track Matroska (mkvmerge)", mka),
                      ("largest track, sizes read with mkvinfo", largest)):
    cli, direct = figures["vessora-cli"][0], figures["direct"][0]
    print("%s: vessora-cli %.3f s, direct %.3f s: %+.1f %%"
          % (name, cli, direct, (cli / direct - 1) * 100))
floor = mka["identify-then-direct"][0]
print("one-track Matroska against mkvmerge -J + the same mkvmerge calls run directly (%.3f s): %+.1f %%"
      % (floor, (mka["vessora-cli"][0] / floor - 1) * 100))
PY
rm -rf "$out"
