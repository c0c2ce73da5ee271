// The prologue every scroll runs and the scrolls that release their effects
// at fixed ages.
#include "characters/mg_scrolls.h"

#include "characters/mg_behaviours.h"
#include "characters/mg_spell_common.h"
#include "characters/player.h"
#include "core/game_state.h"
#include "core/rounding.h"
#include "dungeon/effect_primitives.h"
#include "dungeon/session.h"

#include <algorithm>
#include <cmath>

namespace {
// Each NamedSound below is one shared object; a scroll's sounds are requested with the x of the
// record, so position must be settled before the request.
NamedSound Start{"mg_start"}, StartPlus{"mg_startplus"};
NamedSound MeteorFall{"mg_meteorfall"};
NamedSound Blizzard{"mg_blizzard"};
NamedSound HitFreeze{"hitfreeze"};
NamedSound CrackBreak{"mg_crackbreak"};
NamedSound Earthquake{"mg_earthquake"};

// Expects a family code with the upgrade step already taken off, as RunScrollCastPrologue computes
// it; passing 2030 instead of 2020 would find nothing.
bool TrailFamily(int family) {
    static constexpr int kFamilies[] = {2020, 2120, 2200, 2220, 2320, 2400, 2420, 2520};
    return std::find(std::begin(kFamilies), std::end(kFamilies), family) != std::end(kFamilies);
}

// Ends the casting object through ReleaseMg, then spawns its effect at the same place with the
// same target. Code that needs the record after a spawn fetches it from s->mgs again instead of
// keeping the old reference.
void ReleaseAt(DungeonSession* s, int index, int type) {
    MgRecord& r = s->mgs[index];
    ReleaseMg(r);
    SpawnMgAtMg(s, index, type, r.x, r.y, r.z, r.targetX, r.targetY, r.targetZ);
}

void Fireball(DungeonSession* s, int index, int u) {
    MgRecord& r = s->mgs[index];
    if (r.age == 0) r.lifetime = u ? 60 : 86;
    // The tier moves the spawned type by ten: 4000 for the base scroll, 4010 for the upgraded one.
    if (r.age == 22) ReleaseAt(s, index, 4000 + 10 * u);
}

void FireColumns(DungeonSession* s, int index, int u) {
    MgRecord& r = s->mgs[index];
    if (r.age == 0) {
        r.lifetime = u ? 150 : 240;
        r.held = r.followOwner = 0;
    }
    if (r.age != 30) return;
    r.trail = r.usePending = 0;
    // Directions are fractions of a full turn, so k / 4.0 sets the columns at right angles: from
    // 0.1 they get 0.1, 0.35, 0.6 and 0.85. The value travels in the target x argument and isn't
    // wrapped, so it can exceed 1.
    for (int k = 0; k < 4; ++k) SpawnMgAtMg(s, index, 4020 + 10 * u, r.x, r.y, 0.0, r.direction + k / 4.0, 0, 0);
    MgRecord& q = s->mgs[index];
    PlaceMapEffect(s, 0, 215, q.x, q.y, 500.0, 45, 0, false);
    PlaceMapEffect(s, 0, 201, q.x, q.y, 371.0, 45, 12, false);
    PlaceMapEffect(s, 0, 203, q.x, q.y, 275.0, 45, 23, false);
}

void MeteorShower(DungeonSession* s, int index, int u) {
    MgRecord& r = s->mgs[index];
    if (r.age == 0) {
        r.lifetime = u ? 240 : 250;
        r.held = r.followOwner = 0;
    }
    MoveShareToTarget(r, 0.08);
    const int since = r.age - 25;
    // Sets the window for meteors. The base scroll stops once fewer than 70 updates remain, so
    // with releases every 18 updates from age 25 its last falls at age 169, the ninth. The
    // upgraded one goes on to age 223, its twelfth.
    if (since < 0 || r.lifetime - r.age < (u ? 0 : 70)) return;
    if (since == 0) r.trail = r.usePending = 0;
    if (since % 18 != 0) return;
    // The radius is drawn linearly up to 8.2, which puts meteors closer together near the target
    // than an even spread over the circle would.
    const double r1 = UniformDraw() * 8.2;
    const double a = kTwoPiMg * UniformDraw();
    const double px = r.targetX + std::cos(a) * r1, py = r.targetY + std::sin(a) * r1;
    // Start and target share px and py and differ only in height, 40 against 0, so the meteor
    // comes straight down on its point.
    SpawnMgAtMg(s, index, 4040 + 10 * u, px, py, 40.0, px, py, 0.0);
    RequestPooled(MeteorFall, 4, s->mgs[index].x);
}

void TargetedBurst(DungeonSession* s, int index, int u) {
    MgRecord& r = s->mgs[index];
    if (r.age == 0) {
        r.lifetime = u ? 90 : 140;
        r.held = r.followOwner = 0;
        double spread = UniformDraw() * 1.73 + 0.25;
        // The distance must be taken before the target is shifted and dropped to the floor below.
        // Near targets get less scatter: a spread of 1.0 becomes 0.3 under 1.2 cells and 0.6 under
        // 2.7.
        const double d = std::sqrt(std::pow(r.targetX - r.x, 2) + std::pow(r.targetY - r.y, 2) +
                                   std::pow(r.targetZ - r.z, 2));
        if (d < 1.2) spread *= 0.3;
        else if (d < 2.7) spread *= 0.6;
        const double a = UniformDraw() * kTwoPiMg;
        r.targetX += std::cos(a) * spread;
        r.targetY += std::sin(a) * spread;
        r.targetZ = 0.0;
    }
    // The marker runs on its own clock up to age 59, well past the burst, and uses the scattered
    // target fixed at age 0.
    if (r.age < 60 && DrawnFrame()) PlaceFollowing(s, index, 0, 21011, r.targetX, r.targetY, r.targetZ);
    if (r.age == (u ? 4 : 18)) {
        r.trail = r.usePending = 0;
        SpawnMgAtMg(s, index, 4120 + 10 * u, r.targetX, r.targetY, r.targetZ, 0, 0, 0);
    }
}

void FreezingCloud(DungeonSession* s, int index, int u) {
    MgRecord& r = s->mgs[index];
    if (r.age == 0) {
        r.lifetime = u ? 340 : 230;
        r.held = 0;
        // work1 and work2 hold the cloud's own position. On later updates r.x and r.y are read as
        // the goal it drifts to, then overwritten with the position it has reached.
        r.work1 = r.x;
        r.work2 = r.y;
    }
    const double step = u ? 0.05 : 0.022;
    const double dx = r.x - r.work1, dy = r.y - r.work2, d = std::hypot(dx, dy);
    // Within one step the cloud snaps to the goal, which prevents overshoot and a division by
    // zero. A distance that isn't finite leaves work1 and work2 alone, so the last good position
    // is written back to the record.
    if (d <= step || !std::isfinite(d)) {
        if (std::isfinite(d)) r.work1 = r.x, r.work2 = r.y;
    } else {
        r.work1 += dx / d * step;
        r.work2 += dy / d * step;
    }
    r.x = r.work1;
    r.y = r.work2;
    r.z = 4.0;
    const int start = u ? 1 : 35;
    if (r.age == start) {
        r.trail = r.usePending = 0;
        Blizzard.Request(r.x);
        PlaceMapEffect(s, 3, 3011, r.x, r.y, 10.0, 25, 0, false);
    }
    // The last 20 updates neither hit nor place effects, so the base cloud stops at age 210 and
    // the upgraded one at 320.
    if (r.age >= r.lifetime - 20) return;
    if (r.age >= start) {
        // The record floats at height 4, but the hit is set to floor height with no weight on
        // height. Power scales with the record: at r.power 1.5 the base cloud gives 90.
        MgHit hit = HitAt(r);
        hit.throughWalls = true;
        hit.power = (u ? 72.0 : 60.0) * r.power;
        hit.kind = 2;
        hit.cooldown = 11;
        hit.status = 25;
        hit.z = 0.0;
        hit.heightWeight = 0.0;
        hit.reach = 4.6;
        hit.scale = -100.0;
        hit.knockback = 0.2;
        hit.last = 0.4;
        if (DealMgHit(s, index, hit)) RequestPooled(HitFreeze, 5, r.x);
        if (DrawnFrame()) PlaceFollowing(s, index, 2, 22142, r.x, r.y, 0.0);
    }
    // These two side effects aren't tied to the start age, so they already show while the base
    // cloud is still harmless before age 35.
    if (DrawnFrame()) {
        PlaceFollowing(s, index, 0, 22141, r.x, r.y - 3, 4.0);
        PlaceFollowing(s, index, 1, 22140, r.x, r.y + 3, 4.0);
    }
}

void Thunderbolt(DungeonSession* s, int index, int u) {
    MgRecord& r = s->mgs[index];
    if (r.age == 0) r.lifetime = u ? 70 : 90;
    // Clears the flags by hand instead of calling ReleaseMg, because the trail has to stay for ten
    // more updates.
    if (r.age == 20) {
        r.usePending = r.held = r.followOwner = 0;
        SpawnMgAtMg(s, index, 4200 + 10 * u, r.x, r.y, r.z, r.targetX, r.targetY, r.targetZ);
    }
    if (r.age == 30) s->mgs[index].trail = 0;
}

void ThunderBlades(DungeonSession* s, int index) {
    MgRecord& r = s->mgs[index];
    if (r.age == 0) {
        r.lifetime = 180;
        r.work1 = 0.0;
    }
    if (r.age != 14 && r.age != 20 && r.age != 26) return;
    // Ages 14, 20 and 26 give n as 0, 1 and 2, which turns the blades by -0.22, 0 and +0.22 of a
    // full turn around the stored direction. The target one unit away serves only to carry that
    // heading.
    const int n = (r.age - 14) / 6;
    const double a = kTwoPiMg * (r.direction + (n - 1) * 0.22);
    SpawnMgAtMg(s, index, 4249, r.x, r.y, r.z, r.x + std::cos(a), r.y + std::sin(a), r.targetZ);
    MgRecord& q = s->mgs[index];
    q.work1 = n + 1;
    // The release waits for the third blade, since all three start from this record's position and
    // direction.
    if (n == 2) ReleaseMg(q);
}

void ThunderRods(DungeonSession* s, int index) {
    MgRecord& r = s->mgs[index];
    if (r.age == 0) {
        r.lifetime = 250;
        r.held = r.followOwner = r.usePending = 0;
        r.work2 = 0.0;
        r.work3 = UniformDraw() * kTwoPiMg;
    }
    // Rods appear at ages 0, 6 and 12, a third of a turn apart on a circle of radius 4.4, each
    // aimed at the centre. work2 is raised before the spawn, so the rods receive 1, 2 and 3 as
    // their last argument.
    if (r.age % 6 == 0 && r.work2 < 3.0) {
        r.work2 += 1.0;
        SpawnMgAtMg(s, index, 4269, r.x + std::cos(r.work3) * 4.4, r.y + std::sin(r.work3) * 4.4, 0.0, r.x, r.y,
                    r.work2);
        s->mgs[index].work3 += kTwoPiMg / 3.0;
    }
    if (r.age == 30) s->mgs[index].trail = 0;
}

void RockFan(DungeonSession* s, int index, int u) {
    MgRecord& r = s->mgs[index];
    if (r.age == 0) r.lifetime = u ? 50 : 65;
    if (r.age != (u ? 30 : 40)) return;
    ReleaseMg(r);
    const int n = u ? 3 : 4;
    const double spread = u ? 0.15 : 0.29;
    const double a0 = HeadingToTarget(r);
    const double x = r.x, y = r.y, z = r.z, tz = r.targetZ;
    for (int i = 0; i < n; ++i) {
        // Spreads the rocks evenly about the heading, with the outer two at half the spread on
        // each side. Four rocks at 0.29 of a turn leave at about -52, -17, +17 and +52 degrees;
        // three at 0.15 leave at -27, 0 and +27. Dividing by n - 1 needs at least two rocks.
        const double a = a0 + kTwoPiMg * spread * (static_cast<double>(i) / (n - 1) - 0.5);
        SpawnMgAtMg(s, index, 4300 + 10 * u, x, y, z, x + std::cos(a), y + std::sin(a), tz);
    }
}

void Quake(DungeonSession* s, int index, int u) {
    MgRecord& r = s->mgs[index];
    if (r.age == 0) {
        r.lifetime = 200;
        r.held = r.followOwner = 0;
        // Type 18000 takes its place from the target; the scroll types stay where they were cast.
        // This comes before the crack sound so that it plays at the final x.
        if (r.type == 18000) {
            r.x = r.targetX;
            r.y = r.targetY;
        }
        r.z = 0.0;
        CrackBreak.Request(r.x);
    }
    if (r.age == 3) PlaceMapEffect(s, 3, 3011, r.x, r.y, 1.0, 20, 0, false);
    if (r.age == 23) PlaceMapEffect(s, 3, 3011, r.x, r.y, 3.0, 35, 0, false);
    if (r.age == 30) r.usePending = 0;
    if (r.age == 58) PlaceMapEffect(s, 3, 3011, r.x, r.y, 5.0, 42, 0, false);
    // The target arguments carry settings here, not a place: the first is 165 for the base quake
    // and 166 for the upgraded one.
    if (r.age == (u ? 80 : 100)) SpawnMgAtMg(s, index, 4320 + 10 * u, r.x, r.y, 0.0, r.lifetime - 35 + u, 30.0, 0.0);
    MgRecord& q = s->mgs[index];
    if (q.age <= 100) {
        KeepGoing(Earthquake, q.x);
        if (DrawnFrame()) PlaceFollowing(s, index, 0, 22320, q.x, q.y, 0.0);
    }
}

void QuakeChain(DungeonSession* s, int index) {
    MgRecord& r = s->mgs[index];
    // The heading is taken once, before the loop moves the record, so every step bends from the
    // same line and the bends don't add up.
    const double a0 = HeadingToTarget(r);
    for (int k = 0; k <= 12; ++k) {
        // Table values picked by frame and step, not fresh draws, so the same frame and heading
        // give the same chain. Each step is 1.2 to just under 2.4 long and turns at most 0.15 of a
        // circle to either side.
        const int rr = RandomTableAt(static_cast<long long>(PlayFrame) + 13 * k);
        const double length = 1.2 + 1.2 * PositiveMod(rr, 395) / 395.0;
        const double a = a0 + kTwoPiMg * (PositiveMod(rr, 408) / 408.0 * 0.3 - 0.15);
        MgRecord& q = s->mgs[index];
        q.x += std::cos(a) * length;
        q.y += std::sin(a) * length;
        // Step 0 only moves the start forward; the other twelve each leave a quake. The whole
        // chain is laid in one update, after which the record is removed.
        if (k > 0) SpawnMgAtMg(s, index, 18000, q.x, q.y, 0.0, q.x, q.y, 0.0);
    }
    s->mgs[index].usePending = 0;
    RemoveMg(s, index);
}

void CreepingFissures(DungeonSession* s, int index, int u) {
    MgRecord& r = s->mgs[index];
    if (r.age == 0) {
        r.lifetime = u ? 400 : 280;
        r.followOwner = 0;
        // work1 and work2 mark the newest fissure, while the record itself crawls after them at
        // 0.04 per update. It covers 0.88 in the 22 updates between fissures against their 1.32,
        // so it falls steadily behind.
        r.work1 = r.x;
        r.work2 = r.y;
    }
    const double dx = r.work1 - r.x, dy = r.work2 - r.y, d = std::hypot(dx, dy);
    if (d <= 0.04) {
        if (std::isfinite(d)) r.x = r.work1, r.y = r.work2;
    } else if (std::isfinite(d)) {
        r.x += dx / d * 0.04;
        r.y += dy / d * 0.04;
    }
    r.z = 0.0;
    // With a fissure every 22 updates from age 20, the base scroll opens ten, the last at age 218,
    // and the upgraded one fifteen, the last at age 328.
    if (r.age < 20 || r.age >= r.lifetime - 50) return;
    if (r.age == 20) r.trail = r.usePending = 0;
    if ((r.age - 20) % 22 != 0) return;
    // Aims from the newest fissure and not from the lagging record, so a line that has passed the
    // target turns back towards it.
    const double a = std::atan2(r.targetY - r.work2, r.targetX - r.work1);
    r.work1 += std::cos(a) * 1.32;
    r.work2 += std::sin(a) * 1.32;
    SpawnMgAtMg(s, index, 4340, r.work1, r.work2, 0.0, 0, 0, 0);
}

void DarkBall(DungeonSession* s, int index, int u) {
    MgRecord& r = s->mgs[index];
    if (r.age == 0) r.lifetime = 200;
    // Type 2501 counts as base tier and spawns the same 4500 as 2500, only 23 updates later.
    if (r.age == (r.type == 2501 ? 45 : 22)) ReleaseAt(s, index, 4500 + 10 * u);
}

void Reaper(DungeonSession* s, int index) {
    MgRecord& r = s->mgs[index];
    if (r.age == 0) {
        r.lifetime = 180;
        ReleaseAt(s, index, 4550);
    }
    // The spawn happens at age 0 from the casting position; the record then goes on moving for the
    // rest of its life, and is fetched anew because of that spawn.
    MoveShareToTarget(s->mgs[index], 0.04);
}
}  // namespace

