#!/usr/bin/env bash
# The DLLs vessora-cli.exe loads at start: none beyond the kernel, the C
# runtime, the version resource reader and the registry (advapi32, which
# loads no user32). A console program that loads
# user32 (shell32 loads it) is no longer told of logoff and shutdown, and
# so could not remove its unfinished files then.
#   cli_imports.sh OBJDUMP EXE
set -euo pipefail
objdump=${1:?usage: cli_imports.sh OBJDUMP EXE}
exe=${2:?usage: cli_imports.sh OBJDUMP EXE}
imports=$("$objdump" -p "$exe" | sed -n 's/^[[:space:]]*DLL Name: //p' | tr 'A-Z' 'a-z' | sort -u)
echo "$imports"
test -n "$imports"
unexpected=$(echo "$imports" | grep -v -x -e kernel32.dll -e msvcrt.dll -e version.dll -e advapi32.dll \
  -e 'api-ms-win-crt-.*\.dll' || true)
if [ -n "$unexpected" ]; then
  echo "vessora-cli.exe loads more than it may: $unexpected" >&2
  exit 1
fi
