#!/usr/bin/env bash
# Remakes the seed reports of the report harness (tests/fuzz/corpus/report/):
# real mkvinfo reports of small files made with ffmpeg and mkvmerge, plus
# the two report fixtures. Run by hand when the tools' report form changes;
# the seeds are committed so that a fuzz run needs no media.
set -euo pipefail
cd "$(dirname "$0")"
out=$PWD/corpus/report
fixtures=$PWD/../fixtures
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

ff() { ffmpeg -nostdin -v error -y "$@"; }
mm() { mkvmerge -q "$@"; }
report() { mkvinfo --ui-language en_US --output-charset utf-8 "$1" > "$out/$2"; }

ff -f lavfi -i testsrc=size=32x32:rate=5 -t 1 -c:v libx264 -pix_fmt yuv420p video.mkv
ff -f lavfi -i sine=frequency=440:sample_rate=48000 -t 1 -ac 6 -c:a ac3 ac3.mka
ff -f lavfi -i sine=frequency=660:sample_rate=44100 -t 1 -ac 2 -c:a aac aac.mka
printf '1\n00:00:00,000 --> 00:00:01,000\nHi\n' > subs.srt
printf 'x\n' > data.bin

cat > one_edition.xml <<'XML'
<?xml version="1.0"?>
<Chapters><EditionEntry>
  <ChapterAtom><ChapterTimeStart>00:00:00.000</ChapterTimeStart>
    <ChapterDisplay><ChapterString>Opening</ChapterString><ChapterLanguage>eng</ChapterLanguage></ChapterDisplay></ChapterAtom>
  <ChapterAtom><ChapterTimeStart>00:00:00.500</ChapterTimeStart>
    <ChapterAtom><ChapterTimeStart>00:00:00.600</ChapterTimeStart></ChapterAtom></ChapterAtom>
</EditionEntry></Chapters>
XML
cat > two_editions.xml <<'XML'
<?xml version="1.0"?>
<Chapters>
  <EditionEntry><ChapterAtom><ChapterTimeStart>00:00:00.000</ChapterTimeStart></ChapterAtom></EditionEntry>
  <EditionEntry><ChapterAtom><ChapterTimeStart>00:00:00.200</ChapterTimeStart></ChapterAtom>
    <ChapterAtom><ChapterTimeStart>00:00:00.400</ChapterTimeStart></ChapterAtom></EditionEntry>
</Chapters>
XML

# Tracks of every kind with names and languages, attachments (one with a
# description), chapters in one edition with a nested atom.
mm -o tracks.mkv \
  --language 0:und --track-name '0:Main: video' video.mkv \
  --language 0:ger --track-name '0:Kommentar' ac3.mka \
  --language 0:jpn aac.mka \
  --language 0:chi --track-name '0:中文字幕' subs.srt \
  --attachment-description 'Front cover' --attachment-mime-type image/jpeg \
  --attachment-name cover.jpg --attach-file data.bin \
  --attachment-mime-type text/plain --attachment-name notes.txt --attach-file data.bin \
  --chapters one_edition.xml
report tracks.mkv tracks.txt

mm -o two_editions.mkv video.mkv --chapters two_editions.xml
report two_editions.mkv two_editions.txt

# Stored names that try to leave the folder, break a command line, take
# another output's name or the source's, or are far too long.
long=$(printf '名%.0s' $(seq 120))
names=('../up.txt' 'a/b/c.txt' '/abs.txt' '$(id) `id` "q" '"'"'s'"'"'.txt' '..' '-rf'
       'movie.mkv' 'movie_track1_und.h264' 'movie_chapters.xml' 'c.txt' "$long.txt")
args=()
for name in "${names[@]}"; do
  args+=(--attachment-name "$name" --attachment-mime-type text/plain --attach-file data.bin)
done
mm -o hostile.mkv --language 0:und video.mkv "${args[@]}"
report hostile.mkv hostile_attachments.txt

# Eleven tracks: the keys sort as text (1, 10, 11, 2, ...).
tracks=()
for lang in eng ger fre spa ita jpn chi kor rus por dut; do
  tracks+=(--language "0:$lang" aac.mka)
done
# (mkvmerge warns, exit status 1, that the copies' track UIDs are renewed.)
mkvmerge -q -o many.mkv "${tracks[@]}" > /dev/null || [ $? -eq 1 ]
report many.mkv many_tracks.txt

mm -o audio_only.mka --no-chapters aac.mka
report audio_only.mka audio_only.txt

cp "$fixtures/current_report.txt" "$out/fixture_current.txt"
cp "$fixtures/legacy_report.txt" "$out/fixture_legacy.txt"
echo "seeds written to $out"
