/*
 * Collects sound requests during a frame and starts them together at its end. A request only
 * raises the sound's count and updates its position; PlayRequestedSounds later goes through the
 * pools and the object table, sets each pan, clears the count and starts the sound once, however
 * many requests it had.
 */
#include "core/sound_objects.h"

#include "characters/char_state.h"
#include "core/game_state.h"
#include "core/sound_loading.h"
#include "dungeon/session.h"
#include "kit/sound.h"

#include <algorithm>
#include <cmath>

StSound SoundEffectPool[kSoundEffectPoolSize];
StSound MessageBlipPool[kMessageBlipPoolSize];
StSound VoiceClipPool[kVoiceClipPoolSize];
int VoiceSlots[kVoiceSlotCount] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
                                   -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
StActiveSound* SoundObjectTable[kSoundObjectTableSize] = {};

int StSound::GetVolume() const { return SeVolume; }

int StActiveSound::GetVolume() const { return volume ? *volume : 0; }

void RequestSoundEffect(StSound* sound, bool request, double x) {
    // At volume 0 the request is dropped uncounted, so it does not start later if the volume is
    // raised.
    if (!sound || sound->GetVolume() <= 0) return;
    if (MonoSoundFlag) x = kNoSoundPosition;
    if (request) {
        // The mean position of this frame's requests; one without a position
        // centres the sound for the whole frame.
        const int n = ++sound->requestCount;
        // On the first request sound->x is left from an earlier frame, so it may centre the sound
        // only from the second request on.
        if (x == kNoSoundPosition || (n > 1 && sound->x == kNoSoundPosition)) {
            sound->x = kNoSoundPosition;
        } else {
            // A running mean: requests at 4, 6 and 11 give 4, then 5, then (11 + 2 * 5) / 3 = 7.
            sound->x = (x + (n - 1) * sound->x) / n;
        }
    } else {
        sound->x = x;
    }
    // A refusal replaces the confirmation of the same frame.
    if (SoundEffectPool[kSeSysBoo].requestCount > 0 && SoundEffectPool[kSeSysEnter].requestCount > 0) {
        SoundEffectPool[kSeSysEnter].requestCount = 0;
    }
}

// Held to the kit's range in double before it becomes an int.
int SoundPanFor(double x) {
    if (x == kNoSoundPosition) return 0;
    double pan = x;
    // A source 3 to the heroine's left gets -2400; the limit is reached at a distance of 12.5.
    if (CurrentSession && CurrentSession->player) pan = (x - CurrentSession->player->x) * 800.0;
    // clamp would let NaN through, and casting it to int is undefined.
    if (std::isnan(pan)) return 0;
    return static_cast<int>(std::clamp(pan, -10000.0, 10000.0));
}

namespace {
void PlayIfRequested(StSound& sound, int fadeStep) {
    // Without a request, only a sound still playing on a fade frame goes on, to have its pan
    // follow the heroine.
    if (sound.requestCount == 0 && (fadeStep == 0 || IsSoundPlaying(sound.handle) != 1)) return;
    SetSoundPan(SoundPanFor(sound.x), sound.handle);
    if (sound.requestCount > 0) {
        sound.requestCount = 0;
        PlaySoundHandle(sound.handle, 1, 1);
    }
}
}  // namespace

void PlayRequestedSounds(int fadeStep) {
    for (auto& s : SoundEffectPool) PlayIfRequested(s, fadeStep);
    for (auto& s : MessageBlipPool) PlayIfRequested(s, fadeStep);
    for (auto& s : VoiceClipPool) PlayIfRequested(s, fadeStep);
    for (auto* s : SoundObjectTable) {
        if (s) PlayIfRequested(*s, fadeStep);
    }
}

// Keeps the pointer, not the value, so the variable must outlive the object. With null the volume
// is 0 and requests are ignored.
StActiveSound::StActiveSound(const char* folder, const char* name, int* volumeVariable) : volume(volumeVariable) {
    char path[64];
    if (MakeSoundPath(path, folder, name)) handle = LoadSoundFile(path, 3, -1);
    SetSoundVolume(volume ? *volume : 0, handle);
}

StActiveSound::~StActiveSound() { DeleteSoundHandle(handle, 0); }

// Once registered, the object is deleted by ReleaseSoundTable, so the caller must not delete it.
// Duplicates are not looked for: an object entered twice would be deleted twice.
bool RegisterSoundObject(StActiveSound* object) {
    for (auto*& slot : SoundObjectTable) {
        if (!slot) {
            slot = object;
            return true;
        }
    }
    return false;
}
