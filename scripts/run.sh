#!/usr/bin/env bash
# Sets up, builds and starts Vessora. The first argument, if any, names a
# Matroska file to open.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh vessora vessora-cli >/dev/null
exec build/bin/vessora "$@"
