/*
 * Draws the decorative effects from the frame number, the place and fixed tables, keeping nothing
 * between calls. Individual drops and hearts get their variety from RandomTable entries picked by
 * their index, so each keeps its traits from frame to frame. The sweat drops and bobbing hearts
 * use the blend mode the caller has set, while the spray and the focus lines set their own and
 * leave it for the caller to reset.
 */
#include "event/ev_picture_effects.h"

#include "core/angle.h"
#include "core/graphic_tables.h"
#include "core/rounding.h"
#include "core/random.h"
#include "kit/draw_graph.h"
#include "kit/draw_state.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
constexpr double kPi = std::numbers::pi;

// The mask wraps the index only if kRandomTableSize is a power of two.
int RandomAt(int i) { return RandomTable[i & (kRandomTableSize - 1)]; }

// A remainder that is never negative, for table indexes.
int Wrap(int v, int m) {
    const int r = v % m;
    return r < 0 ? r + m : r;
}

struct Point {
    double x, y;
};
}  // namespace

void DrawSweatDrops(const EvEffectPlace& place) {
    constexpr Point kBase[3] = {{41, -21}, {48, -7}, {46, 11}};
    const double S = place.scale;
    // The base points lie to the right, so a negative factor mirrors them and their paths to the
    // left.
    const double M = (place.flipped ? 1.0 : -1.0) * S;
    // The phase now and a frame ago; C++'s remainder, so the frame before
    // the scene's first reads as -1/24.
    const double p = (place.frame % 24) / 24.0;
    const double pPrev = ((place.frame - 1) % 24) / 24.0;
    // Size follows the previous phase: full at frame 0, about 0.75 at frame 12 and about 0.07 at
    // frame 24, where the next cycle begins.
    const double size = TableSin(std::clamp(1.0 - pPrev, 0.0, 1.0) * kPi / 2) * S;
    for (const Point& base : kBase) {
        const double theta = std::atan2(base.y, base.x);
        const double reach = std::hypot(base.x, base.y) / 53.0 + 1.0;
        const double c = TableCos(theta), s = TableSin(theta);
        auto offset = [&](double q) {
            const double u = reach * q * 41.0;  // along the drop's direction
            // A parabola across the direction of flight: 0 at q = 0, -18 at q = 0.65 and about
            // -12.8 at q = 1.
            const double w = -18.0 * (1.0 - (q - 0.65) * (q - 0.65) / (0.65 * 0.65));  // the rise
            return Point{c * u - s * w, s * u + c * w};
        };
        const Point d = offset(p), dPrev = offset(pPrev);
        const double heading = std::atan2(d.y - dPrev.y, d.x - dPrev.x);
        const double angle = place.flipped ? heading + kPi : kPi - heading;
        DrawGraphRotated(TruncToInt((d.x + base.x) * M + place.x), TruncToInt(S * (base.y + d.y) + place.y), size,
                         angle, PicSwitchImage, 1, place.flipped ? 0 : 1);
    }
}

void DrawSweatSpray(const EvEffectPlace& place) {
    const double S = place.scale;
    for (int n = 0; n < 50; ++n) {
        const int r = RandomAt(n + 53);
        // C++'s remainder: at a scene's start the later drops wait their turn.
        const int e = (place.frame - 3 * n) % 68;
        // At frame 10, drop 0 has age 10 and drop 3 has age 1, while drop 4 gets -2 and is
        // skipped.
        if (e < 1 || e > 19) continue;
        const int dx = TruncToInt(TableCos(2 * kPi * (r % 153) / 153.0) * 53.0);
        const int dy = TruncToInt(46.0 * TableSin(2 * kPi * (r % 118) / 118.0) - 24.0 + ((r % 6) + 38) * e / 20);
        // Full strength up to age 10, then a fade to about 0.16 at age 19; the size shrinks along
        // with it.
        const double g = TableSin(std::clamp(1.0 - std::max(2 * e - 20, 0) / 20.0, 0.0, 1.0) * kPi / 2);
        SetBlendMode(1, TruncToInt(g * place.strength));
        const double size = ((r % 17) / 17.0 * 0.14 + 0.43) * (0.6 * g + 0.4) * S;
        DrawGraphRotated(TruncToInt(place.x + dx * S), TruncToInt(place.y + dy * S), size, -kPi / 2, PicSwitchImage, 1,
                         0);
    }
}

double HeartSwayTurns(int frame) { return 16.0 / 360.0 * TableSin(2 * kPi * (frame % 46) / 46.0); }

void DrawBobbingHearts(const EvEffectPlace& place) {
    const double S = place.scale;
    const int F = place.frame;
    for (int n = 0; n < 13; ++n) {
        const int r = RandomAt(n);
        const int period = TruncToInt((r % 21) / 21.0 * 13.0 + 90.0);
        const double size0 = (r % 25) / 25.0 * 0.67 + 0.15;
        // Each heart's sway is shifted by 0 … 45 frames, so they do not all tilt together.
        const int e = (F - TruncToInt((r % 733) / 733.0 * -46.0)) % 46;
        const double angle = 2 * kPi * 16.0 * TableSin(2 * kPi * e / 46.0) / 360.0;
        const int b = ((r % period) + F) % period;
        // Larger hearts bob further. The cosine takes 0 … 0.98 radians, so the centre of the bob
        // lies between about 1 above and 30 below the place, before scaling.
        const int dy = TruncToInt(73.0 * size0 * TableSin(2 * kPi * b / period) + 70.0 * TableCos((r % 49) / 49.0) - 40.0);
        const int side = n % 2 != 0 ? 1 : -1;
        const int dx = TruncToInt(((r % 19) / 19.0 * 40.0 + 42.0) * side);
        DrawGraphRotated(TruncToInt(dx * S + place.x), TruncToInt(dy * S + place.y), size0 * S, angle, PicHeartImage, 1,
                         0);
    }
}

void DrawFocusLines(const EvEffectPlace& place) {
    SetBlendMode(2, place.strength);
    const long long X = place.x, Y = place.y;
    // Taking the farther edge on each axis covers the whole screen: X = 100 gives a half width of
    // 540, from -440 to 640. The 64-bit sums avoid overflow for extreme positions.
    const long long hw = std::max(640 - X, X), hh = std::max(480 - Y, Y);
    const int image = SyutyusenImages[Wrap(place.frame, 12) / 3];
    DrawGraphStretched(TruncToInt(static_cast<double>(X - hw)), TruncToInt(static_cast<double>(Y - hh)),
                       TruncToInt(static_cast<double>(X + hw)), TruncToInt(static_cast<double>(Y + hh)), image, 0);
}
