// The heroine choice (the two figures, the chosen one's layers, the
// snapshot strip, caption, arrow and title) and the difficulty list.
#include "core/angle.h"
#include "core/game_state.h"
#include "core/menu_lists.h"
#include "core/menu_windows.h"
#include "kit/blend.h"
#include "kit/draw_graph.h"
#include "kit/draw_shape.h"
#include "kit/draw_state.h"
#include "town/title_draw.h"
#include "town/title_scene.h"

#include <algorithm>
#include <numbers>

namespace {
constexpr double kPi = std::numbers::pi;
constexpr int kDifficultyStride = 50;
constexpr char kDifficultyTexts[5][kDifficultyStride] = {"ベリーイージー", "　 イージー 　", "　 ノーマル 　",
                                                         "　　ハード　　", " ベリーハード "};

void Blend(int mode, double strength) { SetBlendMode(mode, static_cast<int>(strength)); }

// Five cards stand 171 pixels apart and move right a pixel a frame. Card 0 runs from X = -159 to
// 11, then jumps back one spacing. Each heroine has five pictures in a row, at 5 * h + k. The
// outlines follow s, while the pictures wait for c.
void DrawSnapshotStrip(const scTitle& t, int h, double c, double s) {
    const int F = SceneFrameCount;
    const uint32_t white = StandardColours.White;
    for (int k = 0; k < 5; ++k) {
        const int X = F % 171 - 159 + 171 * k;
        Blend(kit::kBlendAlpha, 228 * (1 - s));
        DrawRectShape(X, 338, X + 128, 434, white, 0);
        if (c > 0) {
            Blend(kit::kBlendAlpha, 228 * c);
            DrawGraphAt(X - 12, 328, t.snapshotGraphs[5 * h + k], 0);
        }
        Blend(kit::kBlendAlpha, 228 * (1 - s));
        DrawRectShape(X - 12, 328, X + 116, 424, white, 0);
    }
}

void DrawMovingParts(const scTitle& t, int h, int n) {
    const int F = SceneFrameCount;
    SetBlendMode(kit::kBlendNone, 255);
    if (n > 0) {
        // The caption climbs from y = 480, below the screen, to 70 in 23 frames; squaring the
        // remaining way makes it slow down as it arrives.
        const double rise = 1 - TitleEase(n / 23.0);
        DrawGraphAt(46 + 260 * h, static_cast<int>(70 + 410 * rise * rise), t.captionGraphs[h], 1);
    }
    Blend(kit::kBlendAlpha, 255 * std::min(n / 18.0, 1.0));
    // Switches between 0 and 1 every 15 frames, so the arrow hops 15 pixels towards its screen
    // edge and back.
    const int m = (F % 30) / 15;
    if (h == 0) DrawGraphRotated(600 + 15 * m, 240, 1.0, 0.0, t.arrowGraph, 1, 0);
    else DrawGraphRotated(40 - 15 * m, 240, 1.0, 0.0, t.arrowGraph, 1, 1);
    SetBlendMode(kit::kBlendNone, 255);
    // The title falls from y = -39 to 426 in 35 frames. It runs on SceneSubTimer, not on n. The
    // additive copy below takes 41 frames, so it trails behind and then settles on the title as a
    // pulsing glow.
    const double drop = 1 - TitleEase(SceneSubTimer / 35.0);
    DrawGraphAt(130, static_cast<int>(426 - 465 * drop), t.heroineTitleGraph, 1);
    Blend(kit::kBlendAdd, 70 + 50 * TableCos(2 * kPi * F / 57));
    const double lag = 1 - TitleEase(SceneSubTimer / 41.0);
    DrawGraphAt(130, static_cast<int>(426 - 465 * lag), t.heroineTitleGraph, 1);
}
}  // namespace

void DrawHeroineChoice(const scTitle& t, int slide, int h, int n, bool still, double s) {
    const int F = SceneFrameCount;
    h = h != 0 ? 1 : 0;
    int x[2];
    // At s = 0 and slide = 0 the figures stand at 170 and 470; at s = 1 they are at -360 and 1000,
    // outside the screen. The slide moves both alike.
    for (int k = 0; k < 2; ++k) x[k] = static_cast<int>(320 + slide + (2 * k - 1) * (530 * s + 150));
    // Nothing changes for the first 16 frames, then c runs to 1 at n = 40; n = 28 gives 0.5. A
    // large n therefore shows the finished picture at once.
    const double c = std::clamp((n - 16) / 24.0, 0.0, 1.0);
    const double ce = TitleEase(c);
    // The other heroine, greyed.
    SetBlendMode(kit::kBlendNone, 255);
    SetDrawTint(150, 150, 150);
    DrawGraphAt(x[1 - h] - 246, 0, t.figureGraphs[1 - h], 1);
    SetDrawTint(255, 255, 255);
    if (c > 0) {
        const double w = 2 * kPi * F / 166;
        const int top = static_cast<int>(-32 * ce);
        // The sine enters this strength and the next with opposite signs, so one layer gains while
        // the other weakens, over 166 frames. All three layers rise together by 32 pixels.
        Blend(kit::kBlendMultiply, 50 + 90 * c * TableSin(w));
        DrawGraphAt(0, top, t.layerGraphs[3 * h + 1], 1);
        Blend(kit::kBlendSubtract, 30 - 70 * c * TableSin(w));
        DrawGraphAt(0, top, t.layerGraphs[3 * h + 2], 1);
        Blend(kit::kBlendAlpha, 90 * c);
        DrawGraphAt(0, top, t.layerGraphs[3 * h], 1);
    }
    SetBlendMode(kit::kBlendNone, 255);
    // Starts at the other figure's 150, so the chosen one brightens from the same grey without a
    // jump.
    const int grey = static_cast<int>(150 + 105 * c);
    SetDrawTint(grey, grey, grey);
    DrawGraphAt(x[h] - 246, 0, t.figureGraphs[h], 1);
    SetDrawTint(255, 255, 255);
    if (c > 0) {
        // A flash that is 0 at both ends of c and strong between: c = 0.5 gives about 233. It
        // covers the change to the second figure picture, which fades in below.
        Blend(kit::kBlendAdd, 510 * (1 - c) * (1 - (1 - ce) * (1 - ce)));
        DrawGraphAt(x[h] - 246, 0, t.figureGraphs[2 + h], 1);
        Blend(kit::kBlendAlpha, 255 * c);
        DrawGraphAt(x[h] - 246, 0, t.figureGraphs[2 + h], 1);
    }
    DrawSnapshotStrip(t, h, c, s);
    if (!still) DrawMovingParts(t, h, n);
    SetBlendMode(kit::kBlendNone, 255);
    SetDrawTint(255, 255, 255);
}

void DrawDifficultyList(const scTitle& t, double e1, double e2) {
    // The corner moves back by half of what the size gains (44 of 88, 31.5 of 63), so the window
    // opens around the fixed point (274, 130).
    DrawWindowFrame(static_cast<int>(274 - 44 * e1), static_cast<int>(130 - 31.5 * e1), static_cast<int>(88 * e1),
                    static_cast<int>(63 * e1), static_cast<int>(255 * e1));
    DrawMenuList(230, 99, kDifficultyTexts[0], 5, kDifficultyStride, 0, t.cursor, 0, static_cast<int>(255 * e1), 0);
    SetBlendMode(kit::kBlendNone, 255);
    // Slides in from x = -381 to 133 as e2 goes from 0 to 1.
    DrawGraphAt(static_cast<int>(514 * e2 - 381), 78, t.difficultyTitleGraph, 1);
}
