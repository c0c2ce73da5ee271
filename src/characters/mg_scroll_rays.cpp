// The scrolls that do their own work while cast: the ice needle beam, the
// white ray, the spinning blade, the holy ray and the dark mist.
#include "characters/mg_contact.h"
#include "characters/mg_motion.h"
#include "characters/mg_scrolls.h"
#include "characters/mg_spell_common.h"
#include "core/angle.h"
#include "core/game_state.h"
#include "core/sound_objects.h"
#include "dungeon/session.h"

#include <algorithm>
#include <cmath>

namespace {
NamedSound IceNeedle{"mg_iceneedle"};
NamedSound HitFreeze{"hitfreeze"};
NamedSound WhiteArrow{"mg_whitearrow"};
NamedSound WhiteArrowShot{"mg_whitearrowshot"};
NamedSound HitLight{"hitlight"};
NamedSound MirrorWall{"mg_mirrorwall"};
NamedSound HolyRayCharge{"mg_holyraycharge"};
NamedSound HolyRay{"mg_holyray"};
NamedSound DarkMist{"mg_darkmist"};
NamedSound DarkMistShot{"mg_darkmistshot"};

// The point `d` cells along the beam of heading h and pitch v (radians).
void Along(const MgRecord& r, double h, double v, double d, double& x, double& y, double& z) {
    x = r.x + std::cos(h) * std::cos(v) * d;
    y = r.y + std::sin(h) * std::cos(v) * d;
    z = r.z + std::sin(v) * d;
}
}  // namespace

// The beam is traced anew on every update once its charge is over, and grows in stages: 1 cell
// long at first, 1.5 from t = 11 and 2.45 from t = 23. Its heading and elevation are kept in work2
// and work3, in turns, apart from the aim, so that it can trail behind.
void UpdateIceBeamScroll(DungeonSession* s, int index) {
    MgRecord& r = s->mgs[index];
    const int u = ScrollTier(r.type);
    if (r.age == 0) r.lifetime = u ? 150 : 80;
    const int t = r.age - (u ? 1 : 11);
    if (t < 0) return;
    const double p = ElevationToTarget(r) / kTwoPiMg;
    double ex, ey, ez;
    if (t == 0) {
        r.work2 = r.direction;
        r.work3 = p;
        const double H = kTwoPiMg * r.work2, V = kTwoPiMg * r.work3;
        Along(r, H, V, 0.2, ex, ey, ez);
        PlaceMapEffect(s, 0, 632, ex, ey, ez, 35, 0, true);
        Along(r, H, V, 1.0, ex, ey, ez);
        PlaceMapEffect(s, 1, 626, ex, ey, ez, 50, 3, true);
        RequestPooled(IceNeedle, 5, r.x);
        r.trail = 0;
    } else {
        const double share = u ? 0.24 : 0.18;
        // The beam closes a fixed share of the gap to the aim per update: 0.1 turn off, the lower
        // tier corrects 0.018 first and less each time after, so quick turns leave it behind.
        r.work2 += TurnDifference(r.work2, r.direction) * share;
        r.work3 += TurnDifference(r.work3, p) * share;
    }
    r.work1 = t;
    const double H = kTwoPiMg * r.work2, V = kTwoPiMg * r.work3;
    double R = 1.0;
    if (r.age % 5 == 0) {
        Along(r, H, V, 1.2, ex, ey, ez);
        PlaceMapEffect(s, 0, 445, ex, ey, ez, 2, 0, true);
    }
    if (DrawnFrame()) PlaceFollowing(s, index, 2, 22100, r.x, r.y, r.z);
    if (t > 10) {
        R = 1.5;
        if (r.age % 15 == 0) {
            Along(r, H, V, 1.6, ex, ey, ez);
            PlaceMapEffect(s, 0, 400, ex, ey, ez, 2, 0, true);
        } else if (r.age % 15 == 6) {
            Along(r, H, V, 2.5, ex, ey, ez);
            PlaceMapEffect(s, 0, 400, ex, ey, ez, 2, 2, true);
        }
        if (t == 11) {
            Along(r, H, V, 2.5, ex, ey, ez);
            PlaceMapEffect(s, 1, 626, ex, ey, ez, 70, 2, true);
            RequestPooled(IceNeedle, 5, r.x);
        }
    }
    if (t > 22) {
        R = 2.45;
        if (r.age % 12 == 0) {
            Along(r, H, V, 3.4, ex, ey, ez);
            PlaceMapEffect(s, 0, 445, ex, ey, ez, 4, 0, true);
        }
        if (t == 23) {
            // The item use stays pending until the beam has reached its full length.
            r.usePending = 0;
            Along(r, H, V, 3.0, ex, ey, ez);
            PlaceMapEffect(s, 1, 606, ex, ey, ez, 110, 6, false);
            PlaceMapEffect(s, 1, 626, ex, ey, ez, 110, 2, false);
            RequestPooled(IceNeedle, 5, r.x);
        }
    }
    const double sx = 0.1 * std::cos(H) * std::cos(V), sy = 0.1 * std::sin(H) * std::cos(V), sz = 0.1 * std::sin(V);
    double px = r.x, py = r.y, pz = r.z;
    // Works on copies of the position, so the record stays at the caster's end. Steps are 0.1
    // cells long, which makes 10, 15 or 25 of them for the three lengths unless kMaxTraceSteps
    // ends the trace sooner.
    for (int i = 0; i < kMaxTraceSteps && i * 0.1 < R; ++i) {
        const int res = MoveAndCollide(s, r.ownerCode, index, px, py, pz, false, false, false, 0.45, sx, sy, sz, 0.5);
        // Walls are sorted out before the general test for negative results, because kMoveFree is
        // negative too and must let the trace go on. After a hit the trace also goes on, so the
        // beam passes through characters; the contact mark keeps the next steps from reporting the
        // same one.
        if (res == kMoveWall || res == kMoveBelowFloor) break;
        if (res < 0) continue;
        MgHit hit;
        hit.full = res;
        hit.power = 52.0 * r.power;
        hit.kind = 2;
        hit.cooldown = 14;
        hit.x = px, hit.y = py, hit.z = pz;
        hit.heightWeight = 1.0;
        hit.knockback = 0.05;
        hit.lift = 0.07;
        hit.direction = GetAngleToCharacter(s, res, px, py);
        hit.scale = 0.0;
        if (DealMgHit(s, index, hit)) RequestPooled(HitFreeze, 5, r.x);
    }
}

