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

# Names that forge report lines: mkvinfo prints names, titles and chapter
# strings as they are, so each line break below starts a line that reads as
# an element of its own. The files are listed right only when the report is
# checked against mkvmerge's identification.
# A track name that adds a fake video track after a real AC-3 one.
mm -o forged_track.mkv \
  --language 0:ger --track-name $'0:x\n| + Track\n|  + Track number: 9 (track ID for mkvmerge & mkvextract: 8)\n|  + Track type: video\n|  + Codec ID: V_MPEG4/ISO/AVC' "$src/audio_ac3.mka" \
  --language 0:jpn "$src/audio_aac.mka"
# A track name that adds a fake attachment list before the real one, hiding
# it, and an attachment description that adds a fake attachment.
mm -o forged_attachment.mkv \
  --track-name $'0:x\n|+ Attachments\n| + Attached\n|  + File name: fake.exe\n|  + MIME type: application/x-msdownload\n|  + File data: size 5' "$src/audio_aac.mka" \
  --attachment-description $'Front\n| + Attached\n|  + File name: evil.sh\n|  + MIME type: text/x-shellscript\n|  + File data: size 9' \
  --attachment-mime-type image/jpeg --attach-file "$src/cover.jpg" \
  --attachment-mime-type text/plain --attach-file "$src/notes.txt"
# An attachment name that adds a fake attachment.
mm -o forged_attachment_name.mkv "$src/audio_aac.mka" \
  --attachment-name $'cover.jpg\n| + Attached\n|  + File name: evil.sh' \
  --attachment-mime-type image/jpeg --attach-file "$src/cover.jpg" \
  --attachment-mime-type text/plain --attach-file "$src/notes.txt"
# A chapter string that adds a fake track list, a fake attachment and a fake
# chapter.
cat > "$src/forged_chapters.xml" <<'XML'
<?xml version="1.0"?>
<Chapters>
  <EditionEntry>
    <ChapterAtom><ChapterTimeStart>00:00:00.000</ChapterTimeStart>
      <ChapterDisplay><ChapterString>Opening
|+ Tracks
| + Track
|  + Track number: 7 (track ID for mkvmerge &amp; mkvextract: 6)
|  + Track type: subtitles
|  + Codec ID: S_TEXT/UTF8
|+ Attachments
| + Attached
|  + File name: fake.txt
|  + MIME type: text/plain
|  + File data: size 3
|+ Chapters
| + Edition entry
|  + Chapter atom
|  + Chapter atom</ChapterString><ChapterLanguage>eng</ChapterLanguage></ChapterDisplay></ChapterAtom>
    <ChapterAtom><ChapterTimeStart>00:00:01.000</ChapterTimeStart></ChapterAtom>
  </EditionEntry>
</Chapters>
XML
mm -o forged_chapters.mkv "$src/video.mkv" --chapters "$src/forged_chapters.xml"
# A title (printed before the tracks) that adds a fake track list in front of
# the real one.
mm -o forged_title.mkv \
  --title $'Film\n|+ Tracks\n| + Track\n|  + Track number: 1 (track ID for mkvmerge & mkvextract: 0)\n|  + Track type: subtitles\n|  + Codec ID: S_TEXT/UTF8' \
  --language 0:ger "$src/audio_ac3.mka"

# An attachment name longer than a report line can hold (the parser keeps
# 255 characters of a line) yet short enough for a file name (255 bytes),
# and names holding a tab, a right-to-left override and a backslash.
long_name=$(printf 'n%.0s' $(seq 1 250)).txt
mm -o long_name.mkv "$src/audio_aac.mka" \
  --attachment-name "$long_name" --attachment-mime-type text/plain --attach-file "$src/notes.txt"
mm -o odd_names.mkv --track-name $'0:tab\there \u202eevil\\back' "$src/audio_aac.mka" \
  --attachment-name $'a\tb\u202ec\\d.txt' --attachment-mime-type text/plain --attach-file "$src/notes.txt"

# Attachment names that Windows reads as devices, strips of their trailing
# dots and blanks, or takes for one file whatever their case.
windows_names=('CON' 'nul.txt' 'COM1.txt' 'CONIN$' 'name.' 'name. .' 'Font.ttf' 'font.ttf' 'FONT.TTF')
args=()
for name in "${windows_names[@]}"; do
  args+=(--attachment-name "$name" --attachment-mime-type text/plain --attach-file "$src/notes.txt")
done
mm -o windows_names.mkv "$src/audio_aac.mka" "${args[@]}"

