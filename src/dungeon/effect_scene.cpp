// Cut-ins and scene backdrops: the hyper-mode cut-in 3505, the magic cut-in
// 3506, the sea scene 3600 … 3610 and the floor lighting 3701 … 3722.
#include "characters/char_state.h"
#include "core/angle.h"
#include "core/draw_primitives.h"
#include "core/game_state.h"
#include "core/graphic_tables.h"
#include "dungeon/effect_primitives.h"
#include "dungeon/effect_screen.h"
#include "dungeon/map_effect_frame.h"
#include "dungeon/session.h"
#include "kit/blend.h"
#include "kit/draw_graph.h"
#include "kit/draw_shape.h"
#include "kit/draw_state.h"
#include "kit/frame.h"
#include "town/system_menu.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

namespace {
// Draws cut-ins, sea pictures and floor lighting, mainly at fixed places on a 640 × 480 screen,
// timed by the record's age with PlayFrame adding flicker. DrawSceneEffect sends cut-ins and sea
// scenes straight to their routines, lets floor lighting through only when SceneBandVisible allows
// it, and hands other types to DrawCounterEffect. Of the lighting types only 3722 ends itself
// here; the others go on drawing for as long as their record is kept.
constexpr double kHalfPi = std::numbers::pi / 2.0;
constexpr int kStatusDarkness = 5;
constexpr int kBandLeft = 443;
constexpr int kBandRight = 609;

void HyperCutIn(EffectFrame& f) {
    const MapEffect& e = f.e;
    if (SystemMenuOpen) return;  // waits behind the menu
    if (f.EndWhenOver(75)) return;
    // Zoom falls from 13.8 at age 0 to 2.6 at age 7 and 1 at age 8. After age 65 a quarter sine
    // takes it down to about 0.01 at age 74.
    double zoom = e.age < 8 ? 1 + (8 - e.age) * 1.6 : 1.0;
    if (e.age > 65) zoom *= 1 - std::sin(std::min(1.0, (e.age - 65) / 10.0) * kHalfPi);
    // Held at 255 until age 54; age 55 gives (1 − 47 / 67) × 850 = 253, and the subtractive pass
    // thins out from there. The additive pass keeps 255 and goes only by shrinking.
    const double strength = e.age < 8 ? 255.0 : std::min(255.0, (1 - (e.age - 8) / 67.0) * 850);
    SetBlendMode(kit::kBlendSubtract, EffectTrunc(strength * (1 - (PlayFrame % 21) / 21.0 * 0.8)));
    SetDrawTint(255, 255 - PlayFrame % 40, PlayFrame % 11);
    DrawGraphRotated(320, 240, zoom, 0.0, HyperModeImages[0], 1, 0);
    SetBlendMode(kit::kBlendAdd, 255);
    SetDrawTint(200, 200 - 190 * (PlayFrame % 23) / 23, 120 + 140 * (PlayFrame % 18) / 18);
    const int halfW = EffectTrunc(320 * zoom), halfH = EffectTrunc(66.5 * zoom);
    DrawGraphStretched(320 - halfW, 240 - halfH, 320 + halfW, 240 + halfH, HyperModeImages[0], 1);
    DrawGraphStretched(320 - halfW / 2, 240 - halfH, 320 + halfW / 2, 240 + halfH, HyperModeImages[1], 1);
}

void MagicCutIn(EffectFrame& f) {
    const MapEffect& e = f.e;
    if (f.EndWhenOver(27)) return;
    const uint32_t white = PackColor(255, 255, 255);
    const int a = e.age;
    if (a < 10) {  // speed lines
        SetBlendMode(kit::kBlendAlpha, 255);
        for (int k = 0; k < 12; ++k) {
            const int v = EffectFrame::Random(PlayFrame * 12 + k);
            const int x = kBandLeft + v % (kBandRight - kBandLeft), y = (v / 7) % 480;
            DrawLineShape(x, y, x, y + 60 + v % 120, white, 1);
        }
    }
    if (a >= 3 && a < 10) {
        // The sine is 0 at a = 3 and 9 and 1 at a = 6, so the white flash has swelled and died
        // before the inverted band starts at 10.
        SetBlendMode(kit::kBlendAlpha, EffectTrunc(std::sin((a - 3) / 6.0 * std::numbers::pi) * 255));
        DrawRectShape(kBandLeft, 0, kBandRight, 480, white, 1);
    }
    if (a >= 10 && a < 24) {
        SetBlendMode(kit::kBlendInvert, 255);
        DrawRectShape(kBandLeft, 0, kBandRight, 480, PackColor(255, 255 - 24 * (PlayFrame % 6), 0), 1);
    }
    if (a >= 10) {
        // The panel comes in from 200 pixels to the right, is half-way (100) at a = 13 and in
        // place at a = 16. Backdrop, portrait and both edge lines share this offset and must keep
        // doing so.
        const int slide = EffectTrunc((1 - std::min(1.0, (a - 10) / 6.0)) * 200);
        SetBlendMode(kit::kBlendAlpha, 255);
        DrawGraphStretched(kBandLeft + slide, 0, kBandRight + slide, 480, CutinWImage, 0);
        DrawGraphRotated((kBandLeft + kBandRight) / 2 + slide, 240, 1.0, 0.0, CutinImage, 1, 0);
        DrawLineShape(kBandLeft + slide, 0, kBandLeft + slide, 480, white, 2);
        DrawLineShape(kBandRight + slide, 0, kBandRight + slide, 480, white, 2);
        SetBlendMode(kit::kBlendAdd, 255);
        for (int k = 0; k < 6; ++k) {
            const int v = EffectFrame::Random(e.startFrame + f.slot + k);
            DrawGraphRotated(kBandLeft + v % (kBandRight - kBandLeft), (v / 11 + a * 9) % 480, 0.8, a * 0.2,
                             StardustImages[1], 1, 0);
        }
    }
}

void Bubbles(EffectFrame& f) {
    const MapEffect& e = f.e;
    const int image = LazyEffectImage(MarineBubbleImage, "E\\marine_bubble.png");
    bool drawn = false;
    SetBlendMode(kit::kBlendAlpha, 200);
    for (int i = 0; i < 20; ++i) {
        // A bubble's 80 frames at 6.5 pixels take it from y = 500, below the screen, to −13.5,
        // above it. The twentieth starts at age 114, so the record ends at 194.
        const int a = e.age - 6 * i;
        if (a < 0 || a >= 80) continue;
        const int v = EffectFrame::Random(e.startFrame + i);
        DrawGraphRotated(v % 640 + 6 * TableSin(a / 9.0), 500 - a * 6.5, 0.6 + (v % 10) / 10.0, 0.0, image, 1, 0);
        drawn = true;
    }
    if (!drawn) f.End();
}

void Fish(EffectFrame& f) {
    const MapEffect& e = f.e;
    char name[40];
    bool drawn = false;
    SetBlendMode(kit::kBlendAlpha, 255);
    for (int i = 0; i < 3; ++i) {
        // A fish's 160 frames at 4.5 pixels run from x = −50 to 665.5, past both edges. The third
        // starts at age 80, so the record ends at 240.
        const int a = e.age - 40 * i;
        if (a < 0 || a >= 160) continue;
        const int n = (a / 8) % 3;
        std::snprintf(name, sizeof name, "E\\marine_fish__%04d.png", n + 1);
        const int image = LazyEffectImage(MarineFishImages[n], name);
        const int v = EffectFrame::Random(e.startFrame + 5 * i);
        DrawGraphRotated(-50 + a * 4.5, 100 + v % 280 + 8 * TableSin(a / 11.0), 1.0, 0.0, image, 1, 0);
        drawn = true;
    }
    if (!drawn) f.End();
}

void Mermaid(EffectFrame& f) {
    // A copy, because the animation call takes a pointer and must not be able to change the
    // record's age.
    int clock = f.e.age;
    const int frame = GetAnimFrameAt(&clock, 8, nullptr, nullptr, 6, -1);
    if (frame < 0) {
        f.End();
        return;
    }
    char name[40];
    std::snprintf(name, sizeof name, "E\\marine_mermaid__%04d.png", frame + 1);
    SetBlendMode(kit::kBlendAlpha, 255);
    DrawGraphRotated(f.screenX, f.screenY, f.scale, 0.0, LazyEffectImage(MarineMermaidImages[frame], name), 1, 0);
}

// The floor lighting shows only on a plain field: no fade, no menu, and the
// heroine not in darkness.
bool SceneBandVisible(const DungeonSession& session) {
    // A hidden frame only skips the drawing: the record is not ended, and the end check for 3722
    // in EveningGlow is not reached either.
    if (FieldFadeLevel != 255 || SystemMenuOpen) return false;
    const CharState* heroine = session.characters[0];
    return heroine == nullptr || heroine->statusTimers[kStatusDarkness] < 0;
}

void ForestLight(EffectFrame& f) {
    const int n = (f.e.age / 2) % 2;
    char name[40];
    std::snprintf(name, sizeof name, "E\\forestlight__%04d.jpg", n + 1);
    SetBlendMode(kit::kBlendAdd, 255);
    DrawGraphStretched(0, 0, 640, 480, LazyEffectImage(ForestLightImages[n], name), 0);
}

void Smoke(EffectFrame& f) {
    const MapEffect& e = f.e;
    SetBlendMode(kit::kBlendAlpha, 110);
    SetDrawTint(128, 87, 71);
    for (int i = 0; i < 8; ++i) {
        // The argument depends on i alone, so Smoke has the same eight puffs each time; age only
        // drifts them by 0.3 … 0.7 pixels a frame, wrapping from x = 720 to −80.
        const int v = EffectFrame::Random(i * 5 + 3);
        const double x = std::fmod(v % 800 + e.age * (0.3 + (v % 5) * 0.1), 800.0) - 80;
        DrawGraphRotated(x, 60 + (v / 3) % 360, 3.0 + (v % 4), e.age / 600.0, SmokemImages[v % 6], 1, 0);
    }
}

void Dusk() {
    static uint32_t duskColour = 0;
    static bool duskColourMade = false;
    if (!duskColourMade) {
        duskColour = PackColor(177, 100, 117);
        duskColourMade = true;
    }
    SetBlendMode(kit::kBlendMultiply, 85);
    DrawRectShape(0, 0, 640, 480, duskColour, 1);
    DrawScreenGradient(139, 148, 89, 0, kit::kBlendAdd, 255, 238, 96, 40);
}

void EveningGlow(EffectFrame& f) {
    const MapEffect& e = f.e;
    if (e.type == 3722 && f.EndWhenOver(e.parameter)) return;
    const double p = 0.75 + 0.25 * (EffectFrame::Random(e.age) % 113) / 113.0;
    const double rise = e.parameter > 0 ? std::min(1.0, static_cast<double>(e.age) / e.parameter) : 1.0;
    const double s = std::sin(rise * kHalfPi);
    // 3721 swells and then holds, while 3722 runs the other way and dies out: half-way through the
    // parameter s is 0.707, giving weights of 0.707 and 0.293 before the flicker p.
    const double w = p * (e.type == 3721 ? s : 1 - s);
    DrawScreenGradient(56, 87, 26, EffectTrunc(40 * w), kit::kBlendAlpha, 237, 120, 77, 120 * w);
}
}  // namespace

void DrawSceneEffect(EffectFrame& f) {
    switch (f.e.type) {
    case 3505: HyperCutIn(f); return;
    case 3506: MagicCutIn(f); return;
    case 3600: Bubbles(f); return;
    case 3601: Fish(f); return;
    case 3610: Mermaid(f); return;
    case 3701:
    case 3710:
    case 3720:
    case 3721:
    case 3722: break;
    default: DrawCounterEffect(f); return;
    }
    if (!SceneBandVisible(f.session)) return;
    switch (f.e.type) {
    case 3701: ForestLight(f); break;
    case 3710: Smoke(f); break;
    case 3720: Dusk(); break;
    // Reached by 3721 and 3722 alone, as the first switch lets no other unlisted type past. A new
    // lighting type has to be added to both switches.
    default: EveningGlow(f); break;
    }
}
