#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer and
# runs every test headless (SDL's dummy video and audio drivers).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/deps.sh"

build="$root/build/test"
jobs="$(nproc)"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Debug -DPOMURA_SANITIZE=ON >/dev/null
cmake --build "$build" -j "$jobs"
"$root/scripts/make-assets.sh" "$build" "$root/gamedata"

# Every fuzz harness for a short time (before the tests, so the test summary
# closes the output): two minutes in all, at least 5 s each, so the run stays
# bounded as harnesses are added; FUZZ_SECONDS sets the time per harness.
harnesses=("$root"/fuzz/*_fuzz.cpp)
"$root/scripts/fuzz.sh" "${FUZZ_SECONDS:-$(( 120 / ${#harnesses[@]} > 5 ? 120 / ${#harnesses[@]} : 5 ))}"

export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
cd "$build"
ctest --output-on-failure -j "$jobs" --timeout 600

