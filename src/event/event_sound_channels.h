// The event system's four sound channels: sounds whose volume an event fades
// (VOL_SOUND_MEM). Each channel is a FadingSE that reads the sound-effect
// volume, plays its sound once, and takes itself as its master fade, so the
// loudness is its own fade (start → target over length frames) applied
// through ApplyFadeVolume: the sound starts when it is not playing and the
// volume is above 0, and stops when the volume reaches 0.
#pragma once

#include "core/bgm.h"

constexpr int kEventSoundChannelCount = 4;

struct EventSoundChannels {
    // Four free channels at full volume.
    EventSoundChannels();
    // Each channel points at itself: copies would point at the original.
    EventSoundChannels(const EventSoundChannels&) = delete;
    EventSoundChannels& operator=(const EventSoundChannels&) = delete;

    FadingSE channel[kEventSoundChannelCount];
};

// Fades the sound from its volume now to `target` (0 … 255) over `frames`
// (0 … 65535) in the first channel that is free or already holds it, and
// applies the volume at once. Nothing when every channel holds another
// sound, or for handle -1.
void FadeEventSound(EventSoundChannels& channels, int handle, int frames, int target);
// Every channel holding a sound advances its fade by `step` frames (not past
// its length) and applies its volume. The runner calls it every fourth frame
// with 4 (404 while the player skips).
void StepEventSoundFades(EventSoundChannels& channels, int step);
// Frees every channel holding the handle (the sound itself is left alone).
void ReleaseEventSoundChannel(EventSoundChannels& channels, int handle);
// Frees all four channels.
void ResetEventSoundChannels(EventSoundChannels& channels);
