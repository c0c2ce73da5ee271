#include "core/screen_blur.h"

#include "core/angle.h"
#include "core/graphic_tables.h"
#include "kit/draw_graph.h"
#include "kit/draw_state.h"
#include "kit/frame.h"
#include "kit/graph.h"

#include <cmath>
#include <initializer_list>
#include <numbers>

namespace {
constexpr int kBackBuffer = -2;
}  // namespace

void DrawBlurredImage(int target, int source) {
    SetDrawTargetScreen(target);
    FillGraphColor(target, 0, 0, 0);
    SetBlendMode(1, 13);
    for (double r : {6.0, 4.5, 3.0, 1.5}) {
        for (int d = 0; d < 4; ++d) {
            const double a = d * std::numbers::pi / 2;
            DrawGraphAt(static_cast<int>(std::floor(r * TableCos(a))), static_cast<int>(std::floor(r * TableSin(a))),
                        source, 0);
        }
    }
    SetBlendMode(0, 255);
    SetDrawTargetScreen(kBackBuffer);
}

void DrawScreenBlur() {
    GetDrawScreenGraph(0, 0, 640, 480, WorkScreen, 1);
    DrawBlurredImage(WorkScreenAlpha, WorkScreen);
}
