// The movie formats' common face: frames out, sound into a sink.
#pragma once

#include "kit/surface.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace kit::detail {
// Receives the movie's sound as stereo float frames at `rate` (one rate per movie).
using MovieSoundSink = std::function<void(const float* samples, int frames, int rate)>;

class MovieDecoder {
public:
    virtual ~MovieDecoder() = default;
    // The next picture (0xAARRGGBB at the movie's size) and when it is due,
    // in microseconds from the start. False at the end of the movie.
    virtual bool NextFrame(KitSurface& frame, int64_t& dueMicros) = 0;
};

// Largest movie frame decoded (the game shows 640 x 480); larger movies are
// refused before any frame is allocated.
constexpr int kMaxMovieWidth = 1920;
constexpr int kMaxMovieHeight = 1080;
inline bool MovieSizeAllowed(int64_t w, int64_t h) {
    return w > 0 && h > 0 && w <= kMaxMovieWidth && h <= kMaxMovieHeight;
}

// Null when the bytes are not a movie of that kind, or its frames are larger
// than the limit.
std::unique_ptr<MovieDecoder> OpenTheoraMovie(std::vector<uint8_t> bytes, MovieSoundSink sink);
std::unique_ptr<MovieDecoder> OpenFfmpegMovie(std::vector<uint8_t> bytes, MovieSoundSink sink);
}  // namespace kit::detail
