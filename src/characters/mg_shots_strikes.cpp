// The enemies' strikes, breath charges, glow marks, support circles and the
// charge that fires another object after a delay.
#include "characters/char_state.h"
#include "characters/char_state_db.h"
#include "characters/mg_behaviours.h"
#include "characters/mg_object_kit.h"
#include "core/game_state.h"
#include "core/rounding.h"
#include "dungeon/effect_bursts.h"
#include "dungeon/map_effects.h"
#include "dungeon/session.h"

#include <algorithm>
#include <cmath>

using namespace mgk;

namespace {
// Rings beyond the floor's own size show nothing more.
constexpr double kMostRings = 170.0;

// A character without stats counts as having no radius.
double BodyRadius(const CharState& c) { return c.stats ? c.stats->radius : 0.0; }

void CloseStrike(DungeonSession* s, int index, const MgOwner& owner) {
    MgRecord& r = s->mgs[index];
    if (r.age == 0) r.lifetime = TruncToInt(r.targetZ);
    CharState* o = owner.character;
    // An owner that is missing or too high up does not strike on this update, but the record
    // stays.
    if (!o || o->z >= o->radius + 2.0) return;
    const double a = kTwoPi * o->facing;
    int p = TruncToInt(r.power);
    int status = kNoStatus;
    int cooldown = -26;
    // Here y holds the status number plus one, so 5 gives status 4 and anything below 1 gives
    // none.
    if (r.type == 10001 && r.y >= 1.0) status = TruncToInt(r.y) - 1;
    if (r.type == 10002) {
        // Integer division: a power of 50 leaves 16.
        p /= 3;
        status = 9;
        cooldown = 10;
    }
    double px = o->x, py = o->y, pz = o->z + BodyRadius(*o);
    // The strike starts afresh from the owner each update, and Hit is tested where this move ends.
    // The record's own x, y and z are strike values, not a place.
    int result = MoveAndCollide(s, BodyCodeOf(owner.index), index, px, py, pz, false, false, false, r.targetY,
                                r.targetX * std::cos(a), r.targetX * std::sin(a), 0.0, 0.5);
    // Codes from 10 up count as free when this owner may not hit enemies.
    if (result >= 10 && !owner.hitsEnemies) result = kMoveFree;
    if (Hit(s, index, result, false, p, TruncToInt(r.y), cooldown, status, p, px, py, pz, 0.9, r.targetY, -100.0,
            r.z, r.x, o->facing, 0.1)) {
        // Removal after the first hit keeps one strike from landing twice.
        RemoveMg(s, index);
        return;
    }
    // A strike into a wall ends sooner; the margin of 5 keeps the extra 2 from jumping past the
    // end of the lifetime.
    if (result == kMoveWall && r.age < r.lifetime - 5) r.age += 2;
}

struct SegmentShape {
    double contact, kb, lift, last, weight;
};

void SegmentStrike(DungeonSession* s, int index, const MgOwner& owner) {
    MgRecord& r = s->mgs[index];
    // These values serve the types in the range that have no case of their own.
    SegmentShape shape{0.3, 0.2, 0.2, 0.1, 0.9};
    switch (r.type) {
    case 10500: shape = {1.25, 3.0, 0.15, 0.1, 0.9}; break;
    case 10501: shape = {0.7, 0.15, 0.02, 0.23, 0.15}; break;
    case 10502: shape = {3.7, 100.0, 0.12, 0.02, 1.0}; break;
    case 10503: shape = {1.5, 0.2, 0.04, 0.002, 1.0}; break;
    default: break;
    }
    // The differences and the angle must be taken before the move, which changes r.x and r.y to
    // the point of contact.
    const double dx = r.targetX - r.x, dy = r.targetY - r.y;
    const double t = std::atan2(dy, dx) / kTwoPi;
    const int result = MoveAndCollide(s, BodyCodeOf(owner.index), index, r.x, r.y, r.z, false, false, false,
                                      shape.contact, dx, dy, r.targetZ - r.z, shape.weight);
    Hit(s, index, result, false, r.power, 0, -26, kNoStatus, kSameAsEnemies, r.x, r.y, r.z, shape.weight,
        shape.contact, -100.0, shape.kb, shape.lift, t, shape.last);
    // The whole segment is swept in one update, so the record is finished.
    RemoveMg(s, index);
}

void BreathCharge(DungeonSession* s, int index) {
    MgRecord& r = s->mgs[index];
    const bool lily = r.type == 17000;
    if (r.age == 0) {
        r.lifetime = 60;
        r.usePending = 1;
        r.followOwner = 1;
        if (lily) SndEntry(kSndLilyBreath, r.x);
        else Snd("bomb_cakepre", r.x);
    }
    // The glow climbs by 1/64 per age, reaching 0.5 at age 32, two updates after the shot has
    // left.
    if (r.age <= 32 && r.age % 4 == 0)
        EfAt(s, lily ? 65020 : 65021, 2, r.x, r.y, r.z + r.age * 0.015625, 9);
    if (r.age == 30) {
        r.usePending = 0;
        // This shot always starts and aims at height 0.75, while the lily's keeps the height of
        // the charge.
        if (lily) SpawnMgAtMg(s, index, 15020, r.x, r.y, r.z, r.targetX, r.targetY, r.z);
        else SpawnMgAtMg(s, index, 15021, r.x, r.y, 0.75, r.targetX, r.targetY, 0.75);
    }
}

void GlowMark(DungeonSession* s, int index, const MgOwner& owner) {
    MgRecord& r = s->mgs[index];
    const CharState* o = owner.character;
    if (!o) {  // the owner's slot is empty: the mark goes with it
        RemoveMg(s, index);
        return;
    }
    const bool first = r.type == 17900;
    if (r.age == 0) {
        r.followOwner = 1;
        r.lifetime = first ? TruncToInt(r.targetZ / 1.5 + 200.0) : TruncToInt(r.targetZ);
        // The starting place is kept for one update, so that the mark's offset from its owner can
        // be measured once the record follows the owner.
        r.work1 = r.x;
        r.work2 = r.y;
        r.work3 = r.z;
    } else if (r.age == 1) {
        // work1 turns from a coordinate into a distance: an offset of 3 and 4 gives 5, which is
        // then swung round with the owner's facing.
        r.work1 = std::hypot(r.x - r.work1, r.y - r.work2);
        r.work3 = r.work3 - r.z;
    }
    const double reach = r.age >= 1 ? r.work1 : 0.0;
    const double dz = r.age >= 1 ? r.work3 : 0.0;
    const double b = r.age >= 1 ? kTwoPi * o->facing : 0.0;
    const double px = r.x + reach * std::cos(b), py = r.y + reach * std::sin(b), pz = r.z + dz;
    PlaceMapEffect(s, 0, TruncToInt(r.targetY + (first ? 1270 : 1290)), px, py, pz, index, 0, false);
    PlaceMapEffect(s, 1, TruncToInt(r.targetX + (first ? 1260 : 1280)), px, py, pz, index, 0, false);
}

// The characters of the owner's own side within the circle.
int OwnSide(DungeonSession* s, const MgRecord& r, const MgOwner& owner, CharState** out[33]) {
    // The owner's targets tell its side: one that can hit enemies sets the flag, one that can hit
    // the heroine opens the range up to 65535.
    return s->FindCharactersInArea(out, 32, false, owner.hitsEnemies ? 1 : 0, 0, owner.hitsHeroine ? 65535 : 0,
                                   nullptr, r.x, r.y, r.z, 0.25, 0.0, r.targetX, 0.0);
}

// NaN is caught first because std::min would hand it straight back; infinity comes out as 170.
double Rings(double count) { return std::isnan(count) ? 0.0 : std::min(count, kMostRings); }

void HealCircle(DungeonSession* s, int index, const MgOwner& owner) {
    MgRecord& r = s->mgs[index];
    // One update is enough, as everyone in the circle is healed at once.
    r.lifetime = 1;
    const int size = TruncToInt(50.0 * r.targetX);
    Ef(s, r, 69001, 0, size);
    Ef(s, r, 69000, 2, size);
    Ef(s, r, 69002, 2, size, 10);
    PlaceEffectRings(s, 424, 6, 6, r.x, r.y, r.z - 0.4, Rings(r.targetX), 1.2, 1.9,
                     kTwoPi * (PlayFrame % 33) / 33.0);
    CharState** found[33] = {};
    const int n = OwnSide(s, r, owner, found);
    for (int i = 0; i < n; ++i) {
        CharState* c = *found[i];
        if (!c) continue;
        EfAt(s, 64920, 2, c->x, c->y, c->z + BodyRadius(*c), c->id);
        c->ChangeHp(TruncToInt(r.power), false, false);
    }
    Snd("recordwhitescroll", r.x);
}

void StrengthCircle(DungeonSession* s, int index, const MgOwner& owner) {
    MgRecord& r = s->mgs[index];
    r.lifetime = 1;
    // Type 19450 sets both flags and so gives both effects.
    const bool attack = r.type == 19400 || r.type == 19450;
    const bool defence = r.type == 19401 || r.type == 19450;
    if (attack)
        PlaceEffectRings(s, 421, 6, 1, r.x, r.y, r.z - 0.4, Rings(r.targetX), 1.2, 3.8,
                         kTwoPi * (PlayFrame % 33) / 33.0);
    if (defence)
        PlaceEffectRings(s, 426, 26, 1, r.x, r.y, r.z - 0.4, Rings(r.targetX), 1.2, 3.8,
                         kTwoPi * (PlayFrame % 43) / 43.0);
    CharState** found[33] = {};
    const int n = OwnSide(s, r, owner, found);
    for (int i = 0; i < n; ++i) {
        CharState* c = *found[i];
        if (!c) continue;
        // The timer holds the frame at which it ends, not a count, so a second circle renews the
        // time and does not add to it.
        if (attack) c->statusTimers[11] = PlayFrame + 65535;
        if (defence) c->statusTimers[12] = PlayFrame + 65535;
    }
}

void Charge(DungeonSession* s, int index, const MgOwner& owner) {
    MgRecord& r = s->mgs[index];
    CharState* o = owner.character;
    // If the owner dies during the charge, nothing is fired.
    if (!o || !o->IsAlive()) {
        RemoveMg(s, index);
        return;
    }
    // The type packs the object to fire and its delay: 15020 * 256 + 30 on top of the base gives
    // fired 15020 and c 30.
    const int code = r.type - 0x5000000;
    const int fired = code / 256;
    const int c = code % 256;
    if (r.age == 0) {
        r.lifetime = c + 1;
        const int k = fired >= 19000 && fired <= 19399 ? 4 : fired >= 19400 && fired <= 19999 ? 2 : 0;
        EfAt(s, 64900 + k, 1, o->x, o->y, r.lifetime, owner.index, 5);
        EfAt(s, 64901 + k, 0, o->x, o->y, r.lifetime, owner.index);
        SndNear("Nenemymagic", o->x, o->y);
    }
    // With c 30 the lifetime is 31 and the shot leaves at age 28, so c must be at least 2 for this
    // age to come up.
    if (r.age == r.lifetime - 3) {
        o->FireMg(s, fired, -1, owner.ownerClass, r.power, r.targetX, r.targetY, r.targetZ);
        RemoveMg(s, index);
    }
}
}  // namespace

// The type ranges do not overlap, so the order of the tests is free; a type outside them all is
// left untouched.
void UpdateEnemyStrikeMg(DungeonSession* s, int index, const MgOwner& owner) {
    const int type = s->mgs[index].type;
    if (type >= 10000 && type <= 10499) CloseStrike(s, index, owner);
    else if (type >= 10500 && type <= 10999) SegmentStrike(s, index, owner);
    else if (type == 17000 || type == 17001) BreathCharge(s, index);
    else if (type == 17900 || type == 17901) GlowMark(s, index, owner);
    else if (type == 19000) HealCircle(s, index, owner);
    else if (type == 19400 || type == 19401 || type == 19450) StrengthCircle(s, index, owner);
    else if (type >= 0x5000000 && type <= 0x5FFFFFF) Charge(s, index, owner);
}