// Waits 15 frames, then aims for 80 while hovering at height 2, and fires a single time at t = 80.
// The rest of the lifetime does nothing more here.
void UpdateWhiteRayScroll(DungeonSession* s, int index) {
    MgRecord& r = s->mgs[index];
    const int u = ScrollTier(r.type);
    if (r.age == 0) r.lifetime = 170;
    if (r.age == 15) r.trail = r.followOwner = 0;
    const int t = r.age - 15;
    if (t < 0 || t > 80) return;
    r.z = 2.0;
    const double yaw = HeadingToTarget(r) / kTwoPiMg;
    r.direction = yaw;
    const double pitch =
        std::atan2(r.targetZ + 0.7 - r.z, std::hypot(r.targetX - r.x, r.targetY - r.y)) / kTwoPiMg;
    if (t == 0) {
        r.work3 = yaw;
        r.work2 = pitch;
        PlaceFollowing(s, index, 3, 21010, 0.0, 0.0, 0.0);
        WhiteArrow.Request(r.x);
    } else {
        const double step = u ? 0.0041 : 0.0005;
        // The ray starts exactly on the target at t = 0 and is then turned toward it by a small
        // step, about eight times larger on the higher tier. The shot uses these trailing angles,
        // not the direct ones.
        TurnTowards(r.work3, yaw, step);
        TurnTowards(r.work2, pitch, step);
    }
    if (t == 20) r.trail = 1;
    if (t == 70) r.held = r.followOwner = 0;
    if (DrawnFrame()) PlaceFollowing(s, index, 3, 22400 + u, r.x, r.y, r.z);
    if (t != 80) return;
    ReleaseMg(r);
    const double H = kTwoPiMg * r.work3, V = kTwoPiMg * r.work2;
    const double sx = 0.65 * std::cos(H) * std::cos(V), sy = 0.65 * std::sin(H) * std::cos(V),
                 sz = 0.65 * std::sin(V);
    double px = r.x, py = r.y, pz = r.z;
    // Reaches at most 24 × 0.65 = 15.6 cells. Walls count as unlimited in height, so the ray
    // cannot pass over them. An effect is placed before the result is looked at, which gives the
    // end point one as well.
    for (int step = 0; step < 24; ++step) {
        const int res = MoveAndCollide(s, r.ownerCode, index, px, py, pz, false, true, false, u ? 4.8 : 2.2, sx, sy,
                                       sz, 0.3);
        PlaceMapEffect(s, 1, 22402, px, py, pz, 0, RandomTableAt(static_cast<long long>(step) + PlayFrame) % 13,
                       false);
        if (res == kMoveWall || res == kMoveBelowFloor) break;
        if (res < 0) continue;
        MgHit hit;
        hit.full = res;
        hit.power = (u ? 143.0 : 129.0) * r.power;
        hit.kind = 5;
        hit.cooldown = -26;
        hit.status = u ? 33 : 32;
        hit.x = px, hit.y = py, hit.z = pz;
        hit.heightWeight = 1.0;
        hit.scale = 0.0;
        hit.knockback = 1.4;
        hit.lift = 0.15;
        hit.direction = r.work3;
        hit.last = 0.02;
        if (DealMgHit(s, index, hit)) HitLight.Request(px);
    }
    MgRecord& q = s->mgs[index];
    q.targetX = px;
    q.targetY = py;
    q.targetZ = pz;
    PlaceMapEffect(s, 0, 22412 + u, px, py, pz, 0, 0, true);
    PlaceFollowing(s, index, 1, 22410 + u, q.x, q.y, 0.0);
    PlaceMapEffect(s, 3, 3010, 10.0, 10.0, 0.0, 10, 4, false);
    WhiteArrowShot.Request(px);
}

