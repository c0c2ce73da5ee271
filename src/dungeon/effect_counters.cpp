// Numbers on the screen: the countdown dial 3550, the light show 3551, the
// timer 3560 and the falling digits 4000 … 4009.
#include "core/angle.h"
#include "core/draw_primitives.h"
#include "core/game_state.h"
#include "core/graphic_tables.h"
#include "dungeon/effect_primitives.h"
#include "dungeon/effect_screen.h"
#include "dungeon/map_effect_frame.h"
#include "kit/blend.h"
#include "kit/draw_graph.h"
#include "kit/draw_shape.h"
#include "kit/draw_state.h"
#include "kit/frame.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr int kDialX = 320;
constexpr int kDialY = 435;

// A font without a positive advance falls back to 12 pixels, so two digits never land on top of
// each other.
double DigitAdvance(int font) {
    const int advance = CellFontMetrics[font].advance;
    return advance > 0 ? advance : 12.0;
}

void Dial(EffectFrame& f) {
    const MapEffect& e = f.e;
    if (f.EndWhenOver(65)) return;
    // The clamp keeps the number to two digits, so both picture indexes below stay within 0 to 9.
    const int shown = std::clamp(e.parameter, 0, 99);
    const uint32_t colour = PackColor(117, 112, 145);
    SetBlendMode(kit::kBlendMultiply, 140);
    // During the first ten frames the radius shrinks by 2.3 a frame while the last argument grows
    // by as much, so the two always add up to 46.
    if (e.age < 10) {
        DrawRing(colour, kDialX, kDialY, 46 - 2.3 * e.age, 46 - 2.3 * e.age, 2.3 * e.age);
    } else {
        for (int k = 0; k < 3; ++k) {
            // Three sectors of 60 degrees with equal gaps, turning once in 90 play frames. The
            // angle follows PlayFrame, not the age of the effect.
            const double a = PlayFrame / 90.0 * kTwoPi + k * kTwoPi / 3.0;
            DrawFilledSector(colour, kDialX, kDialY, 46, a, a + kTwoPi / 6.0);
        }
    }
    // The number drops in from scale 7 to 3.8 over ages 0 to 4, then rests at 3. After age 45 it
    // shrinks towards 1.5; age 55 gives 3 - 0.75 = 2.25.
    double k = e.age < 5 ? 7 - 0.8 * e.age : 3.0;
    if (e.age > 45) k -= 1.5 * std::min(1.0, (e.age - 45) / 20.0);
    // Integer division makes the colour change in steps of four counts: 20 gives 0, 8 gives 3 / 5
    // = 0.6 and 0 gives 1.
    const double q = ((20 - shown) / 4) / 5.0;
    // Stays at 1 until age 30 and then falls to 0 at age 65. It dims red and green only, so the
    // number drifts towards blue.
    const double w = 1 - std::max(0, e.age - 30) / 35.0;
    const int fade = e.age > 45 ? (65 - e.age) * 255 / 20 : 255;
    if (e.age % 12 < 6) {
        SetBlendMode(kit::kBlendAdd, fade);
        SetDrawTint(EffectTrunc((74 - 67 * q) * w), EffectTrunc((255 - 210 * q) * w), EffectTrunc(161 + 90 * q));
    } else {
        SetBlendMode(kit::kBlendAlpha, fade);
        SetDrawTint(255, 255, 255);
    }
    const double advance = DigitAdvance(3) * k;
    if (shown >= 10) {
        DrawGraphRotated(kDialX - advance / 2, kDialY, k, 0.0, DigitsMedium[shown / 10], 1, 0);
        DrawGraphRotated(kDialX + advance / 2, kDialY, k, 0.0, DigitsMedium[shown % 10], 1, 0);
    } else {
        DrawGraphRotated(kDialX, kDialY, k, 0.0, DigitsMedium[shown], 1, 0);
    }
}

