#include "kit/mixer.h"

#include <algorithm>
#include <cmath>

namespace kit::detail {
Mixer& GetMixer() {
    // Never destroyed: the audio thread may still mix while the program ends.
    static Mixer& mixer = *new Mixer;
    return mixer;
}

void VoiceGains(int volume, int pan, float& left, float& right) {
    const float gain = static_cast<float>(std::clamp(volume, 0, 255)) / 255.0f;
    pan = std::clamp(pan, -10000, 10000);
    const float far = std::pow(10.0f, -static_cast<float>(std::abs(pan)) / 2000.0f);
    left = gain * (pan > 0 ? far : 1.0f);
    right = gain * (pan < 0 ? far : 1.0f);
}

void Mixer::Mix(float* out, int frames) {
    voices_.ForEach([&](std::unique_ptr<Voice>& v) {
        if (v->playing && v->source) MixVoice(*v, out, frames);
    });
}

namespace {
// Reads one frame (as stereo) of a source through a cached window.
struct Reader {
    SoundSource& source;
    const float* window = nullptr;
    int64_t windowStart = 0;
    int windowCount = 0;
    bool Frame(int64_t pos, float& l, float& r) {
        if (!window || pos < windowStart || pos >= windowStart + windowCount) {
            window = source.Peek(pos, windowCount);
            windowStart = pos;
            if (!window) {
                windowCount = 0;
                return false;
            }
        }
        const int ch = source.Channels();
        const float* f = window + (pos - windowStart) * ch;
        l = f[0];
        r = ch > 1 ? f[1] : f[0];
        return true;
    }
};
}  // namespace

void Mixer::MixVoice(Voice& v, float* out, int frames) {
    float gainL = 0, gainR = 0;
    VoiceGains(v.volume, v.pan, gainL, gainR);
    SoundSource& src = *v.source;
    const auto step = static_cast<uint64_t>((static_cast<double>(src.Rate()) / kMixRate) * 4294967296.0);
    const int64_t length = src.Length();
    Reader reader{src};
    for (int i = 0; i < frames; ++i) {
        if (length >= 0 && v.position >= length) {
            if (v.looping) {
                // A loop point past the end (a bad music list entry) loops
                // from the start rather than going silent.
                v.position = v.loopStart < length ? v.loopStart : 0;
            } else {
                // A natural end: the cursor goes back to the start.
                v.playing = false;
                v.position = 0;
                v.fraction = 0;
                return;
            }
        }
        float l0 = 0, r0 = 0;
        if (!reader.Frame(v.position, l0, r0)) return;  // a queue not yet filled
        float l1 = l0, r1 = r0;
        const int64_t next = v.position + 1;
        if (v.fraction != 0 && (length < 0 || next < length)) reader.Frame(next, l1, r1);
        const float t = static_cast<float>(v.fraction) / 4294967296.0f;
        out[2 * i] += (l0 + (l1 - l0) * t) * gainL;
        out[2 * i + 1] += (r0 + (r1 - r0) * t) * gainR;
        const uint64_t advanced = static_cast<uint64_t>(v.fraction) + step;
        v.position += static_cast<int64_t>(advanced >> 32);
        v.fraction = static_cast<uint32_t>(advanced);
    }
}
}  // namespace kit::detail