// Swings a blade around the record: work1 is its angle and work2 its speed, both in turns, and
// work3 its distance in cells. Nothing strikes before age 20.
void UpdateSpinBladeScroll(DungeonSession* s, int index) {
    MgRecord& r = s->mgs[index];
    const int u = ScrollTier(r.type);
    if (r.age == 0) {
        r.lifetime = u ? 280 : 220;
        r.work1 = r.direction;
        r.work2 = PlayFrame % 2 != 0 ? 0.03 : -0.03;
        r.work3 = 0.9;
    }
    const MgOwner owner = DecodeMgOwner(s, r.ownerCode);
    if (owner.ownerClass == kOwnerClassFree) {
        r.x += 0.022 * std::cos(kTwoPiMg * r.direction);
        r.y += 0.022 * std::sin(kTwoPiMg * r.direction);
    }
    if (r.age >= 20) {
        if (r.age == 20) r.trail = r.usePending = 0;
        // Exact comparison works because each update ends by copying the position into the target.
        // They differ only if the object was moved or given a new target since then.
        const bool still = r.x == r.targetX && r.y == r.targetY && r.z == r.targetZ;
        const double limit = still ? 0.045 : 0.03, accel = still ? 0.0012 : 0.002;
        const double radius = (still ? 3.1 : 1.8) * (u ? 3.4 : 1.0);
        // The speed is pushed toward the heading and not set, so the blade overshoots. From 0.03,
        // slowing by 0.002, it runs about 0.2 turn past the heading before turning; from 0.045,
        // slowing by 0.0012, it would need about 0.8 turn, more than half a circle.
        if (TurnDifference(r.work1, r.direction) > 0.0) r.work2 = std::min(r.work2 + accel, limit);
        else r.work2 = std::max(r.work2 - accel, -limit);
        r.work1 += r.work2;
        // Closes 8% of the gap per update, so a change between moving and standing still widens or
        // narrows the circle smoothly.
        r.work3 += (radius - r.work3) * 0.08;
        const double bx = r.x + std::cos(kTwoPiMg * r.work1) * r.work3;
        const double by = r.y + std::sin(kTwoPiMg * r.work1) * r.work3;
        if (r.age % 5 == 0) {
            PlaceMapEffect(s, 2, 22420 + u, bx, by, r.z - 0.6, 10, 0, false);
            PlaceMapEffect(s, 0, 22425, bx, by, 409.0, 40, 0, false);
            PlaceMapEffect(s, 1, 460 + 10 * u, r.x, r.y, r.z - 0.1, 3, 8, true);
        }
        MgHit hit = HitAt(r);
        hit.power = (u ? 85.0 : 65.0) * r.power;
        hit.kind = 5;
        hit.cooldown = 9;
        hit.status = 34;
        hit.heightWeight = 0.06;
        hit.reach = u ? 2.4 : 1.85;
        hit.scale = 1.0;
        hit.knockback = 1.9;
        hit.lift = 0.1;
        hit.last = 0.04;
        if (DealMgHit(s, index, hit)) HitLight.Request(bx);
        KeepGoing(MirrorWall, r.x);
    }
    MgRecord& q = s->mgs[index];
    q.targetX = q.x;
    q.targetY = q.y;
    q.targetZ = q.z;
}

