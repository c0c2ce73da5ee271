#!/usr/bin/env bash
# Builds the libFuzzer harnesses with clang (AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs each for a short fixed time, seeded
# with the parser fixtures (the archive harness with archives the packer
# makes of the sample data and those fixtures). Usage: scripts/fuzz.sh [seconds per harness]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-30}"
build="$root/build/fuzz"
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Debug \
  -DPOMURA_SANITIZE=ON -DPOMURA_FUZZ=ON -DPOMURA_TESTS=OFF -DPOMURA_BENCH=OFF >/dev/null
cmake --build "$build" -j "${JOBS:-$(nproc)}" --target script_text_fuzz script_reader_fuzz \
  archive_fuzz message_window_fuzz bgm_list_fuzz event_runner_fuzz vek-pack

archive_seeds="$build/seeds/archive_fuzz"
mkdir -p "$archive_seeds"
pack="$build/tools/vek-pack/vek-pack"
"$pack" --store "$root/gamedata/data" "$archive_seeds/data-stored.vek"
"$pack" --compress "$root/gamedata/data" "$archive_seeds/data-packed.vek"
"$pack" --version 1 "$root/tests/fixtures/script" "$archive_seeds/script-v1.vek"
"$pack" "$root/tests/fixtures/script" "$archive_seeds/script.vek"
bgm_seeds="$build/seeds/bgm_list_fuzz"
mkdir -p "$bgm_seeds"
cp "$root/gamedata/data/bgm.ddb" "$bgm_seeds/"

# Message lines: every code letter, waits, sizes, marks, full-width spaces and
# lone lead bytes.
message_seeds="$build/seeds/message_window_fuzz"
mkdir -p "$message_seeds"
printf 'xxxxxxxxxxxxxxxxC3W3E1Z2M2\x82\xa0DF\x81\x40CRw5EAZ1M0a\x82\xa0b\x82' >"$message_seeds/codes"
printf 'xxxxxxxxxxxxxxxxE2\x82\xa0E3\x82\xa2E4\x82\xa4E5\x82\xa6\x00Z2\x83\x41W0w0\x88\x9f' >"$message_seeds/effects"

# Event files: the sample events and every parser fixture (the first 16
# bytes of an input are the keys of the frames, the rest up to three files).
event_seeds="$build/seeds/event_runner_fuzz"
mkdir -p "$event_seeds"
cp "$root"/gamedata/data/ev/*.evt "$event_seeds/"
find "$root/tests/fixtures" -type f -size -16k -exec cp {} "$event_seeds/" \;

export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
for harness in script_text_fuzz script_reader_fuzz archive_fuzz message_window_fuzz bgm_list_fuzz event_runner_fuzz; do
  corpus="$build/corpus/$harness"
  seeds="$root/tests/fixtures/script"
  [ "$harness" = archive_fuzz ] && seeds="$archive_seeds"
  [ "$harness" = message_window_fuzz ] && seeds="$message_seeds"
  [ "$harness" = bgm_list_fuzz ] && seeds="$bgm_seeds"
  [ "$harness" = event_runner_fuzz ] && seeds="$event_seeds"
  mkdir -p "$corpus"
  "$build/fuzz/$harness" -max_total_time="$seconds" -max_len=4096 -timeout=10 \
    "$corpus" "$seeds" 2>&1 | tail -n 3
done
