// The force's data, behaviour and drawing.
#include "enemies/force.h"

#include "characters/mg_motion.h"
#include "characters/status_draw.h"
#include "core/angle.h"
#include "core/game_state.h"
#include "core/graphic_tables.h"
#include "core/random.h"
#include "dungeon/map_effects.h"
#include "kit/blend.h"

#include <cmath>

namespace {
constexpr double kTwoPi = 2.0 * 3.14159265358979323846;
}

EDB_force::EDB_force(int id, LOADDRAWER* progress) : EnemyDB(id) {
    LoadEnemyFile(id);
    // The picture folder follows id % 20, so ID 123 reads the seven frames of force03.
    LoadKindImages(ForceImages, id % 20, {{"N\\force%02d\\%04d.png", 0, 7}}, progress);
}

Enemy* EDB_force::CreateEnemy(DungeonSession*, int slot) { return CreateKindEnemy<ENK_force>(this, slot); }

EnemyDB* MakeForceDb(int id, LOADDRAWER* progress) { return MakeKindDb<EDB_force>(id, progress); }

// Picks one of the four diagonals: -0.375, -0.125, 0.125 or 0.375 of a turn. The quarter and half
// turns in Behave keep to these diagonals.
void ENK_force::PickFacing() { facing = (NextRandom() & 3) * 0.25 - 0.375; }

bool ENK_force::SpawnSetup(DungeonSession*, LOADDRAWER*) {
    state = 1;
    PickFacing();
    return true;
}

bool ENK_force::Behave(DungeonSession* session) {
    if (state < 0) {
        if (state == -200 || state == -210) {
            // A struck force sinks to the floor, then leaves on a new random diagonal.
            z -= 0.06;
            if (z <= 0.0) {
                PickFacing();
                return true;
            }
        }
        lastVictim = nullptr;
        return false;
    }
    if (InKnockbackBand(actionCode)) {
        AcquireTarget(session, true);
        actionCode = 0;
    }
    // A raised force settles slowly and neither moves nor attacks until it is down.
    if (z > 0.0) {
        z -= 0.01;
        return true;
    }
    z = 0.0;
    const double speed = GetSpeedFactor() * 0.087;
    const EDB_force& db = *KindDb;
    // An active force renews its attack every third play frame. k, the ID's place in a cycle of
    // six, selects the attack's variant and the spark picture: ID 127 gives k = 1.
    if (state >= 100 && KindMod(PlayFrame, 3) == 0) {
        const int k = KindMod(db.ownerId - 120, 6);
        SpawnOwnedMg(session, 10001, id, true, GetAttackFactor() * db.atk[0], 0.09, k + 1, -0.4, 0.15, 0.75, 3.0);
        // Four sparks sit a quarter turn apart on a ring of radius 0.7 that turns once in 137
        // frames; the id term sets neighbours out of step.
        double a = id / 17.0 + PlayFrame / 137.0;
        for (int i = 0; i < 4; ++i, a += 0.25)
            PlaceMapEffect(session, 2, 51120 + k, x + 0.7 * std::cos(kTwoPi * a), y + 0.7 * std::sin(kTwoPi * a),
                           z + 0.5 * db.radius, 14, 0, false);
    }
    if (lastVictim) {
        // A hit turns it straight back, and takes precedence over a wall turn in the same frame.
        facing -= 0.5;
        lastVictim = nullptr;
        WrapTurnInPlace(facing);
    } else if (contact == -3) {
        facing -= 0.25;
        double px = x, py = y, pz = 0.4;
        // Tries one step after a quarter turn, on copies so the force itself stays put. If that
        // way is blocked it turns to the opposite side: 0.125 becomes -0.125, then 0.375.
        if (MoveAndCollide(session, id - 65536, -1, px, py, pz, false, true, false, 0.0,
                           speed * std::cos(kTwoPi * facing), speed * std::sin(kTwoPi * facing), 0.0, 0.5) != -1)
            facing += 0.5;
        WrapTurnInPlace(facing);
    }
    x += speed * std::cos(kTwoPi * facing);
    y += facing == 0.0 ? 0.0 : speed * std::sin(kTwoPi * facing);
    return true;
}

void ENK_force::Draw(DungeonSession* session, int) {
    const KindView v = ProjectEnemy(*this);
    // PlayFrame drives the seven pictures, five frames each, so all forces animate in step.
    DrawCharacterStatusRota(session, v.x, v.y - 5, *this, 255, ForceImages[KindMod(PlayFrame / 5, 7)], 1, 0,
                            kit::kBlendAlpha, v.scale, TumbleAngle(*this));
}
