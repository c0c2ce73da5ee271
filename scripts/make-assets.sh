#!/usr/bin/env bash
# Writes the generated placeholder pictures and sounds into the game folder.
# Usage: make-assets.sh BUILD_DIR GAME_FOLDER
set -euo pipefail
build="$1"
data="$2"
for tool in "$build"/tools/*/make-*; do
  [ -x "$tool" ] || continue
  "$tool" "$data"
done
