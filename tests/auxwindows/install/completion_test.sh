#!/usr/bin/env bash
# The bash completion of vessora-cli, called the way bash calls it: the
# words of the line in COMP_WORDS, the cursor's word in COMP_CWORD, the
# answers read from COMPREPLY. Runs in a folder with Matroska files in
# either case, other files and subfolders.
#
#   completion_test.sh COMPLETION_FILE
set -uo pipefail
completion=$(realpath "${1:?usage: completion_test.sh COMPLETION_FILE}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
mkdir -p season/extra out
touch film.mkv song.MKA subs.mks three.mk3d clip.webm notes.txt cover.jpg season/ep01.mkv

# shellcheck source=/dev/null
. "$completion"
complete -p vessora-cli >/dev/null || { echo "FAIL: no completion registered for vessora-cli"; exit 1; }

failures=0
# check LINE EXPECTED: completes the last word of LINE (a trailing space
# starts an empty word) and compares the sorted answers, space-separated.
check() {
  local line=$1 expected=$2
  read -r -a COMP_WORDS <<<"$line"
  [[ $line == *' ' ]] && COMP_WORDS+=("")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMP_LINE=$line COMP_POINT=${#line}
  COMPREPLY=()
  _vessora_cli vessora-cli "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]:-}"
  local got
  got=$(printf '%s\n' "${COMPREPLY[@]}" | sed '/^$/d' | LC_ALL=C sort | tr '\n' ' ')
  got=${got% }
  if [[ $got != "$expected" ]]; then
    echo "FAIL: '$line' completes to '$got', expected '$expected'"
    failures=$((failures + 1))
  fi
}

# The commands and the program's own options.
check 'vessora-cli ' '--help --language --version convert extract history hook list profiles watch'
check 'vessora-cli e' 'extract'
check 'vessora-cli --v' '--version'
check 'vessora-cli --language ' 'en zh_CN zh_TW'
check 'vessora-cli --language zh_TW l' 'list'
check 'vessora-cli h' 'history hook'
# Options of each command.
check 'vessora-cli list -' '-- --help --json'
check 'vessora-cli extract --o' '--ogm --out --overwrite'
check 'vessora-cli extract film.mkv --d' '--dry-run'
# history takes no file: its options, and nothing offered after --limit.
check 'vessora-cli history ' '--failed --help --json --limit'
check 'vessora-cli history --f' '--failed'
check 'vessora-cli history --limit ' ''
# profiles and hook take no file; a watch takes folders and extract's choices.
check 'vessora-cli profiles ' '--help --json'
check 'vessora-cli hook --p' '--profile'
check 'vessora-cli watch s' 'season'
check 'vessora-cli watch season --se' '--select --settle-time'
check 'vessora-cli watch season --container ' 'mka raw'
check 'vessora-cli extract --save-profile ' ''
check 'vessora-cli extract film.mkv --s' '--save-profile --select --skip-existing --subtitles'
check 'vessora-cli extract film.mkv --all --subtitles ' 'both keep srt'
check 'vessora-cli convert film.sup --f' '--format'
check 'vessora-cli convert film.sup --format w' 'webvtt'
check 'vessora-cli extract film.mkv --all --container ' 'mka raw'
check 'vessora-cli extract film.mkv --all --n' '--name --no-bom'
check 'vessora-cli extract season --select audio --name @' '@media'
check 'vessora-cli extract season --select audio --name {' ''

check 'vessora-cli extract --all --re' '--recursive'
# Kinds after --select, one of a comma list at a time; nothing after ':'.
check 'vessora-cli extract season --select ' '* attachments audio chapters cuesheet subtitles tags timestamps video'
check 'vessora-cli extract season --select su' 'subtitles'
check 'vessora-cli extract season --select audio,ch' 'audio,chapters'
check 'vessora-cli extract season --select t' 'tags timestamps'
check 'vessora-cli extract season --select subtitles:fr' ''
# Item keys after --items.
check 'vessora-cli extract film.mkv --items ' 'attachments= chapters tracks='
check 'vessora-cli extract film.mkv --items tracks=1,c' 'tracks=1,chapters'
# Folders only after --out.
check 'vessora-cli extract film.mkv --all --out ' 'out season'
check 'vessora-cli extract film.mkv --all --out se' 'season'
# Matroska files (any case of the extension) and folders, nothing else.
check 'vessora-cli list ' 'clip.webm film.mkv out season song.MKA subs.mks three.mk3d'
check 'vessora-cli extract s' 'season song.MKA subs.mks'
check 'vessora-cli extract season/' 'season/ep01.mkv season/extra'
check 'vessora-cli extract --select video ' 'clip.webm film.mkv out season song.MKA subs.mks three.mk3d'
# After "--" every word is a file, even one that starts with '-'.
touch -- -odd.mkv
check 'vessora-cli list -- -' '-odd.mkv'

if [ "$failures" -ne 0 ]; then
  echo "$failures completion case(s) failed"
  exit 1
fi
echo "completion test passed"
