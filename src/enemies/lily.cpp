// The lily's data and behaviour.
#include "enemies/lily.h"

#include "core/angle.h"
#include "core/graphic_tables.h"
#include "dungeon/floor_search.h"
#include "kit/graph.h"

#include <algorithm>
#include <cmath>

namespace {
// Drives a rooted flower through bands of actionCode: 0x1000 comes up, 0x5000 aims, 0x6000 holds
// while its shot is pending and 0x7000 recovers before aiming again. Behave moves between the
// bands, Aim turns the head and counts ticks on target, and Shoot fires. knockSpeed doubles as the
// wanted direction in turns, and kindValue1 as the count of aimed ticks.
constexpr double kTwoPi = 2.0 * 3.14159265358979323846;
constexpr int kHurtSound = 11;
constexpr int kLilyOwnerClass = 196608;

// Entry `to` shows entry `from`'s picture; its own picture is let go first.
void SharePicture(int* row, int to, int from) {
    // The comparison matters when both entries already share one handle: deleting it would also
    // destroy the picture of `from`. An entry of -1 holds nothing to delete.
    if (row[to] != row[from] && row[to] != -1) DeleteGraphHandle(row[to]);
    row[to] = row[from];
}
}  // namespace

EDB_lily::EDB_lily(int id, LOADDRAWER* progress) : EnemyDB(id) {
    LoadEnemyFile(id);
    const int variant = id % 20;
    if (variant >= 0 && variant < kLilyVariants) {
        int* row = LilyImages[variant];
        // The parts fill 63 entries in this order, so the normal pictures start at 33 with seven
        // for each direction. Entries 47 and 54 are therefore the first pictures of the third and
        // fourth directions, which the next two entries of each reuse.
        LoadKindImages(row, variant,
                       {{"N\\lily%02d\\base_%04d.png", 0, 1},
                        {"N\\lily%02d\\appear_%04d.png", 0, 4},
                        {"N\\lily%02d\\ben_%04d.png", 0, 4},
                        {"N\\lily%02d\\damage_%04d.png", 0, 2},
                        {"N\\lily%02d\\hana_%d_%04d.png", 4, 2},
                        {"N\\lily%02d\\kuki_%04d.png", 0, 14},
                        {"N\\lily%02d\\normal_%d_%04d.png", 4, 7},
                        {"N\\lily%02d\\wait_%04d.png", 0, 2}},
                       progress);
        SharePicture(row, 48, 47);
        SharePicture(row, 49, 47);
        SharePicture(row, 55, 54);
        SharePicture(row, 56, 54);
    }
    if (id == 220 || id == 223)
        LoadKindImages(&SeedballImage, 0, {{"N\\lily%02d\\seedball_%04d.png", 0, 1}}, progress);
    LoadKindSounds({{10, "Nlilybreath"}, {kHurtSound, "Nlilydmg"}}, progress);
    if (id == 220) LoadKindSounds({{12, "Nlilyshot"}, {13, "Nlilybreak"}}, progress);
    if (id == 223) LoadKindSounds({{61, "Nshotgun"}, {62, "Nshotgunbreak"}}, progress);
}

Enemy* EDB_lily::CreateEnemy(DungeonSession*, int slot) { return CreateKindEnemy<ENK_lily>(this, slot); }

EnemyDB* MakeLilyDb(int id, LOADDRAWER* progress) {
    if (id - 220 < 0 || id - 220 >= kLilyVariants) return nullptr;
    return MakeKindDb<EDB_lily>(id, progress);
}

LilyShot LilyShotOf(int id) {
    switch (id) {
    // With atk[0] = 50, a share of 0.01 gives a power of 0.5 and a share of 1.0 gives 50, before
    // the attack factor.
    case 221: return {2300, 0.01};
    case 222: return {2000, 0.01};
    case 223: return {17001, 1.0};
    default: return {17000, 1.0};
    }
}

bool ENK_lily::SpawnSetup(DungeonSession* session, LOADDRAWER*) {
    for (int i = 0; i < 30; ++i) {
        // Each try starts from the place the last one left in x and y, so the search can wander.
        // After 30 tries the last place is kept even if the test still fails.
        FindSpawnPositionAround(session, id - 65536, &x, &y, 0, true, x, y, 3.4);
        if (CanPlaceObjectAt(session, static_cast<int>(x), static_cast<int>(y), 2)) break;
    }
    return true;
}

