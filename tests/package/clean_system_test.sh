#!/usr/bin/env bash
# The Debian package on a clean system: a copy of the minimal Debian 12 of
# scripts/debian-chroot.sh (made once per machine) installs the package
# with apt-get, which must fetch every dependency, and then there
#   - vessora-cli list and extract --all work on a test file and give what
#     the build tree's vessora-cli gives (the same captions, the same bytes),
#   - the window, started on the offscreen platform with that file, lists
#     its items (VESSORA_PRINT_ITEMS prints the list's lines),
#   - the installed man pages format, the installed completion completes,
#   - desktop-file-validate and appstreamcli accept the installed desktop
#     entry, service menu and AppStream file;
# then apt-get purge leaves nothing of the package behind.
#
#   clean_system_test.sh DEB VESSORA_CLI MEDIA_FILE
#
# VESSORA_CLI is the build tree's program the installed one is compared
# with. The packages apt downloads are kept in the cache folder beside the
# system (apt-archives/), so that later runs fetch nothing but the package
# lists' changes. Needs root (or sudo) for the chroot.
set -euo pipefail
deb=$(realpath "${1:?usage: clean_system_test.sh DEB VESSORA_CLI MEDIA_FILE}")
cli=$(realpath "${2:?usage: clean_system_test.sh DEB VESSORA_CLI MEDIA_FILE}")
media=$(realpath "${3:?usage: clean_system_test.sh DEB VESSORA_CLI MEDIA_FILE}")
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)
. "$repo/tests/app/test_lib.sh"

if [ "$(id -u)" -ne 0 ]; then
  exec sudo --preserve-env=VESSORA_CACHE,XDG_CACHE_HOME,HOME "$0" "$@"
fi
start=$(date +%s)
base=$("$repo/scripts/debian-chroot.sh")
archives=$(dirname "$base")/apt-archives
mkdir -p "$archives"

