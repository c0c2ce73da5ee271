#!/usr/bin/env bash
# Builds the game and runs it on the bundled sample data.
#   --archives  pack the data folders into .vek archives first and run from those
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

archives=0
for arg in "$@"; do
  case "$arg" in
    --archives) archives=1 ;;
    *) echo "usage: $0 [--archives]" >&2; exit 2 ;;
  esac
done

"$root/scripts/deps.sh"

build="$root/build/release"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DPOMURA_TESTS=OFF -DPOMURA_BENCH=OFF >/dev/null
cmake --build "$build" -j "$(nproc)"

data="$root/gamedata"
"$root/scripts/make-assets.sh" "$build" "$data"

if [ "$archives" = 1 ]; then
  # Each data folder becomes "<folder>.vek" in a separate game folder, packed
  # with the same key setting the game reads ($POMURA_ARCHIVE_KEY or the
  # built-in key); the loose files beside the folders are copied. Saves stay
  # in gamedata.
  packed="$root/build/archived-data"
  rm -rf "$packed"
  mkdir -p "$packed"
  for folder in data ev graphic sound bgm mv; do
    [ -d "$data/$folder" ] || continue
    "$build/tools/vek-pack/vek-pack" "$data/$folder" "$packed/$folder.vek"
  done
  find "$data" -maxdepth 1 -type f -exec cp {} "$packed/" \;
  export POMURA_DATA_DIR="$packed"
  export POMURA_WRITE_DIR="${POMURA_WRITE_DIR:-$data}"
  data="$packed"
fi

cd "$data"
exec "$build/pomuradisu"
