// Earth and light effects: rocks, ground cracks, fissure bursts, the light
// beams of the holy ray and the boss's piercing ray 18001.
#include "characters/mg_behaviours.h"
#include "characters/mg_motion.h"
#include "characters/mg_spell_common.h"
#include "core/game_state.h"
#include "core/rounding.h"
#include "dungeon/session.h"
#include "town/options.h"

#include <algorithm>
#include <cmath>

namespace {
NamedSound LumpShot{"mg_lumpshot"}, LumpBreak{"mg_lumpbreak"};
NamedSound CrackBreak{"mg_crackbreak"}, Earthquake{"mg_earthquake"};
NamedSound HitLight{"hitlight"};
constexpr double kGravity = 0.00063;

// Replaces the target point with a launch velocity: afterwards targetX, targetY and targetZ are
// the movement per frame. Heading, distance and height difference must therefore be taken first,
// and a rock may be thrown only once.
void ThrowRock(MgRecord& r) {
    const double h = HeadingToTarget(r);
    r.direction = h / kTwoPiMg;
    const double D = std::hypot(r.targetX - r.x, r.targetY - r.y);
    if (r.type == 4305) {
        const double dz = r.targetZ - r.z;
        const double sv = 0.15 * std::sin(std::atan2(dz, D));
        int n = 0;
        // Solves dz = sv*n - kGravity*n*n/2 for the frames n until the rock has dropped to the
        // target's height; dz <= 0 keeps the root real. With D 4 and dz -3, sv is -0.09 and n is
        // 30, so it moves 4/30, about 0.133, across per frame. A higher target, or n of 0, takes
        // the fixed 0.105.
        if (dz <= 0.0) n = TruncToInt((sv + std::sqrt(sv * sv - 2 * kGravity * dz)) / kGravity);
        if (dz <= 0.0 && n > 0) {
            r.targetX = D / n * std::cos(h);
            r.targetY = D / n * std::sin(h);
        } else {
            r.targetX = 0.105 * std::cos(h);
            r.targetY = 0.105 * std::sin(h);
        }
        r.targetZ = sv;
        return;
    }
    // Aims 0.32 above the target and at least 0.1 upward, so the throw starts out rising; the cap
    // of 1.319 radians, about 75.6 degrees, keeps a very near target from making it almost
    // vertical.
    const double m = std::max(r.targetZ + 0.32 - r.z, 0.1);
    const double e = std::min(std::atan2(m, D) + 0.004, 1.319468915);
    const double speed = r.type == 4310 ? 0.119 : 0.07;
    r.targetX = speed * std::cos(h) * std::cos(e);
    r.targetY = speed * std::sin(h) * std::cos(e);
    r.targetZ = speed * std::sin(e);
}

void BreakRock(DungeonSession* s, int index, int struck) {
    MgRecord& r = s->mgs[index];
    // struck is a character index or a negative move result. A 4300 rock deals damage only when it
    // struck someone; the other two types also do so on hitting a wall or the floor.
    if (struck >= 0 || r.type != 4300) {
        MgHit hit = HitAt(r);
        hit.full = struck;
        // The factor of 4305 is 1.0, so the power its creator gave is the whole damage.
        hit.power = (r.type == 4310 ? 322.0 : r.type == 4305 ? 1.0 : 162.0) * r.power;
        hit.kind = 4;
        hit.cooldown = -26;
        hit.reach = r.type == 4310 ? 1.2 : r.type == 4305 ? 0.75 : 0.0;
        hit.scale = 0.7;
        hit.knockback = r.type == 4310 ? 2.2 : 1.0;
        hit.lift = 0.06;
        hit.direction = r.direction;
        hit.last = 0.1;
        DealMgHit(s, index, hit);
    }
    PlaceMapEffect(s, 3, 3011, r.x, r.y, 5.0, 6, 0, false);
    PlaceMapEffect(s, 1, 321, r.x, r.y, r.z, 19, 0, false);
    PlaceMapEffect(s, 0, 22310, r.x, r.y, r.z, 30, 0, false);
    if (r.type == 4310) PlaceMapEffect(s, 2, 22311, r.x, r.y, r.z, 5, 0, false);
    LumpBreak.Request(r.x);
    // Removal comes last because the hit, the effects and the sound still read the record.
    RemoveMg(s, index);
}

void Rock(DungeonSession* s, int index) {
    MgRecord& r = s->mgs[index];
    if (r.age == 0) {
        r.lifetime = 220;
        ThrowRock(r);
        r.held = 0;
        PlaceMapEffect(s, 1, 623, r.x, r.y, r.z, 30, 0, false);
        PlaceMapEffect(s, 1, 622, r.x, r.y, r.z, 60, 0, true);
        LumpShot.Request(r.x);
    }
    if (DrawnFrame()) {
        PlaceFollowing(s, index, 2, 22300, r.x, r.y, r.z);
        PlaceMapEffect(s, 0, 24100, r.x, r.y, 80.0, 1, 0, false);
    }
    if (r.age % 8 == 0) PlaceMapEffect(s, 0, r.type == 4310 ? 461 : 462, r.x, r.y, r.z, 2, 0, true);
    // The first frame makes five steps, each with its own share of gravity, so the rock follows
    // the same arc as it would over five frames.
    const int steps = r.age == 0 ? 5 : 1;
    for (int i = 0; i < steps; ++i) {
        r.targetZ -= kGravity;
        const int res = MoveAndCollide(s, r.ownerCode, index, r.x, r.y, r.z, false, false, false, 0.89, r.targetX,
                                       r.targetY, r.targetZ, 0.5);
        // Leaving at once matters in the five-step frame: the record has been removed and must not
        // be moved again.
        if (res != kMoveFree) return BreakRock(s, index, res);
    }
}

// The crack stays where it was placed and hits at height 0 whatever its own z. targetX carries the
// number of active frames and targetY a count for the first effect, not a position.
void Crack(DungeonSession* s, int index) {
    MgRecord& r = s->mgs[index];
    const bool up = r.type % 20 >= 10;
    const int e216 = 10 * (2 - (EffectsReduced ? 1 : 0));
    if (r.age == 0) {
        r.lifetime = TimingValue(r.targetX + 60.0);
        PlaceMapEffect(s, 2, up ? 22326 : 22325, r.x, r.y, 0.0, TruncToInt(r.targetY), 0, false);
        PlaceMapEffect(s, 3, 3011, r.x, r.y, 25.0, 7, 0, false);
        PlaceMapEffect(s, 0, 203, r.x, r.y, 614.0, 20, 0, false);
        if (up) PlaceMapEffect(s, 0, 216, r.x, r.y, 704.0, 40, 0, false);
        CrackBreak.Request(r.x);
    }
    // The last 60 frames only draw: a targetX of 100 gives lifetime 160 and hits at ages 0 to 99.
    // The wider type keeps the subtraction from overflowing int.
    if (static_cast<long long>(r.age) < static_cast<long long>(r.lifetime) - 60) {
        if (r.age % 10 == 0) {
            if (r.age != 0) PlaceMapEffect(s, 3, 3011, r.x, r.y, 12.0, 3, 0, false);
            PlaceMapEffect(s, 0, 216, r.x, r.y, up ? 921.0 : 409.0, e216, 2, false);
            PlaceMapEffect(s, 0, 202, r.x, r.y, up ? 563.0 : 307.0, e216, 0, false);
            PlaceMapEffect(s, 2, up ? 22326 : 22325, r.x, r.y, 0.0, 6, 0, false);
        }
        const double a = up ? 2.2 : 1.0;
        MgHit hit = HitAt(r);
        hit.z = 0.0;
        hit.power = 80.0 * a * r.power;
        hit.kind = 4;
        hit.cooldown = 10;
        hit.status = 30;
        hit.heroinePower = 120.0 * a * r.power;
        hit.heightWeight = 2.0;
        hit.reach = up ? 3.9 : 3.0;
        hit.scale = 1.0;
        hit.knockback = 0.02;
        hit.lift = 0.004;
        hit.last = 0.03;
        if (DealMgHit(s, index, hit)) LumpBreak.Request(r.x);
    }
    if (DrawnFrame()) PlaceFollowing(s, index, 0, up ? 22322 : 22321, r.x, r.y, 0.0);
}

// Rumbles for 50 frames without dealing damage, strikes once at age 50 and after that only draws.
// The strike depends on an update at exactly that age.
void FissureBurst(DungeonSession* s, int index) {
    MgRecord& r = s->mgs[index];
    const int re = EffectsReduced ? 1 : 0;
    if (r.age == 0) {
        r.lifetime = 132;
        PlaceMapEffect(s, 3, 3011, r.x, r.y, 3.0, 50, 0, false);
    }
    if (r.age < 50) {
        KeepGoing(Earthquake, r.x);
        if (DrawnFrame()) PlaceFollowing(s, index, 0, 22320, r.x, r.y, 0.0);
        return;
    }
    if (r.age == 50) {
        MgHit hit = HitAt(r);
        hit.z = 0.0;
        hit.power = 99.6 * r.power;
        hit.kind = 4;
        hit.cooldown = 7;
        hit.status = 31;
        hit.heightWeight = 1.5;
        hit.reach = 3.6;
        hit.scale = 1.0;
        hit.knockback = 0.02;
        hit.lift = 0.014;
        hit.last = 0.07;
        if (DealMgHit(s, index, hit)) LumpBreak.Request(r.x);
        PlaceMapEffect(s, 3, 3011, r.x, r.y, 23.0, 10, 0, false);
        PlaceMapEffect(s, 0, 216, r.x, r.y, 499.0, 20, 2, false);
        PlaceMapEffect(s, 0, 203, r.x, r.y, 614.0, 18, 0, false);
        PlaceMapEffect(s, 0, 202, r.x, r.y, 793.0, 40, 0, false);
        PlaceMapEffect(s, 2, 22345, r.x, r.y, 0.0, 36 / (1 + re), 0, false);
        PlaceMapEffect(s, 2, 22345, r.x, r.y, 0.0, 21 / (2 * re + 1), 12, false);
        CrackBreak.Request(r.x);
    }
    if (DrawnFrame()) PlaceFollowing(s, index, 0, 22321, r.x, r.y, 0.0);
}

// Constants of one ray. contact is both the touch radius of the probe and the reach of its hits.
// step times kMaxTraceSteps bounds the length: 32 for a step of 0.125, 179.2 for 0.7.
struct BeamKind {
    double power;  // × record power
    double step;
    double contact;
    double knockback;
    bool stops;  // at the first character and at walls
};

BeamKind BeamOf(int type) {
    if (type == 18001) return {1.0, 0.7, 2.5, 100.0, false};
    // Last digits 1 and 3 give the probe a contact radius: 4441 gets 1.3 and 4453 gets 1.9, while
    // 4442 gets 0.
    const int last = type % 10;
    const bool odd = last == 1 || last == 3;
    const double contact = odd ? (type >= 4450 ? 1.9 : 1.3) : 0.0;
    return {125.0, 0.125, contact, 0.5, true};
}

// Traces the ray in one go; the length covered.
double TraceBeam(DungeonSession* s, int index, const BeamKind& k) {
    // The probe sits in work1 to work3 and walks along heading targetX and elevation targetY, both
    // in radians, for up to targetZ.
    MgRecord& r = s->mgs[index];
    const bool tracer = r.type == 4444 || r.type == 4454;
    const double sx = k.step * std::cos(r.targetX) * std::cos(r.targetY);
    const double sy = k.step * std::sin(r.targetX) * std::cos(r.targetY);
    const double sz = k.step * std::sin(r.targetY);
    double L = 0.0;
    // A NaN length would never count as reached and a NaN step would spoil the probe position, so
    // such a ray covers nothing.
    if (!std::isfinite(r.targetZ) || !std::isfinite(sx + sy + sz)) return L;
    for (int i = 0; i < kMaxTraceSteps; ++i) {
        const int res = MoveAndCollide(s, r.ownerCode, index, r.work1, r.work2, r.work3, false, false, false,
                                       k.contact, sx, sy, sz, 0.4);
        L += k.step;
        // Length is tested after the move, so at least one step is made and the end is rounded up:
        // targetZ 2.0 with step 0.7 takes three steps and gives 2.1.
        bool ends = L >= r.targetZ || res == kMoveBelowFloor;
        if (k.stops && (res == kMoveWall || res >= 0)) ends = true;
        // The record moves to the first probe point, which becomes the start of the drawn ray.
        if (i == 0) {
            r.x = r.work1;
            r.y = r.work2;
            r.z = r.work3;
        }
        if (res >= 0) {
            MgHit hit;
            hit.full = res;
            hit.power = k.power * r.power;
            hit.kind = 7;
            hit.cooldown = 8;
            hit.status = 35;
            hit.x = r.work1, hit.y = r.work2, hit.z = r.work3;
            hit.heightWeight = 1.0;
            hit.reach = k.contact;
            hit.scale = -100.0;
            hit.knockback = k.knockback;
            hit.lift = 0.18;
            // Direction is in turns; the draw spreads it by up to 0.07 turn, about 25 degrees, to
            // either side.
            hit.direction = r.direction - 0.07 + 0.14 * UniformDraw();
            hit.last = 0.03;
            if (DealMgHit(s, index, hit)) HitLight.Request(r.work1);
        }
        if (tracer && i % 8 == 0) PlaceMapEffect(s, 1, 420, r.work1, r.work2, r.work3, 6, 0, false);
        if (ends) break;
    }
    return L;
}

void Beam(DungeonSession* s, int index) {
    MgRecord& r = s->mgs[index];
    // The whole ray is dealt with at age 0, so a later update has nothing left to do but remove
    // it.
    if (r.age != 0) return RemoveMg(s, index);
    const BeamKind k = BeamOf(r.type);
    r.lifetime = 2;
    r.direction = r.targetX / kTwoPiMg;
    r.work1 = r.x;
    r.work2 = r.y;
    r.work3 = r.z;
    // Turns targetZ from the longest allowed length into the length covered. The direction and the
    // probe's start must be set before this, since the trace uses both.
    r.targetZ = TraceBeam(s, index, k);
    const double hx = r.work1, hy = r.work2, hz = r.work3;
    if (r.type == 4444 || r.type == 4454) return RemoveMg(s, index);
    if (r.type == 18001) {
        if (DrawnFrame()) {
            PlaceFollowing(s, index, 2, 3420, r.x, r.y, r.z);
            PlaceFollowing(s, index, 2, 3420, r.x, r.y, r.z);
            PlaceFollowing(s, index, 0, 3421, r.x, r.y, r.z);
        }
        PlaceMapEffect(s, 0, 655, hx, hy, hz, 180, 2, false);
        PlaceMapEffect(s, 2, 101, hx, hy, hz, 10, 0, false);
        PlaceMapEffect(s, 2, 641, hx, hy, hz, 100, 0, false);
        if (PlayFrame % 7 == 0) PlaceMapEffect(s, 0, 16, hx, hy, hz, 40, 0, false);
        if (PlayFrame % 3 == 0) PlaceMapEffect(s, 1, 1241, r.x, r.y, r.z, 5, 0, false);
        return;
    }
    // U marks the 4450 range and c the last digits 2 and 3, so 4441 draws effect 3400 and 4453
    // draws 3412.
    const int U = r.type >= 4450 ? 1 : 0;
    const int c = r.type % 10 >= 2 ? 1 : 0;
    if (DrawnFrame()) {
        PlaceFollowing(s, index, 2, 3400 + 10 * U + 2 * c, r.x, r.y, r.z);
        PlaceFollowing(s, index, 0, 3401 + 10 * U, r.x, r.y, r.z);
    }
    if (r.type % 2 == 1) {
        PlaceMapEffect(s, 0, 651, hx, hy, hz, 110 + 70 * U, 2, false);
        PlaceMapEffect(s, 2, 100, hx, hy, hz, 10, 0, true);
        PlaceMapEffect(s, 2, 640, hx, hy, hz, 50, 0, true);
    }
    if (PlayFrame % 19 == 0) PlaceMapEffect(s, 3, 3011, hx, hy, 2.0, 5, 0, false);
    if (DrawnFrame()) PlaceFollowing(s, index, PlayFrame % 2 == 0 ? 1 : 0, 22458 + U, r.x, r.y, r.z, 0, true);
}
}  // namespace

// Numbers 4445 to 4449 fall between the two beam ranges and do nothing.
void UpdateSpellEffect2Mg(DungeonSession* s, int index, const MgOwner&) {
    const int type = s->mgs[index].type;
    switch (type) {
    case 4300: case 4305: case 4310: return Rock(s, index);
    case 4320: case 4330: return Crack(s, index);
    case 4340: return FissureBurst(s, index);
    default: break;
    }
    if (type == 18001 || (type >= 4440 && type <= 4444) || (type >= 4450 && type <= 4454)) Beam(s, index);
}
