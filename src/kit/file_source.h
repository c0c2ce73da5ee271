// Where the kit's loaders (pictures, sounds, fonts from data) get file bytes.
// By default a plain file under the game folder; the game's file layer
// installs its own reader at start-up so archives serve the kit too.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace kit {
// Reads the whole file named by a game path ("graphic\S\a.png"); false when
// it cannot be read.
using FileSource = std::function<bool(const char* gamePath, std::vector<uint8_t>& out)>;

void SetFileSource(FileSource source);
bool ReadGameFile(const char* gamePath, std::vector<uint8_t>& out);
}  // namespace kit
