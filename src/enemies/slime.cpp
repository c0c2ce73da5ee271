// The slime's data, behaviour and drawing.
#include "enemies/slime.h"

#include "characters/status_draw.h"
#include "core/angle.h"
#include "core/graphic_tables.h"
#include "kit/blend.h"

#include <algorithm>
#include <cmath>

namespace {
// Drives the slime's hops and 162's spit, and picks its picture. An action lands, takes off, flies
// and rests; the second landing that passes the rest ends it or, for a distant target, turns into
// state 102, where Spit takes over. Behave and Fly share knockDirection as the vertical speed,
// while kindValue1 counts landings and kindValue2 the rest. Draw reads these fields too, so their
// values also affect the picture.
constexpr double kTwoPi = 2.0 * 3.14159265358979323846;
}

EDB_slime::EDB_slime(int id, LOADDRAWER* progress) : EnemyDB(id) {
    LoadEnemyFile(id);
    const int variant = id % 20;
    // Other ids skip the pictures, as the variant indexes SlimeImages.
    if (variant >= 0 && variant < kSlimeVariants)
        LoadKindImages(&SlimeImages[variant][0][0], variant,
                       {{"N\\slime%02d\\f__%04d.png", 0, 9}, {"N\\slime%02d\\b__%04d.png", 0, 9}}, progress);
    if (id == 161) {
        HopSpeedEngaged = 0.14;
        HopSpeedIdle = 0.07;
        HopRiseEngaged = HopRiseIdle = 0.12;
        AimWobble = 0.03;
    } else if (id == 162) {
        HopSpeedEngaged = HopSpeedIdle = 0.1;
        HopRiseEngaged = HopRiseIdle = 0.1;
        AimWobble = 0.0;
    }
}

Enemy* EDB_slime::CreateEnemy(DungeonSession*, int slot) { return CreateKindEnemy<ENK_slime>(this, slot); }

EnemyDB* MakeSlimeDb(int id, LOADDRAWER* progress) {
    if (id - 160 < 0 || id - 160 >= kSlimeVariants) return nullptr;
    return MakeKindDb<EDB_slime>(id, progress);
}

// 162's spit, counted by actionTimer from the switch to state 102.
bool ENK_slime::Spit(DungeonSession* session) {
    const EDB_slime& db = *KindDb;
    // Steps are matched to exact timer values: turn at 9, spit at 39, finish from 60.
    if (actionTimer == 9) {
        actionCode = 0x5000;
        facing = GetAimAngle(0.0);
    } else if (actionTimer == 39) {
        actionCode = 0x6000;
        // A cursed slime still plays the whole motion but releases nothing. The target is read
        // again here, so the spit follows movement since frame 9.
        if (db.ownerId == 162 && !StatusRuns(kStatusCurse)) {
            const double tx = GetAimX(1.0);
            const double ty = GetAimY(1.0);
            SpawnOwnedMg(session, 15005, id, true, GetAttackFactor() * db.atk[1], x, y, z + db.radius, tx, ty,
                         db.dp[2]);
        }
    } else if (actionTimer >= 60) {
        return true;
    }
    return false;
}

bool ENK_slime::Fly() {
    const EDB_slime& db = *KindDb;
    const double speed = GetSpeedFactor() * (state >= 100 ? db.HopSpeedEngaged : db.HopSpeedIdle);
    x += std::cos(kTwoPi * facing) * speed;
    y += std::sin(kTwoPi * facing) * speed;
    z += knockDirection;
    // Fly makes one frame of a hop. A rise of 0.15 brings z below zero on the 35th call, so at the
    // default speed a hop covers about 1.05 before the speed factor.
    knockDirection -= 0.009;
    return false;
}

