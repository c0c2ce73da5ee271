// The floor view: the iris star or the standing capture, the field's fade-in
// and the glowing prism.
#include "core/angle.h"
#include "core/draw_primitives.h"
#include "core/frame_timing.h"
#include "core/graphic_tables.h"
#include "dungeon/field_draw.h"
#include "dungeon/loading_views.h"
#include "kit/draw_graph.h"
#include "kit/draw_shape.h"
#include "kit/draw_state.h"
#include "kit/frame.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
constexpr double kTwoPi = 2 * std::numbers::pi;
constexpr int kBlendNone = 0, kBlendAlpha = 1, kBlendAdd = 2;

// The clamp matters for the plain fade, whose alpha drops below zero after count -20.
void BlackScreen(int alpha) {
    SetBlendMode(kBlendAlpha, std::max(alpha, 0));
    DrawRectShape(0, 0, 640, 480, 0, 1);
    SetBlendMode(kBlendNone, 255);
}
}  // namespace

// The session is only borrowed, so nothing is deleted here.
LOADVIEW2::~LOADVIEW2() { LOADVIEW2::End(); }

void LOADVIEW2::Start(int iris, int own) {
    counter = 0;
    irisMode = iris != 0;
    ownFrames = own != 0;
    anim = 0;
    // A session has to be set after Start, since Start drops it. The iris centre keeps its value.
    fieldSession = nullptr;
}

void LOADVIEW2::End() {
    counter = -1;
    ownFrames = false;
}

void LOADVIEW2::ForgetSession(const DungeonSession* session) {
    if (fieldSession == session) fieldSession = nullptr;
}

void ForgetFloorViewSession(const DungeonSession* session) {
    // The cast gives null both when there is no view and when it is of another kind, so either
    // case does nothing.
    if (auto* view = dynamic_cast<LOADVIEW2*>(FloorLoadingView)) view->ForgetSession(session);
}

bool LOADVIEW2::Step() {
    return RunLoadViewFrame(*this, ownFrames, false, [this] {
        anim += FrameTiming.DrawInterval;
        DrawBackground(counter);
        DrawPrism(counter);
        // DrawPrism leaves additive blending on; this puts the plain mode back for whatever is
        // drawn next.
        SetBlendMode(kBlendNone, 255);
    });
}

void LOADVIEW2::DrawIrisStar(int c) const {
    // The star grows with the square of the count: radius 200 at c = 10, 800 at c = 20.
    const double r = 2.0 * c * c;
    const double spike = r * std::tan(kTwoPi / 5);
    for (int j = 0; j < 5; ++j) {
        // Turns in hundredths within one turn, so that a corner two
        // neighbouring triangles share comes out the same for both (0.2·j
        // in floating point does not, and at this size the far ends part
        // by a pixel and leave a slit).
        const double a1 = kTwoPi * (-(35 + 20 * j) % 100) / 100, a2 = kTwoPi * (-(15 + 20 * j) % 100) / 100;
        // The tip lies midway between the two base corners. For j = 0 these are at -35 and -15
        // hundredths and the tip at -25, straight up. For j = 4 the first corner is -115 % 100 =
        // -15, exactly the second corner of j = 0.
        const double a3 = kTwoPi * (-(25 + 20 * j) % 100) / 100;
        const int x1 = static_cast<int>(irisX + r * TableCos(a1)), y1 = static_cast<int>(irisY + r * TableSin(a1));
        const int x2 = static_cast<int>(irisX + r * TableCos(a2)), y2 = static_cast<int>(irisY + r * TableSin(a2));
        const int x3 = static_cast<int>(irisX + spike * TableCos(a3));
        const int y3 = static_cast<int>(irisY + spike * TableSin(a3));
        DrawTriangleOrPoint(x1, y1, x2, y2, x3, y3, 0);
        // The five inner triangles fill the pentagon between the spikes.
        DrawTriangleOrPoint(x1, y1, x2, y2, irisX, irisY, 0);
    }
}

