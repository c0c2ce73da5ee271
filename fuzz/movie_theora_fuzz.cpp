// Fuzzes the Ogg Theora movie reader: the input is a movie file; a few
// frames and their Vorbis sound are decoded.
#include "support/movie_frames.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::PlayFewFrames(kit::detail::OpenTheoraMovie, data, size);
    return 0;
}
