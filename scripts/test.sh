#!/usr/bin/env bash
# Sets up, builds (warnings are errors) and runs every test; then packs the
# Debian package and tries it on a clean Debian 12 system; then the
# non-window tests once more built with AddressSanitizer and
# UndefinedBehaviorSanitizer (build-asan/), and a short run of each fuzz
# harness (build-fuzz/, VESSORA_FUZZ_SECONDS each, default 60); last the
# Windows build with its suites under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh
# Runs of the programs under test write into a record of outputs of their
# own, never into the user's.
export VESSORA_RECORD=$PWD/build/test-record.sqlite
rm -f "$VESSORA_RECORD" "$VESSORA_RECORD"-wal "$VESSORA_RECORD"-shm
(cd build && ctest --output-on-failure -j "$(nproc)")

# The Debian package (lintian must find no error), installed with apt-get on
# a minimal Debian 12 (made once per machine and cached outside the
# repository, like Qt for Windows) and tried there.
scripts/package-deb.sh
version=$(sed -n 's/^project(Vessora VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
tests/package/clean_system_test.sh "dist/vessora_${version}_$(dpkg --print-architecture).deb" \
  build/bin/vessora-cli build/tests/media/basic.mkv

if [ ! -f build-asan/build.ninja ]; then
  # Unoptimized: it builds in a third of the time, and the sanitizers check
  # unoptimized code no less.
  cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVESSORA_WERROR=ON -DVESSORA_SANITIZE=ON \
    -DVESSORA_BUILD_GUI=OFF -DVESSORA_BUILD_BENCH=OFF
fi
cmake --build build-asan -j "$(nproc)"
# Every sanitizer report goes to a file of its own under build-asan/
# sanitizer/, so that one from a child whose output a test swallows (the
# helper child, vessora-cli) still fails the run; and a reporting program
# ends by SIGABRT, never by an exit status a test could take for its own.
reports=$PWD/build-asan/sanitizer
rm -rf "$reports" && mkdir -p "$reports"
export ASAN_OPTIONS=abort_on_error=1:log_path=$reports/report:detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1
export UBSAN_OPTIONS=abort_on_error=1:log_path=$reports/report:print_stacktrace=1:halt_on_error=1
status=0
(cd build-asan && ctest --output-on-failure -j "$(nproc)") || status=$?
if compgen -G "$reports/report*" > /dev/null; then
  echo "sanitizer output:"
  cat "$reports"/report*
  # Warnings alone (the sanitizer's notes about its own limits) pass.
  if grep -qE 'ERROR: (Address|Leak)Sanitizer|runtime error:' "$reports"/report*; then status=1; fi
fi
unset ASAN_OPTIONS UBSAN_OPTIONS
[ "$status" -eq 0 ]

scripts/fuzz.sh "${VESSORA_FUZZ_SECONDS:-60}"

# Then the Windows build, its suites under Wine.
scripts/test-windows.sh
