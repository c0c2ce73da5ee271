// The sound device: SDL audio pulling from the mixer, or, with no device
// (SDL's dummy driver, tests, CI), a null output that mixes one frame of
// samples whenever the window messages are processed.
#include "kit/audio_output.h"
#include "kit/mixer.h"
#include "kit/sound_testing.h"

#include <SDL.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

namespace kit::detail {
namespace {
SDL_AudioDeviceID g_device = 0;
bool g_capture = false;
std::vector<float> g_captured;

void MixInto(float* out, int frames) {
    std::fill(out, out + 2 * frames, 0.0f);
    Mixer& mixer = GetMixer();
    std::lock_guard lock(mixer.Lock());
    mixer.Mix(out, frames);
}

void Callback(void*, Uint8* stream, int bytes) {
    auto* out = reinterpret_cast<float*>(stream);
    const int frames = bytes / static_cast<int>(2 * sizeof(float));
    MixInto(out, frames);
    for (int i = 0; i < 2 * frames; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

// While alive, the process's standard error goes nowhere: the sound
// libraries SDL loads print their own failures there (ALSA, JACK …) and the
// game reports a missing device in one line of its own.
class QuietStderr {
public:
    QuietStderr() {
        std::fflush(stderr);
        saved_ = dup(STDERR_FILENO);
        const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
        if (null >= 0) close(null);
    }
    ~QuietStderr() {
        std::fflush(stderr);
        if (saved_ < 0) return;
        dup2(saved_, STDERR_FILENO);
        close(saved_);
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int saved_ = -1;
};

// Opens the default device; 0 without one (SDL's audio is shut again).
SDL_AudioDeviceID OpenDevice() {
    QuietStderr quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return 0;
    const char* driver = SDL_GetCurrentAudioDriver();
    SDL_AudioDeviceID device = 0;
    if (!driver || std::strcmp(driver, "dummy") != 0) {
        SDL_AudioSpec want{};
        want.freq = kMixRate;
        want.format = AUDIO_F32SYS;
        want.channels = 2;
        want.samples = 1024;
        want.callback = Callback;
        device = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    }
    if (!device) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return device;
}
}  // namespace

void StartAudio() {
    if (g_device) return;
    g_device = OpenDevice();
    if (!g_device) {
        static bool told = false;
        if (!told) std::fputs("No audio device: running silent.\n", stderr);
        told = true;
        return;
    }
    SDL_PauseAudioDevice(g_device, 0);
}

void StopAudio() {
    if (!g_device) return;
    SDL_CloseAudioDevice(g_device);
    g_device = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void PumpNullAudio() {
    if (g_device) return;
    float out[2 * kFrameSamples];
    MixInto(out, kFrameSamples);
    if (g_capture) g_captured.insert(g_captured.end(), out, out + 2 * kFrameSamples);
}
}  // namespace kit::detail

namespace kit::testing {
void CaptureAudio(bool on) {
    kit::detail::g_capture = on;
    kit::detail::g_captured.clear();
}

std::vector<float> TakeCapturedAudio() { return std::exchange(kit::detail::g_captured, {}); }

bool AudioDeviceOpen() { return kit::detail::g_device != 0; }
}  // namespace kit::testing
