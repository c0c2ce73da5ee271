// The farewell screen's drawing: the clock wipe, the disc with its scrolling
// pattern, the portrait, the bubble silhouette and the bobbing caption.
#include "core/angle.h"
#include "core/draw_primitives.h"
#include "core/random.h"
#include "core/voices.h"
#include "dungeon/loading_views.h"
#include "kit/draw_graph.h"
#include "kit/draw_shape.h"
#include "kit/draw_state.h"
#include "kit/frame.h"
#include "kit/mask.h"
#include "town/options.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace {
constexpr double kPi = std::numbers::pi;
constexpr int kCx = LOADVIEW3::kCentreX, kCy = LOADVIEW3::kCentreY;
constexpr int kBlendNone = 0, kBlendAlpha = 1, kBlendAdd = 2;
// Larger than the distance from the centre to the farthest screen corner, about 571 pixels.
constexpr int kWipeRadius = 800;

struct ScreenPoint {
    int x, y;
};
ScreenPoint OnWipe(double a) {
    return {static_cast<int>(kCx + kWipeRadius * TableCos(a)), static_cast<int>(kCy + kWipeRadius * TableSin(a))};
}

// The half width of bubble line i (y' = 217 − i) of the figure: a head of
// radius 69 over a body of radius 119.
int BubbleHalfWidth(int i) {
    const int y = 217 - i;
    int w = 69;
    if (i < 69) {
        w = static_cast<int>(std::sqrt(4761.0 - (y - 148.0) * (y - 148.0)));
    } else if (i >= 98) {
        const int body = static_cast<int>(std::sqrt(std::max(14161.0 - static_cast<double>(y) * y, 0.0)));
        w = std::max(body, 69);
    }
    return std::max(w, 1);
}
}  // namespace

void LOADVIEW3::DrawClockWipe(int c) {
    if (c >= 160) {
        SetBlendMode(kBlendAlpha, 255);
        DrawRectShape(0, 0, 640, 480, 0, 1);
        SetBlendMode(kBlendNone, 255);
        return;
    }
    if (c < 120) return;
    // The hand starts at the top and goes round clockwise in 40 counts: c = 130 points right, c =
    // 140 down.
    const double e = 2 * kPi * (c - 120) / 40 - kPi / 2;
    double prev = -kPi / 2, cur = 0;
    // Quarters the hand has entered beyond the first are covered by rectangles spanning the
    // previous ones. At c = 145 two quarters are filled this way, and the triangle below covers
    // the part from straight down to the hand.
    while (cur < e) {
        const ScreenPoint p = OnWipe(prev), q = OnWipe(cur);
        DrawRectShape(std::min(p.x, q.x), std::min(p.y, q.y), std::max(p.x, q.x), std::max(p.y, q.y), 0, 1);
        prev = cur;
        cur += kPi / 2;
    }
    const ScreenPoint p = OnWipe(prev), q = OnWipe(e);
    DrawTriangleOrPoint(kCx, kCy, p.x, p.y, q.x, q.y, 0);
}

void LOADVIEW3::DrawDisc(int c) {
    // Cleared on every frame, so it is true only when this frame went through the mask.
    maskDrawn = false;
    if (c < 6) {
        DrawCircleShape(kCx, kCy, 110, PackColor(255, 255, 255), 1);
        return;
    }
    if (EffectsReduced) {
        DrawCircleShape(kCx, kCy, 110, PackColor(251, 189, 172), 1);
        return;
    }
    if (MaskScreenUsers == 0) EnterMaskScreen();
    ClearMaskScreen(1);
    DrawMaskHandle(357, 216, discMask, 2);
    maskDrawn = true;
    // The mask confines the pattern to the disc and is switched off right after, so that the
    // portrait and caption are not cut by it.
    SetMaskScreenUse(1);
    DrawSpriteLattice(heroine, 358, 217, 578, 437, c, 255);
    SetMaskScreenUse(0);
}

void LOADVIEW3::DrawPortrait(int c) const {
    // The portrait opens from its middle line to 222 pixels wide in 6 counts; at c = 3 it is about
    // 156.
    const double v = std::clamp(c / 6.0, 0.0, 1.0);
    const int w = static_cast<int>(222 * TableSin(kPi / 2 * v));
    const int h = w / 2;
    if (c >= 6) {
        SetDrawTint(157, 118, 117);
        DrawGraphStretched(kCx - h, 216, kCx + h, 438, discImage, 1);
        SetDrawTint(255, 255, 255);
    }
    // The first picture is added to the white disc while opening; from c = 6 the second is drawn
    // normally over the tinted disc.
    SetBlendMode(c >= 6 ? kBlendNone : kBlendAdd, 255);
    DrawGraphStretched(kCx - h, 95, kCx + h, 438, portraitImages[c >= 6 ? 1 : 0], c >= 6 ? 1 : 0);
    SetBlendMode(kBlendNone, 255);
}

void LOADVIEW3::DrawBubbles(int c) {
    // The bubbles start about a fifth of the way out at c = 0 and slow down towards their full
    // spread at c = 40.
    const double grow = 1 - TableSin(kPi / 2 * std::clamp((c + 3) / 43.0, 0.0, 1.0));
    const double spread = 1 - grow * grow;
    // Full size up to c = 13, then shrinking: 0.75 at c = 20, nearing 0 at c = 40.
    const double shrink = std::min((40 - c) * 1.5 / 40, 1.0);
    const uint32_t white = PackColor(255, 255, 255);
    for (int n = 0; n <= 78; ++n) {
        const int i = 4 * n;
        const int w = BubbleHalfWidth(i);
        // Taken from a table by bubble number rather than drawn anew, so a bubble keeps its size,
        // distance and side from frame to frame. With n at most 78 the divisor is 1.
        const int r = RandomTable[n % 128] / (n / 100 + 1);
        const double side = r % 2 != 0 ? 1.0 : -1.0;
        const int x = kCx - static_cast<int>((r % w) * -1.8 * spread * side);
        DrawCircleShape(x, i + 120, static_cast<int>((r % 23 + 4) * shrink), white, 1);
    }
}

void LOADVIEW3::DrawCaption(int c) {
    // Start has set the sound volumes to 0, so the voice gets the volume saved before that. The
    // flag lets it start once per Start, on the caption's first frame.
    if (!voicePlayed) {
        PlayByeVoice(savedVoiceVolume);
        voicePlayed = true;
    }
    // Bobs 11 pixels about y = 225 every 52 counts: c = 52 gives 236, c = 78 gives 214.
    const int y = static_cast<int>(225 + 11 * TableCos(2 * kPi * c / 52));
    DrawGraphRotated(260, y, 3.0, 0, captionImage, 1, 0);
}
