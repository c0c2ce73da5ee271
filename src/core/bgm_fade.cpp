// The fades of the music channels and the music volume curve.
#include "core/angle.h"
#include "core/bgm.h"
#include "kit/sound.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
// The largest value that the 16-bit positions and lengths can hold.
constexpr int kMaxFrames = 65535;

// p × n / length with p = min(position, length), in 64 bits.
int ScaledProgress(int position, int length, int n) {
    // At the limits the product is 65535 × 65535, more than a 32-bit int can hold.
    return static_cast<int>(static_cast<int64_t>(std::min(position, length)) * n / length);
}
}  // namespace

int FadeVolumeOf(const FadingSEBase& f) {
    // Also covers length 0, which would otherwise divide by zero below.
    if (f.position >= f.length) return f.targetVolume;
    const int v = f.startVolume + (f.targetVolume - f.startVolume) * f.position / f.length;
    return std::clamp(v, 0, 255);
}

void StartFadeOf(FadingSEBase& f, int frames, unsigned char target) {
    // The present volume must be read before the fields it is worked out from are overwritten.
    f.startVolume = static_cast<uint8_t>(FadeVolumeOf(f));
    f.position = 0;
    f.targetVolume = target;
    f.length = static_cast<uint16_t>(std::clamp(frames, 0, kMaxFrames));
}

// Picks a position in the new fade that matches the present loudness, so reversing a fade does not
// jump. Fading out at 30 of 120 and now in over 40 frames, the scaled progress is 10, so it begins
// at 30 of 40. The position stays at most n − 1, which leaves room for the step taken at the end.
void StartFadeIn(FadingBGM& s, int frames) {
    if (s.handle == -1) return;
    const int n = std::clamp(frames, 1, kMaxFrames);
    const int position = s.channelPosition, length = s.channelLength;
    int next;
    if (s.fadingIn) {
        next = length == 0 ? n - 1 : std::min(n - 1, ScaledProgress(position, length, n));
    } else {
        next = length == 0 ? 0 : n - std::max(1, ScaledProgress(position, length, n));
    }
    s.channelPosition = static_cast<uint16_t>(next);
    s.fadingIn = 1;
    s.channelLength = static_cast<uint16_t>(n);
    StepFade(s, 1, true);
}

// The mirror of StartFadeIn: a channel fading in has its progress turned round, and one already
// fading out keeps its share.
void StartFadeOut(FadingBGM& s, int frames, bool deleteAtEnd) {
    if (s.handle == -1) return;
    const int n = std::clamp(frames, 1, kMaxFrames);
    const int position = s.channelPosition, length = s.channelLength;
    int next;
    if (s.fadingIn) {
        next = length == 0 ? 0 : n - std::max(1, ScaledProgress(position, length, n));
    } else {
        next = length == 0 ? n - 1 : std::min(n - 1, ScaledProgress(position, length, n));
    }
    s.channelPosition = static_cast<uint16_t>(next);
    s.channelLength = static_cast<uint16_t>(n);
    s.fadingIn = 0;
    // Must be set before StepFade, which may finish the fade at once and call Release, where the
    // flag is read.
    s.deleteAtEnd = deleteAtEnd ? 1 : 0;
    StepFade(s, 1, true);
}

bool StepFade(FadingBGM& s, int step, bool apply) {
    if (s.handle == -1) return false;
    if (s.channelLength == 0) return true;
    const int length = s.channelLength;
    const int position = std::clamp(s.channelPosition + step, 0, length);
    s.channelPosition = static_cast<uint16_t>(position);
    if (!s.fadingIn) {
        if (position >= length) {
            s.channelLength = 0;
            s.fadeVolume = 0;
            // Returns without applying a volume, since Release has already stopped or deleted the
            // sound.
            return s.Release();
        }
        s.fadeVolume = static_cast<uint8_t>(255 - position * 255 / length);
    } else {
        s.fadeVolume = static_cast<uint8_t>(std::clamp(position * 255 / length, 0, 255));
        // Length 0 with fadingIn still set means the channel is steadily on.
        if (position >= length) s.channelLength = 0;
    }
    if (apply) ApplyFadeVolume(s);
    return true;
}

void ApplyFadeVolume(FadingSE& s) {
    const int master = s.master ? FadeVolumeOf(*s.master) : 255;
    const int variable = s.volume ? std::clamp(*s.volume, 0, 255) : 0;
    // Combines three 0–255 factors: fade 128, variable 200 and a full master give 100. A result of
    // 0 stops the sound instead of playing it silently, and a later non-zero one starts it again.
    const int v = (s.fadeVolume * variable * master / 255) / 255;
    if (v == 0) {
        if (IsSoundPlaying(s.handle) == 1) StopSoundHandle(s.handle);
        return;
    }
    SetBgmVolumeCurve(v, s.handle);
    if (IsSoundPlaying(s.handle) == 0) PlaySoundHandle(s.handle, s.playType, 0);
}

int BgmCurveVolume(int volume) {
    if (volume <= 0) return 0;
    // Adding 8 before the cap means that volumes from 247 up all give the same result, 242.
    const double share = std::min(volume + 8, 255) / 263.0;
    const int kit = static_cast<int>(std::trunc(255.0 * (1.0 - TableCos(std::numbers::pi / 2 * share))));
    return std::clamp(kit, 0, 255);
}

void SetBgmVolumeCurve(int volume, int handle) { SetSoundVolume(BgmCurveVolume(volume), handle); }

bool FadingBGM::Release() {
    if (deleteAtEnd) {
        DeleteSoundHandle(handle, 0);
        Reset();
        return false;
    }
    StopSoundHandle(handle);
    return true;
}

// Forgets the handle without deleting the sound, so a live sound has to be deleted first, as
// Release does.
void FadingBGM::Reset() {
    handle = -1;
    fadeVolume = 0;
    deleteAtEnd = 0;
    fadingIn = 0;
    channelPosition = 0;
    channelLength = 0;
    name[0] = '\0';
}