void UpdateHolyRayScroll(DungeonSession* s, int index) {
    MgRecord& r = s->mgs[index];
    const int u = ScrollTier(r.type);
    if (r.age == 0) {
        r.lifetime = u ? 320 : 250;
        HolyRayCharge.Request(r.x);
        PlaceMapEffect(s, 3, 3010, 1.0, 1.0, 0.0, 40, 0, false);
    }
    const int since = r.age - (u ? 40 : 65);
    if (since < 0) {
        if (r.age % 7 == 0) PlaceMapEffect(s, 1, 24000, r.x, r.y, r.z, 8, 0, false);
        return;
    }
    if (since == 0) {
        PlaceMapEffect(s, 3, 3011, r.x, r.y, 14.0, 18, 0, false);
        r.trail = r.usePending = 0;
        PlaceMapEffect(s, 1, 600, r.x, r.y, r.z, 390, 0, false);
        PlaceMapEffect(s, 1, 605, r.x, r.y, r.z, 310, 0, false);
    }
    const double a = HeadingToTarget(r);
    const double p = ElevationToTarget(r);
    // The ray grows by 0.75 cells per update and is full after 16.
    const double length = std::min(12.0, 0.75 * since);
    // Every eighth update uses the type one higher. The closing 49 updates add 2, giving 4442 and
    // 4443, and the very last one replaces this with 4444. The tier adds 10 on top, so tier 1 ends
    // with 4454.
    int type = since % 8 == 0 ? 4441 : 4440;
    if (r.age > r.lifetime - 50) type += 2;
    if (r.age == r.lifetime - 1) {
        type = 4444;
        PlaceMapEffect(s, 3, 3011, r.x, r.y, 16.0, 12, 0, false);
    }
    // Each update spawns a fresh object for the ray. The last three arguments, a target point in
    // other calls, carry heading and elevation in radians and the length in cells.
    SpawnMgAtMg(s, index, type + 10 * u, r.x, r.y, r.z, a, p, length);
    if (since % 19 == 0) {
        // Alternates between two sounds by pointer arithmetic, so the entry right after HolyRay's
        // must be its second sound.
        if (StSound* first = HolyRay.Get()) RequestSoundEffect(first + (since % 38 == 0 ? 1 : 0), true, r.x);
    }
}

void UpdateDarkMistScroll(DungeonSession* s, int index) {
    MgRecord& r = s->mgs[index];
    const int u = ScrollTier(r.type);
    if (r.age == 0) r.lifetime = 100;
    const int T = u ? 12 : 25;
    if (r.age < T) return;
    if (r.age == T) {
        r.held = r.usePending = r.trail = 0;
        r.work1 = HeadingToTarget(r) / kTwoPiMg;
        PlaceMapEffect(s, 0, 214, r.x, r.y, 500.0, 50, 0, false);
        DarkMist.Request(r.x);
    }
    if ((r.age - T) % 6 == 0) {
        // Three shots leave a third of a turn apart, with headings in turns. The base then moves
        // on by 0.049, so the volleys form spiral arms; after seven of them it has turned 0.343,
        // just past the next arm. The lower tier, starting at age 25, fits 13 volleys into its 100
        // frames and the higher one, from age 12, fits 15.
        for (int k = 0; k < 3; ++k)
            SpawnMgAtMg(s, index, 4520 + 10 * u, r.x, r.y, r.z, s->mgs[index].work1 + k / 3.0, 0.0, 0.24);
        s->mgs[index].work1 += 0.049;
    }
    KeepGoing(DarkMistShot, s->mgs[index].x);
}