void RunScrollCastPrologue(DungeonSession* s, int index, const MgOwner& owner) {
    MgRecord& r = s->mgs[index];
    const int u = ScrollTier(r.type);
    // Takes the upgrade step off and drops the last digit: 2030 becomes 2020 and 2501 becomes
    // 2500.
    const int family = (r.type / 10 - u) * 10;
    if (r.age % 2 == 0 && DrawnFrame()) {
        if (TrailFamily(family)) PlaceFollowing(s, index, 0, 21001, r.x, r.y, r.z);
        else if ((r.type % 100) / 10 >= 4) {
            // Only even ages get here, so each of the two looks shows three times before they
            // swap: at ages 0, 2, 4 and then 6, 8, 10.
            if (r.age % 12 < 6) PlaceFollowing(s, index, 0, 21003, r.x, r.y, r.z);
            else PlaceFollowing(s, index, 1, 21002, r.x, r.y, r.z);
        } else {
            PlaceFollowing(s, index, 2, 21000, r.x, r.y, r.z);
        }
    }
    if (r.age != 0) return;
    PlaceMapEffect(s, 3, 3010, 2.0, 2.0, 0.0, 12, 0, false);
    PlaceMapEffect(s, 3, 3010, 7.0, 7.0, 0.0, 3, 0, false);
    // The hundreds digit selects the element, 4 for type 2450; digits above 5 use the first
    // graphic so that MapElementIndexA isn't asked about them.
    const int digit = (r.type % 1000) / 100 % 10;
    PlaceMapEffect(s, 1, 24000 + (digit > 5 ? 0 : MapElementIndexA(digit)), r.x, r.y, r.z, 20, 0, false);
    PlaceMapEffect(s, 1, 24020 + GetTypeElementCode(r.type), r.x, r.y, r.z, 12, 0, false);
    if (r.type % 100 >= 20 && r.type % 100 <= 39) PlaceFollowing(s, index, 1, 24101, r.x, r.y, r.z);
    if (u) {
        PlaceMapEffect(s, 3, 3020, 0.0, 1.5, 30.0, 20, 0, false);
        PlaceMapEffect(s, 3, 3010, 2.0, 2.0, 0.0, 20, 0, false);
    }
    (u ? StartPlus : Start).Request(r.x);
    // Taking the maximum keeps a counter that is already higher; when no heroine owns the scroll
    // nothing is raised.
    if (Player* h = OwningHeroine(s, owner)) h->AnimCounter = std::max(h->AnimCounter, 0x1000);
}

