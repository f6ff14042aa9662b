#!/usr/bin/env bash
# Sets up, builds and starts Vessora. Arguments are passed on.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh >/dev/null
exec build/bin/vessora-cli "$@"
