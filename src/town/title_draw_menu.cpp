// The title menu with its intro (strips, logo, sparks and glow), the message
// screen, and the Step's choice of drawing for each state.
#include "core/angle.h"
#include "core/draw_primitives.h"
#include "core/game_state.h"
#include "core/graphic_tables.h"
#include "core/menu_lists.h"
#include "core/menu_windows.h"
#include "core/music_room.h"
#include "core/random.h"
#include "kit/blend.h"
#include "kit/draw_graph.h"
#include "kit/draw_shape.h"
#include "kit/draw_state.h"
#include "kit/frame.h"
#include "kit/graph.h"
#include "town/options.h"
#include "town/title_draw.h"
#include "town/title_scene.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace {
constexpr double kPi = std::numbers::pi;
constexpr double kLogoX = 469;
constexpr double kLogoY = 142;
constexpr int kMenuStride = 24;  // room for the texts in any encoding the compiler writes
constexpr char kMenuTexts[5][kMenuStride] = {"ゲームスタート", "オプション", "音楽室", " ? ? ? ", "おしまい"};

// Blend mode and tint stay set between draw calls, so a routine that changes them must end here or
// the next drawing inherits them.
void ResetBlend() {
    SetBlendMode(kit::kBlendNone, 255);
    SetDrawTint(255, 255, 255);
}

// The background: with the intro it comes in as 32 strips over white.
void DrawBackground(const scTitle& t, bool intro, int f) {
    if (intro && f < 14) return;
    // The last strip, i = 31, starts at f = 45 and is in place at 61, so from 63 one plain draw
    // can replace the strips. TitleMenuCoversScreen uses the same 63; change both together.
    if (!intro || f >= 63) {
        DrawGraphAt(0, 0, t.backgroundGraph, 0);
        return;
    }
    DrawRectShape(0, 0, 640, 480, StandardColours.White, 1);
    for (int i = 0; i < 32; ++i) {
        // Each strip starts one frame after its left neighbour and takes 16 frames; a negative u
        // means it has not started.
        const double u = (f - 14 - i) / 16.0;
        if (u < 0) continue;
        const double rest = 1 - TitleEase(u);
        // Every strip starts at x = 660, off the right edge, and slows into its place at 20 * i.
        // Strip 10 at u = 0.5 has rest of about 0.293, so it stands at 200 + 460 * 0.086, or 239.
        // Its width grows from 1 to 20 meanwhile.
        const int x = static_cast<int>(20 * i + (660 - 20 * i) * rest * rest);
        const int width = static_cast<int>(1 + 19 * std::min(u, 1.0));
        SetBlendMode(kit::kBlendAlpha, static_cast<int>(128 + 128 * u));
        DrawGraphPart(x, 0, 20 * i, 0, width, 480, t.backgroundGraph, 0, 0);
    }
    ResetBlend();
}

void DrawSparks(double T) {
    const double reach = TitleEase(T);
    for (int j = 0; j < 100; ++j) {
        // Place, spin and direction all come from table entry j, not from a fresh draw, so a spark
        // keeps its path from frame to frame. The remainder keeps the index inside the table.
        const int r = RandomTable[j % kRandomTableSize];
        const int x0 = static_cast<int>(322 + 295.0 * (r % 137) / 137);
        const int y0 = static_cast<int>(26 + 233.0 * (r % 299) / 299);
        // The angle from the logo's centre to the spark's start, so that it flies straight
        // outwards.
        const double a = std::atan2(y0 - kLogoY, x0 - kLogoX);
        const double dx = kLogoX - x0;
        const double dy = kLogoY - y0;
        // Sparks that start farther out also fly farther: one that starts 100 pixels from the
        // centre travels 140 and ends 240 away.
        const double R = (1.2 * std::sqrt(dx * dx + dy * dy) + 20) * reach;
        const double d = (r & 1) != 0 ? 1.0 : -1.0;
        const double angle = 2 * kPi * (r % 777) / 777 + d * kPi * T;
        DrawGraphRotated(static_cast<int>(x0 + R * TableCos(a)), static_cast<int>(y0 + R * TableSin(a)), 1.0, angle,
                         CursorStarImages[0], 1, 0);
    }
}

