#!/usr/bin/env bash
# Benchmarks of the window program, figures printed to standard output:
#  1. start-up: launch to the first drawing in the main window, against a
#     minimal Qt Widgets program (ratio), without and with a file to list;
#     and with a file, launch to the filled list against the minimal
#     program plus the tools run directly (ratio);
#  2. peak memory (maximum resident set) with basic.mkv listed;
#  3. OpenFile to the filled list against the mkvinfo run alone, for the
#     small test file and for a generated file with 100 tracks, 200
#     attachments and 2,000 chapters;
#  4. `vessora-cli list` against the mkvinfo run alone (ratio).
# Builds in Release into build-bench-app/; media goes to build-bench-app/media.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh

build=build-bench-app
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DVESSORA_BUILD_TESTS=OFF -DVESSORA_BUILD_BENCH=ON >/dev/null
cmake --build "$build" -j 2 --target vessora vessora-cli vessora_bench_minimal_qt \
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

echo "== 1. start-up (Xvfb, no window manager, 15 runs): to the first drawing in the window, and with a file to its filled list"
xvfb-run -a -s "-screen 0 1024x768x24" bash -c "
  echo -n 'minimal Qt Widgets:          '; '$bin/vessora_bench_startup' --painted 15 '$run/vessora_bench_minimal_qt'
  echo -n 'vessora, no file:            '; '$bin/vessora_bench_startup' --painted 15 '$run/vessora'
  echo -n 'vessora, basic.mkv:          '; '$bin/vessora_bench_startup' --painted 15 '$run/vessora' '$media/basic.mkv'
  echo -n 'vessora, basic.mkv listed:   '; VESSORA_PRINT_ITEMS=1 '$bin/vessora_bench_startup' --output 15 '$run/vessora' '$media/basic.mkv'
" | tee "$run/startup.txt"
# The list waits for the tools, which the window runs side by side: its
# yardstick is the minimal program plus mkvinfo and mkvmerge -J run so.
hyperfine --warmup 3 --runs 15 --style basic --export-json "$run/tools.json" \
  -n mkvinfo "mkvinfo --ui-language en_US --output-charset utf-8 '$media/basic.mkv'" \
  -n both "mkvinfo --ui-language en_US --output-charset utf-8 '$media/basic.mkv' >/dev/null & mkvmerge --ui-language en_US -J '$media/basic.mkv' >/dev/null; wait" \
  >/dev/null
python3 - "$run/startup.txt" "$run/tools.json" <<'RATIO'
import json, re, sys
median = {}
for line in open(sys.argv[1]):
    m = re.match(r"(.*?):\s+median ([0-9.]+) ms", line)
    if m: median[m.group(1)] = float(m.group(2))
tools = {x["command"]: x["median"] * 1000 for x in json.load(open(sys.argv[2]))["results"]}
minimal, bare, basic, listed = (median[k] for k in (
    "minimal Qt Widgets", "vessora, no file", "vessora, basic.mkv", "vessora, basic.mkv listed"))
print("mkvinfo basic.mkv alone: median %.1f ms; with mkvmerge -J beside it: %.1f ms"
      % (tools["mkvinfo"], tools["both"]))
print("ratio first drawn window vessora/minimal: %.2f (no file), %.2f (basic.mkv)"
      % (bare / minimal, basic / minimal))
print("ratio list filled vessora/(minimal + mkvinfo with mkvmerge -J): %.2f (basic.mkv)"
      % (listed / (minimal + tools["both"])))
RATIO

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

echo "== 3. OpenFile to the filled list against the tools alone (median)"
QT_QPA_PLATFORM=offscreen "$bin/vessora_bench_open" 15 "$media/basic.mkv"
QT_QPA_PLATFORM=offscreen "$bin/vessora_bench_open" 5 "$large"

echo "== 4. vessora-cli list against mkvinfo alone (basic.mkv)"
hyperfine --warmup 3 --runs 30 --style basic --export-json "$run/list.json" \
  -n mkvinfo "mkvinfo --ui-language en_US --output-charset utf-8 '$media/basic.mkv'" \
  -n vessora-cli "'$bin/vessora-cli' list '$media/basic.mkv'" >/dev/null
python3 - "$run/list.json" <<'RATIO'
import json, sys
r = {x["command"]: x["median"] * 1000 for x in json.load(open(sys.argv[1]))["results"]}
print("mkvinfo alone:  median %.1f ms" % r["mkvinfo"])
print("vessora-cli:    median %.1f ms" % r["vessora-cli"])
print("ratio vessora-cli list/mkvinfo: %.2f" % (r["vessora-cli"] / r["mkvinfo"]))
RATIO
