// The kit's mixer: every sound handle is one voice with its own play cursor,
// volume and pan, mixed to 48 kHz float stereo. One lock guards the voices;
// the audio thread takes it to mix, the game thread to change a voice.
#pragma once

#include "kit/handle_table.h"
#include "kit/sound_source.h"

#include <cstdint>
#include <memory>
#include <mutex>

namespace kit::detail {
constexpr int kMixRate = 48000;
// One 16 ms frame of output.
constexpr int kFrameSamples = kMixRate * 16 / 1000;

struct Voice {
    std::unique_ptr<SoundSource> source;
    bool playing = false;
    bool looping = false;
    int64_t position = 0;     // source frames
    uint32_t fraction = 0;    // between `position` and the next frame, / 2^32
    int64_t loopStart = 0;    // source frames
    int volume = 255;
    int pan = 0;
};

class Mixer {
public:
    std::mutex& Lock() { return mutex_; }
    // The voices; use under Lock(). Sound handles carry tag 3.
    int Add(std::unique_ptr<Voice> voice) { return voices_.Add(std::move(voice)); }
    Voice* Get(int handle) {
        auto* v = voices_.Find(handle);
        return v ? v->get() : nullptr;
    }
    // Takes the voice out of the table (null for a bad handle).
    std::unique_ptr<Voice> Remove(int handle) {
        auto* v = voices_.Find(handle);
        if (!v) return nullptr;
        std::unique_ptr<Voice> out = std::move(*v);
        voices_.Remove(handle);
        return out;
    }
    void Clear() { voices_.Clear(); }
    // Adds `frames` frames of stereo output to `out` (which the caller zeroed).
    void Mix(float* out, int frames);

private:
    void MixVoice(Voice& v, float* out, int frames);
    std::mutex mutex_;
    HandleTable<std::unique_ptr<Voice>> voices_{3};
};

Mixer& GetMixer();

// Left and right gains of a volume (0 … 255) and pan (±10000, hundredths of
// a decibel taken off the far channel).
void VoiceGains(int volume, int pan, float& left, float& right);

}  // namespace kit::detail
