// The kamen's data, behaviour and drawing.
#include "enemies/kamen.h"

#include "characters/status_draw.h"
#include "core/angle.h"
#include "core/game_state.h"
#include "core/graphic_tables.h"
#include "dungeon/map_effects.h"
#include "kit/blend.h"

#include <algorithm>
#include <cmath>

namespace {
// Floats, dashes, dives and shoots on a clock taken from PlayFrame rather than from each mask's
// own timer, so kamens in the cycle act in step. Behave handles knockback, sinking and rising,
// then hands over to Cycle at hover height. Two knockback fields get new roles here: knockSpeed
// holds the tilt in turns, which Draw uses, and knockDirection holds the dash speed. kindValue2
// records that this mask has made its dash in the current cycle.
constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;
constexpr double kTilt = 0.0138;
// At this rate the climb from the floor to the hover height of 1.72 takes about 40 ticks.
constexpr double kClimb = 0.043;

// The dash positions around the target: atk[2], at least 1.
int DashPositions(const EDB_kamen& db) { return db.atk[2] > 0 ? db.atk[2] : 1; }
}  // namespace

EDB_kamen::EDB_kamen(int id, LOADDRAWER* progress) : EnemyDB(id) {
    LoadEnemyFile(id);
    const int variant = id % 20;
    if (variant >= 0 && variant < kKamenVariants)
        LoadKindImages(KamenImages[variant], variant, {{"N\\kamen%02d\\%04d.png", 0, 7}}, progress);
}

Enemy* EDB_kamen::CreateEnemy(DungeonSession*, int slot) { return CreateKindEnemy<ENK_kamen>(this, slot); }

EnemyDB* MakeKamenDb(int id, LOADDRAWER* progress) {
    if (id - 200 < 0 || id - 200 >= kKamenVariants) return nullptr;
    return MakeKindDb<EDB_kamen>(id, progress);
}

bool ENK_kamen::Cycle(DungeonSession* session) {
    const EDB_kamen& db = *KindDb;
    const int p = KindMod(PlayFrame, kKamenCycle);
    if (p == 0) {
        const int n = DashPositions(db);
        // Neighbouring ids get neighbouring places, and the place can change from cycle to cycle.
        // With n = 4, id 5 takes place 0 at PlayFrame 151 and place 3 at 302.
        const int k = KindMod(static_cast<long long>(id) + PlayFrame, n);
        const double a = kTwoPi * (static_cast<double>(k) / n + db.dp[0]);
        // Separate statements fix the order of the two draws, which a single expression would
        // leave open.
        const double u1 = KindUniform();
        const double u2 = KindUniform();
        const double r = 0.3 * u1, b = kTwoPi * u2;
        const double gx = GetAimX(0.0) + 4.7 * std::cos(a) + r * std::cos(b);
        const double gy = GetAimY(0.0) + 4.7 * std::sin(a) + r * std::sin(b);
        facing = std::atan2(gy - y, gx - x) / kTwoPi;
        WrapTurnInPlace(facing);
        // The dash runs from step 0 through 12, so at speed factor 1 it covers 13 * 0.4 = 5.2,
        // whatever the distance to the chosen point.
        knockDirection = 0.4;
        PlaceMapEffect(session, 1, 360, x, y, z + db.radius, static_cast<int>(facing * 360.0), 0, true);
        RequestPoolSound("speedymove", x);
    } else if (p == 13) {
        // A mask that joins after this step has kindValue2 at 0 and makes neither the dive nor the
        // ring of shots until a later cycle.
        kindValue2 = 1;
        knockDirection = 0.0;
    } else if (p == 63) {
        if (kindValue2 == 1) {
            actionCode = 0x5000;
            // A refused shot (cursed, or the table full) means every later
            // one is refused too: the ring stops there, however many shots
            // the file asks for.
            for (int i = 0; i < db.atk[1]; ++i) {
                // The shots divide the full circle evenly: with atk[1] = 8 they are 45 degrees
                // apart, turned as a whole by dp[1].
                const double a = kTwoPi * (static_cast<double>(i) / db.atk[1] + db.dp[1]);
                if (FireMg(session, 15001 + KindMod(db.ownerId, 20), -1, 0, db.atk[0], x + std::cos(a),
                           y + std::sin(a), db.dp[2]) < 0)
                    break;
            }
        }
    } else if (p == 90) {
        actionCode = 0;
    } else if (p == 140) {
        return true;
    }
    // Twelve steps lean the mask by about 0.166 turns, then the tilt eases back to zero at the
    // same rate.
    if (p >= 1 && p <= 12) knockSpeed += MirroredFacing(facing) ? kTilt : -kTilt;
    else MoveToward(knockSpeed, 0.0, kTilt);
    // The dive is half a sine wave over 38 steps. Its lowest point, 1.72 - 1.42 = 0.30, falls on
    // step 63, when the shots leave.
    if (p >= 44 && p <= 82 && kindValue2 == 1) z = kKamenHover - 1.42 * std::sin(kPi * (p - 44) / 38.0);
    else z = kKamenHover + 0.1 * std::cos(kTwoPi * PlayFrame / 53.0);
    if (knockDirection > 0.0) {
        const double speed = GetSpeedFactor() * knockDirection;
        x += std::cos(kTwoPi * facing) * speed;
        y += std::sin(kTwoPi * facing) * speed;
    }
    return false;
}

bool ENK_kamen::Behave(DungeonSession* session) {
    if (state < 0) return state == -200 && actionTimer >= 30 && z <= 0.4;
    if (InKnockbackBand(actionCode)) {
        AcquireTarget(session, true);
        actionCode = 0;
    }
    // A push leaves its own values in these shared fields, and without this reset they would be
    // read as tilt and dash speed.
    if (actionTimer == 0) {
        knockSpeed = 0.0;
        kindValue2 = 0;
        knockDirection = 0.0;
    }
    if (state < 100) {
        if (z <= 0.0) return true;
        z = std::max(z - kClimb, 0.0);
        knockDirection = 0.0;
        return false;
    }
    if (state == 101) {
        if (z < kKamenHover) {
            z += kClimb;
            knockDirection = 0.0;
            return false;
        }
        state = 102;
        kindValue2 = 0;
    }
    if (state == 102) return Cycle(session);
    return false;
}

void ENK_kamen::Draw(DungeonSession* session, int) {
    const int variant = KindDb->ownerId % 20;
    if (variant < 0 || variant >= kKamenVariants) return;
    const int band = ActionBand(*this);
    int n = ActionFrames(*this);
    int frame;
    double angle = 0.0;
    if (band == 0x5000) {
        // Folding to 4 through 7 keeps the count bounded without going back to the opening
        // picture, frame 4.
        if (n >= kFrameGuard) actionCode = band | (n = 4 + n % 4);
        frame = n < 4 ? 4 : 5;
    } else if (band == 0x20000 || band == 0x25000) {
        if (n >= kFrameGuard) actionCode = band | (n % 4);
        frame = 6;
    } else {
        // Out of action, the picture follows the height: z = 1.0 gives 1, and the clamp holds the
        // bobbing mask at 3 or below.
        frame = static_cast<int>(std::clamp(std::trunc(z / 0.5733333333333334), 0.0, 3.0));
        angle = kTwoPi * knockSpeed;
    }
    if (state == -210) angle = TumbleAngle(*this);
    const KindView v = ProjectEnemy(*this);
    DrawCharacterStatusRota2(session, v.x, v.y, *this, 255, 22, 35, KamenImages[variant][frame], 0, kit::kBlendAlpha,
                             v.scale, angle);
}
