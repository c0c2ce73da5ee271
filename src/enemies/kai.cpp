// The Kai's data and behaviour (its drawing: kai_draw.cpp).
#include "enemies/kai.h"

#include "core/angle.h"
#include "core/graphic_tables.h"
#include "dungeon/session.h"

#include <cmath>

namespace {
// Runs the Kai as a small state machine driven by its distance to the aim point. State 101 chooses
// between approaching (102), backing away (103) and shooting (200); a fired shot leads through
// waiting (201) to closing (202). Walk returns to 101 at intervals so the choice is made afresh.
// damageFactor follows the shell: 1.0 from firing until closing ends, the closed factor otherwise.
constexpr double kTwoPi = 2.0 * 3.14159265358979323846;
constexpr double kBackAwayBelow = 3.5;
constexpr double kShootUpTo = 5.8;
constexpr double kTooCloseToWalk = 1.8;
constexpr double kTooCloseToShoot = 2.2;

// The distance from the Kai's body centre to its aim point taken with
// `spread`.
double AimDistanceWith(const Enemy& e, double spread) {
    const double dx = e.GetAimX(spread) - e.x, dy = e.GetAimY(spread) - e.y;
    const double dz = e.GetAimZ(spread) - (e.z + e.radius);
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}
}  // namespace

EDB_Kai::EDB_Kai(int id, LOADDRAWER* progress) : EnemyDB(id) {
    LoadEnemyFile(id);
    // The images lie in one row: the base at 0, the feet at 1 to 4, then four directions of five
    // poses from 5 on, which is the order Draw indexes.
    if (id % 40 == 0)
        LoadKindImages(KaiImages, 0,
                       {{"N\\kai%02d\\base.png", 0, 1},
                        {"N\\kai%02d\\foot_%04d.png", 0, 4},
                        {"N\\kai%02d\\%d_%04d.png", 4, 5}},
                       progress);
}

Enemy* EDB_Kai::CreateEnemy(DungeonSession*, int slot) { return CreateKindEnemy<ENK_Kai>(this, slot); }

EnemyDB* MakeKaiDb(int id, LOADDRAWER* progress) {
    if (id != 640) return nullptr;
    return MakeKindDb<EDB_Kai>(id, progress);
}

double ENK_Kai::ClosedFactor() const { return KindDb ? KindDb->dp[0] : 1.0; }

bool ENK_Kai::SpawnSetup(DungeonSession*, LOADDRAWER*) {
    z = 0.0;
    WobbleAngle = WobbleAccel = WobbleSpeed = 0.0;
    // Starting level with hp keeps the first drawing from taking a difference for a hit.
    SeenHp = hp;
    state = 0;
    MoveDir = AimDir = facing;
    damageFactor = ClosedFactor();
    return true;
}

bool ENK_Kai::Walk(DungeonSession*, bool away) {
    // The wanted direction is renewed at every eighth timer value, while MoveDir turns toward it
    // gradually, so the path curves. Backing away adds half a turn: 0.7 becomes 1.2 and wraps to
    // 0.2.
    if (actionTimer % 8 == 0) AimDir = away ? WrapTurn(GetAimAngle(1.8) + 0.5) : GetAimAngle(1.8);
    const double v = GetSpeedFactor();
    TurnTowards(MoveDir, AimDir, 0.012 * v);
    const double a = kTwoPi * MoveDir;
    x += 0.09 * v * TableCos(a);
    y += 0.09 * v * TableSin(a);
    if (actionTimer % 60 == 0) state = 101;
    return false;
}

// The shot's record still holds this Kai's dark ball with its use pending.
// A record that was freed and taken by another object ends the wait too.
bool ENK_Kai::ShotIsOut(DungeonSession* session) const {
    // The range test keeps the array access in bounds; a value below 1 counts as no shot and ends
    // the wait.
    if (!session || kindValue1 < 1 || kindValue1 >= kMgCount) return false;
    const MgRecord& r = session->mgs[kindValue1];
    return r.type == kKaiShotType && r.ownerCode == id && r.usePending != 0;
}

bool ENK_Kai::PrepareShot(DungeonSession* session) {
    if (actionTimer < 40) return false;
    const double ax = GetAimX(0.0), ay = GetAimY(0.0), az = GetAimZ(0.0);
    facing = target ? std::atan2(ay - y, ax - x) / kTwoPi : GetFacing();
    kindValue1 = -1;
    // Under a curse, or when no record could be had, kindValue1 stays -1 and the action ends with
    // the shell still closed.
    if (!StatusRuns(kStatusCurse)) {
        const double power = KindDb->atk[0] / 100.0 * GetAttackFactor();
        kindValue1 = SpawnOwnedMg(session, kKaiShotType, id, true, power, x, y, z + KindDb->radius, ax, ay, az);
        if (kindValue1 < 0) kindValue1 = -1;
    }
    if (kindValue1 == -1) return true;
    actionCode = 0x5000;
    damageFactor = 1.0;
    state = 201;
    actionTimer = -1;
    return false;
}

bool ENK_Kai::Behave(DungeonSession* session) {
    if (state <= -200 && state >= -209) {
        z -= 0.06;
        return z <= 0.0;
    }
    if (state < 0) return false;
    // A hit can land while the shell is open, so the closed factor is restored here along with the
    // cleared action code.
    if (InKnockbackBand(actionCode)) {
        AcquireTarget(session, true);
        actionCode = 0;
        damageFactor = ClosedFactor();
    }
    if (state < 100) return true;
    if (state == 101) {
        // This limit ends the action after repeated walks; otherwise the chosen state runs in the
        // same call through the switch below.
        if (actionTimer >= 180) return true;
        const double d = AimDistanceWith(*this, 2.0);
        damageFactor = ClosedFactor();
        if (d < kBackAwayBelow) state = 103;
        else if (d <= kShootUpTo) {
            state = 200;
            actionTimer = 0;
        } else state = 102;
    }
    switch (state) {
    case 102:
        if (AimDistanceWith(*this, 0.0) < kTooCloseToWalk) {
            state = 103;
            return Walk(session, true);
        }
        return Walk(session, false);
    case 103: return Walk(session, true);
    case 200:
        if (AimDistanceWith(*this, 0.0) < kTooCloseToShoot) {
            state = 103;
            return Walk(session, true);
        }
        return PrepareShot(session);
    case 201:
        if (!ShotIsOut(session)) {
            state = 202;
            actionTimer = -1;
        }
        return false;
    case 202:
        if (actionTimer >= 40) {
            actionCode = 0x6000;
            damageFactor = ClosedFactor();
            return true;
        }
        return false;
    default: return false;
    }
}
