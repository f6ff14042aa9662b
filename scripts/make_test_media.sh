#!/usr/bin/env bash
# Makes the small Matroska files the integration tests use, with ffmpeg and
# mkvmerge, into the folder given as $1. Quick: a few seconds in all.
set -euo pipefail
out=${1:?usage: make_test_media.sh OUTDIR}
mkdir -p "$out"
cd "$out"
src=src
mkdir -p "$src"

ff() { ffmpeg -nostdin -v error -y "$@"; }

# Elementary streams.
ff -f lavfi -i testsrc=size=96x64:rate=10 -t 2 -c:v libx264 -pix_fmt yuv420p "$src/video.mkv"
ff -f lavfi -i sine=frequency=440:sample_rate=48000 -t 2 -ac 6 -c:a ac3 "$src/audio_ac3.mka"
ff -f lavfi -i sine=frequency=660:sample_rate=44100 -t 2 -ac 2 -c:a aac "$src/audio_aac.mka"
ff -f lavfi -i sine=frequency=330:sample_rate=8000 -t 1 -ac 1 -c:a pcm_s16le "$src/mono_8k.wav"
printf '1\n00:00:00,000 --> 00:00:01,000\nHello: world\n\n2\n00:00:01,000 --> 00:00:02,000\nBye\n' > "$src/subs.srt"
printf 'cover bytes\n' > "$src/cover.jpg"
printf 'notes about the file\n' > "$src/notes.txt"

cat > "$src/chapters.xml" <<'XML'
<?xml version="1.0"?>
<Chapters>
  <EditionEntry>
    <ChapterAtom><ChapterTimeStart>00:00:00.000</ChapterTimeStart>
      <ChapterDisplay><ChapterString>Opening</ChapterString><ChapterLanguage>eng</ChapterLanguage></ChapterDisplay></ChapterAtom>
    <ChapterAtom><ChapterTimeStart>00:00:01.000</ChapterTimeStart>
      <ChapterDisplay><ChapterString>Ending</ChapterString><ChapterLanguage>eng</ChapterLanguage></ChapterDisplay></ChapterAtom>
  </EditionEntry>
</Chapters>
XML
cat > "$src/two_editions.xml" <<'XML'
<?xml version="1.0"?>
<Chapters>
  <EditionEntry>
    <ChapterAtom><ChapterTimeStart>00:00:00.000</ChapterTimeStart></ChapterAtom>
    <ChapterAtom><ChapterTimeStart>00:00:00.500</ChapterTimeStart></ChapterAtom>
    <ChapterAtom><ChapterTimeStart>00:00:01.000</ChapterTimeStart></ChapterAtom>
  </EditionEntry>
  <EditionEntry>
    <ChapterAtom><ChapterTimeStart>00:00:00.000</ChapterTimeStart></ChapterAtom>
  </EditionEntry>
</Chapters>
XML

mm() { mkvmerge -q "$@"; }

# A video track, two audio tracks, a subtitle track, two attachments (one
# with a description) and chapters in one edition.
mm -o basic.mkv \
  --language 0:und "$src/video.mkv" \
  --language 0:ger --track-name '0:Kommentar' "$src/audio_ac3.mka" \
  --language 0:jpn "$src/audio_aac.mka" \
  --language 0:chi --track-name '0:Sub: title' "$src/subs.srt" \
  --attachment-description 'Front cover' --attachment-mime-type image/jpeg --attach-file "$src/cover.jpg" \
  --attachment-mime-type text/plain --attach-file "$src/notes.txt" \
  --chapters "$src/chapters.xml"

mm -o two_editions.mkv "$src/video.mkv" --chapters "$src/two_editions.xml"
mm -o no_items.mkv --no-audio "$src/audio_aac.mka"
mm -o audio_only.mka "$src/audio_aac.mka"
# Mono at 8000 Hz: mkvmerge leaves both values out, as the format's defaults.
mm -o mono_8k.mka "$src/mono_8k.wav"

# Attachments whose stored names try to leave the output folder or to break
# a command line.
hostile=(
  '../escape.txt'
  'sub/dir/nested.txt'
  '/tmp/vessora-absolute-evil.txt'
  '$(touch pwned).txt'
  'quote"s and '"'"'single'"'"'.txt'
  '..'
  '-rf'
  'hostile.mkv'
  'other/nested.txt'
)
args=()
for name in "${hostile[@]}"; do
  args+=(--attachment-name "$name" --attachment-mime-type text/plain --attach-file "$src/notes.txt")
done
mm -o hostile.mkv "$src/audio_aac.mka" "${args[@]}"

# A source file whose own name looks like an option and holds shell syntax.
cp basic.mkv -- '-x $HOME `id` "q".mkv'

# Large enough that an extraction runs for a while (pause and abort tests).
if [ ! -s big.mkv ]; then
  head -c 256M /dev/urandom |
    ff -f s16le -ar 48000 -ac 2 -i - -c:a pcm_s16le big.mkv
fi

printf 'this is not a Matroska file\n' > not_matroska.mkv
: > empty.mkv
echo "media ready in $out"
