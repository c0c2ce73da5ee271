// The enemy's frame: the off-screen freeze, the forced hit, the idle and
// active cycles, the knockback, the defeat, and the table-wide update.
#include "characters/enemy.h"

#include "characters/char_effects.h"
#include "core/angle.h"
#include "core/game_state.h"
#include "core/random.h"
#include "core/system_state.h"
#include "dungeon/field_view.h"
#include "dungeon/session.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double kTwoPi = 2.0 * 3.14159265358979323846;
// Half the side of the square around the camera centre inside which an enemy stays active. With a
// centre at x 50, positions from 33 up to but not including 67 count as inside.
constexpr double kFreezeReach = 17.0;
double Uniform() { return (NextRandom() % 10000) / 10000.0; }
}  // namespace

// entryCount is set only after the allocation has succeeded, so it never promises entries that do
// not exist.
LinkEnemy::LinkEnemy(int n) {
    if (n <= 0) return;
    entries = new (std::nothrow) LinkEntry[static_cast<size_t>(n)];
    if (entries) entryCount = n;
}
LinkEnemy::~LinkEnemy() { delete[] entries; }

Enemy::~Enemy() {
    delete links;
    --SysState.LiveEnemyCount;
}

bool Enemy::GetVelocity(double& dx, double& dy) const {
    dx = x - prevX;
    dy = y - prevY;
    return true;
}

bool Enemy::CanAct() const {
    return hp > 0 && state > -210 && !StatusRuns(kStatusFrozen) && !StatusRuns(kStatusSleep);
}

// Resets the enemy for a fresh start and frees its link table, so links must be null or owned by
// this enemy when this is called.
void Enemy::InitFields() {
    InitBase();
    lastVictim = nullptr;
    resetContact = 1;
    actionTimer = kindValue1 = kindValue2 = 0;
    knockSpeed = knockDirection = knockLift = 0.0;
    dropChoice = -1;
    hitByHeroine = 0;
    ignoreWallNow = 0;
    liftCheck = 1;
    lastZ = 0.0;
    pushPartner1 = pushPartner2 = nullptr;
    parent = nullptr;
    delete links;
    links = nullptr;
    defeatHandled = false;
}

// Rests are negative counts that Update raises by one per frame, and they end at -1. Base 60 and
// spread 30 with a draw of 0.5 give -75. The clamp keeps the cast within the range of int.
int Enemy::WaitFrames(int base, int spread) const {
    const double v = base + Uniform() * spread;
    return -static_cast<int>(std::clamp(std::trunc(v), -1e9, 1e9));
}

// False means SpawnSetup refused the enemy; SpawnEnemyGroup then removes it. The fields are reset
// first, because everything after builds on them.
bool Enemy::Setup(DungeonSession* session, double nx, double ny, LOADDRAWER* progress) {
    InitFields();
    actionCode = 0;
    x = std::clamp(nx, kEnemyPositionMin, kEnemyPositionMax);
    y = std::clamp(ny, kEnemyPositionMin, kEnemyPositionMax);
    z = 0.0;
    hp = maxHp = std::max(1, stats ? stats->maxhp : 1);  // a missing file must not spawn a dead enemy
    facing = Uniform();
    radius = stats ? stats->radius : 0.1;
    if (enemyDb) actionTimer = WaitFrames(enemyDb->fout_stoptime0, enemyDb->fout_stoptime1);
    ignoreWallNow = stats ? stats->ignorewall : 0;
    if (!SpawnSetup(session, progress)) return false;
    if (stats && stats->infl >= 255.0 && state < 100) AcquireTarget(session, true);
    UpdatePosition(session, 1, 1);
    return true;
}

// The test is written as "not inside", so a position that is not a number counts as outside.
bool Enemy::OutsideCameraWindow() const {
    const double cx = FieldCamera.centreX, cy = FieldCamera.centreY;
    return !(x >= cx - kFreezeReach && x < cx + kFreezeReach && y >= cy - kFreezeReach && y < cy + kFreezeReach);
}

void Enemy::UpdateIdle(DungeonSession* session) {
    if (state == 0) {
        if (actionTimer < -1) return;
        // The rest is over: the first call of the idle action sees -1.
        actionTimer = -1;
        state = 1;
    }
    // A true result from Behave ends the action and starts a new rest. Without enemy data the
    // timer is 0, which is no rest at all, and the next update acts again.
    if (Behave(session)) {
        actionTimer = enemyDb ? WaitFrames(enemyDb->fout_stoptime0, enemyDb->fout_stoptime1) : 0;
        state = 0;
    }
}

