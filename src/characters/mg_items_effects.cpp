// What items release: the bomb cake, the launcher's tear shot, the drain
// burst and its life orbs. The rainbow strike is in mg_items_barrage.cpp.
#include "characters/char_state.h"
#include "characters/char_state_db.h"
#include "characters/mg_behaviours.h"
#include "characters/mg_items.h"
#include "characters/mg_object_kit.h"
#include "core/angle.h"
#include "core/game_state.h"
#include "core/rounding.h"
#include "dungeon/floor_search.h"
#include "dungeon/map_effects.h"
#include "dungeon/session.h"

#include <algorithm>
#include <cmath>

using namespace mgk;

namespace {
// Radians per update, equal to 0.012 of a turn. BombCake's fading spin starts from the same 0.012,
// so the two must change together or the rotation jumps on landing.
constexpr double kCakeSpin = 0.07539822369;

// touched is the character the cake ran into, or kNone when the fuse or the barrier set it off.
// The record is removed at the end, so callers must return at once.
void CakeExplode(DungeonSession* s, int index, const MgOwner& owner, int touched) {
    MgRecord& r = s->mgs[index];
    const int saved = r.ownerCode;
    // The changed owner code holds for the Hit call alone and is put back straight after. The 270
    // stands where other hits here pass kSameAsEnemies, so this blast has a separate, lower figure
    // there.
    r.ownerCode = owner.index + kOwnerClassFree;
    Hit(s, index, touched, false, 600.0 * r.power, 1, 26, 6, 270.0 * r.power, r.x, r.y, r.z, 1.0, 4.5, 0.8, 4.5,
        0.39, -100.0, 0.31);
    r.ownerCode = saved;
    EfAt(s, 3011, 3, r.x, r.y, 10.0, 35, 12);
    EfAt(s, 3011, 3, r.x, r.y, 23.0, 13);
    SndNear("bomb_cake", r.x, r.y);
    Ef(s, r, 10002, 1);
    Ef(s, r, 22011, 0, 10);
    Ef(s, r, 22010, 0, 35);
    EfAt(s, 200, 0, r.x, r.y, 900.0, 18);
    EfAt(s, 3000, 3, 160.0, 0.0, 0.0, 6);
    RemoveMg(s, index);
}

void Sparkles(DungeonSession* s, const MgRecord& r, int index) {
    const int v = R(13LL * index + SceneFrameCount);
    // Spreads one value into offsets from -2.2 to just under 2.2, with a different modulus for
    // each axis. Multiplying by 4.4 first keeps the division in floating point.
    auto off = [&](int m) { return 4.4 * (v % m) / m - 2.2; };
    EfAt(s, 571 + v % 2, 1, r.x + off(133), r.y + off(143), r.z + off(162), 200);
    EfAt(s, 522, 1, r.x + off(153), r.y + off(193), r.z + off(210), 290, 0, true);
}

// Runs in two stages, told apart by the bounce count in targetX. Below three bounces the cake
// flies under gravity; from the third it slides to a stop and burns a fuse. Touching a character
// or losing its barrier explodes it in either stage.
void BombCake(DungeonSession* s, int index, const MgOwner& owner) {
    MgRecord& r = s->mgs[index];
    const double sense = index % 2 == 1 ? 1.0 : -1.0;
    if (r.age == 0) {
        r.lifetime = 550;
        StartThrownArc(r, 0.08);
        r.targetY = (R(SceneFrameCount % 127) % 443) / 443.0 * kTwoPi;
        r.barrier = 2;
        Snd("throwbomb", kNoPos);
    }
    if (r.barrier == 0) {
        CakeExplode(s, index, owner, kNone);
        return;
    }
    if (r.targetX < 3.0) {
        // work2 is the pitch in turns, while work1 is the heading in radians. At -0.25 the cake
        // falls straight down, so gravity adds to the speed and the pitch is left alone.
        WrapTurnInPlace(r.work2);
        if (r.work2 == -0.25) r.work3 += 0.0042;
        else StepMgBounce(r.work2, r.work3, 0.0042);
        r.targetY += sense * kCakeSpin;
    } else {
        // Slows by 0.06 an update without crossing zero: 0.10 becomes 0.04 and then 0.
        r.work3 = r.work3 > 0.06 ? r.work3 - 0.06 : r.work3 < -0.06 ? r.work3 + 0.06 : 0.0;
        if (r.age < 30) r.targetY += sense * (30 - r.age) * 0.012 / 30.0 * kTwoPi;
        // Updates left on the fuse. With the lifetime of 130 set on landing, the warning sounds at
        // age 69, sparkles start at age 110 and the blast comes at age 129.
        const int n = r.lifetime - r.age - 1;
        if (n == 0) {
            CakeExplode(s, index, owner, kNone);
            return;
        }
        if (n == 60) {
            Snd("bomb_cakepre", kNoPos);
            EfFollow(s, r, index, 10001, 1);
        }
        if (n < 20) Sparkles(s, r, index);
    }
    const double c = std::cos(kTwoPi * r.work2);
    const int result = Move(s, index, false, true, false, 0.89, r.work3 * std::cos(r.work1) * c,
                            r.work3 * std::sin(r.work1) * c, r.work3 * std::sin(kTwoPi * r.work2));
    if (result >= 0) {
        CakeExplode(s, index, owner, result);
        return;
    }
    if ((result == kMoveWall || result == kMoveBelowFloor) && r.work3 >= 0.0) {
        if (result == kMoveWall) {
            // The wall adjustment works on horizontal speed and on turns, so both values are
            // converted for the call and back again. A vertical path has c = 0 and keeps its
            // speed, which avoids dividing by zero.
            double horizontal = r.work3 * c;
            double turns = r.work1 / kTwoPi;
            AdjustMoveForWalls(s, horizontal, turns, r.x, r.y, 0.4);
            r.work1 = turns * kTwoPi;
            r.direction = turns;
            if (c != 0.0) r.work3 = horizontal / c;
        } else if (r.targetX < 3.0) {
            // The floor bounce lifts the cake just clear of the floor, mirrors its pitch and keeps
            // 80% of its speed. The third bounce restarts the age to time the fuse and levels the
            // pitch for the slide.
            r.z = 0.03;
            r.targetX += 1.0;
            r.work2 = -r.work2;
            r.work3 *= 0.8;
            if (r.targetX >= 3.0) {
                r.age = 0;
                r.lifetime = 130;
                r.work2 = 0.0;
            }
            Snd("throwfall", kNoPos);
        }
    }
    if (Drawn()) {
        EfFollow(s, r, index, 10000, 2);
        EfAt(s, 24100, 0, r.x, r.y, 40.0, 1);
    }
}

// Covers 7 steps of 0.32, or 2.24, in an update; testing each short step catches targets that one
// long move could pass over. Characters do not stop the shot, so it pierces them and may strike
// one on several steps. Unlike the thrown arcs, work2 is in radians here.
void TearShot(DungeonSession* s, int index, const MgOwner& owner) {
    MgRecord& r = s->mgs[index];
    if (r.age == 0) {
        r.lifetime = 20;
        r.work1 = HeadingToTarget(r);
        r.direction = r.work1 / kTwoPi;
        r.work2 = std::atan2(r.targetZ - r.z, std::hypot(r.targetX - r.x, r.targetY - r.y));
        SndMade(kSndTearShot, "Ntear_shot", r.x);
    }
    bool ends = false;
    const double c = std::cos(r.work2);
    for (int step = 0; step < 7; ++step) {
        const int result = Move(s, index, false, false, false, 1.9, 0.32 * std::cos(r.work1) * c,
                                0.32 * std::sin(r.work1) * c, 0.32 * std::sin(r.work2), 0.8);
        if (result >= 0 && result != owner.index) {
            Hit(s, index, result, false, 10.0 * r.power, 5, 26, 42, kSameAsEnemies, r.x, r.y, r.z, 0.8, -100.0,
                -100.0, -100.0, 0.0, 0.0, 0.0);
        } else if (result == kMoveWall || result == kMoveBelowFloor) {
            // Only noted here, because the remaining steps still use the record; the removal waits
            // until the loop is done.
            ends = true;
        }
    }
    Ef(s, r, 10020, 2);
    if (ends) RemoveMg(s, index);
}

// Does its work in a single update and removes itself. targetX is not a place but the reach of the
// search; the rolling bomb passes 17.0 there.
void DrainBurst(DungeonSession* s, int index, const MgOwner& owner) {
    MgRecord& r = s->mgs[index];
    SndMade(kSndDrainBurst, "Nhstl_bomb", r.x);
    CharState** found[65] = {};
    const int n = s->FindCharactersInArea(found, 64, false, owner.hitsHeroine ? 1 : 0, 0,
                                          owner.hitsEnemies ? 65535 : 0, owner.character, r.x, r.y, r.z, 0.2, 0.0,
                                          r.targetX, 0.0);
    for (int i = 0; i < n; ++i) {
        // The results point at character slots, not at characters, so a slot found empty by now is
        // skipped.
        CharState* c = *found[i];
        if (!c) continue;
        const int before = c->hp;
        if (!Hit(s, index, c->id, false, r.power, 5, 0, kNoStatus, kSameAsEnemies, r.x, r.y, r.z, 1.0, -100.0, 0.0,
                 100.0, 0.007, -100.0, 0.11))
            continue;
        // Health below zero is not counted. A target with 30 left that drops to -20 lost 30, and
        // its orb carries 0.4 of that, 12.
        const int loss = before - std::max(0, c->hp);
        if (loss > 0)
            SpawnMg(s, 5017, r.ownerCode, 0.4 * loss, c->x, c->y, c->z + (c->stats ? c->stats->radius : 0.0), r.x,
                    r.y, r.z);
    }
    EfAt(s, 3000, 3, 100.0, 0.0, 0.0, 2);
    EfAt(s, 3000, 3, 100.0, 0.0, 0.0, 2, 4, true);
    EfAt(s, 3000, 3, 100.0, 0.0, 0.0, 5, 8, true);
    Ef(s, r, 1241, 2, 90, 2);
    Ef(s, r, 10081, 0, 100);
    EfAt(s, 3010, 3, 19.0, 19.0, 0.0, 5);
    RemoveMg(s, index);
}

// The spawn target is the centre of the burst, so the orb first flies away from it and steeply
// upwards, then curves round to the owner.
void LifeOrb(DungeonSession* s, int index, const MgOwner& owner) {
    MgRecord& r = s->mgs[index];
    CharState* o = owner.character;
    if (!o) {  // nobody left to heal
        RemoveMg(s, index);
        return;
    }
    if (r.age == 0) {
        r.lifetime = 450;
        r.work1 = std::atan2(r.y - r.targetY, r.x - r.targetX);
        r.direction = r.work1 / kTwoPi;
        r.work2 = std::atan2(r.z - r.targetZ + 9.8, std::hypot(r.x - r.targetX, r.y - r.targetY));
        r.work3 = -0.132;
        Ef(s, r, 241, 2, 30);
        Ef(s, r, 101, 2, 25);
    }
    // The speed used is the absolute value, so the climb from -0.132 to 0.22 first slows the orb
    // almost to rest and then speeds it up, without reversing its course.
    r.work3 = r.work3 < 0.22 ? std::min(0.22, r.work3 + 0.025) : std::max(0.22, r.work3 - 0.025);
    const double speed = std::fabs(r.work3);
    r.x += speed * std::cos(r.work1) * std::cos(r.work2);
    r.y += speed * std::sin(r.work1) * std::cos(r.work2);
    r.z += speed * std::sin(r.work2);
    // Distance in y counts double and height is ignored: 0.5 in x with 0.1 in y gives 0.7 and
    // arrives, while 0.3 in y gives 1.1 and does not.
    if (std::fabs(r.x - o->x) + 2.0 * std::fabs(r.y - o->y) < 0.9) {
        // The fraction is dropped, so an orb from a loss of 12 carries 4.8 and heals 4.
        o->ChangeHp(TruncToInt(r.power), false, false);
        Snd("item01", kNoPos);
        PlaceMapEffect(s, 1, 64920, o->x, o->y, o->z, index, 0, true);
        RemoveMg(s, index);
        return;
    }
    // The integer division raises the turning rate in stages of 70 ages, which tightens the curve
    // of an orb still circling. At age 140 with work3 positive the step is 0.051.
    const double step = 0.005 + 0.018 * (r.age / 70) + (r.work3 >= 0.0 ? 0.01 : 0.0);
    TurnTowardsRadians(r.work1, std::atan2(o->y - r.y, o->x - r.x), step);
    TurnTowardsRadians(r.work2, std::atan2(o->z - r.z, std::hypot(o->x - r.x, o->y - r.y)), step);
    r.direction = r.work1 / kTwoPi;
    if (r.age % 16 == 0) Ef(s, r, 740, 0, 6, 3);
    if (Drawn()) EfFollow(s, r, index, 10082, 1);
}
}  // namespace

