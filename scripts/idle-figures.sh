#!/usr/bin/env bash
# The game's cost at rest and its size, in one line:
#   title_cpu_pct=<p> dungeon_rss_kb=<n> startup_ms=<m>
# - title_cpu_pct: share of one core the game used on its title menu over
#   SECONDS (default 20; tools/idle-cost.sh, the first second not counted).
# - dungeon_rss_kb: the largest resident size (VmRSS on a floor or VmHWM,
#   start-up and floor builds included) of a headless dive through every
#   floor of each sample dungeon, a process each (bench/dive_resident_bench.cpp).
# - startup_ms: from the game's start to the title's first frame after its
#   load (BM_StartupToTitle, the mean of five starts).
# Goals: 5 %, 64 MB (65536 kB), 500 ms.
#
#   scripts/idle-figures.sh [--headless] [--no-build] [SECONDS]
#
# Release build in build/bench. Title and start-up run on a virtual X server
# (Xvfb, software drawing: no GPU) unless --headless (SDL's dummy drivers),
# or on $DISPLAY when one is set. The figures are the process's own; run on
# a quiet machine. Details go to stderr.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
headless=0
build=1
seconds=20
for arg in "$@"; do
  case "$arg" in
    --headless) headless=1 ;;
    --no-build) build=0 ;;
    [0-9]*) seconds="$arg" ;;
    *) echo "usage: $0 [--headless] [--no-build] [SECONDS]" >&2; exit 2 ;;
  esac
done

out="$root/build/bench"
if [ "$build" = 1 ]; then
  cmake -S "$root" -B "$out" -DCMAKE_BUILD_TYPE=Release -DPOMURA_SANITIZE=OFF >/dev/null
  cmake --build "$out" -j "${JOBS:-4}" --target pomuradisu dive_resident_bench loading_views_bench make-assets >/dev/null
  "$root/scripts/make-assets.sh" "$out" "$root/gamedata" >/dev/null
fi
game="$out/pomuradisu"
[ -x "$game" ] || game="$(find "$out" -maxdepth 2 -name pomuradisu -type f | head -1)"

xvfb_pid=""
cleanup() { if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi; }
trap cleanup EXIT
if [ "$headless" = 1 ]; then
  export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
  unset DISPLAY
elif [ -z "${DISPLAY:-}" ]; then
  command -v Xvfb >/dev/null || { echo "idle-figures: Xvfb missing (scripts/deps.sh)" >&2; exit 1; }
  for n in $(seq 90 120); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
    Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb_pid=$!
    export DISPLAY=":$n"
    break
  done
  for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X${DISPLAY#:}" ] && break; sleep 0.1; done
  # No sound device either way: the figures are the game's own.
  export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
fi
echo "idle-figures: display ${DISPLAY:-none (headless)}" >&2

# The title menu at rest.
idle="$("$root/tools/idle-cost.sh" "$game" "$root/gamedata" "$seconds")"
echo "$idle" | sed 's/^/  title: /' >&2
cpu="$(echo "$idle" | awk '/^cpu/ {print $2}')"

# Start-up to the title's first frame.
startup="$(cd "$out" && "$out/bench/loading_views_bench" --benchmark_filter='BM_StartupToTitle' \
  --benchmark_format=csv 2>/dev/null | awk -F, '/BM_StartupToTitle/ && !/_(mean|stddev|cv)/ {print $3; exit}')"
echo "  start-up: ${startup} ms" >&2

# Every floor of every sample dungeon, headless, one process a dungeon.
largest=0
for area in 1 2 3 4 5 6 20 80; do
  line="$(cd "$out" && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$out/bench/dive_resident_bench" \
    --benchmark_filter="BM_DiveResident/dungeon:$area/" --benchmark_format=csv 2>/dev/null | grep '^"BM_DiveResident' || true)"
  # Columns: name, iterations, real, cpu, unit, bytes, items, label, error flag, error text, floors, hwm_kb, rss_kb.
  hwm="$(echo "$line" | awk -F, '{print int($12)}')"
  rss="$(echo "$line" | awk -F, '{print int($13)}')"
  echo "  dungeon $area: floors $(echo "$line" | awk -F, '{print $11}'), resident ${rss:-?} kB, peak ${hwm:-?} kB" >&2
  for kb in $hwm $rss; do if [ "$kb" -gt "$largest" ]; then largest="$kb"; fi; done
done

printf 'title_cpu_pct=%s dungeon_rss_kb=%s startup_ms=%s\n' "${cpu:-?}" "$largest" "$(printf '%.0f' "${startup:-0}")"
