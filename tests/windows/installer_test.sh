#!/usr/bin/env bash
# The installer under Wine, silently, in a Wine prefix of its own: a
# per-user install with the program, its DLLs and plugins, the Start-menu
# shortcut, the "open with" entries and the uninstall entry; then the
# uninstaller takes all of that away again but leaves what the user put
# beside the program (the settings file, the tools).
#
#   installer_test.sh SETUP.exe
set -euo pipefail
setup=${1:?usage: installer_test.sh SETUP.exe}
. "$(dirname "$0")/../app/test_lib.sh"
[ -f "$setup" ] || fail "no installer at $setup (scripts/build-windows.sh makes it)"
work=$(mktemp -d)
export WINEPREFIX=$work/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY
trap 'wineserver -k 2>/dev/null || true; rm -rf "$work"' EXIT
timeout 300 wineboot --init >/dev/null 2>&1

query() { wine reg query "$1" 2>/dev/null | tr -d '\r'; }
exists() { wine reg query "$1" >/dev/null 2>&1; }
# What another program keeps under the same keys, which must outlive our
# uninstaller.
wine reg add 'HKCU\Software\Classes\.mka\OpenWithProgids' /v Other.Player /d '' /f >/dev/null 2>&1 ||
  fail "cannot prepare the registry"
wine reg add 'HKCU\Software\Classes\SystemFileAssociations\.webm\shell\OtherVerb\command' \
  /ve /d 'other.exe "%1"' /f >/dev/null 2>&1 || fail "cannot prepare the registry"

timeout 120 wine "$setup" /S || fail "the installer exited with status $?"
wineserver -w
user=$(ls "$WINEPREFIX/drive_c/users" | grep -v -x -e Public -e crossover | head -n1)
home=$WINEPREFIX/drive_c/users/$user
app=$home/AppData/Local/Programs/Vessora
for f in vessora.exe vessora-cli.exe Qt6Core.dll Qt6Widgets.dll platforms/qwindows.dll \
         translations/qtbase_zh_CN.qm translations/qtbase_zh_TW.qm README.txt uninstall.exe; do
  [ -f "$app/$f" ] || fail "$f was not installed"
done
link=$(find "$home" -iname 'Vessora.lnk' | head -n1)
[ -n "$link" ] || fail "no Start-menu shortcut"
query 'HKCU\Software\Classes\.mkv\OpenWithProgids' | grep -q Vessora.Matroska ||
  fail "no open-with entry for .mkv"
query 'HKCU\Software\Classes\.mka\OpenWithProgids' | grep -q Vessora.Matroska ||
  fail "no open-with entry for .mka"
query 'HKCU\Software\Classes\Vessora.Matroska\shell\open\command' | grep -q 'vessora.exe" "%1"' ||
  fail "the open command does not pass the file"
query 'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Vessora' |
  grep -q 'UninstallString.*uninstall.exe' || fail "no uninstall entry"
verbs='HKCU\Software\Classes\SystemFileAssociations'
# A key with its subkeys as a .reg text (exact, whatever the console's code
# page): values as "name"="value", with \\ and \" escaped.
exported() {
  rm -f "$work/key.reg"
  wine reg export "$1" "$(winepath -w "$work/key.reg")" /y >/dev/null 2>&1 &&
    iconv -f UTF-16 -t UTF-8 "$work/key.reg" | tr -d '\r'
}
exe=$(winepath -w "$app/vessora.exe" | sed 's/\\/\\\\/g')
for ext in .mkv .mka .mks .mk3d .webm; do
  entry=$(exported "$verbs\\$ext\\shell\\VessoraExtract")
  grep -q -x -F '@="用 Vessora 提取"' <<<"$entry" || fail "no context-menu entry for $ext: $entry"
  grep -q -x -F '"MultiSelectModel"="Player"' <<<"$entry" ||
    fail "the $ext entry takes one file only: $entry"
  grep -q -x -i -F "@=\"\\\"$exe\\\" \\\"%1\\\"\"" <<<"$entry" ||
    fail "the $ext entry does not start vessora.exe with the file: $entry"
done

echo settings >"$app/vessora.ini"
echo tool >"$app/mkvinfo.exe"
timeout 120 wine "$(winepath -w "$app/uninstall.exe")" /S || fail "the uninstaller exited with status $?"
# The uninstaller copies itself away and runs from there: wait for it.
wineserver -w
left=$(cd "$app" && find . -mindepth 1 | sort | tr '\n' ' ')
[ "$left" = "./mkvinfo.exe ./vessora.ini " ] || fail "left behind: $left"
[ -z "$(find "$home" -iname 'Vessora.lnk')" ] || fail "the shortcut stayed"
! query 'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Vessora' | grep -q . ||
  fail "the uninstall entry stayed"
# Nothing of ours stays, not even an empty key; what another program keeps
# there does.
for key in 'HKCU\Software\Classes\.mkv' "$verbs\\.mkv" "$verbs\\.mka" "$verbs\\.mks" \
           "$verbs\\.mk3d" "$verbs\\.webm\\shell\\VessoraExtract" \
           'HKCU\Software\Classes\Vessora.Matroska'; do
  ! exists "$key" || fail "$key stayed"
done
query 'HKCU\Software\Classes\.mka\OpenWithProgids' | grep -q Other.Player ||
  fail "another program's open-with entry went"
! query 'HKCU\Software\Classes\.mka\OpenWithProgids' | grep -q Vessora ||
  fail "the open-with entry stayed"
exists "$verbs\\.webm\\shell\\OtherVerb\\command" || fail "another program's verb went"
echo "installer test passed"
