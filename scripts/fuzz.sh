#!/usr/bin/env bash
# Builds the libFuzzer harnesses with clang, optimised (-O2 -g) with
# AddressSanitizer and UndefinedBehaviorSanitizer, and runs each for a fixed
# time, seeded from the sample data, the generated assets, the test fixtures
# and the committed seeds in fuzz/corpus/<harness>. The corpus a run grows
# stays in build/fuzz/corpus/<harness>.
# Usage: scripts/fuzz.sh [SECONDS per harness] [HARNESS...] (default: 30, all)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-30}"
shift || true
build="$root/build/fuzz"

all=()
for src in "$root"/fuzz/*_fuzz.cpp; do all+=("$(basename "$src" .cpp)"); done
harnesses=("$@")
((${#harnesses[@]})) || harnesses=("${all[@]}")

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -g" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g" \
  -DPOMURA_SANITIZE=ON -DPOMURA_FUZZ=ON -DPOMURA_TESTS=OFF -DPOMURA_BENCH=OFF >/dev/null
cmake --build "$build" -j "${JOBS:-$(nproc)}" --target "${harnesses[@]}" vek-pack make-assets

"$root/scripts/fuzz-seeds.sh" "$build"

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
mkdir -p "$build/logs" "$build/artifacts"
failed=()
for harness in "${harnesses[@]}"; do
  corpus="$build/corpus/$harness"
  mkdir -p "$corpus"
  seeds=("$build/seeds/$harness")
  [ -d "$root/fuzz/corpus/$harness" ] && seeds+=("$root/fuzz/corpus/$harness")
  log="$build/logs/$harness.log"
  # Inputs up to 64 KB; the memory limit keeps a decoder that trusts a
  # declared size from passing unnoticed.
  if "$build/fuzz/$harness" -max_total_time="$seconds" -max_len=65536 -timeout=10 -rss_limit_mb=1024 \
    -malloc_limit_mb=512 -artifact_prefix="$build/artifacts/$harness-" -print_final_stats=1 "$corpus" "${seeds[@]}" >"$log" 2>&1; then
    runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")"
    cov="$(grep -E '^#[0-9]+' "$log" | tail -n 1 | grep -oE 'cov: [0-9]+ ft: [0-9]+' || true)"
    echo "$harness: ${runs:-?} runs, ${cov:-no coverage line}"
  else
    echo "$harness: FAULT (log: $log)"
    grep -E '^(==[0-9]+==|SUMMARY|    #[0-9]+ )' "$log" | head -n 30 || true
    failed+=("$harness")
  fi
done
if ((${#failed[@]})); then
  echo "faults in: ${failed[*]}"
  exit 1
fi
