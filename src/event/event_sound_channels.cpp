/*
 * Fades sound effects by handle in a fixed set of channels, where handle -1 marks a free one. A
 * fade claims a channel and applies its volume at once; later steps move its position towards its
 * length and apply the volume again. A finished fade keeps its channel until a release or reset
 * frees it.
 */
#include "event/event_sound_channels.h"

#include "core/game_state.h"
#include "kit/sound.h"

#include <algorithm>

namespace {
constexpr int kMaxFadeFrames = 65535;

// Leaves volume, playType and master alone: the constructor sets them once and they hold for every
// later sound.
void FreeChannel(FadingSE& c) {
    c.handle = -1;
    c.fadeVolume = 255;
    c.startVolume = 255;
    c.targetVolume = 255;
    c.position = 0;
    c.length = 0;
}
}  // namespace

EventSoundChannels::EventSoundChannels() {
    for (FadingSE& c : channel) {
        c.volume = &SeVolume;
        c.playType = kPlayOnce;
        c.master = &c;
        FreeChannel(c);
    }
}

void FadeEventSound(EventSoundChannels& channels, int handle, int frames, int target) {
    if (handle == -1) return;
    FadingSE* chosen = nullptr;
    for (FadingSE& c : channels.channel) {
        if (c.handle == -1 || c.handle == handle) {
            chosen = &c;
            break;
        }
    }
    if (chosen == nullptr) return;
    chosen->handle = handle;
    StartFadeOf(*chosen, std::clamp(frames, 0, kMaxFadeFrames), static_cast<unsigned char>(std::clamp(target, 0, 255)));
    ApplyFadeVolume(*chosen);
}

void StepEventSoundFades(EventSoundChannels& channels, int step) {
    for (FadingSE& c : channels.channel) {
        if (c.handle == -1) continue;
        // Added in 64 bits, then clamped before narrowing to 16: position 10 plus step 4 with
        // length 12 ends at 12.
        const long long position = static_cast<long long>(c.position) + step;
        c.position = static_cast<uint16_t>(std::clamp<long long>(position, 0, c.length));
        ApplyFadeVolume(c);
    }
}

void ReleaseEventSoundChannel(EventSoundChannels& channels, int handle) {
    if (handle == -1) return;
    for (FadingSE& c : channels.channel) {
        if (c.handle == handle) FreeChannel(c);
    }
}

void ResetEventSoundChannels(EventSoundChannels& channels) {
    for (FadingSE& c : channels.channel) FreeChannel(c);
}
