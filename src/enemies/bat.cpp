// The bat's data and behaviour (its drawing: bat_draw.cpp).
#include "enemies/bat.h"

#include "characters/player.h"
#include "core/angle.h"
#include "core/graphic_tables.h"
#include "core/random.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double kTwoPi = 2.0 * 3.14159265358979323846;
constexpr int kOpenSound = 35;
constexpr int kFallSound = 36;
constexpr int kArrestSound = 37;
constexpr int kBiteSound = 38;
}  // namespace

// Variants count from id 320, where id % 40 is 0. Images are loaded just for variants that have a
// row in BatImages.
EDB_bat::EDB_bat(int id, LOADDRAWER* progress) : EnemyDB(id) {
    LoadEnemyFile(id);
    const int variant = id % 40;
    if (variant >= 0 && variant < kBatVariants)
        LoadKindImages(BatImages[variant], variant, {{"N\\bat%02d\\%04d.png", 0, 9}}, progress);
    LoadKindSounds({{kOpenSound, "Nbat_open"}, {kFallSound, "Nbat_fall"}, {kBiteSound, "Nbat_sk"},
                    {kArrestSound, "Nbat_arrest"}},
                   progress);
    if (id == 321) BatSize = 0.88;
}

Enemy* EDB_bat::CreateEnemy(DungeonSession*, int slot) { return CreateKindEnemy<ENK_bat>(this, slot); }

// Accepts ids from 320 up to 320 + kBatVariants - 1 and returns null for the rest.
EnemyDB* MakeBatDb(int id, LOADDRAWER* progress) {
    if (id - 320 < 0 || id - 320 >= kBatVariants) return nullptr;
    return MakeKindDb<EDB_bat>(id, progress);
}

bool ENK_bat::SpawnSetup(DungeonSession*, LOADDRAWER*) {
    state = 0;
    z = 2.8;
    Prey = nullptr;
    liftCheck = 1;
    return true;
}

// Prey is a separate pointer from target, so it has to be cleared here too; Orbit and Dive read it
// directly. With Prey gone, Behave sends the bat back up to hang.
void ENK_bat::ForgetCharacter(DungeonSession* session, const CharState* removed) {
    Enemy::ForgetCharacter(session, removed);
    if (Prey == removed) Prey = nullptr;
}

// Rises 0.04 a tick and snaps to 2.8 once above 2.7. That is the same height Behave asks for
// before a new run, so a bat on its way up can't be woken.
bool ENK_bat::Hang() {
    liftCheck = 1;
    if (actionTimer == 0) {
        state = 1;
        ignoreWallNow = 0;
    }
    if (z > 2.7) {
        actionCode = 0;
        z = 2.8;
        return true;
    }
    z += 0.04;
    return Exit();
}

// Begins a hunt and takes the first orbit step in the same tick. Without a target it goes back to
// hanging. kindValue1 counts the runs and so gives each one a different orbit.
bool ENK_bat::StartRun(DungeonSession*) {
    liftCheck = 0;
    ignoreWallNow = 0;
    state = 200;
    actionTimer = 0;
    Prey = target;
    if (!target) return Hang();
    actionCode = 0x5000;
    RequestKindSoundNear(kOpenSound, x, y);
    ++kindValue1;
    kindValue2 = 0;
    return Orbit();
}

bool ENK_bat::Orbit() {
    if (!Prey->IsAlive()) {
        Prey = nullptr;
        return Hang();
    }
    const EDB_bat& db = *KindDb;
    const int t = actionTimer;
    // Depends on the run number and slot alone, so the orbit's centre offset and start angle hold
    // for the whole run, while r2 changes with t and jitters the radius. The index can be negative
    // (run 1 in slot 7 gives -397), hence KindMod.
    const int r = RandomTable[KindMod(2LL * kindValue1 - 57LL * id, kRandomTableSize)];
    const int r2 = RandomTable[KindMod(13LL * id + t, kRandomTableSize)];
    const double a1 = kTwoPi * KindMod(r, 85) / 85.0, rho1 = 0.8 + 0.5 * KindMod(r, 93) / 93.0;
    const double a2 = kTwoPi * (t / 141.0 + KindMod(r, 1005) / 1005.0), rho2 = 0.63 + 0.24 * KindMod(r2, 59) / 59.0;
    const double gx = Prey->x + rho1 * std::cos(a1) + rho2 * std::cos(a2);
    const double gy = Prey->y + rho1 * std::sin(a1) + rho2 * std::sin(a2);
    const double gz = Prey->z + 1.1 + 0.5 * std::sin(kTwoPi * t / 85.0);
    const double step = GetSpeedFactor() * 0.04;
    MoveToward(x, gx, step);
    MoveToward(y, gy, step);
    MoveToward(z, gz, 0.098);
    facing = std::atan2(gy - y, gx - x) / kTwoPi;
    // Counts ticks spent within 2.2 of the prey. A tick outside takes one off instead of clearing
    // the count, so brief escapes just delay the dive.
    if (std::hypot(Prey->x - x, Prey->y - y) < 2.2) ++kindValue2;
    else kindValue2 = std::max(0, kindValue2 - 1);
    if (kindValue2 >= static_cast<int>(std::clamp(std::trunc(db.dp[0]), -1e9, 1e9))) {
        state = 210;
        actionTimer = -1;
    }
    return Exit();
}

