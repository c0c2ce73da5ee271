// Small Ogg Vorbis files made by the tests themselves.
#pragma once

#include "ogg_encode.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace testing_sound {
using ::EncodeOgg;
// A sine tone of `seconds` at `freq` Hz, the same on every channel.
std::vector<float> Tone(int rate, int channels, double seconds, double freq, float amplitude = 0.5f);
// Serves the given files to the kit's loaders instead of the game folder.
void ServeFiles(std::vector<std::pair<const char*, std::vector<uint8_t>>> files);
void StopServingFiles();
}  // namespace testing_sound