void LightShow(EffectFrame& f) {
    const MapEffect& e = f.e;
    f.End();  // its owner places it again every frame
    const int p = e.parameter;
    constexpr double kPeriods[9] = {73, 83, 93, 96, 102, 56, 94, 87, 74};
    int pulse[9];
    // Nine waves with different periods, swinging from -30 to 250. The remainder keeps the angle
    // small for a long-running counter.
    for (int i = 0; i < 9; ++i) pulse[i] = EffectTrunc(110 + 140 * TableCos(kTwoPi * (p % 100000) / kPeriods[i]));
    // Rises by 4 for each count of the parameter and levels off at 64, which fades the show in.
    const int strength = std::clamp(p, 0, 64) * 4;
    SetBlendMode(kit::kBlendAdd, strength);
    for (int k = 0; k < 40; ++k) {
        const int v = EffectFrame::Random(k * 3 + 1);
        SetDrawTint(pulse[k % 9], pulse[(k + 3) % 9], pulse[(k + 6) % 9]);
        // One number gives the place and the size, and it does not depend on the parameter, so the
        // glows stay put while their colours change: 1000 gives x = 360, y = 1.
        DrawGraphRotated(v % 640, (v / 640) % 480, 1.5 + (v % 7) * 0.3, 0.0, LightballImages[0], 0, 0);
    }
    SetDrawTint(255, 255, 255);
    const int c = EffectTrunc(110 + 140 * TableCos(kTwoPi * (p % 100000) / 39.0));
    SetBlendMode(kit::kBlendAdd, strength / 4);
    DrawRectShape(0, 0, 640, 480, PackColor(std::clamp(c, 0, 255), std::clamp(c / 2, 0, 255), 255), 1);
}

void Timer(EffectFrame& f) {
    const MapEffect& e = f.e;
    f.End();  // its owner places it again every frame
    // The parameter counts sixtieths of a second and the display stops at 59:59. A value of 7500
    // is 125 seconds and gives the digits 0, 2, 0, 5.
    const int t = std::clamp(e.parameter / 60, 0, 3599);
    // For this type x and y are screen pixels and the height is the scale of the digits; nothing
    // is projected.
    const double k = e.height, x = e.x, y = e.y;
    SetBlendMode(kit::kBlendAlpha, 255);
    const int digits[4] = {t / 600, (t % 600) / 60, (t % 60) / 10, t % 10};
    const double offsets[4] = {-18, -8, 8, 18};
    for (int i = 0; i < 4; ++i) DrawGraphRotated(x + offsets[i] * k, y, k, 0.0, DigitsMedium[digits[i]], 1, 0);
    DrawGraphRotated(x, y - 3 * k, k, 0.0, DigitsSmall[10], 1, 0);
    DrawGraphRotated(x, y + 3 * k, k, 0.0, DigitsSmall[10], 1, 0);
}

void FallingDigit(EffectFrame& f) {
    const MapEffect& e = f.e;
    // The parameter is a waiting time: t stays 0, and the digit hangs still, until the age has
    // passed it.
    const double t = std::max(0.0, static_cast<double>(e.age) - e.parameter);
    // A falling curve with a starting speed: at t = 10 the digit is 24.5 + 19 = 43.5 pixels below
    // its resting place.
    const double y = e.y + 62 + 0.245 * t * t + 1.9 * t;
    if (y >= 560) {
        f.End();
        return;
    }
    // Even and odd slots turn in opposite directions, 0.2 degrees a frame.
    const double turn = 0.2 * t * (f.slot % 2 == 0 ? 1 : -1) / 180.0 * std::numbers::pi;
    // The strength reaches 0 at t = 32. A digit placed at y = 25 is then near 399, so it has faded
    // out before the limit of 560 ends it.
    SetBlendMode(kit::kBlendAlpha, std::max(0, 255 - EffectTrunc(t * 8)));
    DrawGraphRotated(e.x + 35, y, 1.0, turn, DigitsLarge[e.type - 4000], 1, 0);
}
}  // namespace

void DrawCounterEffect(EffectFrame& f) {
    const int t = f.e.type;
    if (t == 3550) {
        Dial(f);
    } else if (t == 3551) {
        LightShow(f);
    } else if (t == 3560) {
        Timer(f);
    } else if (t >= 4000 && t <= 4009) {
        FallingDigit(f);
    }
}
