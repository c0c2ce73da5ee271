/*
 * Places groups of map effects in one go and requests the sounds that belong to them; nothing is
 * drawn here. Each effect is handed its own delay, so a single call lays out a whole timed
 * sequence and the caller has no later steps to run. The two cell functions centre their effects
 * on the middle of a cell and end with sounds through RequestNamedSound. PlaceEffectRings works
 * from free coordinates and is silent.
 */
#include "dungeon/effect_bursts.h"

#include "core/angle.h"
#include "core/graphic_tables.h"
#include "core/sound_names.h"
#include "core/sound_objects.h"
#include "dungeon/map_effects.h"
#include "dungeon/session.h"
#include "town/options.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double kPi = 3.141592653589793;
constexpr int kMaxRingEffects = 400;
constexpr int kOverlay = kMapEffectOverlayGroup;
}  // namespace

// An unknown name gives a negative index and is passed over without a sound; the upper bound
// guards the access to the pool.
void RequestNamedSound(const char* name, double x) {
    const int index = FindSoundEffectIndex(name);
    if (index >= 0 && index < kSoundEffectPoolSize) RequestSoundEffect(&SoundEffectPool[index], true, x);
}

void PlaceCellBurstEffects(DungeonSession* s, int cellX, int cellY, bool counterPop) {
    const double c = cellX + 0.5, r = cellY + 0.5;
    const int t1 = counterPop ? 145 : 142, t2 = counterPop ? 201 : 202, t3 = counterPop ? 105 : 102;
    PlaceMapEffect(s, kOverlay, 3010, 6.0, 6.0, 0, 12, 0, false);
    // Eighteen ray bursts, drawn by DrawRayBurst, whose height is the inner ray radius in units of
    // 30 pixels. Step j moves inwards from 15 to 0, and m sets three rays end to end. Length 40 -
    // j plus delay j is 40 at each step, so all steps close together.
    for (int j = 0; j <= 5; ++j)
        for (int m = 0; m <= 2; ++m) PlaceMapEffect(s, 2, t1, c, r, 15 - 3 * j + m, 40 - j, j, false);
    PlaceMapEffect(s, kOverlay, 206, c, r, 896.0, 34, 0, false);
    PlaceMapEffect(s, kOverlay, t2, c, r, 1000.0, 43, 0, false);
    if (!EffectsReduced) {
        for (int delay = 5; delay <= 45; delay += 5) PlaceMapEffect(s, kOverlay, t3, c, r, 0.8, 23, delay, false);
        PlaceMapEffect(s, kOverlay, 3, c, r, 0.8, 11, 32, false);
        // The session is read directly here, so the digits are left out for a null one.
        if (counterPop && s) {
            // The counter shows two digits at most: a larger count pops 99.
            const int n = std::min(s->switchLock < 0 ? 0 : s->switchLock / 100, 99);
            const int W = CellFontMetrics[2].advance;
            // A lock of 1234 shows 12: the tens digit 4001 goes left of the ones digit 4002. The
            // tens digit has a parameter of 4, so it hangs four frames longer before it falls.
            if (n >= 10) PlaceMapEffect(s, kOverlay, 4000 + n / 10, 600 - 2 * W, 25.0, 0, 4, 0, false);
            PlaceMapEffect(s, kOverlay, 4000 + n % 10, 600 - W, 25.0, 0, 0, 0, false);
        }
    }
    RequestNamedSound("voon", c);
    RequestNamedSound("switchopen", kNoSoundPosition);
    RequestNamedSound("switchopen2", kNoSoundPosition);
}

void PlaceCellFlashEffects(DungeonSession* s, int cellX, int cellY, bool firstDoor) {
    const double c = cellX + 0.5, r = cellY + 0.5;
    PlaceMapEffect(s, kOverlay, 206, c, r, 896.0, 24, 0, false);
    PlaceMapEffect(s, kOverlay, 200, c, r, 768.0, 26, 0, false);
    PlaceMapEffect(s, 2, 1, c, r, 0.5, 23, 0, false);
    PlaceMapEffect(s, kOverlay, 3010, 7.0, 7.0, 0, 30, 0, false);
    if (firstDoor) PlaceMapEffect(s, kOverlay, 3000, 40.0, 0.0, 0, 20, 0, false);
    RequestNamedSound("crashboss", c);
}

void PlaceEffectRings(DungeonSession* s, int type, int firstDelay, int delayPerRing, double centreX,
                      double centreY, double height, double ringCount, double radiusStep, double spacing,
                      double startAngle) {
    // Written as a negated comparison so that a NaN spacing is refused too. An infinite ring count
    // would never end the loop.
    if (!(spacing > 0) || !std::isfinite(ringCount)) return;
    for (int k = 0; k < ringCount; ++k) {
        const double radius = k * radiusStep;
        // As many effects as the circumference holds: radius 2 with spacing 0.5 gives 25. Ring 0
        // has no circumference and is raised to one effect at the centre. The clamp comes before
        // the cast, so a huge quotient cannot overflow the int.
        const double perRing = std::floor(2 * kPi * radius / spacing);
        const int n = static_cast<int>(std::clamp(perRing, 1.0, static_cast<double>(kMaxRingEffects)));
        const int delay = firstDelay + k * delayPerRing;
        for (int i = 0; i < n; ++i) {
            const double theta = 2 * kPi * i / n + startAngle;
            // The sine is taken as a cosine a quarter turn back, with angle 0 set to exactly 0.
            const double sine = theta == 0 ? 0.0 : TableCos(theta - kPi / 2);
            PlaceMapEffect(s, 0, type, centreX + radius * TableCos(theta), centreY + radius * sine, height, 5, delay,
                           false);
        }
    }
}
