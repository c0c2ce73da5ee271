#!/usr/bin/env bash
# The main road through a real window: builds the game (Release), copies
# gamedata with its generated placeholders and the blind-play dungeon of
# tests/fixtures/mainroad/data over the copy, starts a virtual X server
# (Xvfb: software drawing, no GPU), runs the game and plays route B's key
# script (tests/fixtures/mainroad/route_b.keys) with xdotool: key down, the
# hold, key up, the waits in real time. At each "@name" milestone the
# window is captured (a capture of one colour fails the run); at each
# "@save_*" milestone the slot is dumped with save-tool (it must read with
# 0; dives and clears 0 after the new game, 1 and 1 after the dive); at
# "@restart" the game must have ended with 0 and is started again. The
# script ends the game with X, X on the title (exit code 0). Last line:
#   mainroad-x: ok title_cpu_pct=<p> dungeon_rss_kb=<n> startup_ms=<m>
#   mainroad-x: FAIL <reason>
# and the exit code 0 or 1.
#   tools/mainroad-x.sh [--no-build]
# The Release build is build/bench, the one scripts/idle-figures.sh measures
# (the figures line is its output, taken after the route on the same X
# server). Captures and logs stay in build/mainroad-x/ (or $MAINROAD_X_OUT). On a loaded machine the
# game runs below 60 frames a second; MAINROAD_X_PACE (default 1) stretches
# every wait and hold of the script by that factor.
set -uo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build_dir="$root/build/bench"
keys="$root/tests/fixtures/mainroad/route_b.keys"
out="${MAINROAD_X_OUT:-$root/build/mainroad-x}"
game_pid=""
xvfb_pid=""
rss_kb=0
startup_ms=""

cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
}
trap cleanup EXIT
fail() {
  echo "mainroad-x: FAIL $*"
  exit 1
}

for tool in Xvfb xdotool xwd convert; do
  command -v "$tool" >/dev/null || fail "$tool is missing (scripts/deps.sh installs it)"
done

if [ "${1:-}" != "--no-build" ]; then
  mkdir -p "$out"
  cmake -S "$root" -B "$build_dir" -DCMAKE_BUILD_TYPE=Release -DPOMURA_SANITIZE=OFF >"$out.log" 2>&1 ||
    fail "cmake configure (see $out.log)"
  cmake --build "$build_dir" -j4 --target pomuradisu save-tool make-assets dive_resident_bench loading_views_bench \
    >>"$out.log" 2>&1 || fail "build (see $out.log)"
  "$root/scripts/make-assets.sh" "$build_dir" "$root/gamedata" >>"$out.log" 2>&1 || fail "placeholders (see $out.log)"
fi
exe="$build_dir/pomuradisu"
save_tool="$build_dir/tools/save-tool/save-tool"
[ -x "$exe" ] && [ -x "$save_tool" ] || fail "no build in $build_dir"

# The game folder: a copy of gamedata (never gamedata itself) with the
# placeholders and the overlay.
rm -rf "$out"
mkdir -p "$out"
game="$out/game"
mkdir -p "$game"
for entry in "$root"/gamedata/*; do
  name="$(basename "$entry")"
  [ "$name" = savedata ] || [ "$name" = default.dat ] || cp -r "$entry" "$game/"
done
for tool in "$build_dir"/tools/*/make-*; do
  [ -x "$tool" ] && { "$tool" "$game" >>"$out/assets.log" 2>&1 || fail "placeholders ($tool)"; }
done
cp -r "$root/tests/fixtures/mainroad/data/." "$game/data/"

# The virtual X server.
display=""
for n in $(seq 90 120); do
  if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then display=":$n"; break; fi
done
[ -n "$display" ] || fail "no free display"
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >"$out/xvfb.log" 2>&1 &
xvfb_pid=$!
export DISPLAY="$display" SDL_AUDIODRIVER=dummy LIBGL_ALWAYS_SOFTWARE=1
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done

now_ms() { date +%s%3N; }

start_game() {
  local t0 t1
  t0="$(now_ms)"
  (cd "$game" && exec "$exe") >>"$out/game.log" 2>&1 &
  game_pid=$!
  window=""
  for _ in $(seq 300); do
    window="$(xdotool search --pid "$game_pid" --onlyvisible 2>/dev/null | head -1)"
    [ -n "$window" ] && break
    kill -0 "$game_pid" 2>/dev/null || fail "the game ended before its window showed"
    sleep 0.05
  done
  [ -n "$window" ] || fail "no game window"
  t1="$(now_ms)"
  [ -z "$startup_ms" ] && startup_ms=$((t1 - t0))
  xdotool windowactivate --sync "$window" >/dev/null 2>&1 || xdotool windowfocus "$window" >/dev/null 2>&1
}

