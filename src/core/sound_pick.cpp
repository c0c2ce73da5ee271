// Picking a copy of a pooled sound, the heroine's clips and sounds heard only
// near her.
#include "characters/char_state.h"
#include "core/game_state.h"
#include "core/random.h"
#include "core/sound_objects.h"
#include "dungeon/session.h"
#include "kit/sound.h"

#include <cmath>

namespace {
// Scans the copies once round from a start index, passing over null ones and ones not idle, and
// returns the index it took or -1.
template <class At>
int PickPooled(int count, bool request, int x, At&& at) {
    if (count < 1) return -1;
    // The start hangs on the frame counter, so calls in one frame with the same count begin at the
    // same copy. With count 4 and start 3 the order is 3, 0, 1, 2.
    const int start = RandomTable[SceneFrameCount & (kRandomTableSize - 1)] % count;
    for (int i = 0; i < count; ++i) {
        StSound* s = at((start + i) % count);
        if (s && IsSoundPlaying(s->handle) == 0) {
            RequestSoundEffect(s, request, x);
            return i;
        }
    }
    // No copy is idle: a real request cuts off the start copy, anything else gives up.
    if (!request) return -1;
    StSound* s = at(start);
    if (s) {
        StopSoundHandle(s->handle);
        RequestSoundEffect(s, true, x);
    }
    return start;
}
}  // namespace

int RequestPooledSound(StSound* group, int count, bool request, int x) {
    if (!group) return -1;
    return PickPooled(count, request, x, [group](int i) { return &group[i]; });
}

int RequestPooledSoundPtr(StSound** group, int count, int x) {
    if (!group) return -1;
    return PickPooled(count, true, x, [group](int i) { return group[i]; });
}

void PlayVoiceClip(double x, StSound* clips, int n) {
    // n indexes the pool, so it must lie below kVoiceClipPoolSize.
    if (VoiceVolume <= 0 || !clips || n < 0 || n >= kVoiceClipPoolSize) return;
    for (int k = 0; k < kVoiceClipPoolSize; ++k) {
        if (clips[k].requestCount == 1) clips[k].requestCount = 0;
        if (IsSoundPlaying(clips[k].handle) == 1) StopSoundHandle(clips[k].handle);
    }
    clips[n].x = MonoSoundFlag ? kNoSoundPosition : x;
    clips[n].requestCount = 1;
}

void PlaySoundNearPlayer(StSound* sound, double x, double y) {
    if (SeVolume <= 0 || !sound) return;
    if (CurrentSession && CurrentSession->player) {
        const CharState& heroine = *CurrentSession->player;
        // The distance is the sum of both offsets: 7 and 5 make 12 and are still heard, 7 and 6
        // are not.
        if (std::fabs(heroine.x - x) + std::fabs(heroine.y - y) > 12.0) return;
    }
    RequestSoundEffect(sound, true, x);
}
