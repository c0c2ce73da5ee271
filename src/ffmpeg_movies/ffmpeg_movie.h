// The FFmpeg movie reader's one entry point, looked up by name when the kit
// loads it as a module.
#pragma once

#include "kit/movie_decoder.h"

// A decoder owning the bytes (moved out of *bytes), or null when they are not
// a movie FFmpeg reads or its frames are larger than the limit. The caller
// deletes the decoder.
extern "C" kit::detail::MovieDecoder* PomuraOpenFfmpegMovie(std::vector<uint8_t>* bytes,
                                                           kit::detail::MovieSoundSink* sink);
using PomuraOpenFfmpegMovieFn = decltype(&PomuraOpenFfmpegMovie);
