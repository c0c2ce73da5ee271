// Fuzzes the FFmpeg movie reader (MP4, AVI and the other containers it
// knows): the input is a movie file; a few frames and their sound are
// decoded.
#include "support/movie_frames.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::PlayFewFrames(kit::detail::OpenFfmpegMovie, data, size);
    return 0;
}
