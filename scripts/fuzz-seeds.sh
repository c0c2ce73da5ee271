#!/usr/bin/env bash
# Gathers the fuzz harnesses' seeds under BUILD/seeds/<harness>: the sample
# data, the generated assets (made into BUILD/assets), the test fixtures,
# archives the packer makes of them and, with the ffmpeg tool, tiny movies
# and a JPEG. Usage: scripts/fuzz-seeds.sh BUILD (the fuzz build folder)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$1"
seeds="$build/seeds"
rm -rf "$seeds"
mkdir -p "$seeds"
seed() {  # seed HARNESS FILE...
  mkdir -p "$seeds/$1"
  local h="$1"
  shift
  for f in "$@"; do [ -f "$f" ] && cp "$f" "$seeds/$h/$(basename "$(dirname "$f")")_$(basename "$f")"; done
  return 0
}
data="$root/gamedata/data"
fixtures="$root/tests/fixtures"

# Generated placeholder pictures and sounds (the small ones).
assets="$build/assets"
if [ ! -d "$assets/graphic" ] && [ -x "$build/tools/make-assets/make-assets" ]; then
  mkdir -p "$assets"
  "$build/tools/make-assets/make-assets" "$assets" >/dev/null
fi

seed script_text_fuzz "$fixtures"/script/* "$data/KT.txt" "$data/item.ddb"
seed script_reader_fuzz "$fixtures"/script/* "$data/KT.txt" "$data/item.ddb" "$data/bgm.ddb"
seed item_table_fuzz "$data/item.ddb" "$fixtures/items/item.ddb.utf8" "$fixtures/script/control.txt"
seed recipe_file_fuzz "$data/recipe.ddb" "$fixtures/town/recipe.ddb.utf8"
seed store_file_fuzz "$data"/itemstore/*.ddb "$fixtures"/town/town*.ddb.utf8
mkdir -p "$seeds/config_file_fuzz"
cp "$fixtures"/town/*.cfg "$seeds/config_file_fuzz/" 2>/dev/null || true
seed save_slot_fuzz "$fixtures"/save/new.sdd "$fixtures"/save/full.sdd "$fixtures"/save/v17.sdd
seed wmap_fuzz "$data"/wmap/*.wmap "$fixtures"/wmap/*.utf8
seed title_slots_fuzz "$fixtures"/save/new.sdd "$data"/wmap/0001.dgn "$data"/wmap/0002.dgn
seed general_save_fuzz "$fixtures"/save/general.sdd
seed portrait_table_fuzz "$data/sc.ddb" "$fixtures"/ev/sc.ddb.utf8
seed bgm_list_fuzz "$data/bgm.ddb" "$fixtures/core/bgm.ddb.utf8"
seed startup_files_fuzz "$data/KT.txt" "$data"/wmap/*.wmn "$root/gamedata/watch.txt"
printf 'F0P1S0' >"$seeds/startup_files_fuzz/default.dat"
printf 'A1B2C3D4E5F1P2S7X9' >"$seeds/startup_files_fuzz/long.dat"

# Books, the library's catalogue and read-books files.
seed book_fuzz "$data"/book/*.dbk "$fixtures"/books/*.dbk.utf8
seed library_catalogue_fuzz "$data/library.ddb" "$fixtures/books/library.ddb.utf8"
mkdir -p "$seeds/read_books_fuzz"
printf '\x00\x01\x01\x02' >"$seeds/read_books_fuzz/pairs"
printf '\x00\x03\x01' >"$seeds/read_books_fuzz/odd"
printf '\xff\xff\x00\x02\x01\xff' >"$seeds/read_books_fuzz/high"

# Message lines: every code letter, waits, sizes, marks, full-width spaces and
# lone lead bytes.
mkdir -p "$seeds/message_window_fuzz"
printf 'xxxxxxxxxxxxxxxxC3W3E1Z2M2\x82\xa0DF\x81\x40CRw5EAZ1M0a\x82\xa0b\x82' >"$seeds/message_window_fuzz/codes"
printf 'xxxxxxxxxxxxxxxxE2\x82\xa0E3\x82\xa2E4\x82\xa4E5\x82\xa6\x00Z2\x83\x41W0w0\x88\x9f' >"$seeds/message_window_fuzz/effects"

# Event files: the sample events and every parser fixture (the first 16
# bytes of an input are the keys of the frames, the rest up to three files).
mkdir -p "$seeds/event_runner_fuzz"
cp "$root"/gamedata/data/ev/*.evt "$seeds/event_runner_fuzz/" 2>/dev/null || true
find "$fixtures" -type f -size -16k -exec cp {} "$seeds/event_runner_fuzz/" \;

# Floors: each sample floor's ".mapdata" and ".mapf" joined by a zero byte,
# and the test fixtures' floor files alone.
# Enemy files: each sample alone, and the include pair as one input.
seed enemy_file_fuzz "$data"/enemydb/*.enm
{ cat "$data/enemydb/00100.enm"; printf '\0'; cat "$data/enemydb/00101.enm"; } >"$seeds/enemy_file_fuzz/pair_100_101"
# enemy_kinds_fuzz: a byte picking the ID (its index in the harness's list), then that ID's file.
mkdir -p "$seeds/enemy_kinds_fuzz"
k=0
for id in 00100 00101 00102 00120 00120 00160 00161 00162 00180 00180 00200 00201 00200 00220 00221 00222 00223 00320 00321 00360 \
    00400 00401 00441 00480 00520 00521 00560 00600 00640 06080 06120 \
    05000 05001 05002 05003 06000 06040; do
  if [ -f "$data/enemydb/$id.enm" ]; then
    { printf "\\$(printf '%03o' "$k")"; cat "$data/enemydb/$id.enm"; } >"$seeds/enemy_kinds_fuzz/kind_${k}_$id"
  fi
  k=$((k + 1))
done
# The Gaia's family comes next in the list: the three files as one input.
{ printf "\\$(printf '%03o' "$k")"; cat "$data/enemydb/07000.enm"; printf '\0'; cat "$data/enemydb/07040.enm"; printf '\0'; cat "$data/enemydb/07080.enm"; } >"$seeds/enemy_kinds_fuzz/kind_${k}_gaia"
mkdir -p "$seeds/floor_build_fuzz"
for floor in "$data"/map/*.mapdata "$fixtures"/dungeon/*.mapdata; do
  [ -f "$floor" ] || continue
  script="${floor%.mapdata}.mapf"
  { cat "$floor"; printf '\0'; if [ -f "$script" ]; then cat "$script"; fi; } >"$seeds/floor_build_fuzz/$(basename "$floor")"
done

pack="$build/tools/vek-pack/vek-pack"
for harness in archive_fuzz archive_file_fuzz; do
  mkdir -p "$seeds/$harness"
  "$pack" --store "$data" "$seeds/$harness/data-stored.vek"
  "$pack" --compress "$data" "$seeds/$harness/data-packed.vek"
  "$pack" --version 1 "$fixtures/script" "$seeds/$harness/script-v1.vek"
  "$pack" "$fixtures/script" "$seeds/$harness/script.vek"
done

mapfile -t pictures < <(find "$fixtures" "$assets" -name '*.png' -size -12k 2>/dev/null | sort | head -n 24)
seed image_fuzz "${pictures[@]}"
mapfile -t sounds < <(find "$fixtures" "$assets" -name '*.ogg' -size -24k 2>/dev/null | sort | head -n 12)
seed ogg_fuzz "${sounds[@]}"
mkdir -p "$seeds/movie_theora_fuzz" "$seeds/movie_ffmpeg_fuzz"
if command -v ffmpeg >/dev/null 2>&1; then
  make_movie() {  # make_movie FILE CODECS...
    local out="$1"
    shift
    ffmpeg -v error -y -f lavfi -i testsrc=size=32x24:rate=10:duration=0.4 \
      -f lavfi -i sine=frequency=440:sample_rate=8000:duration=0.4 "$@" "$out"
  }
  make_movie "$seeds/movie_theora_fuzz/t.ogv" -c:v libtheora -c:a libvorbis -ac 1
  make_movie "$seeds/movie_theora_fuzz/silent.ogv" -c:v libtheora -an
  make_movie "$seeds/movie_ffmpeg_fuzz/m.mp4" -c:v mpeg4 -c:a aac
  make_movie "$seeds/movie_ffmpeg_fuzz/a.avi" -c:v mpeg4 -c:a pcm_s16le
  cp "$seeds/movie_theora_fuzz/t.ogv" "$seeds/movie_ffmpeg_fuzz/"
  ffmpeg -v error -y -f lavfi -i testsrc=size=24x16 -frames:v 1 "$seeds/image_fuzz/small.jpg"
fi