bool ENK_lily::Finish() {
    // A knockback state of a lily without hit points becomes -210 on its first tick. The false
    // result lets callers return this directly while the action goes on.
    if (state <= -200 && hp <= 0 && actionTimer == 0) state = -210;
    return false;
}

bool ENK_lily::Shoot(DungeonSession* session) {
    const EDB_lily& db = *KindDb;
    actionCode = 0x6000;
    kindValue1 = 0;
    // A curse or an aim point above 1.3 refuses the shot; the lily goes back to aiming and the
    // action ends.
    if (StatusRuns(kStatusCurse) || GetAimZ(0.0) > 1.3) {
        actionCode = 0x5000;
        return true;
    }
    const LilyShot shot = LilyShotOf(db.ownerId);
    const double h = z + db.radius;
    // The aim point lies one unit ahead at the muzzle's own height, so the shot starts level and
    // follows the head's facing, not the target's exact position.
    SpawnOwnedMg(session, shot.type, id + kLilyOwnerClass, true, GetAttackFactor() * db.atk[0] * shot.powerShare, x, y,
                 h, x + std::cos(kTwoPi * facing), y + std::sin(kTwoPi * facing), h);
    ReleaseHeldMgs(session);
    return false;
}

bool ENK_lily::Aim(DungeonSession* session) {
    const EDB_lily& db = *KindDb;
    const double d = TurnDifference(facing, knockSpeed);
    const double most = std::fabs(db.dp[0]);
    facing += std::clamp(d, -most, most);
    WrapTurnInPlace(facing);
    // The difference is the one from before this tick's turn. Beyond 0.14 turns, about 50 degrees,
    // the count falls by one instead of restarting, so a brief loss of aim costs little.
    if (std::fabs(d) >= 0.14) {
        kindValue1 = std::max(0, kindValue1 - 1);
    } else {
        ++kindValue1;
        // A near target whose invulnerable count is 0 to 7 is shot at without waiting for the full
        // count; a dp[2] of zero or less turns this off.
        const bool close = db.dp[2] > 0.0 && target && target->invulnerable >= 0 && target->invulnerable <= 7 &&
                           AimDistance(*this) < db.dp[2];
        // The clamp comes before the cast because a huge value from the data would overflow int.
        if (close || kindValue1 >= static_cast<int>(std::clamp(std::trunc(db.dp[1]), -1e9, 1e9)))
            return Shoot(session);
    }
    // Ending the action at timer values 2, 8, 14 and so on lets Behave take a new direction when
    // it restarts at timer 0.
    return KindMod(actionTimer, 6) == 2;
}

bool ENK_lily::Behave(DungeonSession* session) {
    if (state < 0) {
        if (state >= -219 && state <= -200 && actionTimer == 0) {
            RequestKindSound(kHurtSound, x);
            // A surviving lily is rooted, so the push and lift are cancelled; a dying one keeps
            // them.
            if (hp > 0) {
                knockSpeed = knockLift = 0.0;
                z = 0.0;
            }
        }
        return Finish();
    }
    if (InKnockbackBand(actionCode)) {
        AcquireTarget(session, true);
        actionCode = 0;
    }
    const int band = ActionBand(*this);
    if (state >= 100 && actionTimer == 0) {
        knockSpeed = GetAimAngle(0.0);
        // The head snaps to the target only from band 0; in later bands it has to turn at Aim's
        // limited rate.
        if (band == 0) facing = knockSpeed;
        // Staying in the aiming band preserves kindValue1, so aimed ticks add up across restarts.
        if (band == 0x5000) {
            actionCode = 0x5000;
        } else {
            kindValue1 = 0;
            actionCode = 0x1000;
        }
    }
    if (state < 100) {
        if (ActionBand(*this) == 0) return true;
        if (actionTimer >= 50) actionCode = 0;
        return Finish();
    }
    switch (ActionBand(*this)) {
    case 0x1000:
        if (actionCode > 0x1017) {
            actionCode = 0x5000;
            // A timer of 1 rather than 0 keeps the start-of-action block above from running again.
            actionTimer = 1;
        }
        return false;
    case 0x5000: return Aim(session);
    case 0x6000:
        // No live shot at all ends the action at once; a live shot that is no longer flagged leads
        // to the recovery band instead.
        if (FindFirstLiveMg(session) == -1) {
            actionCode = 0x5000;
            return true;
        }
        if (FindFirstFlaggedMg(session) == -1) actionCode = 0x7000;
        return false;
    case 0x7000:
        if (actionCode > 0x701E) actionCode = 0x5000;
        return false;
    default: actionCode = 0x1000; return false;
    }
}