# The same items written by another muxer, which lays the file out its own way.
# (ffmpeg takes the attached picture for a broken video stream and says so.)
ffmpeg -nostdin -v fatal -y -i basic.mkv -map 0:v:0 -map 0:a -map 0:s -c copy \
  -attach "$src/notes.txt" -metadata:s:t mimetype=text/plain ffmpeg_muxed.mkv

# Broken files: cut to its first kilobyte, cut just before its track list
# (both too short for any item to be read), and with the segment's header
# (found through mkvinfo's element positions) overwritten.
head -c 1024 basic.mkv > truncated_1k.mkv
tracks_at=$(mkvinfo --ui-language en_US -p basic.mkv | sed -n 's/^|+ Tracks at \(0x[0-9a-f]*\)$/\1/p')
head -c $((tracks_at)) basic.mkv > truncated_headers.mkv
segment_at=$(mkvinfo --ui-language en_US -p basic.mkv | sed -n 's/^+ Segment: .* at \(0x[0-9a-f]*\)$/\1/p')
cp basic.mkv damaged_header.mkv
dd if=/dev/zero of=damaged_header.mkv bs=1 seek=$((segment_at)) count=12 conv=notrunc status=none

# A partial download: the same items without the statistics tags mkvmerge
# writes last, missing its last 1,000 bytes (the end of the last cluster
# and the cues). The tools read every item's head and most of the data.
mm -o "$src/no_stat_tags.mkv" --disable-track-statistics-tags basic.mkv
head -c $(( $(stat -c %s "$src/no_stat_tags.mkv") - 1000 )) "$src/no_stat_tags.mkv" > cut_end.mkv

# A source file whose own name looks like an option and holds shell syntax.
cp basic.mkv -- '-x $HOME `id` "q".mkv'

# Large enough that an extraction runs for a while (pause and abort tests).
if [ ! -s big.mkv ]; then
  head -c 256M /dev/urandom |
    ff -f s16le -ar 48000 -ac 2 -i - -c:a pcm_s16le big.mkv
fi

# A season for the batch tests: episodes with Japanese audio, subtitles in
# Simplified and Traditional Chinese (one ISO 639-2 code, two BCP 47
# values), a forced French sign track beside a plain French one, and
# chapters; numbered so that reading order and character order differ. One
# episode is broken, one lies in a subfolder with its extension in capitals,
# and a text file lies beside them.
rm -rf season
mkdir -p season/extra
for ep in 1 2 10; do
  mm -o "season/ep$ep.mkv" --language 0:jpn "$src/audio_aac.mka" \
    --language 0:zh-Hans --track-name '0:简体' "$src/subs.srt" \
    --language 0:zh-Hant --track-name '0:繁體' --default-track-flag 0:0 "$src/subs.srt" \
    --language 0:fre --track-name '0:Signs' --forced-display-flag 0:1 "$src/subs.srt" \
    --language 0:fre --default-track-flag 0:0 "$src/subs.srt" \
    --chapters "$src/chapters.xml"
done
cp season/ep2.mkv season/extra/ep3.MKV
head -c 2048 season/ep1.mkv > season/ep5.mkv
printf 'not an episode\n' > season/notes.txt

# A season as a media library holds it: English subtitles full, SDH
# (hearing impaired), forced and a commentary, the full track the largest;
# English audio that starts 120 ms late; video.
printf '1\n00:00:00,000 --> 00:00:01,000\nThe full English dialogue, every word of it.\n\n2\n00:00:01,000 --> 00:00:02,000\nAnd the rest of what is said, in full.\n' > "$src/full.srt"
printf '1\n00:00:00,000 --> 00:00:01,000\n[door] Every word.\n\n2\n00:00:01,000 --> 00:00:02,000\n[music] The rest.\n' > "$src/sdh.srt"
printf '1\n00:00:00,500 --> 00:00:01,000\nSIGN\n' > "$src/forced.srt"
printf '1\n00:00:00,000 --> 00:00:02,000\nWe shot this in June.\n' > "$src/commentary.srt"
rm -rf library
mkdir -p library
for ep in 1 2; do
  mm -o "library/ep$ep.mkv" "$src/video.mkv" \
    --language 0:eng --sync 0:120 "$src/audio_aac.mka" \
    --language 0:eng "$src/full.srt" \
    --language 0:eng --hearing-impaired-flag 0:1 --default-track-flag 0:0 "$src/sdh.srt" \
    --language 0:eng --forced-display-flag 0:1 --default-track-flag 0:0 "$src/forced.srt" \
    --language 0:eng --commentary-flag 0:1 --track-name 0:Commentary --default-track-flag 0:0 \
    "$src/commentary.srt"
done

printf 'this is not a Matroska file\n' > not_matroska.mkv
: > empty.mkv
echo "media ready in $out"
