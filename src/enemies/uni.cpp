// The Uni's data and behaviour (its drawing: uni_draw.cpp).
#include "enemies/uni.h"

#include "core/angle.h"
#include "core/game_state.h"
#include "core/graphic_tables.h"
#include "core/random.h"
#include "dungeon/map_effects.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {
// Runs an enemy whose behaviour hangs on state and hit points: below 100 it rests, from 100 it
// hops, and at BurstHp or less Behave forces state 200 and Burst counts down on actionTimer. Burst
// finishes by marking the hit points as defeated, and End reports the finish once state has also
// dropped to -200 or lower. The stage codes that follow Burst's 0x1000 are advanced by the
// drawing, not here.
constexpr double kTwoPi = 2.0 * 3.14159265358979323846;
constexpr int kUniVariants = 1;
// The blast's owner class: it hits both sides, never its maker.
constexpr int kBlastOwnerClass = 196608;

// A point of the 3-cell cube around (x, y, z) picked by r.
double CubeOffset(int r, int n) { return -1.5 + 3.0 * KindMod(r, n) / n; }
}  // namespace

EDB_Uni::EDB_Uni(int id, LOADDRAWER* progress) : EnemyDB(id) {
    LoadEnemyFile(id);
    const int variant = id % 40;
    if (variant >= 0 && variant < kUniVariants)
        LoadKindImages(UniImages, variant, {{"N\\uni%02d\\%04d.png", 0, 5}}, progress);
    // Worked out in 64 bits: a file's hit points may be the smallest int.
    BurstHp = static_cast<int>(std::clamp<long long>(maxhp - 1LL, INT32_MIN, 130));
}

Enemy* EDB_Uni::CreateEnemy(DungeonSession*, int slot) { return CreateKindEnemy<ENK_Uni>(this, slot); }

EnemyDB* MakeUniDb(int id, LOADDRAWER* progress) {
    if (id - 600 < 0 || id - 600 >= kUniVariants) return nullptr;
    return MakeKindDb<EDB_Uni>(id, progress);
}

bool ENK_Uni::SpawnSetup(DungeonSession*, LOADDRAWER*) {
    state = 0;
    return true;
}

bool ENK_Uni::End() {
    // Burst leaves state at 200, so this stays false in the call that sets kDefeatedHp.
    if (state <= -200 && hp == kDefeatedHp) {
        z = 0.0;
        return true;
    }
    return false;
}

bool ENK_Uni::Hop(DungeonSession* session) {
    const int t = actionTimer;
    if (t == 1 || t == 10)
        SpawnOwnedMg(session, 10000, id, true, GetAttackFactor() * KindDb->atk[0], 0.1, 0.0, -100.0, 0.0, 0.6, 9.0);
    const double h = 0.68 + 0.13 * TableCos(kTwoPi * PlayFrame / 79.0);
    // The goal height swings between 0.55 and 0.81; z follows it by at most 0.04 a call.
    MoveToward(z, h, 0.04);
    // Aimed once per hop, so the hop's path is straight even if the target moves.
    if (t == 0) facing = GetAimAngle(0.8);
    const double v = GetSpeedFactor() * 0.011;
    x += TableCos(kTwoPi * facing) * v;
    y += TableSin(kTwoPi * facing) * v;
    if (t == 18) return true;
    return End();
}

void ENK_Uni::Burst(DungeonSession* session) {
    const int t = actionTimer;
    if (t == 0) {
        RequestPoolSound("bomb_cakepre", x);
        actionCode = 0x1000;
    }
    z += (0.95 - z) * 0.04;
    if (t == 120) {
        PlaceMapEffect(session, 2, 50600, x, y, z, id, 0, false);
        RequestPoolSound("bomb_cakepre", x);
    }
    if (t >= 120 && t % 2 == 0) {
        const int r = RandomTable[KindMod(13LL * id + SceneFrameCount, kRandomTableSize)];
        PlaceMapEffect(session, 1, 571 + KindMod(r, 2), x + CubeOffset(r, 133), y + CubeOffset(r, 143),
                       z + CubeOffset(r, 162), 160, 0, false);
        PlaceMapEffect(session, 1, 522, x + CubeOffset(r, 153), y + CubeOffset(r, 193), z + CubeOffset(r, 210), 220,
                       0, true);
    }
    if (KindMod(t, 5) == 0) PlaceMapEffect(session, 1, 1200, x, y, z, 20, 0, true);
    // The equality lets the blast go off once although Burst keeps being called while state is
    // 200.
    if (t == kUniBurstFrames) {
        dropChoice = 0;
        hp = kDefeatedHp;
        SpawnOwnedMg(session, 15100, id + kBlastOwnerClass, false, GetAttackFactor() * KindDb->atk[1], x, y, z, 0.0,
                     0.0, 0.0);
    }
}

bool ENK_Uni::Behave(DungeonSession* session) {
    if (state < 0) {
        if (state >= -219 && state <= -200 && hp <= KindDb->BurstHp) hyper = 1;
        return End();
    }
    if (InKnockbackBand(actionCode)) {
        AcquireTarget(session, true);
        actionCode = 0;
    }
    // Tested before the idle return, so a resting Uni bursts too.
    if (hp <= KindDb->BurstHp) state = 200;
    if (state < 100) return true;
    if (state < 200) return Hop(session);
    Burst(session);
    return End();
}
