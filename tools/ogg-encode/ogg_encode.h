// Encodes float samples as an Ogg Vorbis file in memory.
#pragma once

#include <cstdint>
#include <vector>

// `samples` are interleaved, −1 … 1, `channels` per frame; `quality` is the
// encoder's VBR quality (−0.1 … 1). Empty when the encoder refuses the format.
std::vector<uint8_t> EncodeOgg(int rate, int channels, const std::vector<float>& samples, float quality = 0.3f);
