// The windy drawn subtractively: tail, hands and body as four quads that
// pulse and sway, or the damage picture alone.
#include "enemies/windy.h"

#include "characters/status_draw.h"
#include "core/angle.h"
#include "core/game_state.h"
#include "core/graphic_tables.h"
#include "core/random.h"
#include "kit/blend.h"

#include <cmath>

namespace {
// Builds four textured quads, turns and mirrors them by the facing, and paints them in array
// order: tail, left, right, body. The tilts and stretch come from the fields that Pose eases,
// while the slow pulsing is worked out here from the frame counters. In the knockback band a
// single flickering picture replaces them all.
constexpr double kTwoPi = 2.0 * 3.14159265358979323846;
}  // namespace

void ENK_windy::Draw(DungeonSession* session, int) {
    if (KindDb->ownerId % 40 >= kWindyVariants) return;
    const KindView v = ProjectEnemy(*this);
    const bool mirrored = facing < -0.25 || facing >= 0.25;
    // Flips the sign of every rotation below, so that the tilts match the mirrored pictures.
    const double m = mirrored ? 1.0 : -1.0;
    if (InKnockbackBand(actionCode)) {
        const int r = RandomTable[KindMod(PlayFrame / 2, kRandomTableSize)];
        // Varies from 80 to 260 and, through PlayFrame / 2, holds each value for two frames.
        const int strength = static_cast<int>(170.0 + 90.0 * TableCos(kTwoPi * KindMod(r, 113) / 113.0));
        const double angle = actionCode >= 0x25000 ? TumbleDegrees(*this) / 360.0 * kTwoPi : 0.0;
        DrawCharacterStatusRota(session, v.x, v.y, *this, strength, WindyImages[19], 0, mirrored ? 1 : 0,
                                kit::kBlendSubtract, v.scale, angle);
        return;
    }
    const int t = actionTimer;
    const int count = ActionFrames(*this);
    const bool gliding = ActionBand(*this) == 0x1000;
    // Picture offsets within the hand and tail groups; the glide uses hands 5 and 12 and tail 17,
    // otherwise 2, 9 and 15.
    int j = 4, k = 2;
    double a1 = 1.0, a2 = 1.0, w = 1.0, h4 = 1.0, s0 = 0.0;
    if (gliding) {
        s0 = 1.5707963267948966;
    } else {
        j = 1;
        k = 0;
        // The four periods 69, 59, 49 and 47 differ, so the parts do not pulse in step.
        a1 = 0.85 + 0.06 * TableCos(kTwoPi * PlayFrame / 69.0);
        a2 = 0.91 + 0.08 * TableCos(kTwoPi * t / 59.0);
        w = 0.91 + 0.04 * TableCos(kTwoPi * (t + 25) / 49.0);
        h4 = 0.97 + 0.11 * TableCos(kTwoPi * (count + 25) / 47.0);
    }
    const double beta = m * BodyTilt * kTwoPi;
    const double tt = TailStretch;
    PartQuad quads[4];
    PartQuad& tail = quads[0];
    tail.image = WindyImages[15 + k];
    // Shifts the tail's root with the body's tilt: an upright body gives -5, a full glide tilt of
    // -0.105 turn gives 2 when mirrored and -10 when not.
    tail.dx = static_cast<int>(std::trunc(-(5.0 * std::cos(beta) + 10.0 * std::sin(beta))));
    tail.dy = -10;
    // TailStretch lengthens the quad along x alone.
    SetQuadCorners(tail, -62 * w * tt, -89 * h4, 66 * w * tt, 39 * h4);
    PartQuad& left = quads[1];
    left.image = WindyImages[8 + j];
    left.dx = -5;
    left.dy = -38;
    SetQuadCorners(left, -62 * a1, -61 * a2, 66 * a1, 67 * a2);
    PartQuad& right = quads[2];
    right.image = WindyImages[1 + j];
    right.dx = 5;
    right.dy = -37;
    SetQuadCorners(right, -72 * a1, -62 * a2, 56 * a1, 66 * a2);
    PartQuad& body = quads[3];
    body.image = WindyImages[0];
    body.dy = -38;
    SetQuadCorners(body, -67, -61, 61, 67);
    // In a full glide the quarter turn and the tilt of -0.19 leave 0.06 turn, about 22 degrees.
    const double handTurn = m * (s0 + HandTilt * kTwoPi);
    left.RotateCorners(handTurn, {0, 1, 2, 3});
    right.RotateCorners(handTurn, {0, 1, 2, 3});
    body.RotateCorners(beta, {0, 1, 2, 3});
    for (PartQuad& q : quads) {
        q.mirror = mirrored ? 1 : 0;
        q.Draw(session, *this, v.x, v.y, v.scale, 0.0, 0, kit::kBlendSubtract);
    }
}