void DrawGlow(const scTitle& t) {
    const int F = SceneFrameCount;
    // Strength and the three colour parts use different periods (58, 55, 43 and 88 frames), so the
    // glow drifts through tints instead of repeating one short pulse.
    SetBlendMode(kit::kBlendAdd, static_cast<int>(60 + 60 * TableCos(2 * kPi * F / 58)));
    SetDrawTint(static_cast<int>(200 + 50 * TableCos(2 * kPi * F / 55)),
                static_cast<int>(170 + 60 * TableCos(2 * kPi * F / 43)),
                static_cast<int>(120 + 77 * TableCos(2 * kPi * F / 88)));
    DrawGraphRotated(kLogoX, kLogoY, 1.0, 0.0, t.logoGraphs[1], 1, 0);
    ResetBlend();
}

// k counts from the logo's own start and is negative before it. Up to 14 the logo spins in, from
// 15 to 59 it flashes and throws sparks, and the glow runs from 15 onwards.
void DrawLogo(const scTitle& t, int k) {
    if (k < 0) return;
    if (k < 15) {
        const double s = k / 15.0;
        SetBlendMode(kit::kBlendAlpha, static_cast<int>(100 + 155 * s));
        // Shrinks from 1.7 times its size while turning from a quarter turn back to slightly past
        // upright; frame 15 then draws it straight. The two additive copies start at 1.8 and 2.2
        // and close in on 1.1.
        DrawGraphRotated(kLogoX, kLogoY, 1 + 0.7 * (1 - s), 2 * kPi * (0.28 * s - 0.25), t.logoGraphs[0], 1, 0);
        SetBlendMode(kit::kBlendAdd, static_cast<int>(255 * s));
        DrawGraphRotated(kLogoX, kLogoY, 1.1 + 0.7 * (1 - s), 0.0, t.logoGraphs[0], 1, 0);
        DrawGraphRotated(kLogoX, kLogoY, 1.1 + 1.1 * (1 - s), 0.0, t.logoGraphs[0], 1, 0);
        ResetBlend();
        return;
    }
    DrawGraphRotated(kLogoX, kLogoY, 1.0, 0.0, t.logoGraphs[0], 1, 0);
    if (k < 60) {
        const double T = (k - 15) / 45.0;
        SetBlendMode(kit::kBlendAdd, static_cast<int>(300 * (1 - T)));
        DrawGraphRotated(kLogoX, kLogoY, 1.0, 0.0, t.logoGraphs[1], 1, 0);
        DrawSparks(T);
        ResetBlend();
    }
    DrawGlow(t);
}
}  // namespace

double TitleEase(double t) {
    if (t <= 0) return 0.0;
    // Callers pass plain frame ratios such as f / 22.0 that go on growing; the limit holds the
    // finished pose instead of letting the sine swing back.
    return TableSin(std::min(t, 1.0) * kPi / 2);
}

bool TitleMenuCoversScreen(const scTitle& t) {
    if (t.state != kTitleMenu && t.state != kTitleMenuReturn) return false;
    // During the intro the strips leave gaps, so the screen must still be cleared. The return menu
    // has no strips and covers from its first frame.
    if (t.state == kTitleMenu && t.stateTimer < 63) return false;
    int w = 0;
    int h = 0;
    // A missing picture, a failed size query or one smaller than 640 × 480 counts as not covering,
    // as old pixels could otherwise remain visible.
    return t.backgroundGraph > 0 && QueryGraphSize(t.backgroundGraph, &w, &h) == 0 && w >= 640 && h >= 480;
}

