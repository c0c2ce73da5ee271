// The title's loading view: a frame at every Step, the progress ring and the
// running figure in full mode, a plain bar otherwise.
#include "core/angle.h"
#include "core/draw_primitives.h"
#include "core/frame_timing.h"
#include "core/system_state.h"
#include "core/voices.h"
#include "dungeon/loading_views.h"
#include "kit/draw_graph.h"
#include "kit/draw_shape.h"
#include "kit/frame.h"
#include "kit/graph.h"
#include "kit/timing.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <numbers>

namespace {
constexpr double kTwoPi = 2 * std::numbers::pi;
constexpr int kCentreX = 320, kCentreY = 229;
constexpr double kOuterRadius = 69.6, kInnerRadius = 64.4;
constexpr int kFigureCycle[4] = {0, 1, 2, 1};

struct RingPoint {
    int x, y;
};
// The cast cuts to whole pixels. Neighbouring segments compute their shared angle with the same
// expression, so their corners land on the same pixels and the ring has no gaps.
RingPoint OnRing(double r, double a) {
    return {static_cast<int>(kCentreX + r * TableCos(a)), static_cast<int>(kCentreY + r * TableSin(a))};
}
}  // namespace

LOADVIEW0::LOADVIEW0() { counter = kLoadViewIdle; }

LOADVIEW0::~LOADVIEW0() {
    LOADVIEW0::End();
    DeletePictures();
}

void LOADVIEW0::Start(int full, int) {
    DeletePictures();  // a second Start loses none
    counter = 0;
    steps = 0;
    fullMode = full != 0;
    // The bar needs no pictures and never reads the start clock.
    if (!fullMode) return;  // the seven handles stay -1
    captionImage = LoadGraphFile("graphic\\O_load\\0_nl.jpg");
    circleImage = LoadGraphFile("graphic\\O_load\\0_circle.jpg");
    for (int i = 0; i < 5; ++i) {
        char path[64];
        std::snprintf(path, sizeof path, "graphic\\O_load\\0_%04d.jpg", i);
        figureImages[i] = LoadGraphFile(path);
    }
    // The clock is read after the pictures are loaded, so their loading time does not advance the
    // animation.
    startMicros = GetTickMicros(0);
}

// Pictures stay loaded here; the destructor or the next Start deletes them. A Step after End draws
// the bar, since full mode is off.
void LOADVIEW0::End() {
    fullMode = false;
    SysState.DebugLog1 = steps;
}

void LOADVIEW0::DeletePictures() {
    for (int* h : {&circleImage, &captionImage, &figureImages[0], &figureImages[1], &figureImages[2],
                   &figureImages[3], &figureImages[4]}) {
        if (*h != -1) DeleteGraphHandle(*h);
        *h = -1;
    }
}

bool LOADVIEW0::Step() {
    // The count moves away from zero on either side: with an interval of 2, 10 becomes 12 and -10
    // becomes -12.
    counter += counter >= 0 ? FrameTiming.DrawInterval : -FrameTiming.DrawInterval;
    ClearDrawTarget();
    if (fullMode) {
        DrawFull();
    } else {
        DrawBar();
    }
    // Progress counts calls, not time. It rises after drawing, so the first frame shows an empty
    // ring.
    ++steps;
    return EndFrame(false, true, 0);
}

void LOADVIEW0::DrawFull() {
    // Ticks of 16 ms on the 64-bit clock, so the count never turns negative.
    const int64_t t = static_cast<int64_t>((GetTickMicros(0) - startMicros) / 1000 / 16);
    // The colour of the whole ring flips every 12 ticks, or 192 ms.
    const uint32_t colour = (t / 12) % 2 == 0 ? PackColor(180, 180, 180) : PackColor(70, 70, 70);
    // One turn takes 210 ticks, about 3.4 seconds, however often Step is called.
    DrawGraphRotated(kCentreX, kCentreY, 1.0, kTwoPi * static_cast<double>(t) / 210, circleImage, 0, 0);
    const int filled = std::min(steps, kRingSegments);
    for (int i = 0; i < filled; ++i) {
        // The quarter turn taken off puts the start of segment 0 at the top of the ring; the
        // angles then run clockwise, as y grows downwards.
        const double a0 = kTwoPi * (static_cast<double>(i) / kRingSegments - 0.25);
        const double a1 = kTwoPi * (static_cast<double>(i + 1) / kRingSegments - 0.25);
        const RingPoint o0 = OnRing(kOuterRadius, a0), o1 = OnRing(kOuterRadius, a1);
        const RingPoint i0 = OnRing(kInnerRadius, a0), i1 = OnRing(kInnerRadius, a1);
        // Two triangles sharing the edge from o0 to i1 make up one segment.
        DrawTriangleOrPoint(o0.x, o0.y, o1.x, o1.y, i1.x, i1.y, colour);
        DrawTriangleOrPoint(o0.x, o0.y, i0.x, i0.y, i1.x, i1.y, colour);
    }
    const int k = steps - kRingSegments;
    if (k < 0) {
        DrawGraphRotated(320, 231, 2.0, 0, figureImages[kFigureCycle[(t / 15) % 4]], 0, 0);
        return;
    }
    // Steps grows by one per call, so k is 0 in just one frame after a Start and the voice is
    // started once.
    if (k == 0) PlayNonlinearVoice();
    // The figure holds picture 3 until the counter reaches 39, then picture 4 with the caption.
    const int j = std::min(counter / 39, 1);
    DrawGraphRotated(320, 231, 2.0, 0, figureImages[3 + j], 0, 0);
    if (j == 1) DrawGraphRotated(320, 370, 2.0, 0, captionImage, 0, 0);
}

void LOADVIEW0::DrawBar() const {
    const uint32_t white = PackColor(255, 255, 255);
    const double progress = std::min(static_cast<double>(steps) / kBarSteps, 1.0);
    // The end of the bar runs from x = 270 to 370: 160 steps give 320, and past 320 steps it stays
    // at 370.
    const int x = static_cast<int>(320 + (progress - 0.5) * 100);
    DrawRectShape(268, 378, 373, 383, white, 0);
    DrawLineShape(270, 380, x, 380, white, 1);
}
