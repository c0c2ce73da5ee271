// The spinner a slow pre-load scan shows over the captured screen: eight
// dots on a circle round (570, 430), turning slowly and pulsing, two of them
// large.
#include "event/event_files.h"

#include "core/angle.h"
#include "core/frame_timing.h"
#include "core/game_state.h"
#include "kit/draw_graph.h"
#include "kit/draw_shape.h"
#include "kit/draw_state.h"
#include "kit/frame.h"

#include <numbers>

namespace {
constexpr int kCentreX = 570, kCentreY = 430, kRadius = 22;
constexpr double kTwoPi = 2.0 * std::numbers::pi;
}  // namespace

bool DrawPreloadSpinner(int backdrop, int t) {
    ClearDrawTarget();
    DrawGraphAt(0, 0, backdrop, 0);
    SetBlendMode(1, static_cast<int>(150.0 + 100.0 * TableCos(kTwoPi * t / 70.0)));
    const int highlight = (t / 11) % 4;
    const double turn = kTwoPi * t / 480.0;
    for (int i = 0; i < 8; ++i) {
        const double a = kTwoPi * i / 8.0 - turn;
        const int r = i == highlight || i == highlight + 4 ? 5 : 2;
        DrawCircleShape(static_cast<int>(kCentreX + kRadius * TableCos(a)),
                        static_cast<int>(kCentreY + kRadius * TableSin(a)), r, StandardColours.White, 1);
    }
    SetBlendMode(0, 255);
    return EndFrame(false, true, 0);
}
