/*
 * Turns a magic's type number into a fixed palette colour, and a phase and progress into a point
 * on a circle around an object. Both are stateless, and return false with the outputs untouched
 * for input out of range.
 */
#include "characters/magic_looks.h"

#include "characters/mg_record.h"
#include "core/angle.h"

#include <numbers>

namespace {

// Type 3450 gives 450 / 100 = 4 and type 7013 gives 3. A negative type leaves a negative
// remainder, hence the sign change.
int ElementDigit(int type) {
    if (type >= 2000 && type <= 6999) return (type % 1000) / 100;
    const int digit = type % 10;
    return digit < 0 ? -digit : digit;
}

constexpr int kMagicColours[6][3] = {
    {230, 50, 50}, {50, 60, 230}, {240, 240, 50}, {230, 180, 10}, {150, 160, 170}, {140, 40, 230},
};

}  // namespace

bool GetMagicAnimation(int type, int* red, int* green, int* blue) {
    const int digit = ElementDigit(type);
    if (digit > 5) return false;
    *red = kMagicColours[digit][0];
    *green = kMagicColours[digit][1];
    *blue = kMagicColours[digit][2];
    return true;
}

bool GetMagicCircleShape(int phase, const MgRecord& object, MagicCirclePoint* out, double progress) {
    if (phase < 0 || phase > 5) return false;
    const double radius = 0.5 + 0.1 * phase;
    const double angle = 2.0 * std::numbers::pi * progress;
    out->x = object.x + radius * TableCos(angle);
    out->y = object.y + radius * TableSin(angle);
    out->z = 0.0;
    out->scale = 1.0;
    return true;
}
