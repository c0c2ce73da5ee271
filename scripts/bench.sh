#!/usr/bin/env bash
# Builds the game's benchmarks optimised (Release, no sanitizers) and runs
# them headless: all of them, or only those whose name matches FILTER (a
# regular expression, as --benchmark_filter takes it).
#   scripts/bench.sh [FILTER]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
filter="${1:-.}"
"$root/scripts/deps.sh"

build="$root/build/bench"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DPOMURA_SANITIZE=OFF >/dev/null
programs=()
for src in "$root"/bench/*_bench.cpp "$root"/bench/*_timedemo.cpp; do
  programs+=("$(basename "$src" .cpp)")
done
cmake --build "$build" -j "${JOBS:-$(nproc)}" --target "${programs[@]}" make-assets
"$root/scripts/make-assets.sh" "$build" "$root/gamedata"

export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
cd "$build"
for program in "${programs[@]}"; do
  bin="$build/bench/$program"
  # Programs without a matching benchmark are left out.
  if ! "$bin" --benchmark_list_tests --benchmark_filter="$filter" 2>/dev/null | grep -q .; then continue; fi
  echo "== $program"
  "$bin" --benchmark_filter="$filter"
done