bool ENK_bat::Dive(DungeonSession* session) {
    const EDB_bat& db = *KindDb;
    if (actionTimer == 0) {
        actionCode = 0x7000;
        facing = std::atan2(Prey->y - y, Prey->x - x) / kTwoPi;
        // The heading is fixed on entry and the speed is set to overshoot by a fifth: prey 5 units
        // away gives 6 / 65 = 0.092 a tick. The dp[2] cap makes dives from far away fall short.
        knockSpeed = std::min(1.2 * std::hypot(Prey->x - x, Prey->y - y) / 65.0, db.dp[2]);
        SpawnOwnedMg(session, 10000, id, true, GetAttackFactor() * db.atk[0], 0.12, 0.0, -100.0, 0.5,
                     0.8 * db.BatSize, 65.0);
        RequestKindSoundNear(kFallSound, x, y);
    }
    const double speed = knockSpeed * GetSpeedFactor();
    x += std::cos(kTwoPi * facing) * speed;
    y += std::sin(kTwoPi * facing) * speed;
    z += (Prey->z - z) * 0.09;
    if (actionTimer >= 65) return StartRun(session);
    return Exit();
}

bool ENK_bat::Carry(DungeonSession* session) {
    const EDB_bat& db = *KindDb;
    if (actionTimer == 0) {
        actionCode = 0x8000;
        RequestKindSoundNear(kArrestSound, x, y);
    }
    CharState* held = GetGrabbedCharacter(session, lastVictim);
    if (!held) {
        // If lastVictim were left set, Behave would try to grab the same character again as soon
        // as the state is no longer 300.
        lastVictim = nullptr;
        return StartRun(session);
    }
    if (held->IsHeroine()) static_cast<Player*>(held)->Speed = 0.0;
    // Eases towards a point 0.12 behind the held character, seen along the bat's facing.
    x += (held->x - 0.12 * std::cos(kTwoPi * facing) - x) * 0.25;
    y += (held->y - 0.12 * std::sin(kTwoPi * facing) - y) * 0.25;
    z += (held->z - z) * 0.25;
    const int bites = std::max(0, db.atk[2]);
    const int t = actionTimer;
    // Bites fall at ticks 30, 48, 66 and so on, atk[2] times. With 3 bites the release comes at
    // tick 30 + 54 = 84.
    if (t >= 30 && (t - 30) % 18 == 0 && (t - 30) / 18 < bites) {
        // Cleared so that invulnerability left over from an earlier hit doesn't get in the way of
        // this bite.
        held->invulnerable = 0;
        if (!PlaceCharacterAround(session, held, this, -100.0, 0.0, -100.0, db.atk[1], 0x20000, nullptr)) {
            lastVictim = nullptr;
            return StartRun(session);
        }
        RequestKindSoundNear(kBiteSound, x, y);
    }
    if (t >= 30 + 18 * bites) {
        held->ReleaseGrab(session);
        lastVictim = nullptr;
        return StartRun(session);
    }
    return Exit();
}

bool ENK_bat::Behave(DungeonSession* session) {
    if (state < 0) return Exit();
    if (InKnockbackBand(actionCode)) {
        AcquireTarget(session, true);
        return StartRun(session);
    }
    if (!Prey) {
        if (state >= 100 && target && z > 2.7) {
            ignoreWallNow = 0;
            double vx = 0.0, vy = 0.0;
            target->GetVelocity(vx, vy);
            // Prey that moves slower than 0.07 doesn't wake the bat; it stays hanging and tests
            // again on the next call.
            if (std::hypot(vx, vy) < 0.07) return true;
            return StartRun(session);
        }
        return Hang();
    }
    if (lastVictim && state != 300) {
        // A hit turns into a carry just for the character with id 0 who can be grabbed; otherwise
        // the victim is dropped. The timer is set to 0 because Carry runs from the switch below in
        // this same call.
        if (lastVictim->id == 0 && lastVictim->BeGrabbed(session, this, 0, lastVictim->actionCode, false)) {
            state = 300;
            actionTimer = 0;
        } else {
            lastVictim = nullptr;
        }
    }
    switch (state) {
    case 200:
        if (actionTimer == 0) return StartRun(session);
        return Orbit();
    case 210:
        if (actionTimer == 0) actionCode = 0x6000;
        // Climbs towards 2.4 as a warning for dp[1] ticks before the dive starts.
        z += (2.4 - z) * 0.07;
        if (actionTimer >= static_cast<int>(std::clamp(std::trunc(KindDb->dp[1]), -1e9, 1e9))) {
            state = 220;
            actionTimer = -1;
        }
        return Exit();
    case 220: return Dive(session);
    case 300: return Carry(session);
    default: return Exit();
    }
}
