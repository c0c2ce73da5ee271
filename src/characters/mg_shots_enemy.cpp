// The enemies' shots: straight shots, the lily's slow and steered shots and
// their pellets, the seed bomb, poison clouds, lasers and the falling star.
// The Uni blast, the needle line and the sweeping laser are in
// mg_shots_blasts.cpp.
#include "characters/char_state.h"
#include "characters/mg_behaviours.h"
#include "characters/mg_object_kit.h"
#include "characters/mg_shots.h"
#include "core/angle.h"
#include "core/game_state.h"
#include "core/rounding.h"
#include "dungeon/effect_primitives.h"
#include "dungeon/floor_search.h"
#include "dungeon/session.h"
#include "enemies/windy_laser.h"

#include <algorithm>
#include <cmath>

using namespace mgk;

namespace {
// Flies the enemies' projectiles one step per update and decides how each one ends. Most share a
// path: age 0 sets lifetime, heading and barrier, Move advances the record and returns a result
// code, a free result draws the shot and returns, and anything else leads to Hit, a burst effect
// and RemoveMg. The heading is held twice, in radians in work1 for the movement and in turns in
// direction for Hit and effects. It has to be taken before a handler reuses the target fields. A
// barrier of 0 makes the shots that check it burst early.
void StartHeading(MgRecord& r) {
    const double h = HeadingToTarget(r);
    r.work1 = h;
    r.direction = h / kTwoPi;
}

void StraightShot(DungeonSession* s, int index) {
    MgRecord& r = s->mgs[index];
    const int element = 1000 + GetTypeElementCode(r.type - 1);
    if (r.age == 0) {
        r.lifetime = 140;
        StartHeading(r);
        r.work2 = r.work3 = 0.0;
        r.z = 0.75;
        r.barrier = 1;
        Ef(s, r, 564, 3, 220);
        SndNear("shotsmall", r.x, r.y);
    }
    // With the barrier gone the shot skips both Move and Hit and just bursts.
    bool burst = r.barrier == 0;
    if (!burst) {
        // targetZ is the shot's top speed, not a height.
        double speed = r.targetZ;
        // This type hangs still through age 16, then speeds up: 0.08 at age 30, if targetZ allows
        // it.
        if (r.type == 15002) speed = std::max(0.0, std::min(0.006 * r.age - 0.1, r.targetZ));
        // This type creeps at 0.015 on its first update and quickens fast: 0.05 at age 1, 0.14 at
        // age 2, up to targetZ.
        if (r.type == 15006) speed = std::max(0.015, std::min(0.09 * r.age - 0.04, r.targetZ));
        const int result = Move(s, index, false, false, false, 0.15, speed * std::cos(r.work1),
                                speed * std::sin(r.work1), 0.0);
        if (result == kMoveFree) {
            if (Drawn()) {
                EfFollow(s, r, index, 65000, 2);
                EfAt(s, 24100, 0, r.x, r.y, 23.0, 1);
            }
            return;
        }
        // work3 marks the one wall bounce this type gets; a second wall falls through to the
        // burst.
        if (r.type == 15003 && result == kMoveWall && r.work3 == 0.0) {
            r.work3 = 1.0;
            double turns = r.work1 / kTwoPi;
            AdjustMoveForWalls(s, speed, turns, r.x, r.y, 1.0);
            r.work1 = turns * kTwoPi;
            Ef(s, r, element, 3, 30);
            return;
        }
        // The last digit of the type goes to Hit, so 15003 passes 3.
        Hit(s, index, result, false, r.power, r.type % 10, 26, kNoStatus, kSameAsEnemies, r.x, r.y, r.z, 1.0, 0.0,
            0.0, 0.0, 0.1, r.direction, 0.1);
    }
    Ef(s, r, element, 2, 28);
    RemoveMg(s, index);
}

void SlowShot(DungeonSession* s, int index) {
    MgRecord& r = s->mgs[index];
    if (r.age == 0) {
        r.lifetime = 200;
        StartHeading(r);
        // The effect takes whole degrees: a direction of 0.25 turn becomes 90.
        Ef(s, r, 371, 1, TruncToInt(r.direction * 360.0));
        SndEntry(kSndLilyShot, r.x);
    }
    // The speed is constant, so 200 updates at 0.08 carry the shot 16 at most.
    const int result = Move(s, index, false, false, false, 0.3, 0.08 * std::cos(r.work1), 0.08 * std::sin(r.work1), 0.0);
    if (result == kMoveFree) {
        if (Drawn()) {
            EfFollow(s, r, index, 65030, 2);
            EfAt(s, 24100, 0, r.x, r.y, 23.0, 1);
        }
        return;
    }
    Hit(s, index, result, false, r.power, 0, -26, kNoStatus, kSameAsEnemies, r.x, r.y, r.z, 1.0, 0.0, 0.0, 0.0, 0.1,
        r.direction, 0.1);
    Ef(s, r, 320, 2, 30);
    SndEntry(kSndLilyBreak, r.x);
    RemoveMg(s, index);
}

void SteeredBurst(DungeonSession* s, int index) {
    MgRecord& r = s->mgs[index];
    Ef(s, r, 117, 1, 20);
    SndEntry(kSndShotgunBreak, r.x);
    // The pellets are spawned from this record by index with no power argument, so the power is
    // cut first: 50 becomes 20.
    r.power = r.power / 2.5;
    // Eighteen pellets a twentieth of a right-angle pair apart would be uneven, so they sit 20
    // degrees apart, the first along the shot's own direction.
    for (int i = 0; i < 18; ++i) SpawnMgAtMg(s, index, 15022, r.x, r.y, r.z, r.direction + i / 18.0, 0.0, 0.0);
    for (int i = 0; i < 19; ++i) {
        const int q = R(static_cast<long long>(i) - r.age + 9LL * index + PlayFrame);
        Ef(s, r, 1213, 0, 23 + q % 23, (q / 5) % 7, true);
    }
    RemoveMg(s, index);
}

void SteeredShot(DungeonSession* s, int index) {
    MgRecord& r = s->mgs[index];
    if (r.age == 0) {
        r.lifetime = 110;
        StartHeading(r);
        Ef(s, r, 371, 1, TruncToInt(r.direction * 360.0));
        SndEntry(kSndShotgun, r.x);
        r.held = 1;
    }
    // Steering works only at ages 6 to 17 and aims at the stored target point, so this handler
    // must leave targetX and targetY alone. work1 is rebuilt because the movement reads radians.
    if (r.age >= 6 && r.age <= 17) {
        TurnTowards(r.direction, std::atan2(r.targetY - r.y, r.targetX - r.x) / kTwoPi, 0.008);
        r.work1 = kTwoPi * r.direction;
    }
    // A cleared held flag bursts the shot at once, without a Hit of its own.
    if (r.held == 0) {
        SteeredBurst(s, index);
        return;
    }
    const double a = r.age;
    // The first term brakes from 0.18 to 0 at age 7; the second starts at age 8 with 0.002 and
    // reaches its cap of 0.15 at age 25. The shot thus pauses while it begins to turn.
    const double speed = std::max(0.0, 0.18 - 0.18 * a / 7.0) + std::min(std::max(0.009 * a - 0.07, 0.0), 0.15);
    const int result = Move(s, index, false, false, false, 0.36, speed * std::cos(r.work1),
                            speed * std::sin(r.work1), 0.0);
    if (result == kMoveFree) {
        if (Drawn()) {
            EfFollow(s, r, index, 65031, 1);
            EfAt(s, 24100, 0, r.x, r.y, 36.0, 1);
        }
        if (r.age % 3 == 0) Ef(s, r, 1213, 1, 19, R(r.age) % 5, true);
        return;
    }
    Hit(s, index, result, false, r.power, 6, -26, kNoStatus, kSameAsEnemies, r.x, r.y, r.z, 1.0, 0.0, 0.0, 0.0,
        0.12, r.direction, 0.08);
    // Both endings go through the burst, so pellets fly whether or not the hit landed.
    SteeredBurst(s, index);
}

void Pellet(DungeonSession* s, int index) {
    MgRecord& r = s->mgs[index];
    if (r.age == 0) {
        r.lifetime = 120;
        // targetX carries the direction in turns that the burst gave this pellet.
        r.direction = r.targetX;
        r.work1 = kTwoPi * r.targetX;
        const int q = R(13LL * index - r.age + PlayFrame);
        // Speeds differ from pellet to pellet, from 0.06 to just over 0.1, which breaks up the
        // ring.
        r.work2 = 0.06 + 0.043 * (q % 39) / 39.0;
        r.barrier = 2;
    }
    if (r.barrier != 0) {
        const int result = Move(s, index, false, false, false, 0.29, r.work2 * std::cos(r.work1),
                                r.work2 * std::sin(r.work1), 0.0);
        if (result == kMoveFree) {
            if (Drawn()) {
                EfFollow(s, r, index, 65035, 1);
                EfAt(s, 24100, 0, r.x, r.y, 18.0, 1);
            }
            return;
        }
        Hit(s, index, result, false, r.power, 6, -26, kNoStatus, kSameAsEnemies, r.x, r.y, r.z, 1.0, 0.0, 0.0, 0.0,
            0.12, r.direction, 0.08);
    }
    Ef(s, r, 1006, 2, 28);
    RemoveMg(s, index);
}

void SeedBombExplode(DungeonSession* s, int index) {
    MgRecord& r = s->mgs[index];
    // Hit is given no single target here, only the area round the bomb; the extra sound plays only
    // if something was hit.
    if (Hit(s, index, kNone, false, r.power * 130.0, 1, -26, 21, kSameAsEnemies, r.x, r.y, r.z, 0.15, 0.8, -100.0,
            0.51, 0.004, -100.0, 0.27))
        Snd("mg_darkballhit", r.x);
    EfFollow(s, r, index, 22020, 2);
    EfAt(s, 202, 0, r.x, r.y, 300.0, 20, 2);
    SndEntryNear(kSndAlraBomb, r.x, r.y);
    EfAt(s, 3011, 3, r.x, r.y, 8.0, 3);
    RemoveMg(s, index);
}

void SeedBomb(DungeonSession* s, int index) {
    MgRecord& r = s->mgs[index];
    if (r.age == 0) {
        const int q = R(13LL * index + PlayFrame);
        const int flight = 40 + q % 20;
        r.lifetime = 150 + q % 60;
        const double d = std::hypot(r.targetX - r.x, r.targetY - r.y);
        StartHeading(r);
        // 0.002125 is half the fall of 0.00425 per update, so the arc comes back to about targetZ
        // after flight updates. A level throw with a flight of 40 starts at 0.085.
        r.work3 = (r.targetZ - r.z) / flight + 0.002125 * flight;
        // The flight covers only 70 percent of the distance, leaving the rest to the bounces: 8
        // away in 40 updates gives 0.14. The clamp keeps very near and very far throws within
        // bounds.
        r.work2 = std::clamp(0.7 * d / flight, 0.068, 0.155);
        // The target has been used up, so targetX now counts bounces and targetY is the spin
        // angle.
        r.targetX = 0.0;
        r.targetY = kTwoPi * (q % 73) / 73.0;
        r.barrier = 1;
    }
    if (r.barrier == 0) {
        SeedBombExplode(s, index);
        return;
    }
    const int result = Move(s, index, false, false, false, 0.35, r.work2 * std::cos(r.work1),
                            r.work2 * std::sin(r.work1), r.work3);
    // Gravity and spin last until the third bounce; after that the bomb only slides, and friction
    // stops it at exactly 0 instead of swinging past.
    if (r.targetX < 3.0) {
        r.work3 -= 0.00425;
        r.targetY += 0.006 * kPi * (6.0 - r.targetX) / 6.0;
    } else {
        r.work2 = r.work2 > 0.022 ? r.work2 - 0.022 : r.work2 < -0.022 ? r.work2 + 0.022 : 0.0;
    }
    const bool character = result >= 0;
    if (result == kMoveBelowFloor && r.targetX < 3.0) {
        r.targetX += 1.0;
        r.z = 0.0;
        r.work2 *= 0.5;
        r.work3 *= -0.5;
        // The third bounce ends the vertical motion and leaves a tenth of the forward speed it
        // came in with.
        if (r.targetX >= 3.0) {
            r.work3 = 0.0;
            r.work2 *= 0.2;
        }
        Snd("throwfall", kNoPos);
    } else if (result == kMoveBelowFloor || result == kMoveWall || (character && r.age >= 20)) {
        double turns = r.work1 / kTwoPi;
        AdjustMoveForWalls(s, r.work2, turns, r.x, r.y, 0.4);
        r.work1 = turns * kTwoPi;
        r.direction = turns;
    }
    // Warning effects show on even ages in the last 30 updates, scattered within 0.8 of the bomb
    // on each axis. With lifetime 150 they begin at age 120.
    if (r.lifetime - r.age - 1 < 30 && r.age % 2 == 0) {
        const int q = R(13LL * index + SceneFrameCount);
        EfAt(s, 571 + q % 2, 0, r.x - 0.8 + 1.6 * (q % 133) / 133.0, r.y - 0.8 + 1.6 * (q % 143) / 143.0,
             r.z - 0.8 + 1.6 * (q % 162) / 162.0, 160);
        EfAt(s, 522, 0, r.x - 0.8 + 1.6 * (q % 153) / 153.0, r.y - 0.8 + 1.6 * (q % 193) / 193.0,
             r.z - 0.8 + 1.6 * (q % 210) / 210.0, 200, 1, true);
    }
    // The bomb must explode on its last update, or the lifetime would end it without a blast.
    if (r.age == r.lifetime - 1) {
        SeedBombExplode(s, index);
        return;
    }
    if (Drawn()) {
        EfFollow(s, r, index, 65040, 2);
        EfAt(s, 24100, 0, r.x, r.y, 50.0, 1);
    }
}

void PoisonCloud(DungeonSession* s, int index) {
    MgRecord& r = s->mgs[index];
    const bool mash = r.type == 15060;
    if (r.age == 0) {
        r.lifetime = mash ? 150 : 130;
        StartHeading(r);
        r.z = 0.75;
        r.barrier = 1;
    }
    const double a = r.age;
    // The cloud slows to a drift: type 15060 reaches its floor of 0.01 at age 12, the other type
    // 0.02 at age 32.
    const double speed = mash ? std::max(0.01, 0.3 - 0.025 * a) : std::max(0.02, 0.18 - 0.005 * a);
    const int result = Move(s, index, false, false, false, 0.45, speed * std::cos(r.work1), speed * std::sin(r.work1), 0.0);
    // Only a character bursts the cloud by contact; a wall result does not.
    bool burst = result >= 0;
    // In the last 45 updates the cloud no longer calls Hit, though touching a character still
    // bursts it. With lifetime 150 the last test is at age 105.
    if (r.age <= r.lifetime - 45) {
        const bool hit = Hit(s, index, result, false, r.power, 0, mash ? 15 : 2, mash ? 19 : 20, kSameAsEnemies, r.x,
                             r.y, r.z, 1.0, 0.45, -100.0, -100.0, 0.03, r.direction, 0.005);
        burst = burst || hit || r.barrier == 0;
    }
    if (burst) {
        Ef(s, r, 1023, 2, 26, 0, true);
        RemoveMg(s, index);
        return;
    }
    if (r.age < r.lifetime - 1 && Drawn()) {
        EfFollow(s, r, index, 65060, 2);
        EfAt(s, 24100, 0, r.x, r.y, 23.0, 1);
    }
}

void Laser(DungeonSession* s, int index, const MgOwner& owner) {
    MgRecord& r = s->mgs[index];
    if (r.age == 0) {
        r.lifetime = 140;
        r.z = r.targetZ = 0.75;
        StartHeading(r);
        // Without an owner work3 keeps whatever the record held.
        if (owner.character) r.work3 = kTwoPi * owner.character->facing;
        r.held = 1;
    }
    // The flag drops before the beam point is worked out, as that call is handed the whole record.
    if (r.age == 45) r.held = 0;
    double px = r.x, py = r.y;
    GetWindyLaserPoint(&px, &py, r.age, r);
    // The beam stops hurting 30 updates before it ends, at age 110, but is still drawn.
    if (r.age < r.lifetime - 30)
        Hit(s, index, kNone, true, r.power, 6, -26, kNoStatus, kSameAsEnemies, px, py, r.z, 1.0, 0.28, -100.0, 0.12,
            0.08, r.direction, 0.009);
    if (Drawn()) EfFollow(s, r, index, 65080, 3);
}

void FallingStar(DungeonSession* s, int index) {
    MgRecord& r = s->mgs[index];
    if (r.age == 0) {
        r.lifetime = 120;
        r.barrier = 1;
        r.targetZ = 0.02;
        SndEntryNear(kSndStarFall, r.x, r.y);
    }
    // targetZ is the vertical speed: the star rises slightly for four updates, then falls faster
    // and faster, straight down.
    r.targetZ -= 0.00425;
    const int result = Move(s, index, false, false, false, 0.35, 0.0, 0.0, r.targetZ);
    // Any contact, or a barrier no longer at 1, goes on to the hit and the explosion.
    if (r.barrier == 1 && result == kMoveFree) {
        if (Drawn()) {
            EfFollow(s, r, index, 65090, 2);
            EfAt(s, 24100, 0, r.x, r.y, 50.0, 1);
        }
        return;
    }
    Hit(s, index, result, false, r.power, 1, -26, kNoStatus, kSameAsEnemies, r.x, r.y, r.z, 0.15, 0.9, -100.0, 0.21,
        0.004, -100.0, 0.27);
    EfFollow(s, r, index, 22020, 2);
    EfAt(s, 202, 0, r.x, r.y, 250.0, 20, 2);
    SndEntryNear(kSndAlraBomb, r.x, r.y);
    EfAt(s, 3011, 3, r.x, r.y, 6.0, 3);
    RemoveMg(s, index);
}
}  // namespace

// Types not named here go on to the blast handler, which ignores those it does not know.
void UpdateEnemyShotMg(DungeonSession* s, int index, const MgOwner& owner) {
    const int type = s->mgs[index].type;
    if (type >= 15001 && type <= 15006) StraightShot(s, index);
    else if (type == 15020) SlowShot(s, index);
    else if (type == 15021) SteeredShot(s, index);
    else if (type == 15022) Pellet(s, index);
    else if (type == 15030) SeedBomb(s, index);
    else if (type == 15060 || type == 15061) PoisonCloud(s, index);
    else if (type == 15080 || type == 15081) Laser(s, index, owner);
    else if (type == 15090) FallingStar(s, index);
    else UpdateEnemyBlastMg(s, index, owner);
}
