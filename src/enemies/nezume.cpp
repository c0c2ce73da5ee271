// The nezume's data, behaviour and drawing.
#include "enemies/nezume.h"

#include "characters/status_draw.h"
#include "core/angle.h"
#include "core/graphic_tables.h"
#include "kit/blend.h"

#include <cmath>

namespace {
// Moves the nezume in hops and draws it by height and action. Behave reads the action code as a
// phase: below 0x1000 it hops, from 0x1000 it lunges, from 0x2000 it recovers. The phases share
// borrowed fields: kindValue1 counts landings, knockDirection is the vertical speed and knockLift
// the lunge speed. The action's first frame must set these up before the later frames use them.
constexpr double kTwoPi = 2.0 * 3.14159265358979323846;
constexpr int kJumpSound = 5;
constexpr int kFatalSound = 4;
}  // namespace

EDB_nezume::EDB_nezume(int id, LOADDRAWER* progress) : EnemyDB(id) {
    LoadEnemyFile(id);
    const int variant = id % 20;
    // An id without a picture row skips the pictures, which keeps the NezumeImages index in range.
    if (variant >= 0 && variant < kNezumeVariants)
        LoadKindImages(NezumeImages[variant], variant, {{"N\\nezume%02d\\%d_%04d.png", 2, 6}}, progress);
    LoadKindSounds({{kJumpSound, "Njump01"}, {kFatalSound, "Nv01"}}, progress);
    // 101 and 102 replace some hop values; 100 keeps the defaults of the class.
    if (id == 101) {
        HopCount = 14;
        HopSpeed = 0.079;
        HopRise = 0.2;
    } else if (id == 102) {
        HopCount = 2;
        HopSpeed = 0.085;
        HopRise = 0.16;
        HopGravity = -0.016;
    }
}

Enemy* EDB_nezume::CreateEnemy(DungeonSession*, int slot) { return CreateKindEnemy<ENK_nezume>(this, slot); }

EnemyDB* MakeNezumeDb(int id, LOADDRAWER* progress) {
    if (id - 100 < 0 || id - 100 >= kNezumeVariants) return nullptr;
    return MakeKindDb<EDB_nezume>(id, progress);
}

// The lunge: slides while its speed (knockLift) lasts, then recovers.
bool ENK_nezume::Lunge() {
    // With a speed factor of 1, 101 starts at 0.079 * 1.5 = 0.1185 and slides for 107 calls. The
    // value then keeps falling below zero as a timer for the pause, and call 131 starts the
    // recovery.
    knockLift -= 0.0011;
    if (knockLift > 0.0) {
        x += std::cos(kTwoPi * facing) * knockLift;
        y += std::sin(kTwoPi * facing) * knockLift;
    } else if (knockLift < -0.025) {
        actionCode = 0x2000;
    }
    return false;
}

bool ENK_nezume::Behave(DungeonSession* session) {
    if (state >= 0) {
        if (InKnockbackBand(actionCode)) {
            AcquireTarget(session, true);
            // Puts the code back in the hopping phase; a knockback code would match none of the
            // phases below.
            actionCode = 0;
        }
        const bool engaged = state >= 100;
        const EDB_nezume& db = *KindDb;
        if (actionTimer == 0) {
            knockLift = 0.0;
            actionCode = 0;
            if (engaged) {
                kindValue1 = db.HopCount;
            } else {
                // The count drops before it is tested, so 3 gives two hops.
                kindValue1 = 3;
                facing = KindUniform() - 0.5;
            }
        }
        if (actionCode < 0x1000) {
            if (z <= 0.0) {
                --kindValue1;
                z = 0.0;
                if (kindValue1 <= 0) {
                    // Idle actions and the other variants end on this landing; an engaged 101 goes
                    // on to its lunge.
                    if (!engaged || db.ownerId != 101) return true;
                    actionCode = 0x1000;
                    knockLift = GetSpeedFactor() * db.HopSpeed * 1.5;
                    SpawnOwnedMg(session, 10000, id, true, GetAttackFactor() * db.atk[1], 0.09, 0.0, 0.2, 0.6, 0.45,
                                 90.0);
                    return Lunge();
                }
                if (engaged) {
                    // Aims again at each take-off, so the target is followed between hops but not
                    // in the air. Idle hops keep their random heading.
                    facing = GetAimAngle(0.0);
                    SpawnOwnedMg(session, 10000, id, true, GetAttackFactor() * db.atk[0], 0.09, 0.0, -0.08, 0.4, 0.3,
                                 12.0);
                    RequestKindSound(kJumpSound, x);
                }
                // With the defaults of 0.32 and -0.05, height falls below zero on the 14th move,
                // so a hop covers about 0.98 at a speed factor of 1.
                knockDirection = db.HopRise;
            }
            const double speed = GetSpeedFactor() * (engaged ? db.HopSpeed : 0.02);
            x += std::cos(kTwoPi * facing) * speed;
            y += std::sin(kTwoPi * facing) * speed;
            // The take-off call also moves: z must be above 0 by the next call, or that call would
            // count another landing.
            z += knockDirection;
            knockDirection += db.HopGravity;
            return false;
        }
        if (actionCode < 0x2000) return Lunge();
        if (actionCode < 0x3000) {
            // The low digits count frames, so recovery ends once more than 0x14, or 20, have
            // passed.
            if (actionCode > 0x2014) {
                actionCode = 0;
                return true;
            }
            return false;
        }
        return false;
    }
    // The timer test keeps the sound to the first frame of the state.
    if (state <= -200 && actionTimer == 0 && hp <= 0) RequestKindSound(kFatalSound, x);
    return false;
}

void ENK_nezume::Draw(DungeonSession* session, int) {
    const int variant = KindDb->ownerId - 100;
    if (variant < 0 || variant >= kNezumeVariants) return;
    const int band = ActionBand(*this);
    int frame;
    if (band == 0x20000 || band == 0x25000) frame = 3;
    else if (band == 0x1000) frame = 4;
    else if (band == 0x2000) frame = 5;
    else frame = z > 0.55 ? 2 : (z > 0.1 ? 1 : 0);
    const int set = facing >= 0.0 ? 0 : 1;
    const KindView v = ProjectEnemy(*this);
    // Each facing has six pictures in a row: frame 4 with a negative facing reads entry 10.
    DrawCharacterStatusRota2(session, v.x, v.y, *this, 255, 30, 61, NezumeImages[variant][6 * set + frame],
                             MirroredFacing(facing) ? 1 : 0, kit::kBlendAlpha, v.scale, TumbleAngle(*this));
}
