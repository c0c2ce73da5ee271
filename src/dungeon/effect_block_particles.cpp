// Element blocks made of flying pieces: sparks, crackle, smoke, muzzle
// flashes, star sparks, debris and white circles.
#include "core/angle.h"
#include "core/game_state.h"
#include "core/graphic_tables.h"
#include "dungeon/effect_blocks.h"
#include "dungeon/effect_primitives.h"
#include "dungeon/field_view.h"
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
constexpr double kHalfPi = std::numbers::pi / 2.0;

}  // namespace

void DrawBlockSparks(EffectFrame& f) {
    const MapEffect& e = f.e;
    if (f.EndWhenOver(25)) return;
    // The product is taken in long long so a huge parameter cannot overflow before the clamp. The
    // parameter is also the spark count, so few sparks are dim: 10 gives 180, and 15 or more gives
    // 255.
    SetBlendMode(kit::kBlendAdd, static_cast<int>(std::clamp<long long>(e.parameter * 18LL, 0, 255)));
    SetElementColour(e.type % 10);
    const int count = ClampEffectCount(e.parameter);
    // Starting at 7 puts the sparks some way out on their first frame.
    const double t = e.age + 7;
    for (int i = 0; i < count; ++i) {
        const int v = EffectFrame::Random(e.startFrame + i);
        // Half a circle only, 0 to 179 degrees; subtracting the sine below makes them all start
        // upward.
        const double d = (v % 180) / 360.0 * kTwoPi;
        const double x = f.screenX + TableCos(d) * ((v % 130) / 130.0 + 0.31) * t;
        // The power grows with the index, so later sparks drop far sooner. At t = 7 the fall is
        // about 4 pixels for i = 0 but about 1513 for i = 3.
        const double y = f.screenY - 20 - TableSin(d) * 2.8 * t + 0.09 * std::pow(t, i + 2);
        // The power can become enormous for high indices, so this stands before the drawing call.
        // Written as a negated test, it also rejects a value that is not a number.
        if (!(std::fabs(y) < 1.0e5)) continue;  // fallen far off the screen
        DrawGraphRotated(x, y, 1.7, (e.age + i) / 20.0 * kTwoPi, StardustImages[0], 1, 0);
    }
}

void DrawBlockCrackle(EffectFrame& f) {
    const MapEffect& e = f.e;
    if (f.EndWhenOver(22)) return;
    SetBlendMode(kit::kBlendAdd, (22 - e.age) * 255 / 22);
    const uint32_t colour = PackColor(255, 0, 160);
    // Types from 370 up draw a ring round the map point; lower ones draw a jagged bolt from the
    // screen point.
    const bool ring = e.type >= 370;
    const int layout = e.type % 10;
    double cx = f.screenX, cy = f.screenY;
    // The crackle jumps every second frame.
    const int seed = e.startFrame + f.slot * 5 + layout * 17 + e.age / 2 * 11;
    double px = cx, py = cy;
    for (int k = 0; k < 7; ++k) {
        const int v = EffectFrame::Random(seed + k);
        double nx, ny;
        if (ring) {
            // Each point stays within its own seventh of the circle, with a shift of up to 0.49,
            // so the line goes round without crossing back.
            const double a = (k + (v % 50) / 100.0) / 7.0 * kTwoPi;
            // The ring is laid out in map units and then projected, so it follows the view; this
            // overwrites slot 1.
            ProjectMapPoint(1, e.x + 1.3 * TableCos(a), e.y + 1.3 * TableSin(a), e.height);
            nx = FieldView.slots[1].x;
            ny = FieldView.slots[1].y;
            // The first ring point only sets where the line starts, otherwise a stroke would run
            // out from the centre. Seven points therefore give six strokes and an open ring.
            if (k == 0) {
                px = nx;
                py = ny;
                continue;
            }
        } else {
            // Points scatter round the centre at 10 to 49 units, linked in order from the centre
            // itself, and the layout digit turns the whole figure by quarter turns.
            const double a = ((v % 360) / 360.0 + layout * 0.25) * kTwoPi;
            const double r = (10 + v % 40) * f.scale;
            nx = cx + r * TableCos(a);
            ny = cy + r * TableSin(a) * 0.6;
        }
        DrawLineShape(EffectTrunc(px), EffectTrunc(py), EffectTrunc(nx), EffectTrunc(ny), colour, 1);
        px = nx;
        py = ny;
    }
}

void DrawBlockSmoke(EffectFrame& f) {
    const MapEffect& e = f.e;
    if (f.EndWhenOver(40)) return;
    SetBlendMode(kit::kBlendAlpha, (40 - e.age) * 255 / 40);
    SetDrawTint(255, 190, 140);
    // The type sets the number of puffs: 380 gives 2, 383 gives 5.
    const int puffs = e.type - 380 + 2;
    for (int i = 0; i < puffs; ++i) {
        const int v = EffectFrame::Random(e.startFrame + f.slot + 3 * i);
        // Each puff climbs at its own steady pace to between 0.2 and 0.8 by age 40. A remainder of
        // 50 gives 0.25 at age 20.
        const double rise = (0.2 + 0.6 * (v % 100) / 100.0) * e.age / 40.0;
        const double a = (v % 71) / 71.0 * kTwoPi;
        ProjectMapPoint(0, e.x + 0.3 * TableCos(a), e.y + 0.3 * TableSin(a), e.height + rise);
        DrawGraphRotated(std::trunc(FieldView.slots[0].x), std::trunc(FieldView.slots[0].y), f.scale * 0.8,
                         (v % 13) / 13.0 * kTwoPi, SmokemImages[std::min(5, e.age / 7)], 1, 0);
    }
}

