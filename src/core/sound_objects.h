// Sound effects are never started where they are wanted: code requests them
// during the frame, optionally with the x position of their source, and
// EndFrame plays every requested sound once, panned by that position.
#pragma once

#include <cstdint>

constexpr double kNoSoundPosition = -100.0;

class StSound {
public:
    StSound() = default;
    virtual ~StSound() = default;  // the kit sound is not released here
    // The volume this sound plays at: the effect volume.
    virtual int GetVolume() const;

    int handle = -1;
    uint8_t requestCount = 0;
    double x = kNoSoundPosition;
};

// A sound object that reads its volume through a pointer and owns its kit sound.
class StActiveSound : public StSound {
public:
    StActiveSound(const char* folder, const char* name, int* volume);
    ~StActiveSound() override;
    int GetVolume() const override;

    int* volume = nullptr;
};

constexpr int kSoundEffectPoolSize = 157;
constexpr int kMessageBlipPoolSize = 72;
constexpr int kVoiceClipPoolSize = 66;
constexpr int kVoiceSlotCount = 20;
constexpr int kSoundObjectTableSize = 110;

// Pool indexes that other code names.
enum : int {
    kSeWorpend = 0, kSeSysEnter = 1, kSeSysSelect = 2, kSeSysCancel = 3, kSeSysMenu = 4, kSeSysBoo = 5,
    kSeStomach = 6, kSeItemGear = 7, kSeGettingCoin = 9, kSeVoNya = 12
};

extern StSound SoundEffectPool[kSoundEffectPoolSize];
extern StSound MessageBlipPool[kMessageBlipPoolSize];
extern StSound VoiceClipPool[kVoiceClipPoolSize];
extern int VoiceSlots[kVoiceSlotCount];
extern StActiveSound* SoundObjectTable[kSoundObjectTableSize];

// Puts a sound object into the first free entry of SoundObjectTable, which
// then plays its requests and releases it with the others; false when the
// table is full (the caller keeps the object).
bool RegisterSoundObject(StActiveSound* object);

// Records a request (or, without `request`, only moves the source) of a sound
// for the end of this frame.
void RequestSoundEffect(StSound* sound, bool request, double x);

// The pan a sound from x gets: 0 without a position; in the dungeon its
// distance right of the heroine × 800, outside it x itself; −10000 … 10000.
int SoundPanFor(double x);

// The end-of-frame step: pans and starts every requested sound, and re-pans
// the playing ones on frames with a fade step.
void PlayRequestedSounds(int fadeStep);

// Requests one copy of a group of `count` copies of a sound, the first idle
// one from a start picked by the frame; returns its index. All busy: with
// `request` the start copy is stopped and requested again (its index is
// returned), without it nothing happens and the result is -1. A count below
// 1 gives -1.
int RequestPooledSound(StSound* group, int count, bool request, int x);
// The same over pointers, always requesting.
int RequestPooledSoundPtr(StSound** group, int count, int x);
// The heroine says one clip at a time: every clip that plays is stopped and
// clip n of `clips` (the voice-clip pool) is requested alone.
void PlayVoiceClip(double x, StSound* clips, int n);
// Requests a sound at x outside the dungeon, or in it when (x, y) lies within
// 12 cells (city-block) of the heroine.
void PlaySoundNearPlayer(StSound* sound, double x, double y);

// The effect and voice volumes, given to every loaded sound.
void SetSoundVolumes(int seVolume, int voiceVolume);
// The typing blips of one set (0 … 17) at the effect volume scaled by kind.
void SetMessageBlipVolume(int set, int kind);
// Pan 0 for every effect, sound object and blip.
void CentreAllSoundPans();