void DrawTitleMenu(const scTitle& t, bool intro) {
    // Start frames of the window (n) and of the logo (l). The logo lands 15 frames after l: at 45
    // with the intro, at 20 on a return.
    const int n = intro ? 50 : 18;
    const int l = intro ? 30 : 5;
    const int f = t.stateTimer;
    DrawBackground(t, intro, f);
    DrawLogo(t, f - l);
    if (f >= n) {
        const double g = TitleEase((f - n) / 30.0);
        DrawWindowFrame(static_cast<int>(410 - 67.5 * g), static_cast<int>(320 - 50 * g), static_cast<int>(135 * g),
                        static_cast<int>(100 * g), static_cast<int>(255 * g));
        DrawMenuList(353, 280, kMenuTexts[0], 5, kMenuStride, 0, t.cursor, 0, static_cast<int>(255 * g), 0);
    }
    // A black cover fades over the first 20 frames: 127 at f = 10, 0 at 20 and negative after
    // that, when it is skipped.
    const int veil = static_cast<int>(255 * (1 - f / 20.0));
    if (veil > 0) {
        SetBlendMode(kit::kBlendAlpha, veil);
        DrawRectShape(0, 0, 640, 480, StandardColours.Black, 1);
    }
    ResetBlend();
}

void DrawTitleMessage(const scTitle& t) {
    const double e = TitleEase(t.stateTimer / 22.0);
    DrawCircleBackdropA(t.stateTimer, e);
    DrawLabelPlate(t.messageText, static_cast<int>(std::strlen(t.messageText)), 305, 210,
                   static_cast<int>(StandardColours.White), e);
    ResetBlend();
}

void scTitle::DrawState() {
    const int f = stateTimer;
    const int F = SceneFrameCount;
    switch (state) {
    case kTitleMessage:
        DrawTitleMessage(*this);
        break;
    case kTitleMenu:
    case kTitleMenuReturn:
        DrawTitleMenu(*this, state == kTitleMenu);
        break;
    case kTitleSlotList:
        DrawSaveSlotList(*this);
        break;
    case kTitleNameNew:
    case kTitleNameRename:
        DrawNameEntry(*this, f, 1.0);
        break;
    case kTitleHeroineIntro:
        // 1000 puts the name entry in its fully opened pose, so only its strength fades over 17
        // frames. The figures meanwhile come in from the sides, both still grey as n is 0.
        DrawNameEntry(*this, 1000, 1 - TitleEase(f / 17.0));
        DrawHeroineChoice(*this, 0, 0, 0, false, 1 - std::clamp(f / 17.0, 0.0, 1.0));
        break;
    case kTitleHeroineChoice: {
        const double q = TitleEase(f / 18.0);
        // A negative subCursor means there is no earlier pattern to fade out. The new one starts
        // at frame 16, so the two overlap for two frames.
        if (f < 18 && subCursor >= 0)
            DrawSpriteLattice(subCursor, 0, 0, 640, 480, F, static_cast<int>(255 * (1 - q)));
        if (f >= 16) DrawSpriteLattice(cursor, 0, 0, 640, 480, F, static_cast<int>(255 * TitleEase((f - 16) / 18.0)));
        // Here pulseTimer and panelTimer hold pixel offsets, the start and the end of the slide,
        // mixed by q over 18 frames.
        DrawHeroineChoice(*this, static_cast<int>((1 - q) * pulseTimer + q * panelTimer), cursor, f, false, 0);
        break;
    }
    case kTitleDifficulty:
    case kTitleDifficulty + 1: {
        // The heroine is coded in the state itself, so the two difficulty states differ only in
        // this number.
        const int heroine = state - kTitleDifficulty;
        DrawSpriteLattice(heroine, 0, 0, 640, 480, F, 255);
        DrawHeroineChoice(*this, panelTimer, heroine, 255, true, 0);
        const double e = 1 - TitleEase(f / 18.0);
        // The title's ease is sharper than the window's: at f = 9 it is already at about 0.91.
        DrawDifficultyList(*this, TitleEase(f / 20.0), 1 - e * e);
        break;
    }
    case kTitleOptions:
        if (options) DrawOptionsMenu(*options);
        break;
    case kTitleMusicRoom:
        if (musicRoom) DrawMusicRoom(*musicRoom);
        break;
    default:
        break;
    }
    ResetBlend();
}
