// The full-screen movie player: decodes a movie game file, shows each picture
// when it is due, feeds the sound to the mixer, and stops on a new key or pad
// press or a close request.
#include "kit/movie.h"

#include "kit/file_source.h"
#include "kit/frame.h"
#include "kit/input.h"
#include "kit/mixer.h"
#include "kit/movie_decoder.h"
#include "kit/sound.h"
#include "kit/system.h"
#include "kit/timing.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>

namespace {
using kit::detail::GetMixer;
using kit::detail::PcmQueue;

// The movie's sound: one mixer voice fed with the decoded samples.
class MovieSound {
public:
    ~MovieSound() { DeleteSoundHandle(handle_, 0); }
    void Push(const float* samples, int frames, int rate) {
        auto& mixer = GetMixer();
        std::lock_guard lock(mixer.Lock());
        kit::detail::Voice* voice = mixer.Get(handle_);
        if (!voice) {
            auto fresh = std::make_unique<kit::detail::Voice>();
            fresh->source = std::make_unique<PcmQueue>(rate, 2);
            fresh->playing = true;
            voice = fresh.get();
            handle_ = mixer.Add(std::move(fresh));
        }
        static_cast<PcmQueue*>(voice->source.get())->Push(samples, frames);
    }

private:
    int handle_ = -1;
};

// Tells a key or pad button that went down since the last look.
class PressWatch {
public:
    PressWatch() { Read(keys_, pads_); }
    bool NewPress() {
        std::array<uint8_t, 256> keys{};
        std::array<uint32_t, 4> pads{};
        Read(keys, pads);
        bool fresh = false;
        for (size_t i = 0; i < keys.size(); ++i) fresh |= keys[i] && !keys_[i];
        for (size_t i = 0; i < pads.size(); ++i) fresh |= (pads[i] & ~pads_[i]) != 0;
        keys_ = keys;
        pads_ = pads;
        return fresh;
    }

private:
    static void Read(std::array<uint8_t, 256>& keys, std::array<uint32_t, 4>& pads) {
        GetKeyboardAll(keys.data());
        for (int pad = 1; pad <= 4; ++pad) pads[pad - 1] = GetPadInputState(pad);
    }
    std::array<uint8_t, 256> keys_{};
    std::array<uint32_t, 4> pads_{};
};

// The picture over the whole back buffer, its aspect kept, black around it.
void DrawFitted(const KitSurface& picture) {
    KitSurface& back = kit::BackBuffer();
    std::fill(back.pixels.begin(), back.pixels.end(), 0xFF000000u);
    if (picture.width <= 0 || picture.height <= 0) return;
    const double scale = std::min(static_cast<double>(back.width) / picture.width,
                                  static_cast<double>(back.height) / picture.height);
    const int w = std::clamp(static_cast<int>(picture.width * scale), 1, back.width);
    const int h = std::clamp(static_cast<int>(picture.height * scale), 1, back.height);
    const int x0 = (back.width - w) / 2, y0 = (back.height - h) / 2;
    for (int y = 0; y < h; ++y) {
        const uint32_t* src = picture.Row(std::min(picture.height - 1, static_cast<int>(y / scale)));
        uint32_t* dst = back.Row(y0 + y) + x0;
        for (int x = 0; x < w; ++x) dst[x] = src[std::min(picture.width - 1, static_cast<int>(x / scale))];
    }
}

std::unique_ptr<kit::detail::MovieDecoder> OpenMovie(std::vector<uint8_t> bytes, MovieSound& sound) {
    auto sink = [&sound](const float* samples, int frames, int rate) { sound.Push(samples, frames, rate); };
    if (bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0) {
        return kit::detail::OpenTheoraMovie(std::move(bytes), sink);
    }
    return kit::detail::OpenFfmpegMovie(std::move(bytes), sink);
}
}  // namespace

int PlayMovieFullScreen(const char* file, int, int) {
    std::vector<uint8_t> bytes;
    if (!file || !kit::ReadGameFile(file, bytes)) return -1;
    MovieSound sound;
    auto movie = OpenMovie(std::move(bytes), sound);
    if (!movie) {
        // Ends at once, as a missing movie does.
        std::fprintf(stderr, "movie refused: %s (not a movie the game plays, or larger than %dx%d)\n", file,
                     kit::detail::kMaxMovieWidth, kit::detail::kMaxMovieHeight);
        return -1;
    }

    PressWatch presses;
    KitSurface shown, next;
    int64_t due = 0;
    bool more = movie->NextFrame(next, due);
    const uint64_t start = GetTickMicros(0);
    // One step per 16 ms frame: answer the window, look at the keys, show the
    // newest picture that is due.
    for (uint64_t step = 1; more; ++step) {
        if (ProcessWindowMessages() != 0 || presses.NewPress()) break;
        const auto now = static_cast<int64_t>(GetTickMicros(0) - start);
        bool fresh = false;
        while (more && due <= now) {
            std::swap(shown, next);
            fresh = true;
            more = movie->NextFrame(next, due);
        }
        if (fresh) {
            DrawFitted(shown);
            PresentBackBuffer();
        }
        const uint64_t target = start + step * 16000;
        const uint64_t after = GetTickMicros(0);
        if (more && target > after) WaitWithMessages(static_cast<int>((target - after + 999) / 1000));
    }
    return 0;
}
