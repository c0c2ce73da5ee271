// Thunder effects: the thunderbolt, the thunder blade and its bolts, the
// falling and planted blades (also the scrolls 2220 and 2240 themselves).
#include "characters/mg_behaviours.h"
#include "characters/mg_contact.h"
#include "characters/mg_motion.h"
#include "characters/mg_spell_common.h"
#include "core/rounding.h"
#include "core/sound_objects.h"
#include "dungeon/field_view.h"
#include "dungeon/session.h"

#include <algorithm>
#include <cmath>

namespace {
// Runs the thunder objects frame by frame: UpdateThunderMg picks a routine by the record's type,
// and the routine acts by the record's age. Progress is kept in the record itself, so the target
// and work1 to work3 mean something different in each routine. A stuck ThunderBlade sends out 4220
// bolts; FallingBlade creates a 4240 PlantedBlade, which sends out 4241 or 4242 bolts. Each
// routine must set a lifetime at age 0, or UpdateOne removes the record after its first frame.
NamedSound Thunder1{"mg_thunder1"}, Thunder2{"mg_thunder2"}, Thunder3{"mg_thunder3"};
NamedSound ShotBlade{"mg_shotthunderblade"}, MoveBlade{"mg_movethunderblade"};
NamedSound BladeFall{"mg_thunderbladefall"};
// While a thunder blade flies, work1 is its heading in radians; from 10 upwards it is a state.
// Sharing the field relies on headings staying below 10.
constexpr double kStuckInPlace = 10.0;
constexpr double kSinking = 11.0;
// The struck character's index is added to this: 23 means stuck in character 3.
constexpr double kStuckInCharacter = 20.0;

void Strike(DungeonSession* s, int index) {
    MgRecord& r = s->mgs[index];
    // From here on the owner no longer moves the record or its target.
    r.held = r.followOwner = 0;
    MgHit hit;
    hit.x = r.work1, hit.y = r.work2, hit.z = 0.0;
    hit.power = 290.0 * r.power;
    hit.kind = 3;
    hit.cooldown = -26;
    hit.status = 26;
    hit.heightWeight = 0.0;
    hit.reach = 1.6;
    hit.scale = 1.0;
    hit.knockback = 1.3;
    hit.lift = 0.025;
    hit.last = 0.45;
    DealMgHit(s, index, hit);
    PlaceMapEffect(s, 1, 22201, r.work1, r.work2, 0.0, 0, 0, false);
    PlaceMapEffect(s, 3, 22202, r.work1, r.work2, 0.0, 0, 0, false);
    PlaceMapEffect(s, 0, 22210, r.work1, r.work2, 0.0, 0, 0, false);
    PlaceMapEffect(s, 3, 3010, 10.0, 10.0, 0.0, 10, 4, false);
    Thunder2.Request(r.work1);
}

void Thunderbolt(DungeonSession* s, int index) {
    MgRecord& r = s->mgs[index];
    // 4210 % 20 is 10, so 4210 strikes at ages 35, 50 and 65; 4200 strikes once, at age 50.
    const bool up = r.type % 20 == 10;
    if (r.age == 0) {
        r.lifetime = 70;
        r.held = r.followOwner = 1;
        PlaceMapEffect(s, 2, 22200, r.x, r.y, r.z, 0, 0, false);
        Thunder1.Request(r.x);
    }
    // The held flag set at age 0 first reaches FollowAndAim in the next frame, so the owner's aim
    // is read at age 1.
    if (r.age == 1) {
        r.work1 = r.targetX;
        r.work2 = r.targetY;
    }
    if (r.age >= 1) {
        // The strike point creeps after the target by 0.02 a frame, at most 50 * 0.02 = 1.0 by the
        // strike at age 50.
        const double a = std::atan2(r.targetY - r.work2, r.targetX - r.work1);
        r.work1 += 0.02 * std::cos(a);
        r.work2 += 0.02 * std::sin(a);
    }
    if (r.age < (up ? 65 : 50) && DrawnFrame())
        PlaceMapEffect(s, 0, 22203, r.work1, r.work2, 0.0, TruncToInt(r.age * 4.7 + index), 0, false);
    const bool strikes = r.age == 50 || (up && (r.age == 35 || r.age == 65));
    if (!strikes) return;
    // The later strikes of 4210 jump 1.2 to 2.5 away, for draws from 0 to 1. The jump stays in
    // work1 and work2, so the third strike starts from where the second landed.
    if (up && r.age != 35) {
        const double rho = 1.2 + 1.3 * UniformDraw();
        const double a = kTwoPiMg * UniformDraw();
        r.work1 += rho * std::cos(a);
        r.work2 += rho * std::sin(a);
    }
    Strike(s, index);
}

// The bolt or strand traced from the record to its target.
void Bolt(DungeonSession* s, int index) {
    MgRecord& r = s->mgs[index];
    // The whole bolt is traced and dealt in its first frame; after that the record only ages.
    if (r.age != 0) return;
    r.lifetime = r.type == 4220 ? 30 : 16;
    const double factor = r.type == 4220 ? 80.0 : 77.0;
    const int cooldown = r.type == 4220 ? 20 : 12;
    const double knockback = r.type == 4220 ? 0.8 : 0.3;
    const int status = r.type == 4220 ? 28 : 29;
    const int flash = r.type == 4220 ? 6 : 3;
    const double h = HeadingToTarget(r), v = ElevationToTarget(r);
    const double D = std::sqrt(std::pow(r.targetX - r.x, 2) + std::pow(r.targetY - r.y, 2) +
                               std::pow(r.targetZ - r.z, 2));
    const double sx = 0.65 * std::cos(h) * std::cos(v), sy = 0.65 * std::sin(h) * std::cos(v),
                 sz = 0.65 * std::sin(v);
    double px = r.x, py = r.y, pz = r.z, t = 0.0;
    // t grows before the move, so the last step can pass the target: D = 1.0 takes two steps, 1.3
    // in all. A zero or NaN distance takes none.
    for (int i = 0; i < kMaxTraceSteps && D > 0.0 && t < D; ++i) {
        t += 0.65;
        const bool first = i == 0;
        const int res = MoveAndCollide(s, r.ownerCode, index, px, py, pz, first, !first, first,
                                       first ? 2.35 : 1.75, sx, sy, sz, first ? 0.2 : 1.0);
        // Walls and the floor end the trace, other negative results mean nobody was struck, and 0
        // or more is the struck character. The loop goes on after a hit, so one bolt can strike
        // several characters.
        if (res == kMoveWall || res == kMoveBelowFloor) break;
        if (res < 0) continue;
        MgHit hit;
        hit.full = res;
        hit.power = factor * r.power;
        hit.kind = 3;
        hit.cooldown = cooldown;
        hit.status = status;
        hit.heroinePower = 85.0 * r.power;
        hit.x = r.targetX, hit.y = r.targetY, hit.z = r.targetZ;
        hit.heightWeight = 1.0;
        hit.scale = 0.0;
        hit.knockback = knockback;
        hit.lift = 0.09;
        hit.last = 0.002;
        DealMgHit(s, index, hit);
    }
    MgRecord& q = s->mgs[index];
    // Stored only after the loop, because the hits above report the aimed target. From here the
    // target is the point the trace reached.
    q.targetX = px;
    q.targetY = py;
    q.targetZ = pz;
    const auto plane = [](double x, double y, double& ox, double& oy) {
        ox = FieldCamera.planeX + (x - FieldCamera.centreX) * 64.0;
        oy = FieldCamera.planeY + (y - FieldCamera.centreY) * 64.0;
    };
    double ax, ay, bx, by;
    plane(q.x, q.y, ax, ay);
    plane(q.targetX, q.targetY, bx, by);
    FieldView.Project(0, ax, ay, q.z);
    FieldView.Project(1, bx, by, q.targetZ);
    const double pixels = std::hypot(FieldView.slots[1].x - FieldView.slots[0].x,
                                     FieldView.slots[1].y - FieldView.slots[0].y);
    // Screen length in steps of 80 pixels, capped at 4: 250 pixels give 3. The finite test comes
    // first so that no infinity or NaN reaches the integer conversion.
    q.work3 = std::isfinite(pixels) ? std::min(4, TruncToInt(pixels / 80.0)) : 0;
    PlaceMapEffect(s, 3, 3011, q.x, q.y, 12.0, flash, 0, false);
    PlaceFollowing(s, index, 2, 22230, q.x, q.y, q.z);
    PlaceMapEffect(s, 1, 646, q.x, q.y, q.z, 60, 0, false);
    PlaceMapEffect(s, 1, 643, q.x, q.y, q.z, 55, 2, false);
    if (StSound* pool = Thunder3.Get()) RequestPooledSound(pool, 3, q.type != 4242, TruncToInt(q.x));
}

void BladeStrike(DungeonSession* s, int index, int struck) {
    MgRecord& r = s->mgs[index];
    // Sticking adds 40 frames, 200 to 240 for a 2220 blade, and the sum stops at INT32_MAX instead
    // of overflowing.
    r.lifetime = r.lifetime > INT32_MAX - 40 ? INT32_MAX : r.lifetime + 40;
    MgHit hit;
    hit.full = struck;
    hit.x = r.targetX, hit.y = r.targetY, hit.z = r.targetZ;
    hit.power = 255.0 * r.power;
    hit.kind = 3;
    hit.cooldown = -26;
    hit.status = 27;
    hit.heightWeight = 0.3;
    hit.reach = 2.0;
    hit.scale = 0.0;
    hit.knockback = 2.7;
    hit.lift = 0.01;
    hit.last = 0.012;
    DealMgHit(s, index, hit);
}

void ThunderBlade(DungeonSession* s, int index) {
    MgRecord& r = s->mgs[index];
    const int start = r.type == 2220 ? 20 : 0;
    if (r.age == 0) {
        r.lifetime = r.type == 2220 ? 200 : 260;
        r.followOwner = 1;
    }
    if (r.age == start) {
        // The heading must be read before the target is reused as the blade's tip. Clearing held
        // stops FollowOwner from overwriting that tip, while followOwner keeps the record on the
        // owner, where the later bolts end.
        r.work1 = HeadingToTarget(r);
        r.targetX = r.x;
        r.targetY = r.y;
        r.targetZ = r.z;
        r.held = 0;
        PlaceMapEffect(s, 3, 3010, 9.0, 9.0, 0.0, 8, 0, false);
        PlaceMapEffect(s, 3, 3000, 120.0, 0.0, 0.0, 10, 0, false);
        PlaceMapEffect(s, 1, 626, r.x, r.y, r.z, 90, 0, false);
        PlaceMapEffect(s, 1, 623, r.x, r.y, r.z, 110, 3, false);
        ShotBlade.Request(r.x);
    }
    if (r.age == 40) r.trail = 0;
    if (r.age < start) return;
    if (!(r.work1 >= kStuckInPlace)) {
        // 4249 slows from 0.3 at age 0 to 0.2 at age 40; at age 20 it moves about 0.23.
        const double speed = r.type == 2220 ? 0.035 : 0.3 - 0.1 * std::sin(std::min(r.age / 40.0, 1.0) * M_PI / 2);
        const double heading = std::isfinite(r.work1) ? r.work1 : 0.0;
        const int res = MoveAndCollide(s, r.ownerCode, index, r.targetX, r.targetY, r.targetZ, false, false, false,
                                       0.4, speed * std::cos(heading), speed * std::sin(heading), 0.0, 0.5);
        if (res == kMoveWall || res == kMoveBelowFloor || res >= 0) {
            r.work1 = res >= 0 ? kStuckInCharacter + res : kStuckInPlace;
            // UpdateOne sees this cleared and commits a scroll's use in this frame. A blade that
            // strikes nothing commits in its last frame.
            r.usePending = 0;
            // Rounding down, say from 53 to 40, lets the age test below pass at once, so the first
            // bolt leaves on impact and others follow every 20 frames. UpdateOne adds one
            // afterwards, so landing on the start age doesn't launch the blade again.
            r.age -= r.age % 20;
            BladeStrike(s, index, res >= 0 ? res : -1);
        } else {
            if (DrawnFrame()) PlaceFollowing(s, index, 2, 22220, r.targetX, r.targetY, r.age - 20);
            KeepGoing(MoveBlade, r.targetX);
            return;
        }
    }
    MgRecord& q = s->mgs[index];
    if (q.work1 >= kStuckInCharacter) {
        // An emptied slot leaves the tip where it is for good: no newcomer takes it.
        const int c = TruncToInt(q.work1 - kStuckInCharacter);
        CharState* carrier = c >= 0 && c < kSessionCharacterCount ? s->characters[c] : nullptr;
        if (!carrier) q.work1 = kStuckInPlace;
        else if (q.age % 20 == 0) {
            // The tip catches up with its carrier only in frames that send a bolt. Once the
            // carrier is dead, the tip keeps its last place and sinks.
            if (carrier->IsAlive()) {
                q.targetX = carrier->x;
                q.targetY = carrier->y;
                q.targetZ = carrier->z;
            } else {
                q.work1 = kSinking;
            }
        }
    }
    if (q.age % 20 != 0) return;
    // One step per bolt, not per frame: 0.5 goes to 0.42, 0.34, 0.26 and 0.18, where it stops.
    if (q.work1 == kSinking && q.targetZ > 0.25) q.targetZ = std::max(0.0, q.targetZ - 0.08);
    SpawnMgAtMg(s, index, 4220, q.targetX, q.targetY, q.targetZ, q.x, q.y, q.z + 0.2);
}

void FallingBlade(DungeonSession* s, int index) {
    MgRecord& r = s->mgs[index];
    if (r.age == 0) {
        r.lifetime = 280;
        r.held = r.followOwner = 0;
        // The scroll falls where its record stands; 4269 keeps the target it was created with.
        if (r.type == 2240) {
            r.targetX = r.x;
            r.targetY = r.y;
            r.targetZ = 0.0;
        }
    }
    if (r.age < 30) {
        const double c = (30 - r.age) * 1.8;
        if (DrawnFrame()) {
            PlaceFollowing(s, index, 2, 22240, r.targetX, r.targetY, c);
            PlaceMapEffect(s, 0, 22242, r.targetX, r.targetY, c, 1, 0, false);
        }
    }
    if (r.age == 30) {
        r.trail = r.usePending = 0;
        // targetZ is passed on because PlantedBlade reads a level from it. The new object has its
        // own age and lifetime.
        SpawnMgAtMg(s, index, 4240, r.x, r.y, 0.0, r.targetX, r.targetY, r.targetZ);
    }
}

void PlantedBlade(DungeonSession* s, int index) {
    MgRecord& r = s->mgs[index];
    if (r.age == 0) {
        // targetZ arrives as a level, not a height. It moves to work3 because the target then
        // serves as the end of the latest bolt.
        const double level = r.targetZ;
        r.lifetime = 270;
        r.trail = 1;
        // This is in radians, while SpawnMg and AimAlong store turns. Setting followOwner or held
        // here would let AimAlong overwrite it.
        r.direction = HeadingToTarget(r);
        r.work3 = level;
        r.targetZ = 0.0;
        if (level >= 1.0 && level <= 3.0) r.lifetime += TruncToInt(6 * (3 - level));
        PlaceMapEffect(s, 0, 200, r.x, r.y, 896.0, 40, 0, false);
        PlaceMapEffect(s, 0, 200, r.x, r.y, 512.0, 30, 0, false);
        PlaceMapEffect(s, 3, 3011, r.x, r.y, 25.0, 17, 0, false);
        BladeFall.Request(r.x);
    }
    const double L = r.work3;
    const bool levelled = L >= 1.0 && L <= 3.0;
    // Level 3 starts at age 28, level 2 at 34 and level 1 at 40. The lifetime shifts by the same
    // amount, so each gets 21 bolts; without a level there are 20.
    const int first = levelled ? TruncToInt(6 * (3 - L) - 12 + 40) : 40;
    const double k = levelled ? 4.4 : 0.0;
    const double cx = r.x + k * std::cos(r.direction), cy = r.y + k * std::sin(r.direction);
    // Every 48 frames a new fallback aim is drawn within 5.0 of the centre, for use when
    // FindMgTarget leaves the point unchanged.
    if (r.age % 48 == 0) {
        const double rho = 5.0 * UniformDraw();
        const double a = kTwoPiMg * UniformDraw();
        r.work1 = cx + rho * std::cos(a);
        r.work2 = cy + rho * std::sin(a);
    }
    if (r.age >= first && (r.age - first) % 12 == 0) {
        double fx = r.work1, fy = r.work2, fz = 0.0;
        FindMgTarget(s, r.ownerCode, fx, fy, fz, false, 6.6, cx, cy, 0.0, 0, 0, 0);
        const double h = std::atan2(fy - r.targetY, fx - r.targetX);
        const double v = std::atan2(fz - r.targetZ, std::hypot(fx - r.targetX, fy - r.targetY));
        // Each bolt ends 2.53 to 4.53 further towards the aim than the last, so the strikes walk
        // up to it: a still aim 10 away takes three or four bolts.
        const double step = 2.53 + 2.0 * UniformDraw();
        r.targetX += step * std::cos(h) * std::cos(v);
        r.targetY += step * std::sin(h) * std::cos(v);
        r.targetZ += step * std::sin(v);
        SpawnMgAtMg(s, index, L > 1.0 ? 4242 : 4241, r.x, r.y, 8.0, r.targetX, r.targetY, r.targetZ);
        MgRecord& q = s->mgs[index];
        PlaceMapEffect(s, 0, 212, q.x, q.y, 666.0, 6, 0, false);
        PlaceMapEffect(s, 0, 206, q.x, q.y, 512.0, 6, 0, false);
        PlaceMapEffect(s, 0, 203, q.x, q.y, 499.0, 6, 0, false);
    }
    MgRecord& q = s->mgs[index];
    if (DrawnFrame()) {
        PlaceFollowing(s, index, 2, 22241, q.x, q.y, 0.0);
        PlaceMapEffect(s, 0, 22242, q.x, q.y, 0.0, 1, 0, false);
    }
}
}  // namespace

void UpdateThunderMg(DungeonSession* s, int index, const MgOwner&) {
    switch (s->mgs[index].type) {
    case 4200: case 4210: return Thunderbolt(s, index);
    case 2220: case 4249: return ThunderBlade(s, index);
    case 4220: case 4241: case 4242: return Bolt(s, index);
    case 2240: case 4269: return FallingBlade(s, index);
    case 4240: return PlantedBlade(s, index);
    default: return;
    }
}