bool ENK_slime::Behave(DungeonSession* session) {
    if (state < 0) return false;
    const EDB_slime& db = *KindDb;
    const bool spitter = db.ownerId == 162;
    if (InKnockbackBand(actionCode)) {
        AcquireTarget(session, true);
        actionCode = 0;
        // After a knockback 162 answers a target beyond 1.9 with a spit, which starts in this same
        // call.
        if (spitter && AimDistance(*this) > 1.9) {
            state = 102;
            actionTimer = 0;
        }
    }
    // Must come before the setup for timer 0, which would otherwise restart a hop during the spit.
    if (state == 102) return Spit(session);
    const bool engaged = state >= 100;
    if (actionTimer == 0) {
        // Two landings: the first starts the hop, the second ends the action. A zero kindValue2
        // lets the first one through without a rest.
        kindValue1 = 2;
        kindValue2 = 0;
        actionCode = 0;
        if (!engaged) facing = KindUniform() - 0.5;
        // Brings a slime that is still in the air down quickly.
        knockDirection = -0.3;
    }
    if (z > 0.0) return Fly();
    z = 0.0;
    // Falls only on the ground. From 12 at take-off it holds the slime still for 11 calls after
    // landing, and the 12th goes on.
    --kindValue2;
    if (kindValue2 > 0) return false;
    --kindValue1;
    actionCode = 0;
    if (kindValue1 <= 0) {
        if (spitter && AimDistance(*this) > 1.9) {
            facing = GetAimAngle(0.0);
            state = 102;
            // Spit first runs on a later call here, so the timer starts one lower than in the
            // knockback path, which enters Spit at once with 0.
            actionTimer = -1;
            return false;
        }
        return true;
    }
    if (engaged) {
        // Too far to bite, 161 only turns. kindValue1 is already 1, so the next landing check ends
        // the action.
        if (db.ownerId == 161 && AimDistance(*this) > 2.4) {
            facing = GetAimAngle(0.0);
            return false;
        }
        // Misses on purpose by up to AimWobble: a draw of 0.75 with 0.12 gives 0.06 of a turn,
        // 21.6 degrees. The sum can pass half a turn, so it is wrapped.
        facing = GetAimAngle(0.0) + (2.0 * KindUniform() - 1.0) * db.AimWobble;
        WrapTurnInPlace(facing);
        SpawnOwnedMg(session, 10000, id, true, GetAttackFactor() * db.atk[0], 0.06, 0.0, -0.08, 0.4, 0.3, 50.0);
    }
    knockDirection = engaged ? db.HopRiseEngaged : db.HopRiseIdle;
    kindValue2 = 12;
    actionCode = 0x1000;
    // Flying at once lifts z above 0; otherwise the next call would take the slime for landed.
    return Fly();
}

void ENK_slime::Draw(DungeonSession* session, int) {
    const int variant = KindDb->ownerId - 160;
    if (variant < 0 || variant >= kSlimeVariants) return;
    const int band = ActionBand(*this);
    int n = ActionFrames(*this);
    int frame;
    if (band == 0x20000 || band == 0x25000 || band == 0x90000) {
        frame = 5;
    } else if (band == 0x1000) {
        // Vertical speed, not height, separates rising, the top of the arc and falling.
        frame = knockDirection > 0.04 ? 3 : (knockDirection < -0.04 ? 4 : 0);
    } else if (band == 0x5000) {
        if (n >= kFrameGuard) {
            // Folds into 7 to 13, which all show picture 7, so the first pose is not repeated.
            n = 7 + (n - 7) % 7;
            actionCode = band | n;
        }
        frame = n < 7 ? 6 : 7;
    } else if (band == 0x6000) {
        frame = 8;
    } else {
        static constexpr int kPulse[5] = {2, 1, 0, 0, 0};
        const int base = kindValue2 >= 7 ? 2 : 0;
        // Plays all five pulse steps once, then loops over steps 1 to 4. The fold below keeps the
        // step: a count of 30 is step 3 and becomes 14, also step 3.
        int f = n / 4 < 5 ? n / 4 : 1 + (n / 4 - 5) % 4;
        if (n >= kFrameGuard) {
            n = 4 * f + n % 4;
            actionCode = band | n;
        }
        frame = std::min(8, base + kPulse[f]);
    }
    const int set = facing >= 0.0 ? 0 : 1;
    const KindView v = ProjectEnemy(*this);
    const double scale = variant >= 1 ? v.scale * 1.1 : v.scale;
    DrawCharacterStatusRota2(session, v.x, v.y, *this, 255, 28, 50, SlimeImages[variant][set][frame],
                             MirroredFacing(facing) ? 1 : 0, kit::kBlendAlpha, scale, TumbleAngle(*this));
}