void DrawBlockMuzzle(EffectFrame& f) {
    const MapEffect& e = f.e;
    if (f.EndWhenOver(4)) return;
    // Both blend families repeat the same layout every 50 types: the tens choose the picture and
    // the last digit the colour. Type 512 gives m = 12 and picture 2.
    const int m = e.type % 50;
    const int image = m < 10 ? 1 : (m < 20 ? 2 : 3);
    // Two frames at full strength, then a sharp drop: 70 at age 2 and 55 at age 3.
    const int strength = e.age < 2 ? 255 : 100 - 15 * e.age;
    SetBlendMode(e.type < 550 ? kit::kBlendAlpha : kit::kBlendAdd, strength);
    SetElementColour(e.type % 10);
    const double scale = e.parameter / 100.0 * f.scale;
    for (int k = 0; k < 5; ++k) {
        const double a = k / 5.0 * kTwoPi;
        // The first flash stays in the centre, while the other four move out by 3 units a frame at
        // 72, 144, 216 and 288 degrees.
        const double r = k == 0 ? 0.0 : e.age * 3.0 * f.scale;
        DrawGraphRotated(std::trunc(f.screenX + r * TableCos(a)), std::trunc(f.screenY + r * TableSin(a)), scale,
                         a, EffectImage(BulletSttImages, 3, image), 1, 0);
    }
}

void DrawBlockStars(EffectFrame& f) {
    const MapEffect& e = f.e;
    SetElementColour(e.type % 10);
    const int count = ClampEffectCount(e.parameter);
    // There is no fixed length because the stars start one after another. The effect ends on the
    // first frame in which none is alive: with 10 stars the last starts at age 18 and is gone at
    // age 48.
    bool drawn = false;
    for (int i = 0; i < count; ++i) {
        // A star's own age: it starts two frames after the one before and lives 30 frames.
        const int a = e.age - 2 * i;
        if (a < 0 || a >= 30) continue;
        const int v = EffectFrame::Random(e.startFrame + f.slot + 7 * i);
        const double reach = (v % 79) / 79.0 * 0.48 + 0.4, rise = (v % 77) / 77.0 * 1.5;
        const double dir = (v % 123) / 123.0 * kTwoPi, u = a / 30.0;
        // The star moves out evenly while the half sine lifts it and brings it back to its
        // starting height, with the top at its age 15.
        ProjectMapPoint(0, e.x + reach * u * TableCos(dir), e.y + reach * u * TableSin(dir),
                        e.height + rise * std::sin(u * std::numbers::pi));
        // Set inside the loop because each star fades by its own age; the value is 255 at half its
        // life.
        SetTypeBlendAddSub(e.type, (30 - a) * 510 / 30);
        DrawGraphRotated(std::trunc(FieldView.slots[0].x), std::trunc(FieldView.slots[0].y), f.scale * 0.8,
                         (v % 172) / 172.0 * kTwoPi + a * 0.2, StardustImages[1], 1, 0);
        drawn = true;
    }
    if (!drawn) f.End();
}

void DrawBlockDebris(EffectFrame& f) {
    const MapEffect& e = f.e;
    if (f.EndWhenOver(40)) return;
    // The factor 630 holds full strength through age 23, and the fade starts with 252 at age 24.
    SetTypeBlendAlphaSub(e.type, std::min(255, static_cast<int>((1 - e.age / 40.0) * 630)));
    SetElementColour(e.type % 10);
    const int count = ClampEffectCount(e.parameter);
    const double u = e.age / 40.0;
    for (int i = 0; i < count; ++i) {
        const int v = EffectFrame::Random(e.startFrame + 3 * f.slot + i);
        const double dir = (v % 101) / 101.0 * kTwoPi, reach = 0.4 + (v % 83) / 83.0 * 1.2;
        // Upward speed between 2 and 4, against a pull of 7 u squared in the height below. With
        // 2.8 the piece peaks 0.28 above its start at age 8 and is back at that height at age 16.
        const double up = 2.0 + (v % 61) / 61.0 * 2.0;
        // Thrown up and out, falling back through the floor level by the end.
        const double h = e.height + up * u - 3.5 * u * u * 2.0;
        ProjectMapPoint(0, e.x + reach * u * TableCos(dir), e.y + reach * u * TableSin(dir), h);
        // Spin is -4 to 4 steps of 0.05 radians a frame, so some pieces turn the other way and
        // some do not turn.
        DrawGraphRotated(std::trunc(FieldView.slots[0].x), std::trunc(FieldView.slots[0].y), f.scale * 0.7,
                         e.age * ((v % 9) - 4) * 0.05, PieceImages[v % 11], 1, 0);
    }
}

void DrawBlockCircles(EffectFrame& f) {
    const MapEffect& e = f.e;
    if (f.EndWhenOver(e.parameter)) return;
    SetTypeBlendAddSub(e.type, 255);
    SetElementColour(e.type % 10);
    const uint32_t white = PackColor(255, 255, 255);
    const double u = static_cast<double>(e.age) / e.parameter;
    for (int i = 0; i < 25; ++i) {
        const int v = EffectFrame::Random(e.startFrame + f.slot + i);
        const double a = (v % 132) / 132.0 * kTwoPi;
        // Distance and radius use the same remainder, so the circles that fly farthest are also
        // the largest.
        const double out = u * (55 + 35 * (v % 239) / 239.0);
        // Full size for the first half, then the sine shrinks it to nothing at the end: at u =
        // 0.75 about 0.71 is left.
        const double r = std::sin(std::min(1.0, 2 * (1 - u)) * kHalfPi) * (5 + 18 * (v % 239) / 239.0) * f.scale;
        DrawCircleShape(EffectTrunc(f.screenX + out * TableCos(a)), EffectTrunc(f.screenY + out * TableSin(a)), EffectTrunc(r), white, 1);
    }
}
