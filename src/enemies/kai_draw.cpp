// The Kai drawn as four quads: base, back pose, feet, front pose. A hit
// kicks off a damped wobble; the body sways from side to side.
#include "enemies/kai.h"

#include "characters/status_draw.h"
#include "core/angle.h"
#include "core/game_state.h"
#include "core/graphic_tables.h"
#include "core/random.h"

#include <algorithm>
#include <cmath>

namespace {
// Draws the Kai as up to four layered quads and advances its wobble by one step per drawing. A
// drop in hp since the last drawing starts the wobble, a cosine of the frame count adds the sway,
// and the action band selects the opening or closing pose. Draw also writes actionCode, ending the
// closing action and folding long frame counts.
constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;
constexpr double kWobbleSpring = -0.39584067435231396;

PartQuad Quad(int image, double top, double bottom, int dy, double angle) {
    PartQuad q;
    q.image = image;
    q.dy = dy;
    q.angle = angle;
    q.corners[0][0] = -36;
    q.corners[0][1] = top;
    q.corners[1][0] = 28;
    q.corners[1][1] = top;
    q.corners[2][0] = 28;
    q.corners[2][1] = bottom;
    q.corners[3][0] = -36;
    q.corners[3][1] = bottom;
    return q;
}
}  // namespace

void ENK_Kai::Draw(DungeonSession* session, int) {
    if (KindDb->ownerId % 40 != 0) return;
    if (SeenHp > hp) {
        // Dividing by id + 1 varies the side of the kick between Kais and avoids dividing by zero
        // for id 0.
        const int r = RandomTable[KindMod(PlayFrame, kRandomTableSize)] / (id + 1);
        WobbleAngle = (r % 2 != 0 ? 0.16 : -0.16) * kPi;
    }
    SeenHp = hp;
    // The spring pulls against the angle and 0.95 damps it: a kick of 0.503 becomes about 0.289
    // after this first step.
    WobbleAccel = kWobbleSpring * WobbleAngle;
    WobbleSpeed += WobbleAccel;
    WobbleAngle = 0.95 * (WobbleAngle + WobbleSpeed);
    const int band = ActionBand(*this);
    const int f = ActionFrames(*this);
    const double theta = kTwoPi * (f + 30.0 * id) / 105.0;
    const double w = WobbleAngle + 0.036 * kPi * TableCos(theta);
    // Clamping 28 to 15 makes the sway pause at both ends.
    const double b = std::clamp(28.0 * TableCos(theta), -15.0, 15.0);

    const int t = (x != prevX || y != prevY) ? 3 : 6;
    const int foot = (f / t) % 4;
    if (f >= kFrameGuard) actionCode = band | (t * foot + f % t);

    int pose = -1;
    if (band == 0x5000) pose = std::min(f / 4, 4);
    else if (band == 0x6000) {
        // Closing plays poses 4 down to 0, four frames each; at frame 20 the action is over.
        if (f / 4 >= 5) actionCode = 1;
        else pose = 4 - f / 4;
    }
    // Facing 0 gives 34, so d is 2; facing 0.5 gives 36, so d is 0.
    const int d = KindMod(static_cast<long long>(std::floor(4.0 * facing + 33.5 + 0.5)), 4);
    const int poseImage = pose >= 0 ? KaiImages[5 + 5 * d + pose] : -1;
    const bool back = d == 1 || d == 2;

    // Array order is drawing order: a back-view pose goes behind the feet, the others in front.
    PartQuad parts[4] = {Quad(KaiImages[0], -87, 17, -13, w),
                         Quad(back ? poseImage : -1, -68, -4, -13, w),
                         Quad(KaiImages[1 + foot], -15, 5, 0, 0.0),
                         Quad(back ? -1 : poseImage, -68, -4, -13, w)};
    const KindView v = ProjectEnemy(*this);
    const double turn =
        actionCode >= 0x25000 && actionCode <= 0x2FFFF ? TumbleDegrees(*this) / 360.0 * kTwoPi : 0.0;
    for (const PartQuad& q : parts) {
        if (q.image != -1) q.Draw(session, *this, v.x + b * v.scale, v.y, v.scale, turn, 1);
    }
}