void LOADVIEW2::DrawBackground(int c) {
    if (fieldSession == nullptr) {
        if (irisMode) {
            if (c >= 0 && c < 200) {
                DrawGraphAt(0, 0, WorkScreen, 0);
                // A star of radius 0 would still leave a dot at its centre.
                if (c > 0) DrawIrisStar(c);
            } else if (c >= 200) {
                DrawRectShape(0, 0, 640, 480, 0, 1);
            } else if (c >= -40) {
                // The iris has ended in full black, so this fade starts near 248 and reaches 0 at
                // c = -40.
                BlackScreen((c + 40) * 255 / 40);
            }
        } else if (c >= 0) {
            DrawGraphAt(0, 0, WorkScreen, 0);
        } else if (c >= -40) {
            // The plain mode never went black: its fade starts at about half, 121 at c = -1, and
            // is clear from c = -20 on.
            BlackScreen((c + 20) * 255 / 40);
        }
        return;
    }
    if (!irisMode) return;
    // Both are set: the member so that later frames count on from here, the copy so that this
    // frame already draws the field.
    if (c >= 0 && c < kFieldFadeCount) counter = c = kFieldFadeCount;
    if (c >= kFieldFadeCount) {
        DrawField(fieldSession, true);
        // The black cover goes from 255 to 127 after 15 counts and to 0 after 30.
        SetBlendMode(kBlendAlpha, (kFieldFadeCount + 30 - c) * 255 / 30);
        DrawRectShape(0, 0, 640, 480, 0, 1);
        SetBlendMode(kBlendNone, 255);
    }
}

void LOADVIEW2::DrawPrism(int c) const {
    const int t = anim;
    // The prism bobs 10 pixels about y = 330 every 110 counts and tilts up to 0.27 of a turn each
    // way every 230.
    const double yc = 330 + 10 * TableSin(kTwoPi * (t + 171) / 110);
    const double theta = 0.27 * kTwoPi * TableCos(kTwoPi * (t + 55) / 230);
    const double ct = TableCos(theta), st = TableSin(theta);
    int top[4][2], bottom[4][2];
    for (int i = 0; i < 4; ++i) {
        // The corners are a quarter turn apart and go round once in 100 counts, on an ellipse of
        // 60 by 24 that makes the end faces look seen at a slant.
        const double a = kTwoPi * (25 * i + t) / 100;
        const int px = static_cast<int>(60 * TableCos(a));
        const int py = static_cast<int>(24 * TableSin(a) - 36);
        auto place = [&](int x, int y, int (&out)[2]) {
            // Tilts the point about the prism's middle, then moves it into place. The end faces
            // lie 36 above and below that middle, so it stays put while the prism tilts.
            out[0] = static_cast<int>(460 + (x * ct - y * st));
            out[1] = static_cast<int>(yc + (y * ct + x * st));
        };
        place(px, py, top[i]);
        place(px, py + 72, bottom[i]);
    }
    const double p = (1 + TableSin(kTwoPi * t / 160)) / 2;
    // Line thickness and strength of each pass. The thin first pass keeps its strength; the wider,
    // fainter ones pulse with p and form the glow, so at p = 0.5 the second has 40.
    constexpr int kPasses[4][2] = {{1, 255}, {4, 80}, {7, 40}, {10, 14}};
    const uint32_t white = PackColor(255, 255, 255);
    for (int pass = 0; pass < 4; ++pass) {
        int strength = pass == 0 ? kPasses[0][1] : static_cast<int>(kPasses[pass][1] * p);
        if (irisMode && c >= 0 && c < 40) strength = static_cast<int>(c / 40.0 * strength);
        // Scales the strength down while leaving: about half at c = -20 and 0 at -40. Below that
        // it turns negative, which the clamp on the next line catches.
        if (c <= -1) strength = static_cast<int>((c + 40) / 40.0 * strength);
        SetBlendMode(kBlendAdd, std::max(strength, 0));
        const double thickness = kPasses[pass][0];
        for (int i = 0; i < 4; ++i) {
            const int prev = (i + 3) % 4;
            DrawThickLine(white, top[i][0], top[i][1], bottom[i][0], bottom[i][1], thickness);
            DrawThickLine(white, top[prev][0], top[prev][1], top[i][0], top[i][1], thickness);
            DrawThickLine(white, bottom[prev][0], bottom[prev][1], bottom[i][0], bottom[i][1], thickness);
        }
    }
}
