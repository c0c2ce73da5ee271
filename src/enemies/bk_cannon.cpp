// The cannon ball's flight, strikes, bounces and drawing.
#include "enemies/bk_cannon.h"

#include "characters/status_draw.h"
#include "core/angle.h"
#include "core/graphic_tables.h"
#include "dungeon/floor_search.h"
#include "dungeon/map_effects.h"
#include "dungeon/session.h"
#include "enemies/baketsu.h"
#include "kit/blend.h"
#include "kit/draw_graph.h"
#include "kit/draw_state.h"

#include <cmath>

namespace {
constexpr double kTwoPi = 2.0 * 3.14159265358979323846;
constexpr int kLastLanding = 30;
}  // namespace

// Loads no pictures or sounds: Draw relies on handles already in BaketsuImages, and an empty sound
// entry just stays silent.
EDB_BkCannon::EDB_BkCannon(int id, LOADDRAWER*) : EnemyDB(id) { LoadEnemyFile(id); }

Enemy* EDB_BkCannon::CreateEnemy(DungeonSession*, int slot) { return CreateKindEnemy<ENK_BkCannon>(this, slot); }

EnemyDB* MakeBkCannonDb(int id, LOADDRAWER* progress) {
    if (id != 6040) return nullptr;  // it draws from the BAKETSU's only picture row
    return MakeKindDb<EDB_BkCannon>(id, progress);
}

bool ENK_BkCannon::SpawnSetup(DungeonSession* session, LOADDRAWER*) {
    // The knockback fields double as flight state, under the aliases Behave gives them: knockSpeed
    // is the speed over the floor, knockDirection the vertical speed, knockLift the rebound speed
    // and kindValue1 the landing count.
    knockSpeed = 0.105;
    knockDirection = 0.06;
    knockLift = 0.0;
    kindValue1 = 0;
    state = 100;
    hyper = 1;
    PlaceMapEffect(session, 1, 623, x, y, z, 30, 0, false);
    PlaceMapEffect(session, 1, 622, x, y, z, 60, 0, false);
    Spin = 0.0;
    return true;
}

void ENK_BkCannon::Bounce(DungeonSession* session) {
    AdjustMoveForWalls(session, knockSpeed, facing, x, y, 1.0);
    RequestKindSoundNear(kBkCannonFallSound, x, y);
}

bool ENK_BkCannon::Behave(DungeonSession* session) {
    double& speed = knockSpeed;
    double& rise = knockDirection;
    double& bounceSpeed = knockLift;
    int& landings = kindValue1;
    if (state >= 0) {
        // Dropping the knockback action lets the ball keep flying through a knock.
        if (InKnockbackBand(actionCode)) actionCode = 0;
        // The distance is the sum of both axis distances, so 1.5 across and 1.0 along makes 2.5
        // and is not close.
        const double d = std::fabs(GetAimX(0.0) - x) + std::fabs(GetAimY(0.0) - y);
        const bool close = d < 2.0;
        if (close) {
            const double atk = KindDb->atk[0];
            SpawnOwnedMg(session, 10000, id, true, GetAttackFactor() * atk, 0.05, 0.0, 0.1, 0.4, 0.6, 1.0);
        }
        if (lastVictim) {
            dropChoice = 0;
            hp = kDefeatedHp;
        }
        // A wall hit far from the target turns the ball straight at its aim point; within 2 cells
        // AdjustMoveForWalls handles the course instead.
        if (contact == -3) {
            if (close) AdjustMoveForWalls(session, speed, facing, x, y, 1.0);
            else facing = GetAimAngle(0.0);
            RequestKindSoundNear(kBkCannonFallSound, x, y);
        } else if (contact >= 0 && contact < kSessionCharacterCount) {
            CharState* other = session->characters[contact];
            // The contact slot may have been emptied since; the ball still bounces.
            if (!other) {
                // Until the first landing, contact with another enemy changes nothing. Later, one
                // with the same ownerId is another ball, and both are destroyed.
                Bounce(session);
            } else if (!other->IsHeroine() && landings != 0) {
                if (other->stats && stats && other->stats->ownerId == stats->ownerId) {
                    other->hp = kDefeatedHp;
                    hp = kDefeatedHp;
                }
                Bounce(session);
            }
        }
        x += std::cos(kTwoPi * facing) * speed;
        y += std::sin(kTwoPi * facing) * speed;
        // Gravity is taken off before the height changes. From z = 0 with a rise of 0.06, the ball
        // first lands after 51 steps, falling at about 0.06.
        rise -= 0.00235;
        z += rise;
        if (z < 0.0) {
            // The rebound speed is set at the first landing, to 75% of the fall (about 0.045 from
            // 0.06), and reused afterwards, so later bounces keep the same height.
            if (landings == 0) bounceSpeed = std::fabs(rise) * 0.75;
            ++landings;
            rise = bounceSpeed;
            z = 0.0;
            if (landings < kLastLanding) {
                RequestKindSoundNear(kBkCannonFallSound, x, y);
            } else {
                dropChoice = 0;
                hp = kDefeatedHp;
            }
        }
        // One turn takes 23 frames; odd and even slots spin in opposite directions.
        Spin = (id % 2 == 1 ? 1.0 : -1.0) * (KindMod(actionTimer, 23) / 23.0) * kTwoPi;
        const int trail = 53040 + KindMod(stats ? stats->ownerId : 0, 10);
        PlaceMapEffect(session, 0, trail, x, y, z, static_cast<int>(Spin * 3600.0), 0, false);
    }
    if (state <= -200 && hp <= 0) {
        hitByHeroine = 0;
        if (actionTimer == 0) {
            // From here knockDirection is a heading again, opposite to the flight and wrapped to
            // [-0.5, 0.5): facing 0.2 gives 0.7, then -0.3.
            knockDirection = facing + 0.5;
            knockDirection -= std::floor(knockDirection + 0.5);
            RequestKindSoundNear(kBkCannonHitSound, x, y);
        }
    }
    return false;
}

void ENK_BkCannon::Draw(DungeonSession* session, int) {
    const KindView v = ProjectEnemy(*this);
    // TumbleAngle would give 0 outside state -210, so the degrees are converted here for the
    // action codes from 0x25000.
    const double tumble = actionCode >= 0x25000 && actionCode <= 0x2FFFF ? TumbleDegrees(*this) / 360.0 * kTwoPi : 0.0;
    SetBlendMode(kit::kBlendSubtract, 190);
    // The subtractive shockwave goes under the ball, pulsing between 0.4 and 1.0 of its size
    // whatever the view scale.
    DrawGraphRotated(v.x, v.y, 0.7 + 0.3 * std::cos(kTwoPi * actionTimer / 2.3), kTwoPi * actionTimer / 22.0,
                     BaketsuImages[kBaketsuShockwave], 1, 0);
    // Three pictures show for two frames each, and one frame in three is drawn additively.
    const int image = BaketsuImages[kBaketsuCannon + KindMod(actionTimer, 6) / 2];
    const int blend = KindMod(actionTimer, 3) == 1 ? kit::kBlendAdd : kit::kBlendAlpha;
    DrawCharacterStatusRota(session, v.x, v.y, *this, 255, image, 1, 0, blend, v.scale, Spin + tumble);
}
