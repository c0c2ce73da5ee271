// The block's data and behaviour (its drawing: block_draw.cpp).
#include "enemies/block.h"

#include "core/angle.h"
#include "core/game_state.h"
#include "core/graphic_tables.h"
#include "core/random.h"
#include "dungeon/floor_search.h"
#include "dungeon/map_effects.h"
#include "dungeon/session.h"

#include <cmath>

namespace {
constexpr double kTwoPi = 2.0 * 3.14159265358979323846;
constexpr int kLandSound = 15;
constexpr int kJumpSound = 14;

// Widens the aim once the player's hp is gone; a missing session or player gives the exact aim.
double AimSpread(const DungeonSession* session) {
    return session && session->player && session->player->hp <= 0 ? 1.5 : 0.0;
}
}  // namespace

EDB_block::EDB_block(int id, LOADDRAWER* progress) : EnemyDB(id) {
    LoadEnemyFile(id);
    // The variant is fixed at 0, so all block IDs share the two faces: handle 0 normal, handle 1
    // hurt.
    LoadKindImages(BlockImages, 0, {{"N\\wallface%02d\\%04d.png", 0, 2}}, progress);
    LoadKindSounds({{kLandSound, "Nblockland"}, {kJumpSound, "Nblockjump"}}, progress);
}

Enemy* EDB_block::CreateEnemy(DungeonSession*, int slot) { return CreateKindEnemy<ENK_block>(this, slot); }

EnemyDB* MakeBlockDb(int id, LOADDRAWER* progress) { return MakeKindDb<EDB_block>(id, progress); }

bool ENK_block::SpawnSetup(DungeonSession*, LOADDRAWER*) {
    // knockLift holds the cube's rotation in turns while it is not flung, so sleeping blocks start
    // at random angles.
    knockLift = KindUniform();
    return true;
}

// Makes one step of the jump. kindValue1 must be 0 here; any other value holds the block where it
// is.
bool ENK_block::Fly(DungeonSession* session) {
    if (kindValue1 != 0) return Exit();
    const EDB_block& db = *KindDb;
    const double speed = GetSpeedFactor() * knockSpeed;
    x += std::cos(kTwoPi * facing) * speed;
    y += std::sin(kTwoPi * facing) * speed;
    z += knockDirection;
    // Starting at 0.51, the rise turns negative after 18 steps, at a height of about 4.8, and z
    // drops below 0 on step 37.
    knockDirection -= 0.0289;
    if (actionTimer == 18)
        SpawnOwnedMg(session, 10000, id, true, GetAttackFactor() * db.atk[0], 0.09, 0.0, -100.0, 0.0, 0.75, 18.0);
    knockLift += facing > -0.25 && facing < 0.25 ? 0.039 : -0.039;
    return Exit();
}

// Handles a block on the floor by kindValue1: 0 tries to jump, -1 has just landed, and other
// values wait while Behave counts them down.
bool ENK_block::OnFloor(DungeonSession* session, bool takeOffEffects) {
    const EDB_block& db = *KindDb;
    z = 0.0;
    actionTimer = 0;
    if (kindValue1 == 0) {
        if (!IsLineClear(session, x, y, GetAimX(0.0), GetAimY(0.0), true)) {
            // With no clear line to the target the block sits out a countdown before it tries
            // again.
            kindValue1 = 33;
            return Exit();
        }
        // The heading strays by up to 0.025 of a turn, 9 degrees, to either side of the aim.
        facing = GetAimAngle(AimSpread(session)) - 0.025 + 0.05 * KindUniform();
        knockDirection = 0.51;
        // Dividing by 35 fits the roughly 36-step arc, so at speed factor 1 the block comes down
        // about on its target.
        knockSpeed = AimDistance(*this) / 35.0;
        if (takeOffEffects) {
            PlaceMapEffect(session, 1, 382, x, y, z + db.radius, 10, 0, true);
            PlaceMapEffect(session, 3, 370, x, y, z + db.radius, 0, 0, false);
            RequestKindSound(kJumpSound, x);
        }
        return Fly(session);
    }
    if (kindValue1 == -1) {
        PlaceMapEffect(session, 1, 381, x, y, db.radius, 10, 0, true);
        PlaceMapEffect(session, 1, 382, x, y, z + db.radius, 18, 0, false);
        RequestKindSound(kLandSound, x);
        return true;
    }
    return Exit();
}

bool ENK_block::Behave(DungeonSession* session) {
    if (state < 0) return Exit();
    const EDB_block& db = *KindDb;
    if (InKnockbackBand(actionCode)) {
        AcquireTarget(session, true);
        actionCode = 0;
    }
    // Below state 100 the block sleeps, and kindValue2, the opacity of its face, fades to 0.
    if (state < 100) {
        if (state == 1) state = 2;
        if (kindValue2 > 0) --kindValue2;
        return false;
    }
    if (actionTimer == 0) {
        if (state == 101) {
            // Waking happens once: the face starts at opacity 5 of 20 and the cube turns toward
            // its target.
            state = 102;
            kindValue2 = 5;
            knockLift = GetAimAngle(AimSpread(session));
        }
        // The countdown at the end of this method takes this 1 to 0, so a grounded block can jump
        // in the same call.
        kindValue1 = 1;
    }
    if (kindValue2 < 20 && kindValue1 <= 1) ++kindValue2;
    if (GameArea != 90) {
        if (lastVictim) {
            CharState* victim = lastVictim;
            // A victim already held is not grabbed again.
            if (GetGrabbedCharacter(session, victim) != victim &&
                victim->BeGrabbed(session, this, 200, 0x26000, false)) {
                // Starting at 1 keeps the hold code just below from crushing in the frame of the
                // grab, as 0 is a multiple of 39.
                actionTimer = 1;
                state = 200;
            }
            lastVictim = nullptr;
        }
        if (state == 200) {
            CharState* held = GetGrabbedCharacter(session, nullptr);
            double damage = 0.0;
            if (actionTimer % 39 == 0) {
                damage = db.atk[1];
                // Skipping ahead by 0 to 19 makes the crushes irregular: from 39 the timer moves
                // to between 39 and 58, leaving 39 to 20 counts until 78.
                actionTimer += static_cast<int>(NextRandom() % 20);
                RequestPoolSound("hitpress", x);
                PlaceMapEffect(session, 3, 3002, 50.0, 0.0, 0.0, 4, 0, false);
                PlaceMapEffect(session, 3, 3010, 6.0, 6.0, 0.0, 5, 0, false);
                PlaceMapEffect(session, 3, 3010, 2.0, 2.0, 0.0, 30, 0, false);
            }
            shakeX = static_cast<int8_t>(static_cast<int>(NextRandom() % 3) - 1);
            shakeY = static_cast<int8_t>(static_cast<int>(NextRandom() % 3) - 1);
            z = 0.12 + 0.09 * KindUniform();
            // A true result keeps the hold going. Otherwise shaking stops and kindValue1 = 0 lets
            // OnFloor jump away at once, without the take-off effects.
            if (PlaceCharacterAround(session, held, this, 0.0, 0.0, 0.75, damage, 0x26001, nullptr)) {
                session->SwapCharactersInCell(held, this);
                return Exit();
            }
            shakeX = shakeY = 0;
            kindValue1 = 0;
            state = 102;
            return OnFloor(session, false);
        }
    }
    if (z > 0.0) return Fly(session);
    // Counting comes before OnFloor: a landing block goes from 0 to -1 and so gets its landing
    // effects.
    --kindValue1;
    return OnFloor(session, true);
}