// Engaged, or idle with a target (a part keeps its state and copies its
// parent's target): state 100 is the rest, every other state acts.
void Enemy::UpdateActive(DungeonSession* session, bool searched) {
    // Update has already searched for a target when the state was 0-99, so searched avoids doing
    // it twice in a frame.
    if (!searched) AcquireTarget(session, false);
    if (state == 100) {
        if (actionTimer < -1) {
            if (target && PositiveMod(PlayFrame, 4) == 0) {
                const double dx = GetAimX(0.0) - x, dy = GetAimY(0.0) - y, dz = GetAimZ(0.0) - (z + radius);
                // A target within 1.3 of the body's centre shortens the rest, checked on one frame
                // in four: -50 becomes -26. An overshoot such as -10 to 14 does no harm, as the
                // timer is set to 0 once the rest is over.
                if (std::sqrt(dx * dx + dy * dy + dz * dz) < 1.3) actionTimer += 24;
            }
            return;
        }
        actionTimer = 0;
        state = target ? 101 : 0;
    }
    if (!Behave(session)) return;
    if (state < 100 && !target) {
        actionTimer = enemyDb ? WaitFrames(enemyDb->fout_stoptime0, enemyDb->fout_stoptime1) : 0;
        state = 0;
    } else {
        actionTimer = enemyDb ? WaitFrames(enemyDb->fin_stoptime0, enemyDb->fin_stoptime1) : 0;
        state = 100;
    }
}

// States from -210 down are the flung form, which lasts until it has lain on the floor for a
// while; the others end by their timer. The defeat is settled here only once actionTimer is no
// longer positive.
void Enemy::UpdateKnockback(DungeonSession* session) {
    const bool flung = state <= -210;
    bool r;
    if (actionTimer > 0) {
        r = Behave(session);
    } else {
        r = Behave(session);
        if (hp <= 0 && state > -240) {
            HandleDefeat(session);
            r = false;
        }
    }
    bool ended = r;
    // On the floor knockLift no longer means speed: it grows by 1 per frame below, so 60 stands
    // for about 60 frames on the ground. Landing sets it to 0 to start that count.
    if (!r && z <= 0.11) ended = flung ? knockLift >= 60.0 : actionTimer >= 20;
    if (ended) {
        if (hp <= 0) {
            // A defeat during the knockback (a poison tick, linked damage)
            // is settled here if it was not yet.
            if (!defeatHandled) HandleDefeat(session);
            state = -250;
        } else if (StatusRuns(kStatusFrozen) || StatusRuns(kStatusSleep)) {
            // A frozen or sleeping enemy stays in the knockback until the status runs out.
            ended = false;
        } else {
            state = 101;
        }
    }
    if (ended) {
        // Update adds one straight after, so state 101 begins its first frame with the timer at 0.
        actionTimer = -1;
        knockSpeed = knockDirection = knockLift = 0.0;
        return;
    }
    const double a = knockDirection * kTwoPi;
    x += TableCos(a) * knockSpeed;
    y += TableSin(a) * knockSpeed;
    if (z > 0.11) {
        z += knockLift;
        knockLift -= 0.01;
        if (z <= 0.11) {
            knockLift = 0.0;
            z = 0.0;
            knockSpeed *= 0.97;
        }
    } else {
        knockLift += 1.0;
        z = 0.0;
        knockSpeed *= 0.97;
    }
    if (!flung) {
        // The first frame cuts the speed sharply, 0.35 to 0.1; later frames only let it fade, and
        // not while frozen.
        if (actionTimer == 0) knockSpeed /= 3.5;
        else if (!StatusRuns(kStatusFrozen)) knockSpeed *= 0.987;
    }
}

// Returns false when the enemy is to be removed, which UpdateAllEnemies does. The freeze returns
// before the timer moves, so an off-screen enemy resumes where it stopped. Enemies without hit
// points are not frozen, so their defeat still runs to its end.
bool Enemy::Update(DungeonSession* session) {
    const double infl = stats ? stats->infl : 0.0;
    if (infl < 255.0 && hp > 0 && OutsideCameraWindow()) return true;
    // The forced hit brings an enemy without hit points into its knockback.
    if (state > -200 && hp <= 0) TakeHit(session, -1, 0, 0, -100.0, 0.05, -100.0, 0.2, nullptr, 0);
    int phase = -1;
    // The state is read after the forced hit above, which may have changed it.
    if (state >= 0 && state < 100) {
        AcquireTarget(session, false);
        if (target) {
            UpdateActive(session, true);
            phase = 11;
        } else {
            UpdateIdle(session);
            phase = 10;
        }
    } else if (state >= 100) {
        UpdateActive(session, false);
        phase = 11;
    } else if (state <= -200 && state >= -219) {
        UpdateKnockback(session);
    } else if (state <= -240 && state >= -249) {
        if (Behave(session)) state = -250;
    }
    if (phase >= 0) {
        const double limit = phase == 10 ? 0.1 : 0.17;
        // These effects run only for an enemy that has moved, or whose height changed by more than
        // the limit, which is tighter when idle.
        if (x != prevX || y != prevY || std::fabs(lastZ - z) > limit) UpdateStatusEffects(session, phase);
    }
    // Either branch above may have just set -250, so the defeat effects appear in the same update
    // and the caller removes the enemy at once.
    if (state == -250) {
        PlaceDefeatEffects(session);
        return false;
    }
    ++actionTimer;
    UpdateStatusEffects(session, 0);
    UpdatePosition(session, 0, 0);
    if (links) SyncLinkedDamage(session);
    return true;
}

void UpdateAllEnemies(DungeonSession* session) {
    if (!session) return;
    // Starts at 1 because slot 0 holds the heroine.
    for (int slot = 1; slot < kSessionCharacterCount; ++slot) {
        CharState* c = session->characters[slot];
        if (c && !c->Update(session)) session->RemoveCharacter(session->characters[slot]);
    }
}
