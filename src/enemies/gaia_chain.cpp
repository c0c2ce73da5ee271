// The Gaia's chain: each part steps toward its target; its owner stands on
// it above the floor and is parked off the floor below it; crossing the
// floor breaks it (a sound, a ring of lumps or a splash).
#include "enemies/gaia.h"

#include "characters/mg_contact.h"
#include "core/angle.h"
#include "core/sound_names.h"
#include "core/sound_objects.h"
#include "dungeon/map_effects.h"

#include <algorithm>
#include <cmath>

namespace {
// Moves a part a fraction of the way to its target each frame and then sets its owner from the
// sign of posZ. The part's position is the true one, since the owner's is replaced by a parking
// place below the floor. A change of sign within one update is the crossing that sets off the
// effects.
constexpr int kSplashEffect = 216;
constexpr int kScreenShake = 3010;
constexpr int kRiseBurst = 16;

void PlaceOwner(Enemy& owner, double x, double y, double z) {
    owner.x = std::clamp(x, kEnemyPositionMin, kEnemyPositionMax);
    owner.y = std::clamp(y, kEnemyPositionMin, kEnemyPositionMax);
    owner.z = z;
}
}  // namespace

void GaiaItems::StepTowardTarget(double& ownerFacing) {
    const double r = head ? head->followRate : 1.0;
    const double gaiaFacing = head ? head->facing : ownerFacing;
    // Rate 0 jumps straight to the target and takes over the Gaia's facing.
    if (r == 0.0) {
        SetPoint3D(&posX, targetX, targetY, targetZ);
        ownerFacing = WrapTurn(gaiaFacing);
        return;
    }
    // At rate 1 the step is followFraction itself. Faster rates close part of the remaining gap: a
    // fraction of 0.25 at rate 2 gives 0.625, still short of 1, so the part doesn't overshoot. At
    // rate 0.5 it gives 0.25.
    const double f = r >= 1.0 ? 1.0 - (1.0 - followFraction) / r : std::sqrt(followFraction) * r;
    posX += f * (targetX - posX);
    posY += f * (targetY - posY);
    posZ += f * (targetZ - posZ);
    ownerFacing += f * TurnDifference(ownerFacing, gaiaFacing);
    WrapTurnInPlace(ownerFacing);
}

void GaiaItems::SetOrbitTarget(double a1, double a2, double dx, double dy, double dz) {
    const double c1 = TableCos(a1), s1 = TableSin(a1);
    const double u = dx * c1 - dy * s1, v = dx * s1 + dy * c1;
    const double length = std::sqrt(dx * dx + dy * dy);
    const double c2 = TableCos(a2), s2 = TableSin(a2);
    double px = dx, py = dy, pz = dz * c2;
    // The tilt turns the horizontal length and dz into each other along the direction already
    // turned by a1; with length 0 there is no direction, so only the height is scaled. An offset
    // (2, 0, 0) with a2 a quarter turn lands 2 above the centre.
    if (length > 0.0) {
        const double k = c2 - s2 * dz / length;
        px = u * k;
        py = v * k;
        pz = length * s2 + dz * c2;
    }
    const double* c = head ? head->centre : nullptr;
    SetPoint3D(&targetX, px + (c ? c[0] : 0.0), py + (c ? c[1] : 0.0), pz + (c ? c[2] : 0.0));
}

void GaiaItems::CrossingEffects(DungeonSession* session) {
    // Parts 0, 3, 6, 9 and 12 sound; of these 0, 6 and 12 throw a ring while ringArmed is set, and
    // the rest splash. The head pointer must be set, which UpdatePart checks first.
    if (index % 3 == 0) PlaySoundNearPlayer(SoundEffectNamed("floorbreak"), posX, posY);
    if (index % 6 == 0 && head->ringArmed) {
        SpawnBulletRing(head->id, session, 1, head->GetAttackFactor() * 100.0, posX, posY);
    } else {
        PlaceMapEffect(session, 0, kSplashEffect, posX, posY, 380.0, 40, 0, false);
    }
}

void GaiaItems::UpdatePart(Enemy& owner, DungeonSession* session, int actionCode) {
    if (!head) return;
    // Must be read before the step, which changes posZ; a height of exactly 0 counts as above the
    // floor.
    const bool wasBelow = posZ < 0.0;
    StepTowardTarget(owner.facing);
    const double parkZ = -1.0 - index;
    if (posZ < 0.0) {
        if (wasBelow) {
            PlaceOwner(owner, kGaiaParkX, kGaiaParkY, parkZ);
        } else {
            owner.SetPosition(session, kGaiaParkX, kGaiaParkY, parkZ, false);
            CrossingEffects(session);
        }
    } else if (wasBelow) {
        owner.SetPosition(session, posX, posY, posZ, false);
        CrossingEffects(session);
        if (index == 0) {
            RequestKindSound(kGaiaSndBubble, posX);
            PlaceMapEffect(session, 3, kScreenShake, 10.0, 10.0, 0.0, 6, 0, false);
            // The low 12 bits are the frame count, so 0x1023 falls in band 0x1000 and gets the
            // longer burst of 290.
            const int band = actionCode & ~0xFFF;
            PlaceMapEffect(session, 3, kRiseBurst, head->centre[0], head->centre[1], 3.0, band == 0x1000 ? 290 : 160,
                           0, false);
        }
    } else {
        PlaceOwner(owner, posX, posY, posZ);
    }
    drawn = 0;
}
