// The files of the sound-effect pool: runs of entries that share one file
// (copies of a sound used as a group by the pooled pick).
#pragma once

struct SoundEffectRun {
    const char* name;  // "sound\se\" + name + ".ogg"
    int copies;
};

extern const SoundEffectRun kSoundEffectRuns[];  // 157 entries in all
extern const int kSoundEffectRunCount;

// The pool index of the first entry of the run with that file name, -1 for
// none. Callers look a name up once and keep the index.
int FindSoundEffectIndex(const char* name);

// The pool's blocks: system, status and magic sounds (loaded at every title
// start and kept through play, entry 86 "mg_deathact" with them); weapon
// sounds (with the effect pictures); play sounds (at the play scene's start,
// which first empties everything from the weapon sounds on).
constexpr int kSystemSoundFirst = 0, kSystemSoundLast = 86;
constexpr int kWeaponSoundFirst = 87, kWeaponSoundLast = 101;
constexpr int kPlaySoundFirst = 102, kPlaySoundLast = 156;
