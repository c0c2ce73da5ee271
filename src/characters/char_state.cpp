#include "characters/char_state.h"

#include "core/game_state.h"

#include <cmath>

double CharState::GetAimAngle(double) const {
    if (!target) return GetFacing();
    return std::atan2(target->y - y, target->x - x) / (2.0 * M_PI);
}

void CharState::ForgetCharacter(DungeonSession*, const CharState* removed) {
    if (target == removed) target = nullptr;
}

bool Player::IsAlive() const { return (hp >= 1 && Downed == 0) || WatchMode != 0; }

// The aim scatter of spread, darkness and confusion comes with the
// characters' own logic.
double CharState::GetAimX(double) const {
    if (!target) return x + 5.0 * std::cos(2.0 * M_PI * GetFacing());
    return target->x;
}

double CharState::GetAimY(double) const {
    if (!target) return y + 5.0 * std::sin(2.0 * M_PI * GetFacing());
    return target->y;
}
