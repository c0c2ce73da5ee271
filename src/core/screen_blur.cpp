#include "core/screen_blur.h"

#include "core/angle.h"
#include "core/graphic_tables.h"
#include "kit/draw_graph.h"
#include "kit/draw_state.h"
#include "kit/frame.h"
#include "kit/graph.h"

#include <array>
#include <cmath>
#include <initializer_list>
#include <numbers>

namespace {
constexpr int kBackBuffer = -2;

// The copies are blended on an opaque black screen of the target's size and
// the result handed to the target in one go: the same picture (the target is
// filled opaque first), without blending sixteen times onto a target that
// keeps an alpha channel. The screen is black when made and cleared black
// again when it hands its picture on.
int BlurScratch(int width, int height) {
    static int scratch = -1;
    int w = 0, h = 0;
    if (QueryGraphSize(scratch, &w, &h) != 0 || w != width || h != height) {
        DeleteGraphHandle(scratch, 0);
        scratch = CreateDrawableScreen(width, height, 0);
    }
    return scratch;
}
}  // namespace

void DrawBlurredImage(int target, int source) {
    int width = 0, height = 0;
    if (QueryGraphSize(target, &width, &height) != 0) return;
    const int scratch = BlurScratch(width, height);
    SetDrawTargetScreen(scratch);
    // Sixteen faint copies, four radii in the four directions, drawn in one pass.
    std::array<GraphPlace, 16> places;
    int k = 0;
    for (double r : {6.0, 4.5, 3.0, 1.5}) {
        for (int d = 0; d < 4; ++d) {
            const double a = d * std::numbers::pi / 2;
            places[k++] = {static_cast<int>(std::floor(r * TableCos(a))), static_cast<int>(std::floor(r * TableSin(a)))};
        }
    }
    SetBlendMode(1, 13);
    DrawGraphAtEach(places, source, 0);
    SetBlendMode(0, 255);
    if (MoveScreenPicture(scratch, target) != 0) {
        GetDrawScreenGraph(0, 0, width, height, target, 1);
        FillGraphColor(scratch, 0, 0, 0);
    }
    SetDrawTargetScreen(kBackBuffer);
}

void DrawScreenBlur() {
    GetDrawScreenGraph(0, 0, 640, 480, WorkScreen, 1);
    DrawBlurredImage(WorkScreenAlpha, WorkScreen);
}
