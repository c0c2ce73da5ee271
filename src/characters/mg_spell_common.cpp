/*
 * Helpers shared by the effect updates: they turn a filled hit block into one area-hit call, skip
 * sounds that are not available, and do the small geometry between a record's position and its
 * target. An update typically starts from HitAt, sets the fields that differ from the defaults and
 * hands the block to DealMgHit. The helpers keep no state of their own; what lasts between frames
 * lives in the MgRecord passed in.
 */
#include "characters/mg_spell_common.h"

#include "characters/mg_contact.h"
#include "characters/player.h"
#include "characters/weapons.h"
#include "core/frame_timing.h"
#include "core/random.h"
#include "core/rounding.h"
#include "core/sound_objects.h"
#include "dungeon/session.h"
#include "kit/sound.h"

#include <algorithm>
#include <cmath>

bool DealMgHit(DungeonSession* s, int index, const MgHit& h) {
    // A given strength array wins over the table number, and a negative number without an array
    // means no status.
    const uint8_t* status = h.statusRecord ? h.statusRecord : h.status >= 0 ? StatusInflictRecordAt(h.status) : nullptr;
    const int heroinePower = h.heroinePower == kSamePower ? -65535 : TruncToInt(h.heroinePower);
    return HitCharactersInArea(s, index, h.full, h.throughWalls, TruncToInt(h.power), h.kind, h.cooldown, status,
                               heroinePower, h.x, h.y, h.z, h.heightWeight, h.reach, h.scale, h.knockback, h.lift,
                               h.direction, h.last);
}

MgHit HitAt(const MgRecord& r) {
    MgHit h;
    h.x = r.x;
    h.y = r.y;
    h.z = r.z;
    return h;
}

bool DrawnFrame() { return FrameTiming.DrawSkipPrevious == 0; }

void RequestPooled(NamedSound& sound, int count, double x) {
    if (StSound* s = sound.Get()) RequestPooledSound(s, count, true, TruncToInt(x));
}

void KeepGoing(NamedSound& sound, double x) {
    StSound* s = sound.Get();
    if (!s) return;
    RequestSoundEffect(s, IsSoundPlaying(s->handle) != 1, x);
}

void RequestUnplaced(NamedSound& sound) {
    if (StSound* s = sound.Get()) RequestSoundEffect(s, true, kNoSoundPosition);
}

Player* OwningHeroine(DungeonSession* s, const MgOwner& owner) {
    // Index 0 alone does not prove that the owner is her: the class must be one of the three
    // accepted ones and slot 0 must still hold the player object.
    if (!s || owner.index != 0 || owner.ownerClass == kOwnerClassFree || s->player == nullptr) return nullptr;
    if (owner.ownerClass != kOwnerClassPlain && owner.ownerClass != kOwnerClassKeep &&
        owner.ownerClass != kOwnerClassBoth)
        return nullptr;
    if (s->characters[0] != s->player) return nullptr;
    return s->player;
}

void ReleaseMg(MgRecord& r) {
    r.held = 0;
    r.followOwner = 0;
    r.trail = 0;
    r.usePending = 0;
}

double HeadingToTarget(const MgRecord& r) { return std::atan2(r.targetY - r.y, r.targetX - r.x); }

double ElevationToTarget(const MgRecord& r) {
    return std::atan2(r.targetZ - r.z, std::hypot(r.targetX - r.x, r.targetY - r.y));
}

void MoveShareToTarget(MgRecord& r, double share) {
    r.x += (r.targetX - r.x) * share;
    r.y += (r.targetY - r.y) * share;
    r.z += (r.targetZ - r.z) * share;
}

int PlaceFollowing(DungeonSession* s, int index, int group, int type, double x, double y, double z, int delay,
                   bool skippable) {
    return PlaceMapEffect(s, group, type, x, y, z, index, delay, skippable);
}

// The result comes in steps of 0.0001: a remainder of 2500 gives 0.25, and 1.0 is not reached.
double UniformDraw() { return static_cast<double>(NextRandom() % 10000) / 10000.0; }

int TimingValue(double v) { return std::clamp(TruncToInt(v), -1000000, 1000000); }
