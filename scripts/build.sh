#!/usr/bin/env bash
# Configures (once) and builds the project into build/. Extra arguments go
# to CMake's configure step.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ ! -f build/build.ninja ]; then
  cmake -S . -B build -G Ninja -DVESSORA_WERROR=ON "$@"
fi
cmake --build build -j "$(nproc)"