void UpdateScrollCastMg(DungeonSession* s, int index, const MgOwner&) {
    const int type = s->mgs[index].type;
    const int u = ScrollTier(type);
    // Type 18000, spawned by QuakeChain, lies outside the scroll numbers and runs the base quake.
    if (type == 18000) return Quake(s, index, 0);
    switch (type) {
    case 2000: case 2010: return Fireball(s, index, u);
    case 2020: case 2030: return FireColumns(s, index, u);
    case 2040: case 2050: return MeteorShower(s, index, u);
    case 2100: case 2110: return UpdateIceBeamScroll(s, index);
    case 2120: case 2130: return TargetedBurst(s, index, u);
    case 2140: case 2150: return FreezingCloud(s, index, u);
    case 2200: case 2210: return Thunderbolt(s, index, u);
    case 2230: return ThunderBlades(s, index);
    case 2250: return ThunderRods(s, index);
    case 2300: case 2310: return RockFan(s, index, u);
    case 2320: case 2330: return Quake(s, index, u);
    case 2328: return QuakeChain(s, index);
    case 2340: case 2350: return CreepingFissures(s, index, u);
    case 2400: case 2410: return UpdateWhiteRayScroll(s, index);
    case 2420: case 2430: return UpdateSpinBladeScroll(s, index);
    case 2440: case 2450: return UpdateHolyRayScroll(s, index);
    case 2500: case 2501: case 2510: return DarkBall(s, index, u);
    case 2520: case 2530: return UpdateDarkMistScroll(s, index);
    case 2550: return Reaper(s, index);
    default: return;
    }
}
