// Decodes a few frames (and their sound) of a movie opened by a harness.
#pragma once

#include "kit/movie_decoder.h"

#include <cstdlib>
#include <memory>
#include <vector>

namespace fuzzing {
// Keeps the sound's use from being optimised away.
inline volatile float MovieSoundHeard = 0;

using MovieOpener = std::unique_ptr<kit::detail::MovieDecoder> (*)(std::vector<uint8_t>, kit::detail::MovieSoundSink);

inline void PlayFewFrames(MovieOpener open, const uint8_t* data, size_t size) {
    float heard = 0;
    auto sink = [&heard](const float* samples, int frames, int) {
        if (frames > 0) heard += samples[0] + samples[2 * frames - 1];
    };
    auto movie = open(std::vector<uint8_t>(data, data + size), sink);
    if (!movie) return;
    KitSurface frame;
    int64_t due = 0;
    for (int i = 0; i < 4 && movie->NextFrame(frame, due); ++i) {
        // Frames over the limit never come out.
        if (!kit::detail::MovieSizeAllowed(frame.width, frame.height)) std::abort();
    }
    MovieSoundHeard = heard;
}
}  // namespace fuzzing