// The aim must be read before the target fields are reused: from here on targetX counts floor
// bounces and targetY is the spin angle. targetZ is left as it was. The pitch aims 0.6 above the
// target and is stored in turns.
void StartThrownArc(MgRecord& r, double speed) {
    r.work1 = HeadingToTarget(r);
    r.direction = r.work1 / kTwoPi;
    r.work2 = std::atan2(r.targetZ + 0.6 - r.z, std::hypot(r.targetX - r.x, r.targetY - r.y)) / kTwoPi;
    r.work3 = speed;
    r.targetX = 0.0;
    r.targetY = (R(SceneFrameCount % 127) % 443) / 443.0 * kTwoPi;
}

// Moves first and applies gravity afterwards. Walls and floor are dealt with here, but a character
// touched is only reported through the result. The age is left alone, so the caller's own timer
// decides the end.
int StepThrownArc(DungeonSession* s, int index, double gravity, double spin) {
    MgRecord& r = s->mgs[index];
    const double c = std::cos(kTwoPi * r.work2);
    const int result = Move(s, index, false, true, false, 0.89, r.work3 * std::cos(r.work1) * c,
                            r.work3 * std::sin(r.work1) * c, r.work3 * std::sin(kTwoPi * r.work2));
    if (r.targetX < 3.0) {
        WrapTurnInPlace(r.work2);
        if (r.work2 == -0.25) r.work3 += gravity;
        else StepMgBounce(r.work2, r.work3, gravity);
        r.targetY += index % 2 == 1 ? spin : -spin;
        if (result == kMoveBelowFloor) {
            r.z = 0.03;
            r.targetX += 1.0;
            r.work2 = -r.work2;
            r.work3 *= 0.8;
            if (r.targetX >= 3.0) r.work2 = 0.0;
            Snd("throwfall", kNoPos);
        } else if (result == kMoveWall) {
            // Gravity has changed the pitch since the move, so the cosine is taken again before
            // the speed is split and rebuilt.
            const double ce = std::cos(kTwoPi * r.work2);
            double horizontal = r.work3 * ce;
            double turns = r.work1 / kTwoPi;
            AdjustMoveForWalls(s, horizontal, turns, r.x, r.y, 0.4);
            r.work1 = turns * kTwoPi;
            r.direction = turns;
            if (ce != 0.0) r.work3 = horizontal / ce;
        }
    } else {
        r.work3 = r.work3 > 0.06 ? r.work3 - 0.06 : r.work3 < -0.06 ? r.work3 + 0.06 : 0.0;
    }
    return result;
}

// Some of these are spawned by other items: the launcher fires 5004, the rolling bomb ends in
// 5016, and 5016 sends out 5017 for the health it took.
void UpdateItemEffectMg(DungeonSession* s, int index, const MgOwner& owner) {
    switch (s->mgs[index].type) {
    case 8000: BombCake(s, index, owner); break;
    case 5004: TearShot(s, index, owner); break;
    case 5016: DrainBurst(s, index, owner); break;
    case 5017: LifeOrb(s, index, owner); break;
    case 5070: UpdateRainbowStrikeMg(s, index); break;
    default: break;
    }
}
