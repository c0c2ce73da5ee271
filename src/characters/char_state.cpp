#include "characters/char_state.h"

#include <cmath>

double CharState::GetAimAngle(double) const {
    if (!target) return GetFacing();
    return std::atan2(target->y - y, target->x - x) / (2.0 * M_PI);
}
