#!/usr/bin/env bash
# The watch's systemd user unit, with the program of this build in its
# ExecStart: systemd-analyze has nothing to say about it (skipped where
# systemd-analyze is missing), and its command line, run as systemd runs it
# for the instance "tv", watches the folders of the profile tv until SIGTERM
# ends it with exit status 0.
#   systemd_unit_test.sh UNIT_TEMPLATE.in VESSORA_CLI
set -euo pipefail
template=$1 cli=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mkdir -p "$work/units"
unit=$work/units/vessora-watch@.service
sed "s|@CMAKE_INSTALL_FULL_BINDIR@/vessora-cli|$cli|" "$template" >"$unit"
if grep -q '@[A-Z_][A-Z_]*@' "$unit"; then
  echo "a placeholder is left in the unit"; exit 1
fi

if command -v systemd-analyze >/dev/null; then
  mkdir -m 700 "$work/runtime"
  # verify answers 0 even for lines it ignores: anything it says fails.
  said=$(XDG_RUNTIME_DIR=$work/runtime systemd-analyze verify --user --man=no \
    "$work/units/vessora-watch@tv.service" 2>&1) || { echo "$said"; exit 1; }
  if [ -n "$said" ]; then echo "systemd-analyze: $said"; exit 1; fi
else
  echo "systemd-analyze not found: the unit's syntax is not checked"
fi

# ExecStart for the instance: %I is the instance name, unescaped.
line=$(sed -n 's/^ExecStart=//p' "$unit")
line=${line//%I/tv}
if [[ $line == *%* ]]; then echo "a specifier is left in: $line"; exit 1; fi
export XDG_CONFIG_HOME=$work/config VESSORA_RECORD=$work/record.sqlite LANGUAGE=en
mkdir -p "$work/tv"
"$cli" watch "$work/tv" --select subtitles --save-profile tv 2>/dev/null
read -ra words <<<"$line"
"${words[@]}" >"$work/out" 2>"$work/err" &
pid=$!
for _ in $(seq 100); do
  grep -qF "$work/tv" "$work/err" && break
  sleep 0.1
done
if ! grep -qF "Watching $work/tv" "$work/err"; then
  echo "the unit's command does not watch the profile's folder:"; cat "$work/err"
  kill -KILL $pid; exit 1
fi
kill -TERM $pid
status=0
wait $pid || status=$?
if [ $status -ne 0 ]; then echo "exit status $status after SIGTERM"; cat "$work/err"; exit 1; fi
echo "ok"
