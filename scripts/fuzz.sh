#!/usr/bin/env bash
# Builds the libFuzzer harnesses of tests/fuzz with clang into build-fuzz/
# and runs each of them for SECONDS (default 600), side by side. Exits 1
# when a harness finds a fault; the input that shows it is kept in
# build-fuzz/artifacts/HARNESS/. New inputs worth keeping collect in
# build-fuzz/corpus/HARNESS/ and are read again by the next run, after the
# committed seeds of tests/fuzz/corpus/HARNESS/.
#
# VESSORA_FUZZ_WAIVE may name output-name rules that the report harness
# then only reports instead of failing on (see tests/fuzz/report_fuzzer.cpp),
# for trying out a change to one rule; by default every rule holds.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-600}
export VESSORA_FUZZ_WAIVE=${VESSORA_FUZZ_WAIVE-}

scripts/setup.sh
if [ ! -f build-fuzz/build.ninja ]; then
  CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DVESSORA_FUZZ=ON -DVESSORA_WERROR=ON
fi
cmake --build build-fuzz -j "$(nproc)" --target report_fuzzer quote_split_fuzzer names_fuzzer

harnesses=(report quote_split names)
declare -A max_len=([report]=16384 [quote_split]=4096 [names]=8192)
pids=()
for h in "${harnesses[@]}"; do
  mkdir -p "build-fuzz/corpus/$h" "build-fuzz/artifacts/$h"
  dict=()
  [ -f "tests/fuzz/$h.dict" ] && dict=(-dict="tests/fuzz/$h.dict")
  # Leaks are looked for too; a single input may take at most 10 s.
  "build-fuzz/bin/${h}_fuzzer" "${dict[@]}" \
    -max_total_time="$seconds" -max_len="${max_len[$h]}" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="build-fuzz/artifacts/$h/" \
    "build-fuzz/corpus/$h" "tests/fuzz/corpus/$h" > "build-fuzz/$h.log" 2>&1 &
  pids+=($!)
done

failed=0
for i in "${!harnesses[@]}"; do
  h=${harnesses[$i]}
  if wait "${pids[$i]}"; then
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "build-fuzz/$h.log" | grep -o '[0-9]*$' || true)
    echo "fuzz $h: no fault in ${seconds} s (${runs:-?} inputs)"
    grep -a 'waived rule' "build-fuzz/$h.log" | cut -c1-300 || true
  else
    failed=1
    echo "fuzz $h: FAULT FOUND; the log ends:"
    tail -n 40 "build-fuzz/$h.log"
    echo "input kept in: $(ls -d "build-fuzz/artifacts/$h"/* 2>/dev/null | tr '\n' ' ')"
  fi
done
exit "$failed"
