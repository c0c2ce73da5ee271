// Dark effects: the dark ball, the dark mist shards and the reaper (also the
// scroll 2540 itself).
#include "characters/mg_behaviours.h"
#include "characters/mg_contact.h"
#include "characters/mg_motion.h"
#include "characters/mg_spell_common.h"
#include "characters/player.h"
#include "characters/player_stats.h"
#include "dungeon/session.h"
#include "town/options.h"

#include <algorithm>
#include <cmath>

namespace {
NamedSound DarkBallShot{"mg_darkballshot"}, DarkBallHit{"mg_darkballhit"}, DarkBallLoop{"mg_darkball"};
NamedSound DeathAppear{"mg_deathappear"}, Voon{"voon2"}, DeathAct{"mg_deathact"};
NamedSound DeathHit{"mg_deathhit"}, DeathSlash{"mg_deathslash"};

// Runs in 22-frame cycles: one frame of waiting, a fresh aim at the target, then a glide with
// falling speed. work1 to work3 hold the saved position during the wait; afterwards work1 and
// work2 hold heading and elevation, so their meaning depends on the phase.
void DarkBall(DungeonSession* s, int index) {
    MgRecord& r = s->mgs[index];
    const bool up = r.type % 20 >= 10;
    const int re = EffectsReduced ? 1 : 0;
    if (r.age == 0) {
        r.lifetime = up ? 240 : 200;
        PlaceMapEffect(s, 1, 621, r.x, r.y, r.z, 70, 0, false);
        PlaceMapEffect(s, 1, 627, r.x, r.y, r.z, 80, 0, false);
        DarkBallShot.Request(r.x);
    }
    const int phase = r.age % 22;
    if (phase == 0) {
        r.held = r.followOwner = 1;
        r.work1 = r.x;
        r.work2 = r.y;
        r.work3 = r.z;
    } else {
        if (phase == 1) {
            // The saved position goes back before work1 and work2 are overwritten, and before the
            // angles are taken, so the glide starts where the ball stood at phase 0 even if the
            // record was moved in between.
            r.x = r.work1;
            r.y = r.work2;
            r.z = r.work3;
            r.work1 = HeadingToTarget(r);
            r.direction = r.work1 / kTwoPiMg;
            r.work2 = ElevationToTarget(r);
            r.held = r.followOwner = 0;
        }
        // Speed falls from 0.1528 at phase 1 to 0.0008 at phase 20 and is -0.0072 at phase 21, a
        // tiny step back; the first cycle runs at twice these values.
        double speed = 0.1608 - 0.008 * phase;
        if (r.age <= 21) speed *= 2.0;
        MoveAndCollide(s, r.ownerCode, index, r.x, r.y, r.z, false, false, false, 0.0,
                       speed * std::cos(r.work1) * std::cos(r.work2), speed * std::sin(r.work1) * std::cos(r.work2),
                       speed * std::sin(r.work2), 0.5);
        if (r.age < r.lifetime - 20) {
            MgHit hit = HitAt(r);
            hit.power = 12.0 * r.power;
            hit.kind = 6;
            hit.cooldown = 13;
            // Ages are cut into 13-frame spans, as long as the cooldown, and one span in six
            // carries the status: ages 0 to 12, 78 to 90 and so on.
            hit.status = (r.age / 13) % 6 == 0 ? (up ? 37 : 36) : -1;
            hit.reach = 1.5;
            hit.scale = 1.0;
            hit.knockback = -100.0;
            hit.lift = 0.004;
            hit.last = 0.04;
            if (DealMgHit(s, index, hit)) DarkBallHit.Request(r.x);
        }
    }
    if (r.age % 12 == 0) {
        PlaceMapEffect(s, 0, 410, r.x, r.y, r.z, 3 - 2 * re, 5, false);
        if (up) {
            PlaceMapEffect(s, 0, 414, r.x, r.y, r.z, 4, 39, false);
            PlaceMapEffect(s, 0, 461, r.x, r.y, r.z, 16, 30, false);
        } else {
            PlaceMapEffect(s, 0, 474, r.x, r.y, r.z, 3, 0, false);
        }
    }
    KeepGoing(DarkBallLoop, r.x);
    if (DrawnFrame()) PlaceFollowing(s, index, 2, 22500, r.x, r.y, r.z);
}

// The target fields are not a point here: targetX is the heading in turns, targetY the elevation
// in radians and targetZ the speed per frame. The position is changed directly, without
// MoveAndCollide, so walls do not stop a shard.
void MistShard(DungeonSession* s, int index) {
    MgRecord& r = s->mgs[index];
    const bool up = r.type % 20 >= 10;
    if (r.age == 0) r.lifetime = 70;
    // The floor of zero keeps the shard from turning back; a plain one starting at 0.4 and losing
    // 0.008 a frame comes to rest after about 50 frames.
    r.targetZ = std::max(0.0, r.targetZ - (up ? 0.005 : 0.008));
    const double A = kTwoPiMg * r.targetX, e = r.targetY;
    r.x += r.targetZ * std::cos(A) * std::cos(e);
    r.y += r.targetZ * std::sin(A) * std::cos(e);
    r.z += r.targetZ * std::sin(e);
    if (r.age < r.lifetime - 20) {
        MgHit hit = HitAt(r);
        hit.power = (up ? 2.4 * 21.0 : 21.0) * r.power;
        hit.kind = 6;
        hit.cooldown = 3;
        hit.status = up ? 39 : 38;
        hit.heightWeight = 0.6;
        hit.reach = 1.2;
        hit.scale = 1.0;
        hit.knockback = -100.0;
        hit.lift = 0.08;
        hit.direction = r.targetX;
        hit.last = 0.12;
        if (DealMgHit(s, index, hit)) DarkBallHit.Request(r.x);
    }
    // Matching the parity of the index makes shards in neighbouring slots draw on alternate
    // frames, which halves the effects placed per frame.
    if (r.age % 2 == index % 2 && DrawnFrame()) PlaceFollowing(s, index, 2, up ? 22521 : 22520, r.x, r.y, r.z);
    if (r.age % 89 == index % 89) {
        PlaceMapEffect(s, 0, 415, r.x, r.y, r.z, 1, 5, true);
        if (up) {
            PlaceMapEffect(s, 0, 414, r.x, r.y, r.z, 4, 25, false);
            PlaceMapEffect(s, 0, 461, r.x, r.y, r.z, 15, 30, true);
        } else {
            PlaceMapEffect(s, 0, 467, r.x, r.y, r.z, 1, 0, false);
        }
    }
}

// Shifts the point the reaper heads for, not the reaper itself, which then glides there through
// MoveShareToTarget. A draw of 0.5 leaves x or y as it was, while z only stays or rises, by less
// than 1.2.
void RandomReaperMove(MgRecord& r) {
    r.targetX += 6.6 * UniformDraw() - 3.3;
    r.targetY += 6.6 * UniformDraw() - 3.3;
    r.targetZ += 1.2 * UniformDraw();
    Voon.Request(r.targetX);
}

// The appearance and the blow are timed from H, so 4550 goes through them 50 frames later than
// 2540: the blow, at since 47, falls on age 134 instead of 84.
void Reaper(DungeonSession* s, int index) {
    MgRecord& r = s->mgs[index];
    const bool late = r.type == 4550;
    const int H = late ? 80 : 30;
    const int re = EffectsReduced ? 1 : 0;
    if (r.age == 0) {
        r.lifetime = late ? 230 : 180;
        double ax = 0.2 * r.x + 0.8 * r.targetX, ay = 0.2 * r.y + 0.8 * r.targetY, az = 0.2 * r.z + 0.8 * r.targetZ;
        const double dx = r.x - r.targetX, dy = r.y - r.targetY, dz = r.z - r.targetZ;
        const double d = std::sqrt(dx * dx + dy * dy + dz * dz);
        // The stopping point lies a fifth of the distance short of the target. Below a distance of
        // 2 that would be nearer than 0.4, so it is set 0.4 away on the starting side: from 10
        // away it stops 2 short, from 1 away 0.4 short. The test on d avoids a division by zero.
        if (std::hypot(std::hypot(ax - r.targetX, ay - r.targetY), az - r.targetZ) < 0.4 && d > 0.0) {
            ax = r.targetX + 0.4 * dx / d;
            ay = r.targetY + 0.4 * dy / d;
            az = r.targetZ + 0.4 * dz / d;
        }
        r.targetX = ax;
        r.targetY = ay;
        r.targetZ = az;
        r.held = r.followOwner = 0;
        r.trail = 1;
        r.work1 = r.x < r.targetX ? 1.0 : 0.0;
        DeathAppear.Request(r.targetX);
    }
    // Each frame covers 4% of what is left, so the approach keeps slowing: about 3% (0.96 to the
    // power 85) still remains when 2540 strikes at age 84.
    MoveShareToTarget(r, 0.04);
    if (late && r.age == 30) RandomReaperMove(r);
    if (late && r.age == 70) {
        // The search is centred on the reaper, not on its old target, and writes its find straight
        // into the target fields.
        if (FindMgTarget(s, r.ownerCode, r.targetX, r.targetY, r.targetZ, false, 9.0, r.x, r.y, r.z, 0, 0, 0))
            Voon.Request(r.targetX);
        else
            RandomReaperMove(r);
    }
    if (r.age < H && DrawnFrame()) {
        PlaceMapEffect(s, 0, 22541, r.x, r.y, r.z, r.age, 0, false);
        PlaceMapEffect(s, 3, 22540, r.x, r.y, r.z, r.age, 0, false);
    }
    const int e = r.age - H + 3;
    if (e >= 0 && e <= 32) {
        if (e == 0) PlaceMapEffect(s, 3, 3011, r.x, r.y, 17.0, 13, 0, false);
        if (DrawnFrame()) {
            PlaceMapEffect(s, 0, 22543, r.x, r.y, 0.0, e, 0, false);
            PlaceMapEffect(s, 1, 22542, r.x, r.y, 0.0, e, 0, false);
        }
    }
    const int since = r.age - H - 7;
    if (since >= 0) {
        if (since == 0) {
            r.usePending = 0;
            Voon.Request(r.targetX);
        }
        if (since % 22 == 0) PlaceMapEffect(s, 0, 22544, r.targetX, r.targetY, r.targetZ, re ? 6 : 22, 0, false);
        if (DrawnFrame()) PlaceFollowing(s, index, 2, late ? 22551 : 22550, r.x, r.y, r.z);
    }
    if (since == 29) DeathAct.Request(r.targetX);
    if (since == 47) {
        const Player* h = s->player;
        const double maxHp = h ? h->maxHp * PlayerStatBlock.HpFactor : 0.0;
        MgHit hit = HitAt(r);
        hit.throughWalls = true;
        hit.power = 1999.0 * r.power;
        hit.kind = 8;
        hit.cooldown = -26;
        hit.status = 40;
        // At r.power 0.7 this equals her full scaled maximum HP; without a player object it is 0.
        hit.heroinePower = maxHp / 0.7 * r.power;
        hit.heightWeight = 0.22;
        hit.reach = 2.1;
        hit.scale = -100.0;
        hit.knockback = 1.4;
        hit.lift = 0.21;
        hit.last = 0.47;
        if (DealMgHit(s, index, hit)) {
            PlaceMapEffect(s, 3, 3002, 200.0, 0.0, 0.0, 4, 0, false);
            DeathHit.Request(r.targetX);
        }
        PlaceMapEffect(s, 3, 3011, r.x, r.y, 14.0, 10, 0, false);
        PlaceMapEffect(s, 0, 212, r.x, r.y, 589.0, 40, 0, true);
        PlaceMapEffect(s, 1, 22553, r.x, r.y, r.z, 30, 0, false);
        for (int delay = 0; delay <= 6; delay += 2) PlaceMapEffect(s, 1, 22552, r.x, r.y, r.z, 7, delay, false);
        DeathSlash.Request(r.targetX);
    }
    // The weak touch damage starts at age 0 and lasts through age 123, ending before the blow at
    // 134.
    if (late && since < 37) {
        MgHit hit = HitAt(r);
        hit.power = 6.0 * r.power;
        hit.kind = 6;
        hit.cooldown = 16;
        hit.reach = 3.4;
        hit.scale = 1.0;
        hit.knockback = -100.0;
        hit.lift = 0.001;
        hit.last = 0.04;
        if (DealMgHit(s, index, hit)) DarkBallHit.Request(r.x);
        if (r.age % 8 == 0) {
            PlaceMapEffect(s, 0, 415, r.x, r.y, r.z, 4, 28, false);
            PlaceMapEffect(s, 0, 461, r.x, r.y, r.z, 16, 19, false);
        }
    }
}
}  // namespace

void UpdateDarkEffectMg(DungeonSession* s, int index, const MgOwner&) {
    switch (s->mgs[index].type) {
    case 4500: case 4510: return DarkBall(s, index);
    case 4520: case 4530: return MistShard(s, index);
    case 2540: case 4550: return Reaper(s, index);
    default: return;
    }
}
