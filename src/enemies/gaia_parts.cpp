// The Gaia's bodies and blocks: a body follows its part of the chain while
// its Gaia holds it; a block falls from high above, spinning, strikes what
// is under it and lands with a thud.
#include "enemies/gaia.h"

#include "core/angle.h"
#include "core/game_state.h"
#include "core/random.h"
#include "dungeon/map_effects.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double kTwoPi = 6.283185307179586;
constexpr double kHalfPi = 1.5707963267948966;
}  // namespace

bool ENK_GaiaBody::SpawnSetup(DungeonSession*, LOADDRAWER*) {
    z = 0.0;
    state = 0;
    hyper = 1;
    SetPoint3D(&posX, x, y, 0.0);
    return true;
}

void ENK_GaiaBody::ForgetCharacter(DungeonSession* session, const CharState* removed) {
    Enemy::ForgetCharacter(session, removed);
    if (removed && removed == static_cast<const CharState*>(bodyHead)) {
        bodyHead = nullptr;
        head = nullptr;
    }
}

bool ENK_GaiaBody::Behave(DungeonSession* session) {
    // A body whose Gaia has let it go (or is gone) ends; the Gaia is read
    // only while the link to it holds.
    if (!parent || !parent->links) {
        hp = -10000000;
        return true;
    }
    if (!bodyHead || !head) return false;
    damageFactor = bodyHead->hp <= 0 ? 0.0 : bodyHead->damageFactor;
    if (index == kGaiaBodyCount) {
        double a = angle / kTwoPi;
        a += 0.25 * TurnDifference(a, bodyHead->angle / (2.0 * kTwoPi));
        WrapTurnInPlace(a);
        angle = a * kTwoPi;
    } else if (const GaiaItems* next = bodyHead->Part(kGaiaBodyCount - index)) {
        // Along the chain toward the head: the body of the next index.
        angle = kHalfPi - std::atan2(next->screenY - screenY, next->screenX - screenX);
    }
    UpdatePart(*this, session, bodyHead->actionCode);
    return false;
}

namespace {
int BlockRandom(const Enemy& block) {
    return KindMod(RandomTable[(-57 * block.id - block.actionTimer + PlayFrame) & 127], 1 << 30);
}
}  // namespace

bool ENK_GaiaBlock::SpawnSetup(DungeonSession*, LOADDRAWER*) {
    z = 20.0;
    state = 0;
    spinAngle = (BlockRandom(*this) % 993) / 993.0 * kTwoPi;
    return true;
}

bool ENK_GaiaBlock::Behave(DungeonSession* session) {
    if (z > 0.0) spinAngle += ((BlockRandom(*this) % 793) / 793.0 * 0.003 + 0.0013) * kTwoPi;
    if (state >= -219 && state <= -200) {
        // Knocked in the air: down at once, without the landing.
        if (z > 0.0) {
            z = 0.0;
            knockLift = 0.0;
        }
        return false;
    }
    if (state < 0) return false;
    if (actionCode >= 0x20000 && actionCode <= 0x2FFFF) actionCode = 0;
    if (z <= 0.0) return false;
    z -= std::min(actionTimer * 0.0032, 0.45);
    if (z <= 0.0) {
        PlaceMapEffect(session, 1, 381, x, y, radius + z, 10, 0, false);
        PlaceMapEffect(session, 1, 382, x, y, radius + z, 18, 2, true);
        PlaceMapEffect(session, 3, 3010, 5.0, 5.0, 0.0, 6, 0, false);
        RequestKindSound(kGaiaSndBlockLand, x);
        z = 0.0;
    }
    SpawnOwnedMg(session, 10503, id, true, GetAttackFactor() * 180.0, x, y, radius + z, x, y, z);
    return false;
}