work=$(mktemp -d /var/tmp/vessora-clean-system.XXXXXX)
root=$work/root
cleanup() {
  if mountpoint -q "$root/proc"; then umount -l "$root/proc" || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
echo "copying the clean system $base"
cp -a "$base" "$root"
rm -f "$root/.complete"
# The cached downloads, hard-linked when on the same file system.
find "$archives" -maxdepth 1 -name '*.deb' -exec cp -l -t "$root/var/cache/apt/archives/" {} + 2>/dev/null ||
  find "$archives" -maxdepth 1 -name '*.deb' -exec cp -t "$root/var/cache/apt/archives/" {} +
# A throwaway copy: dpkg need not sync every file it unpacks.
echo force-unsafe-io >"$root/etc/dpkg/dpkg.cfg.d/99-unsafe-io-for-tests"
# The program finds its folder (and the sound module) through /proc.
mount -t proc proc "$root/proc"

in_root() {
  chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/tmp/home \
    LANG=C.UTF-8 DEBIAN_FRONTEND=noninteractive "$@"
}
before=$work/before
in_root find / -xdev -path /tmp -prune -o -path /proc -prune -o -path /var/cache -prune \
  -o -path /var/log -prune -o -path /var/lib/apt -prune -o -path /var/lib/dpkg -prune -o -path /run -prune \
  -o -print | sort >"$before"

cp "$deb" "$root/tmp/"
mkdir -p "$root/tmp/media" "$root/tmp/home"
cp "$media" "$root/tmp/media/"
name=$(basename "$media")

echo "installing $(basename "$deb") with apt-get"
in_root apt-get update -qq || fail "apt-get update failed in the clean system"
in_root apt-get install -y -q "/tmp/$(basename "$deb")" >"$work/install.log" 2>&1 ||
  { tail -40 "$work/install.log" >&2; fail "apt-get install failed"; }
grep -E '^(Need to get|After this operation)' "$work/install.log" || true
# Keep what was downloaded for the next run.
find "$root/var/cache/apt/archives" -maxdepth 1 -name '*.deb' -newer "$before" \
  -exec cp -n -t "$archives/" {} +
installed_at=$(date +%s)

# The programs, as a user of the installed package runs them.
# Read whole first: a reader that leaves early would fail the program's
# next write, and the pipe with it.
version=$(in_root vessora-cli --version)
[ "$(head -n1 <<<"$version")" = "vessora-cli $(dpkg-deb -f "$deb" Version)" ] ||
  fail "vessora-cli --version does not name the package's version"
version=$(in_root vessora --version)
grep -q 'GPL-3.0-or-later' <<<"$version" || fail "vessora --version names no licence"

"$cli" list "$media" >"$work/expected-list"
in_root vessora-cli list "/tmp/media/$name" >"$work/list" || fail "vessora-cli list exited with $?"
diff -u "$work/expected-list" "$work/list" || fail "the installed vessora-cli lists other items"

mkdir -p "$work/expected-out" "$root/tmp/out"
"$cli" extract "$media" --all --out "$work/expected-out" >/dev/null
in_root vessora-cli extract "/tmp/media/$name" --all --out /tmp/out >"$work/written" ||
  fail "vessora-cli extract --all exited with $?"
[ "$(wc -l <"$work/written")" -ge 2 ] || fail "extract --all wrote $(wc -l <"$work/written") file(s)"
(cd "$work/expected-out" && find . -type f -exec sha256sum {} + | sort -k2) >"$work/expected-sums"
(cd "$root/tmp/out" && find . -type f -exec sha256sum {} + | sort -k2) >"$work/sums"
diff -u "$work/expected-sums" "$work/sums" || fail "the installed vessora-cli extracted other bytes"

cut -f2- "$work/list" >"$work/expected-lines"
in_root env QT_QPA_PLATFORM=offscreen VESSORA_PRINT_ITEMS=1 timeout 60 vessora "/tmp/media/$name" \
  >"$work/shown" 2>"$work/window.err" || { cat "$work/window.err" >&2; fail "the window exited with $?"; }
diff -u "$work/expected-lines" "$work/shown" || fail "the installed window lists other lines"
# In Traditional Chinese, with Qt's own texts (dialogs, standard buttons)
# from the recommended translations.
in_root env QT_QPA_PLATFORM=offscreen VESSORA_PRINT_ITEMS=1 LANGUAGE=zh_TW timeout 60 vessora \
  "/tmp/media/$name" >"$work/shown-tw" 2>"$work/window-tw.err" ||
  { cat "$work/window-tw.err" >&2; fail "the window in zh_TW exited with $?"; }
grep -q '^軌道 1: ' "$work/shown-tw" || fail "the installed window does not speak Traditional Chinese"
[ -f "$root/usr/share/qt6/translations/qtbase_zh_TW.qm" ] ||
  fail "Qt's own translations are not installed with the package"

# What the package put on the system for desktops, man and bash.
for page in vessora vessora-cli; do
  out=$(MANWIDTH=80 man --warnings -E UTF-8 -l "$root/usr/share/man/man1/$page.1.gz" 2>&1 >/dev/null)
  [ -z "$out" ] || fail "man finds fault with $page.1: $out"
done
completed=$(in_root bash -c '. /usr/share/bash-completion/completions/vessora-cli
  COMP_WORDS=(vessora-cli extract x.mkv --select su); COMP_CWORD=4; _vessora_cli; echo "${COMPREPLY[*]}"')
[ "$completed" = subtitles ] || fail "the installed completion gives '$completed'"
desktop-file-validate "$root/usr/share/applications/vessora.desktop" || fail "desktop-file-validate"
grep -q '^Name=Extract tracks with Vessora$' "$root/usr/share/kio/servicemenus/vessora-extract.desktop" ||
  fail "no Dolphin service menu"
appstreamcli validate --no-net "$root/usr/share/metainfo/io.github.vessora.Vessora.metainfo.xml" ||
  fail "appstreamcli validate"
[ -f "$root/usr/share/doc/vessora/copyright" ] || fail "no copyright file"

# Away again: nothing of the package stays.
in_root rm -rf /tmp/home /tmp/out
in_root apt-get purge -y -q vessora >"$work/purge.log" 2>&1 || { cat "$work/purge.log" >&2; fail "purge failed"; }
in_root dpkg-query -W -f='${db:Status-Abbrev}' vessora 2>/dev/null | grep -q '^.[ic]' &&
  fail "dpkg still knows vessora after the purge"
while read -r path; do
  [ ! -e "$root/$path" ] || fail "$path is left after the purge"
done < <(dpkg-deb --fsys-tarfile "$deb" | tar -t | sed 's|^\./|/|' | grep -v '/$')
left=$(in_root find / -xdev -path /proc -prune -o -path /tmp -prune -o -path /var/cache/apt -prune \
  -o -iname '*vessora*' -print)
[ -z "$left" ] || fail "left after the purge: $left"
# Its dependencies go too; whatever stays of them is listed, not judged.
in_root apt-get autoremove --purge -y -q >/dev/null 2>&1 || fail "autoremove failed"
in_root find / -xdev -path /tmp -prune -o -path /proc -prune -o -path /var/cache -prune \
  -o -path /var/log -prune -o -path /var/lib/apt -prune -o -path /var/lib/dpkg -prune -o -path /run -prune \
  -o -print | sort >"$work/after"
changed=$(comm -3 "$before" "$work/after" | wc -l)
echo "after purging the dependencies too, $changed path(s) differ from the clean system"
comm -3 "$before" "$work/after" >"$work/changed"
# Not through head: with pipefail, comm would die of the closed pipe.
head -n 20 "$work/changed"

end=$(date +%s)
echo "clean system test passed in $((end - start)) s (install and checks from $((installed_at - start)) s on)"
