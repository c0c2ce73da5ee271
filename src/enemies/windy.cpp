// The windy's data and behaviour (its drawing: windy_draw.cpp).
#include "enemies/windy.h"

#include "core/angle.h"
#include "core/graphic_tables.h"
#include "dungeon/map_effects.h"

#include <cmath>

namespace {
// Steers an enemy that either glides or fires, chosen by state: 101 runs Glide, 102 runs Fire, and
// below 100 it rests. At an action's first frame Behave may switch to 102 after counting near
// starts, and Fire clears that count. Glide keeps its speed and course in knockSpeed and
// knockDirection. Both end their ordinary frames through Pose, which eases the tilts and the tail
// stretch that the drawing reads.
constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;
constexpr int kLaserSound = 63;
constexpr int kStatusSilence = 6;
}  // namespace

EDB_windy::EDB_windy(int id, LOADDRAWER* progress) : EnemyDB(id) {
    LoadEnemyFile(id);
    const int variant = id % 40;
    if (variant >= 0 && variant < kWindyVariants)
        LoadKindImages(WindyImages, variant,
                       {{"N\\windy%02d\\body__0000.png", 0, 1},
                        {"N\\windy%02d\\hand__%04d.png", 0, 7},
                        {"N\\windy%02d\\lhand__%04d.png", 0, 7},
                        {"N\\windy%02d\\tail__%04d.png", 0, 4},
                        {"N\\windy%02d\\dmg__0000.png", 0, 1}},
                       progress);
    LoadKindSounds({{kLaserSound, "NwindyLaserShot"}}, progress);
}

Enemy* EDB_windy::CreateEnemy(DungeonSession*, int slot) { return CreateKindEnemy<ENK_windy>(this, slot); }

EnemyDB* MakeWindyDb(int id, LOADDRAWER* progress) {
    if (id - 480 < 0 || id - 480 >= kWindyVariants) return nullptr;
    return MakeKindDb<EDB_windy>(id, progress);
}

bool ENK_windy::SpawnSetup(DungeonSession*, LOADDRAWER*) {
    z = 0.0;
    state = 0;
    BodyTilt = 0.0;
    // Zero makes the first volley the ring of four.
    kindValue2 = 0;
    HandTilt = 0.0;
    NearCount = 0;
    TailStretch = 1.0;
    return true;
}

// Returns false in every case, so callers can return it to mean that the action goes on. Each step
// covers a share of the remaining gap; the tail stretches at 2.9% a frame but relaxes at 1.2%.
bool ENK_windy::Pose() {
    const auto ease = [](double& v, double goal, double share) {
        v += TurnDifference(v, goal) * share;
        WrapTurnInPlace(v);
    };
    switch (ActionBand(*this)) {
    case 0x0000:
        TailStretch += (1.0 - TailStretch) * 0.012;
        ease(HandTilt, 0.0, 0.03);
        ease(BodyTilt, 0.0, 0.03);
        break;
    case 0x1000:
        TailStretch += (1.8 - TailStretch) * 0.029;
        ease(HandTilt, -0.19, 0.08);
        ease(BodyTilt, -0.105, 0.08);
        break;
    default: break;
    }
    return false;
}

bool ENK_windy::Glide() {
    const int t = actionTimer;
    if (t == 0) {
        knockSpeed = 0.0;
        kindValue1 = 50;
        facing = GetAimAngle(5.5);
        actionCode = 0x1000;
        knockDirection = facing * kTwoPi;
    }
    // Full speed 0.06 is reached on the eighth step, then held until frame 65.
    if (t < 10) MoveToward(knockSpeed, 0.06, 0.008);
    if (t >= 65) {
        MoveToward(knockSpeed, 0.0, 0.0056);
        // Braking by 0.0056 a frame brings the speed to 0.0096 at frame 73. The 50 counts of
        // kindValue1 start there, so the glide ends at frame 122.
        if (knockSpeed < 0.012) {
            // Writing 0 just once, on leaving the glide band, lets the resting band's frame count
            // run on.
            if (actionCode >= 0x1000) actionCode = 0;
            if (--kindValue1 <= 0) return true;
        }
    }
    x += GetSpeedFactor() * knockSpeed * TableCos(knockDirection);
    y += GetSpeedFactor() * knockSpeed * TableSin(knockDirection);
    return Pose();
}

bool ENK_windy::Fire(DungeonSession* session) {
    if (actionTimer == 0) {
        NearCount = 0;
        const double z0 = z + 0.5 * KindDb->radius;
        const bool fan = kindValue2 != 0;
        facing = GetAimAngle(fan ? 0.0 : 2.0);
        const double a = facing * kTwoPi;
        const int count = fan ? 6 : 4;
        const double power = GetAttackFactor() * KindDb->atk[fan ? 1 : 0];
        for (int i = 0; i < count; ++i) {
            // The fan spreads from -0.14 to +0.14 turn about the aim, about 50 degrees each way in
            // steps of 0.056 turn; the ring puts its four shots a quarter turn apart.
            const double phi = fan ? a + (i * 0.28 / 5.0 - 0.14) * kTwoPi : a + i * kPi / 2.0;
            SpawnOwnedMg(session, fan ? 15081 : 15080, id, false, power, x, y, z0, x + 2.0 * TableCos(phi),
                         y + 2.0 * TableSin(phi), z0);
        }
        const int glow = fan ? 101 : 106;
        PlaceMapEffect(session, 1, glow, x, y, z0, 19, 0, true);
        PlaceMapEffect(session, 1, glow, x, y, z0, 22, 15, true);
        PlaceMapEffect(session, 0, fan ? 215 : 211, x, y, 320.0, 25, 0, false);
        RequestKindSoundNear(kLaserSound, x, y);
        // Swaps ring and fan for the next volley.
        kindValue2 = (kindValue2 + 1) % 2;
    }
    if (actionTimer >= kWindyAttackFrames) return true;
    return Pose();
}

bool ENK_windy::Behave(DungeonSession* session) {
    if (state < 0) return Pose();
    if (InKnockbackBand(actionCode)) {
        AcquireTarget(session, true);
        actionCode = 0;
    }
    if (state < 100) {
        actionCode = 0;
        return Pose();
    }
    if (actionTimer == 0 && statusTimers[kStatusSilence] <= 0) {
        // Must come before the dispatch below: Fire shoots at actionTimer 0, so a later switch to
        // 102 would miss that frame. A start with the target far away leaves the count as it is,
        // so the two near starts need not be consecutive.
        if (AimDistance(*this) < 1.5 * KindDb->infl2 && ++NearCount == 2) state = 102;
    }
    if (state == 101) return Glide();
    if (state == 102) return Fire(session);
    return Pose();
}
