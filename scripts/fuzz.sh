#!/usr/bin/env bash
# Builds the libFuzzer harnesses with clang (AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs each for a short fixed time, seeded
# with the parser fixtures. Usage: scripts/fuzz.sh [seconds per harness]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-30}"
build="$root/build/fuzz"
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Debug \
  -DPOMURA_SANITIZE=ON -DPOMURA_FUZZ=ON -DPOMURA_TESTS=OFF -DPOMURA_BENCH=OFF >/dev/null
cmake --build "$build" -j "${JOBS:-$(nproc)}" --target script_text_fuzz script_reader_fuzz

export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
for harness in script_text_fuzz script_reader_fuzz; do
  corpus="$build/corpus/$harness"
  mkdir -p "$corpus"
  "$build/fuzz/$harness" -max_total_time="$seconds" -max_len=4096 -timeout=10 \
    "$corpus" "$root/tests/fixtures/script" 2>&1 | tail -n 3
done
