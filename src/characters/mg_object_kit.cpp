/*
 * Wraps the map effect, motion, hit and sound calls so that a behaviour can hand over its record
 * or index instead of spelling out position and owner code. Sounds take two routes: by name
 * through a small cache of pool sounds, or by entry number through the shared SoundObjectTable,
 * whose empty entries are filled on request. On both routes a sound that cannot be had is a null
 * pointer, and the request is skipped.
 */
#include "characters/mg_object_kit.h"

#include "characters/char_effects.h"
#include "characters/char_state.h"
#include "characters/weapons.h"
#include "core/frame_timing.h"
#include "core/game_state.h"
#include "core/rounding.h"
#include "core/sound_names.h"
#include "core/sound_objects.h"
#include "dungeon/map_effects.h"
#include "dungeon/session.h"

#include <cmath>
#include <cstring>
#include <new>

namespace mgk {
bool Drawn() { return FrameTiming.DrawSkipPrevious == 0; }

void Ef(DungeonSession* s, const MgRecord& r, int type, int group, int parameter, int delay, bool skippable) {
    PlaceMapEffect(s, group, type, r.x, r.y, r.z, parameter, delay, skippable);
}

void EfAt(DungeonSession* s, int type, int group, double x, double y, double z, int parameter, int delay,
          bool skippable) {
    PlaceMapEffect(s, group, type, x, y, z, parameter, delay, skippable);
}

void EfFollow(DungeonSession* s, const MgRecord& r, int index, int type, int group) {
    PlaceMapEffect(s, group, type, r.x, r.y, r.z, index, 0, false);
}

void Shadow(DungeonSession* s, const MgRecord& r, double height) {
    PlaceMapEffect(s, 0, 24100, r.x, r.y, height, 1, 0, false);
}

int Move(DungeonSession* s, int index, bool f1, bool f2, bool f3, double contact, double vx, double vy, double vz,
         double barrierRadius) {
    MgRecord& r = s->mgs[index];
    // The record's coordinates go in by reference, so the object itself is moved. barrierRadius
    // arrives as heightWeight, the factor on height differences in the contact tests; the contact
    // radius is `contact`.
    return MoveAndCollide(s, r.ownerCode, index, r.x, r.y, r.z, f1, f2, f3, contact, vx, vy, vz, barrierRadius);
}

bool Hit(DungeonSession* s, int index, int full, bool throughWalls, double power, int kind, int cooldown,
         int statusRecord, double heroinePower, double x, double y, double z, double verticalWeight, double reach,
         double scale, double kbSpeed, double kbLift, double direction, double last) {
    const int pe = TruncToInt(power);
    // The marker is compared before any truncation and passed on as it is, so it cannot be
    // mistaken for a power that needs converting.
    const int ph = heroinePower == kSameAsEnemies ? kSameAsEnemies : TruncToInt(heroinePower);
    return HitCharactersInArea(s, index, full, throughWalls, pe, kind, cooldown, StatusInflictRecordAt(statusRecord),
                               ph, x, y, z, verticalWeight, reach, scale, kbSpeed, kbLift, direction, last);
}

double HeadingToTarget(const MgRecord& r) { return std::atan2(r.targetY - r.y, r.targetX - r.x); }

// The mask keeps the index within 0 to 127 for negative values too: 130 reads entry 2, and -1
// reads entry 127.
int R(long long e) { return RandomTable[static_cast<int>(e & 127)]; }

namespace {
struct CachedSound {
    const char* name = nullptr;
    StSound* sound = nullptr;
};
CachedSound Cache[64];

StSound* PoolSound(const char* name) {
    for (CachedSound& c : Cache) {
        // Pointers are compared, not text, and the pointer itself is kept, so names must stay
        // alive for the whole run, as string literals do. Entries fill from the front and are not
        // removed, so the first empty one ends the search. A failed look-up is remembered as null
        // as well.
        if (c.name == name) return c.sound;
        if (!c.name) {
            c.name = name;
            c.sound = SoundEffectNamed(name);
            return c.sound;
        }
    }
    return SoundEffectNamed(name);
}
}  // namespace

void Snd(const char* name, double x) {
    if (StSound* sound = PoolSound(name)) RequestSoundEffect(sound, true, x);
}

void SndNear(const char* name, double x, double y) {
    if (StSound* sound = PoolSound(name)) PlaySoundNearPlayer(sound, x, y);
}

StActiveSound* SoundEntry(int entry, const char* name, bool make) {
    if (entry < 0 || entry >= kSoundObjectTableSize) return nullptr;
    // A reference, so that a new object lands in the table itself. An entry that is already filled
    // is returned whatever name is passed.
    StActiveSound*& slot = SoundObjectTable[entry];
    if (!slot && make) {
        slot = new (std::nothrow) StActiveSound("sound\\se\\", name, &SeVolume);
    }
    return slot;
}

void SndEntry(int entry, double x) {
    if (entry >= 0 && entry < kSoundObjectTableSize && SoundObjectTable[entry])
        RequestSoundEffect(SoundObjectTable[entry], true, x);
}

void SndEntryNear(int entry, double x, double y) {
    if (entry >= 0 && entry < kSoundObjectTableSize && SoundObjectTable[entry])
        PlaySoundNearPlayer(SoundObjectTable[entry], x, y);
}

void SndMade(int entry, const char* name, double x) {
    if (StActiveSound* sound = SoundEntry(entry, name, true)) RequestSoundEffect(sound, true, x);
}

CharState* HeroineOf(DungeonSession* s) { return s ? s->characters[0] : nullptr; }
}  // namespace mgk
