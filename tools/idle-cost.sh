#!/usr/bin/env bash
# Runs the game on its first screen for a while and reports what it costs at
# rest: the share of one core the whole process used (all threads, from
# /proc/PID/stat), the resident peak and the final resident size (VmHWM and
# VmRSS from /proc/PID/status) and its thread count.
#   tools/idle-cost.sh GAME_BINARY [GAME_FOLDER] [SECONDS]
# The game runs in GAME_FOLDER (default: gamedata/ beside this script) on
# whatever display and audio the environment gives it; for a headless run set
# SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy, for a virtual X server
# DISPLAY=:N. The first second (start-up) is not counted.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
game="$(realpath "$1")"
folder="${2:-$root/gamedata}"
seconds="${3:-20}"
warmup=1

cd "$folder"
"$game" >/dev/null 2>&1 &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT

ticks() {  # utime + stime of the whole process, in clock ticks
  local stat
  stat="$(cat "/proc/$pid/stat")"
  stat="${stat##*) }"  # fields from the state on (the name may hold spaces)
  set -- $stat
  echo $((${12} + ${13}))
}
now() { date +%s.%N; }

sleep "$warmup"
t0="$(now)"
c0="$(ticks)"
sleep "$seconds"
t1="$(now)"
c1="$(ticks)"
hwm="$(awk '/^VmHWM:/ {print $2}' "/proc/$pid/status")"
rss="$(awk '/^VmRSS:/ {print $2}' "/proc/$pid/status")"
threads="$(awk '/^Threads:/ {print $2}' "/proc/$pid/status")"
hz="$(getconf CLK_TCK)"
awk -v c="$((c1 - c0))" -v hz="$hz" -v t0="$t0" -v t1="$t1" -v hwm="$hwm" -v rss="$rss" -v th="$threads" 'BEGIN {
  printf "cpu %.1f %% of one core over %.1f s (goal 5 %%)\n", 100 * c / hz / (t1 - t0), t1 - t0
  printf "resident peak %.1f MB, now %.1f MB (goal 64 MB)\n", hwm / 1024, rss / 1024
  printf "threads %d\n", th
}'
