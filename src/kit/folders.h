// Where the game reads its data and writes its saves.
#pragma once

#include <string>

namespace kit {
// The game folder that holds "data", "graphic" … : $POMURA_DATA_DIR, or the
// current folder. Always ends without a slash.
const std::string& GameFolder();
// Where the game writes ("savedata\…", "default.dat"): $POMURA_WRITE_DIR, or
// the game folder.
const std::string& WritableFolder();
// Tests point both somewhere else before anything opens a file.
void SetGameFolder(const std::string& folder);
void SetWritableFolder(const std::string& folder);
}  // namespace kit