wait_game_end() {  # the game must end by itself within 30 s, with 0
  local code
  for _ in $(seq 300); do
    kill -0 "$game_pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$game_pid" 2>/dev/null && fail "the game did not end on the title's X, X"
  wait "$game_pid"
  code=$?
  game_pid=""
  [ "$code" -eq 0 ] || fail "the game ended with code $code"
}

note_rss() {
  local hwm
  hwm="$(awk '/^VmHWM:/ {print $2}' "/proc/$game_pid/status" 2>/dev/null)"
  [ -n "$hwm" ] && [ "$hwm" -gt "$rss_kb" ] && rss_kb="$hwm"
}

capture() {  # a capture of the window; one colour only fails
  local name="$1" colours
  xwd -root -silent >"$out/$name.xwd" 2>/dev/null || fail "capture $name"
  convert "xwd:$out/$name.xwd" "png:$out/$name.png" 2>/dev/null || fail "capture $name (convert)"
  rm -f "$out/$name.xwd"
  colours="$(convert "$out/$name.png" -format %k info: 2>/dev/null)"
  [ "${colours:-0}" -gt 1 ] || fail "capture $name is a single colour"
}

check_save() {  # the slot reads with 0; dives and clears as expected
  local name="$1" dump dives clears want
  dump="$(POMURA_DATA_DIR="$game" "$save_tool" dump "$game/savedata/00.sdd" 2>&1)" || fail "save-tool dump at $name"
  echo "$dump" >"$out/$name.dump"
  grep -q '^result 0$' <<<"$dump" || fail "slot at $name does not read with 0"
  read -r dives clears < <(awk '$1 == "stats" {print $4, $5}' <<<"$dump")
  want="1 1"
  [ "$name" = save_new ] && want="0 0"
  [ "$dives $clears" = "$want" ] || fail "slot at $name: dives $dives clears $clears (want $want)"
}

pace="${MAINROAD_X_PACE:-1}"
sleep_ms() { sleep "$(awk -v m="$1" -v p="$pace" 'BEGIN { printf "%.3f", m * p / 1000 }')"; }

xkey() {
  case "$1" in
    Z) echo z ;; X) echo x ;; C) echo c ;; A) echo a ;; S) echo s ;;
    ESC) echo Escape ;; UP) echo Up ;; DOWN) echo Down ;; LEFT) echo Left ;; RIGHT) echo Right ;;
    LSHIFT) echo Shift_L ;; *) return 1 ;;
  esac
}

start_game
line_no=0
while IFS= read -r line || [ -n "$line" ]; do
  line_no=$((line_no + 1))
  line="${line%%#*}"
  read -r wait key hold rest <<<"$line"
  [ -z "${wait:-}" ] && continue
  [ -n "${hold:-}" ] && [ -z "${rest:-}" ] || fail "route_b.keys:$line_no: expected <wait ms> <key> <hold ms>"
  sleep_ms "$wait"
  if [ "$key" = "@restart" ]; then
    wait_game_end
    start_game
    continue
  fi
  if [ "${key:0:1}" = "@" ]; then
    name="${key:1}"
    kill -0 "$game_pid" 2>/dev/null || fail "the game ended before $name"
    note_rss
    capture "$name"
    case "$name" in save_*) check_save "$name" ;; esac
    echo "milestone $name" >>"$out/milestones.txt"
    continue
  fi
  xks=()  # "Z+RIGHT": the keys go down together and come up together
  IFS=+ read -r -a names <<<"$key"
  for name in "${names[@]}"; do
    xk="$(xkey "$name")" || fail "route_b.keys:$line_no: unknown key $name"
    xks+=("$xk")
  done
  kill -0 "$game_pid" 2>/dev/null || fail "the game ended before line $line_no"
  # One xdotool for the press: its own sleep times the hold, free of the
  # start-up of another process on a loaded machine.
  hold_s="$(awk -v m="$hold" -v p="$pace" 'BEGIN { printf "%.3f", m * p / 1000 }')"
  xdotool keydown "${xks[@]}" sleep "$hold_s" keyup "${xks[@]}" || fail "xdotool ${xks[*]}"
done <"$keys"
wait_game_end

# The figures: scripts/idle-figures.sh on the same build and X server (the
# title's cost over 20 s, the largest resident size of a dive through every
# sample floor, start-up to the title's first frame). This run's own
# resident peak at the milestones (the hall's floors) and its launch-to-window
# time go to the log beside them.
figures="$("$root/scripts/idle-figures.sh" --no-build 2>>"$out/figures.log" |
  grep -o 'title_cpu_pct=[^ ]* dungeon_rss_kb=[^ ]* startup_ms=[^ ]*' | tail -1)"
echo "route: largest VmHWM at the milestones ${rss_kb} kB, launch to window ${startup_ms:-?} ms" >>"$out/figures.log"
[ -n "$figures" ] || fail "scripts/idle-figures.sh gave no figures (see $out/figures.log)"
echo "mainroad-x: ok $figures"
exit 0
