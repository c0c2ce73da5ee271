#!/usr/bin/env bash
# Builds the game and runs it on the bundled sample data.
#   --archives  pack the data folders into .vek archives first and run from those
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/deps.sh"

build="$root/build/release"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DPOMURA_TESTS=OFF -DPOMURA_BENCH=OFF >/dev/null
cmake --build "$build" -j "$(nproc)"

data="$root/gamedata"
"$root/scripts/make-assets.sh" "$build" "$data"

cd "$data"
exec "$build/pomuradisu"
