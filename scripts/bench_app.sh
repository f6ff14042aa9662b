#!/usr/bin/env bash
# Benchmarks of the window program, figures printed to standard output:
#  1. start-up: launch to the main window mapped, against a minimal Qt
#     Widgets program (ratio), without and with a file to list;
#  2. peak memory (maximum resident set) with basic.mkv listed;
#  3. OpenFile to the filled list against the mkvinfo run alone, for the
#     small test file and for a generated file with 100 tracks, 200
#     attachments and 2,000 chapters.
# Builds in Release into build-bench-app/; media goes to build-bench-app/media.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh

build=build-bench-app
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DVESSORA_BUILD_TESTS=OFF -DVESSORA_BUILD_BENCH=ON >/dev/null
cmake --build "$build" -j 2 --target vessora vessora_bench_minimal_qt \
  vessora_bench_startup vessora_bench_open >/dev/null
bin=$(realpath "$build/bin")
# Qt asks for a runtime folder; a private one keeps its warning out of the figures.
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
chmod 700 "$XDG_RUNTIME_DIR"

media=$(realpath -m "$build/media")
[ -s "$media/basic.mkv" ] || scripts/make_test_media.sh "$media" >/dev/null
large="$media/large_100t_200a_2000c.mkv"
if [ ! -s "$large" ]; then
  echo "== making a file with 100 tracks, 200 attachments, 2,000 chapters"
  src="$media/large_src"
  mkdir -p "$src/att"
  ffmpeg -nostdin -v error -y -f lavfi -i sine=frequency=440:sample_rate=8000 -t 1 \
    -c:a aac "$src/tone.mka"
  tracks=()
  for i in $(seq 1 100); do tracks+=("$src/tone.mka"); done
  atts=()
  for i in $(seq 1 200); do
    printf 'attachment %d\n' "$i" > "$src/att/file_$i.txt"
    atts+=(--attachment-mime-type text/plain --attach-file "$src/att/file_$i.txt")
  done
  {
    echo '<?xml version="1.0"?><Chapters><EditionEntry>'
    for i in $(seq 0 1999); do
      printf '<ChapterAtom><ChapterTimeStart>00:00:00.%03d</ChapterTimeStart>' $((i % 1000))
      printf '<ChapterDisplay><ChapterString>Chapter %d</ChapterString></ChapterDisplay></ChapterAtom>\n' "$i"
    done
    echo '</EditionEntry></Chapters>'
  } > "$src/chapters.xml"
  # Exit status 1 is mkvmerge's warning about the repeated track UIDs.
  mkvmerge -q -o "$large" "${tracks[@]}" "${atts[@]}" --chapters "$src/chapters.xml" \
    | grep -v 'Could not keep a track' || [ "${PIPESTATUS[0]}" -le 1 ]
fi

# The program under test lives in a folder of its own, so that nothing it
# might write lands in the build tree (it is killed, so it writes nothing).
run=$(mktemp -d)
trap 'rm -rf "$run"' EXIT
cp "$bin/vessora" "$bin/vessora_bench_minimal_qt" "$run/"

echo "== 1. start-up to the main window shown (Xvfb, no window manager, 15 runs)"
xvfb-run -a -s "-screen 0 1024x768x24" bash -c "
  echo -n 'minimal Qt Widgets:   '; '$bin/vessora_bench_startup' 15 '$run/vessora_bench_minimal_qt'
  echo -n 'vessora, no file:     '; '$bin/vessora_bench_startup' 15 '$run/vessora'
  echo -n 'vessora, basic.mkv:   '; '$bin/vessora_bench_startup' 15 '$run/vessora' '$media/basic.mkv'
" | tee "$run/startup.txt"
awk '{for (i = 1; i < NF; i++) if ($i == "median") v = $(i + 1)}
     /minimal/ {m = v} /no file/ {a = v} /basic/ {b = v}
     END {printf "ratio vessora/minimal: %.2f (no file), %.2f (basic.mkv)\n", a/m, b/m}' "$run/startup.txt"

echo "== 2. peak memory, window shown (Xvfb)"
cat > "$run/peak.sh" <<'PEAK'
# peak.sh TITLE-PATTERN PROGRAM [ARGS...]: the maximum resident set of a
# program once its window is up; it is then ended with SIGTERM.
pattern=$1; shift
/usr/bin/time -v "$@" 2>"$RUN/time.txt" &
timer=$!
xdotool search --sync --onlyvisible --name "$pattern" >/dev/null
sleep 1
kill -TERM "$(pgrep -P "$timer")"
wait "$timer" || true
grep 'Maximum resident' "$RUN/time.txt" | sed 's/^[[:space:]]*//'
PEAK
RUN=$run xvfb-run -a -s "-screen 0 1024x768x24" bash -c "
  echo -n 'minimal Qt Widgets:   '; bash '$run/peak.sh' '^minimal\$' '$run/vessora_bench_minimal_qt'
  echo -n 'vessora, basic.mkv:   '; bash '$run/peak.sh' '^Vessora ' '$run/vessora' '$media/basic.mkv'
"

echo "== 3. OpenFile to the filled list against mkvinfo alone (median)"
QT_QPA_PLATFORM=offscreen "$bin/vessora_bench_open" 15 "$media/basic.mkv"
QT_QPA_PLATFORM=offscreen "$bin/vessora_bench_open" 5 "$large"
