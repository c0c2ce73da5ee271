// MP4, AVI and the like: the FFmpeg reader lives in a module of its own,
// loaded on the first movie that needs it (or linked in, in fuzzing builds).
#include "kit/movie_decoder.h"

#if POMURA_FFMPEG_LINKED || defined(POMURA_FFMPEG_MODULE)
#include "ffmpeg_movies/ffmpeg_movie.h"
#endif

#if defined(POMURA_FFMPEG_MODULE) && !POMURA_FFMPEG_LINKED
#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <string>
#endif

namespace kit::detail {
namespace {
#if POMURA_FFMPEG_LINKED
PomuraOpenFfmpegMovieFn FindReader() { return &PomuraOpenFfmpegMovie; }
#elif defined(POMURA_FFMPEG_MODULE)
// Where the build put the module, else beside the running program.
void* OpenModule() {
    if (void* module = dlopen(POMURA_FFMPEG_MODULE, RTLD_NOW | RTLD_LOCAL)) return module;
    char self[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) return nullptr;
    std::string path(self, static_cast<size_t>(n));
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return nullptr;
    const std::string name = POMURA_FFMPEG_MODULE;
    path = path.substr(0, slash) + name.substr(name.rfind('/'));
    return dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
}

PomuraOpenFfmpegMovieFn FindReader() {
    // Looked up once; the module stays loaded for the program's life.
    static const PomuraOpenFfmpegMovieFn reader = []() -> PomuraOpenFfmpegMovieFn {
        void* module = OpenModule();
        if (!module) return nullptr;
        return reinterpret_cast<PomuraOpenFfmpegMovieFn>(dlsym(module, "PomuraOpenFfmpegMovie"));
    }();
    return reader;
}
#else
using PomuraOpenFfmpegMovieFn = MovieDecoder* (*)(std::vector<uint8_t>*, MovieSoundSink*);
PomuraOpenFfmpegMovieFn FindReader() { return nullptr; }
#endif
}  // namespace

std::unique_ptr<MovieDecoder> OpenFfmpegMovie(std::vector<uint8_t> bytes, MovieSoundSink sink) {
    const PomuraOpenFfmpegMovieFn reader = FindReader();
    if (!reader) return nullptr;
    return std::unique_ptr<MovieDecoder>(reader(&bytes, &sink));
}
}  // namespace kit::detail
