// Fire and ice effects: fireball, fire column, meteor and ice flower.
#include "characters/mg_behaviours.h"
#include "characters/mg_contact.h"
#include "characters/mg_motion.h"
#include "characters/mg_spell_common.h"
#include "core/angle.h"
#include "dungeon/floor_search.h"
#include "dungeon/session.h"

#include <algorithm>
#include <cmath>

namespace {
NamedSound FireballSound{"mg_fireball"}, FireballBreak{"mg_fireball_break"};
NamedSound DarkBallHit{"mg_darkballhit"}, FireColumn{"mg_firecolumn"};
NamedSound MeteorBreak{"mg_meteorbreak"};
NamedSound HitFreeze{"hitfreeze"}, IceFlower{"mg_iceflower"};

// 4010, 4030, 4050 and 4130 leave a remainder of 10 and count as upgraded; 4000, 4020, 4040 and
// 4120 leave 0.
bool Upgraded(int type) { return type % 20 >= 10; }

// Moves along heading work1 and elevation work2, so AimAtTarget must have run at age 0. The result
// is the struck character's index, kMoveFree, or another code for what got in the way.
int MoveAlong(DungeonSession* s, int index, double speed, double contact) {
    MgRecord& r = s->mgs[index];
    const double h = r.work1, v = r.work2;
    return MoveAndCollide(s, r.ownerCode, index, r.x, r.y, r.z, false, false, false, contact,
                          speed * std::cos(h) * std::cos(v), speed * std::sin(h) * std::cos(v), speed * std::sin(v),
                          0.5);
}

void AimAtTarget(MgRecord& r) {
    r.work1 = HeadingToTarget(r);
    r.direction = r.work1 / kTwoPiMg;
    r.work2 = ElevationToTarget(r);
}

// Takes a struck character, a wall or floor result, or -1 when an upgraded ball runs out of time.
// It ends by removing the record, so the caller has to return at once.
void ExplodeFireball(DungeonSession* s, int index, int struck) {
    MgRecord& r = s->mgs[index];
    const bool up = Upgraded(r.type);
    const bool character = struck >= 0 && struck < kSessionCharacterCount && s->characters[struck];
    // The nearer the struck character, the higher the lift: distance 0.1 gives m 0.3 and lift
    // 0.21, distance 0.4 gives only 0.06. Without a character the distance counts as 0, which
    // gives 0.26.
    const double m = std::max(0.0, 0.4 - (character ? GetDistanceToCharacter(s, struck, r.x, r.y) : 0.0));
    MgHit hit = HitAt(r);
    hit.full = struck;
    hit.power = (up ? 360.0 : 210.0) * r.power;
    hit.kind = 1;
    hit.cooldown = -26;
    hit.reach = 2.0;
    hit.scale = 0.4;
    hit.knockback = 1.9;
    hit.lift = 0.5 * m + 0.06;
    hit.direction = r.direction;
    hit.last = 0.3;
    DealMgHit(s, index, hit);
    PlaceMapEffect(s, 2, 601, r.x, r.y, r.z, 10, 4, true);
    PlaceMapEffect(s, 2, 602, r.x, r.y, r.z, 20, 6, true);
    PlaceMapEffect(s, 1, 601, r.x, r.y, r.z, 40, 10, true);
    PlaceMapEffect(s, 0, 22010, r.x, r.y, r.z, 35, 0, false);
    PlaceMapEffect(s, 0, 22011, r.x, r.y, r.z, 17, 0, false);
    PlaceMapEffect(s, 3, 3011, r.x, r.y, 8.0, 10, 0, false);
    FireballBreak.Request(r.x);
    RemoveMg(s, index);
}

void Fireball(DungeonSession* s, int index) {
    MgRecord& r = s->mgs[index];
    const bool up = Upgraded(r.type);
    if (r.age == 0) {
        r.lifetime = up ? 140 : 75;
        AimAtTarget(r);
        PlaceMapEffect(s, 1, 602, r.x, r.y, r.z, 40, 2, false);
        PlaceMapEffect(s, 1, 601, r.x, r.y, r.z, 60, 0, false);
        PlaceMapEffect(s, 1, 571, r.x, r.y, r.z, 460, 0, true);
        PlaceMapEffect(s, 1, 512, r.x, r.y, r.z, 410, 0, true);
        FireballSound.Request(r.x);
    }
    // Speed grows with age from 0, so the ball stands still on its first frame. An upgraded ball
    // reaches its cap of 0.36 at age 60; a plain one has none and is at 0.444 by age 74.
    double speed = r.age * 0.006;
    if (up) {
        speed = std::min(speed, 0.36);
        if (r.age == r.lifetime - 1) return ExplodeFireball(s, index, -1);
        // The target search is centred 3.5 ahead of the ball, which favours what lies in its path.
        // When the line to that point is blocked, it is centred on the ball instead, so the search
        // does not start from behind a wall.
        double ax = r.x + 3.5 * std::cos(r.work1) * std::cos(r.work2);
        double ay = r.y + 3.5 * std::sin(r.work1) * std::cos(r.work2);
        double az = r.z + 3.5 * std::sin(r.work2);
        if (!IsLineClear(s, r.x, r.y, ax, ay, false)) ax = r.x, ay = r.y, az = r.z;
        double fx = 0, fy = 0, fz = 0;
        if (FindMgTarget(s, r.ownerCode, fx, fy, fz, true, 6.5, ax, ay, az, 0, 0, 0)) {
            const double wantH = std::atan2(fy - r.y, fx - r.x);
            const double wantV = std::atan2(fz - r.z, std::hypot(fx - r.x, fy - r.y));
            // Steering is weak at first and then tightens: 0.003 radians a frame up to age 18,
            // 0.008 at age 38 and 0.013 from age 58 on.
            const double step = 0.003 + 0.01 * std::clamp((r.age - 18) / 40.0, 0.0, 1.0);
            TurnTowardsRadians(r.work1, wantH, step);
            TurnTowardsRadians(r.work2, wantV, step);
            // Kept in step with the turned heading because the explosion pushes along direction.
            r.direction = r.work1 / kTwoPiMg;
        }
    }
    const int res = MoveAlong(s, index, speed, 0.4);
    if (res != kMoveFree) return ExplodeFireball(s, index, res);
    if (r.age % 7 == 0) PlaceMapEffect(s, 0, up ? 22002 : 22001, r.x, r.y, r.z, 4, 0, false);
    if (DrawnFrame()) PlaceMapEffect(s, 2, 22000, r.x, r.y, r.z, r.age, 0, false);
}

// Jumps 0.6 every fifth frame and hits where it lands; on the frames between, only an upgraded
// column does anything, turning towards a target. A wall weakens the column but does not end it.
void FireColumn4020(DungeonSession* s, int index) {
    MgRecord& r = s->mgs[index];
    const bool up = Upgraded(r.type);
    if (r.age == 0) {
        r.lifetime = up ? 100 : 60;
        // direction is in radians here, unlike the turns that AimAtTarget stores; targetX holds
        // the heading in turns.
        r.direction = r.targetX * kTwoPiMg;
    }
    if (up) {
        double fx = 0, fy = 0, fz = 0;
        if (FindMgTarget(s, r.ownerCode, fx, fy, fz, false, 6.5, r.x + 4 * std::cos(r.direction),
                         r.y + 4 * std::sin(r.direction), r.z, 0, 0, 0))
            TurnTowardsRadians(r.direction, std::atan2(fy - r.y, fx - r.x), 0.0021);
    }
    // The steering above comes before this return, so an upgraded column can turn 0.0021 radians
    // on each frame, 0.0105 from one jump to the next.
    if (r.age % 5 != 0) return;
    int status = 21;
    const int res = MoveAndCollide(s, r.ownerCode, index, r.x, r.y, r.z, false, false, false, 0.0,
                                   0.6 * std::cos(r.direction), 0.6 * std::sin(r.direction), 0.0, 0.5);
    // A blocked jump lowers the power for good but drops the status for this hit only; two blocked
    // jumps leave 0.65 * 0.65 = 0.4225 of the power.
    if (res == kMoveWall || res == kMoveBelowFloor) {
        r.power *= 0.65;
        status = -1;
    }
    MgHit hit = HitAt(r);
    hit.power = 50.0 * r.power;
    hit.kind = 1;
    hit.cooldown = 5;
    hit.status = status;
    hit.heroinePower = 90.0 * r.power;
    hit.heightWeight = 0.15;
    hit.reach = 2.0;
    hit.scale = -100.0;
    hit.knockback = 0.51;
    hit.lift = 0.07;
    hit.last = 0.09;
    if (DealMgHit(s, index, hit)) {
        DarkBallHit.Request(r.x);
        // Lowered after the hit, so the loss counts from the next jump on.
        r.power *= 0.9;
    }
    PlaceFollowing(s, index, 2, 22020, r.x, r.y, r.z);
    PlaceMapEffect(s, 0, 401, r.x, r.y, r.z, 4, 3, false);
    PlaceMapEffect(s, 0, 462, r.x, r.y, r.z, 10, 8, false);
    PlaceMapEffect(s, 0, 202, r.x, r.y, 268.8, 3, 2, false);
    PlaceMapEffect(s, 3, 3011, r.x, r.y, 8.0, 3, 0, false);
    RequestPooled(FireColumn, 5, r.x);
}

void Meteor(DungeonSession* s, int index) {
    MgRecord& r = s->mgs[index];
    const bool up = Upgraded(r.type);
    if (r.age == 0) {
        r.lifetime = 200;
        // The target fields are both the search centre and the output, so this has to come before
        // AimAtTarget fixes the line of flight.
        if (up) FindMgTarget(s, r.ownerCode, r.targetX, r.targetY, r.targetZ, false, 5.5, r.targetX, r.targetY,
                             r.targetZ, 0, 0, 0);
        AimAtTarget(r);
    }
    const int res = MoveAlong(s, index, 0.81, 0.6);
    // While the way is free the meteor only flies and draws; any other result is the impact, which
    // happens once because the record is then removed.
    if (res == kMoveFree) {
        if (DrawnFrame()) PlaceMapEffect(s, 0, r.age % 2 == 0 ? 461 : 462, r.x, r.y, r.z, 4, 0, true);
        PlaceFollowing(s, index, 0, 22041, r.x, r.y, r.z);
        PlaceFollowing(s, index, 2, 22040, r.x, r.y, r.z);
        return;
    }
    MgHit hit = HitAt(r);
    hit.full = res;
    // An upgraded meteor uses 197.4, less per impact than the plain 282.
    hit.power = (up ? 0.7 * 282.0 : 282.0) * r.power;
    hit.kind = 1;
    hit.cooldown = -26;
    hit.status = 22;
    hit.reach = 4.0;
    hit.scale = 0.8;
    hit.knockback = 0.8;
    hit.lift = 0.14;
    hit.last = 0.06;
    DealMgHit(s, index, hit);
    PlaceMapEffect(s, 0, 601, r.x, r.y, r.z, 10, 4, false);
    PlaceMapEffect(s, 0, 602, r.x, r.y, r.z, 25, 6, false);
    PlaceMapEffect(s, 1, 621, r.x, r.y, r.z, 50, 10, true);
    PlaceMapEffect(s, 1, 621, r.x, r.y, r.z, 130, 2, true);
    PlaceMapEffect(s, 1, 641, r.x, r.y, r.z, 230, 0, true);
    PlaceMapEffect(s, 0, 22010, r.x, r.y, r.z, 13, 0, false);
    PlaceMapEffect(s, 0, 22011, r.x, r.y, r.z, 10, 0, false);
    PlaceMapEffect(s, 3, 3011, r.x, r.y, 7.0, 8, 0, false);
    RequestPooled(MeteorBreak, 4, r.x);
    RemoveMg(s, index);
}

// Stays in place: one burst at age 0, a pause until age 36, then a hit attempt on every frame with
// a cooldown of 16. Unlike the burst, the later hits reach through walls and add no knockback.
void IceFlowerMg(DungeonSession* s, int index) {
    MgRecord& r = s->mgs[index];
    const bool up = Upgraded(r.type);
    if (r.age == 0) {
        r.lifetime = up ? 190 : 120;
        MgHit hit = HitAt(r);
        hit.power = 225.0 * r.power;
        hit.kind = 2;
        hit.cooldown = 5;
        hit.status = 23;
        hit.heightWeight = 0.1;
        hit.reach = 1.2;
        hit.scale = -100.0;
        hit.knockback = 10.0;
        hit.last = 0.4;
        if (DealMgHit(s, index, hit)) RequestPooled(HitFreeze, 5, r.x);
        const int e = up ? 40 : 0;
        PlaceMapEffect(s, 0, 213, r.x, r.y, 410.0, 50 + e, 3, false);
        PlaceMapEffect(s, 0, 206, r.x, r.y, 345.6, 58 + e, 2, false);
        PlaceMapEffect(s, 0, 206, r.x, r.y, 320.0, 54 + e, 1, false);
        PlaceMapEffect(s, 0, 205, r.x, r.y, 295.0, 40 + e, 0, false);
        PlaceMapEffect(s, 1, 22123, r.x, r.y, r.z, up ? 58 : 39, 0, false);
        PlaceMapEffect(s, 1, 22122, r.x, r.y, r.z, up ? 57 : 38, 0, false);
        PlaceMapEffect(s, 2, up ? 22121 : 22120, r.x, r.y, r.z, 24, 0, false);
        PlaceMapEffect(s, 3, 3011, r.x, r.y, 16.0, 12, 0, false);
        IceFlower.Request(r.x);
    }
    if (r.age < 36) return;
    MgHit hit = HitAt(r);
    hit.throughWalls = true;
    hit.power = 71.0 * r.power;
    hit.kind = 2;
    hit.cooldown = 16;
    hit.status = 24;
    hit.heightWeight = 0.1;
    hit.reach = up ? 3.5 : 2.3;
    hit.scale = 1.0;
    hit.last = 0.13;
    if (DealMgHit(s, index, hit)) RequestPooled(HitFreeze, 5, r.x);
    if (r.age % 10 == 0) PlaceMapEffect(s, 3, 3011, r.x, r.y, 5.0, 5, 0, false);
}
}  // namespace

// The types come in pairs ten apart, plain then upgraded; Upgraded depends on this numbering.
void UpdateSpellEffectMg(DungeonSession* s, int index, const MgOwner&) {
    switch (s->mgs[index].type) {
    case 4000: case 4010: return Fireball(s, index);
    case 4020: case 4030: return FireColumn4020(s, index);
    case 4040: case 4050: return Meteor(s, index);
    case 4120: case 4130: return IceFlowerMg(s, index);
    default: return;
    }
}
