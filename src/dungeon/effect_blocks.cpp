// The element-coloured building blocks, types 100 … 1298: blocks of ten
// whose units digit picks the element tint, most with a subtractive twin
// ten types higher. A units digit of 9 draws nothing.
#include "core/draw_primitives.h"
#include "core/graphic_tables.h"
#include "dungeon/effect_blocks.h"
#include "dungeon/effect_primitives.h"
#include "dungeon/field_view.h"
#include "dungeon/map_effect_bodies.h"
#include "dungeon/map_effect_frame.h"
#include "kit/blend.h"
#include "kit/draw_graph.h"
#include "kit/draw_state.h"
#include "kit/frame.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
constexpr double kHalfPi = std::numbers::pi / 2.0;

bool In(int t, int low, int high) { return t >= low && t <= high; }

// The effect runs from age 0 to its parameter, with the time limit tested before anything is
// drawn. The colours are looked up under the type less ten, so 160 asks for 150, and a type
// without special room colours draws nothing.
void RoomIconBurst(EffectFrame& f) {
    const MapEffect& e = f.e;
    if (f.EndWhenOver(e.parameter)) return;
    SpecialRoomColours c;
    if (!GetSpecialRoomColours(e.type - 10, c)) return;
    // u is the plain share of the life gone by, while s eases out: it moves fast at first and
    // slows towards 1.
    const double u = static_cast<double>(e.age) / e.parameter, s = std::sin(u * kHalfPi);
    // The tint slides from white at u = 0 to the room's own colour at u = 1. With a red of 55,
    // halfway through gives 0.5 × 55 + 0.5 × 255 = 155.
    SetDrawTint(static_cast<int>(u * c.a[0] + (1 - u) * 255), static_cast<int>(u * c.a[1] + (1 - u) * 255),
                static_cast<int>(u * c.a[2] + (1 - u) * 255));
    // The factor of 400 overshoots on purpose of the fade: the strength stays at or above 255
    // until u is about 0.36 and only then falls to 0.
    SetBlendMode(kit::kBlendAlpha, static_cast<int>((1 - u) * 400));
    DrawGraphRotated(f.screenX, f.screenY, s * 5.2 + 1, 0.0, EffectImage(c.images, c.imageCount, 1), 1, 0);
    SetDrawTint(c.a[0], c.a[1], c.a[2]);
    for (int k = 0; k < 5; ++k) {
        // Each further copy has a higher exponent, so it grows faster and fades sooner. At s =
        // 0.5, copy 0 has fall 0.66, scale 3.5 and strength 263, while copy 4 has fall 0.165,
        // scale 7.2 and strength 65.
        const double fall = std::pow(1 - s, 0.6 + 0.5 * k);
        SetBlendMode(kit::kBlendAlpha, static_cast<int>(fall * 400));
        DrawGraphRotated(f.screenX, f.screenY, (1 - fall) * 7.4 + 1, 0.0, EffectImage(c.images, c.imageCount, 2), 1,
                         0);
    }
}

void Curtain(EffectFrame& f) {
    const MapEffect& e = f.e;
    if (f.EndWhenOver(e.parameter)) return;
    // The remainder folds the four type blocks into two sizes: 220 and 260 give (0 + 1) × 1.14 =
    // 1.14, 240 and 280 give (2 + 1) × 1.14 = 3.42.
    const double r = (((e.type - 20) % 40) / 10 + 1) * 1.14;
    const double u = static_cast<double>(e.age) / e.parameter;
    SetElementColour(e.type % 10);
    // Types below 260 close in from the full radius at full strength. Those from 260 on open out
    // from radius 0 and fade, with strength 180 at half time.
    if (e.type < 260) {
        SetBlendMode(kit::kBlendAdd, 255);
        DrawHalfDiscCurtain(e.x, e.y, e.height, r * (1 - u));
    } else {
        SetBlendMode(kit::kBlendAdd, static_cast<int>(std::sin((1 - u) * kHalfPi) * 255));
        DrawHalfDiscCurtain(e.x, e.y, e.height, r * u);
    }
}

void ShockImage(EffectFrame& f) {
    const MapEffect& e = f.e;
    if (f.EndWhenOver(e.parameter)) return;
    SetBlendMode(kit::kBlendAdd, 255);
    SetElementColour(e.type % 10);
    // The sine stops at 0.35 π, or 63 degrees, so the picture is still growing when the effect
    // ends, at a scale of about 2.4. The strength never drops, so it disappears at once.
    DrawGraphRotated(f.screenX, f.screenY,
                     0.214 + 2.45 * std::sin(0.35 * std::numbers::pi * e.age / e.parameter), 0.0,
                     ShockwaveImages[1], 1, 0);
}

// The shock wave seen from the side, 600 … 658.
void SideShock(EffectFrame& f) {
    const MapEffect& e = f.e;
    const int group = (e.type - 600) / 20;  // 0: 600-618, 1: 620-638, 2: 640-658
    constexpr int kLengths[3] = {40, 24, 12};
    // These ease times are longer than the matching lengths, so the wave is cut off before its
    // growth is complete: group 0 ends at 40 / 55 of the ease.
    constexpr double kEase[3] = {55, 34, 13};
    const int length = kLengths[group];
    if (f.EndWhenOver(length)) return;
    const double u = std::min(1.0, e.age / kEase[group]);
    // Group 2 squares the remaining distance, which makes the shortest wave jump outwards faster
    // than the other two.
    const double grow = group == 2 ? 1 - std::pow(1 - std::sin(u * kHalfPi), 2) : std::sin(u * kHalfPi);
    const double size = grow * e.parameter * 1.4 / 100 * 1.12 + (group == 0 ? 0.448 : 0.224);
    const int half = length / 2;
    // Strength holds at 180 for the first half and then falls in a line to 10. For length 40, age
    // 30 gives 180 - 10 × 170 / 20 = 95; multiplying before dividing keeps the integer steps fine.
    SetTypeBlendAddSub(e.type, e.age < half ? 180 : 180 - (e.age - half) * 170 / half);
    SetElementColour(e.type % 10);
    DrawGraphRotated(f.screenX, f.screenY, size, 0.0, ShockwaveImages[0], 1, 0);
}

// The expanding ring, 1000 … 1018 (the step-by-step member of the blocks).
void ExpandingRing(EffectFrame& f) {
    const MapEffect& e = f.e;
    if (f.EndWhenOver(18)) return;
    const double u = std::clamp(e.age / 18.0, 0.0, 1.0), w = std::sin(u * kHalfPi);
    // The ring keeps full strength through age 12, where (1 - 12 / 18) × 800 is still 266, and
    // fades over the last frames; age 13 gives 222.
    SetTypeBlendAddSub(e.type, static_cast<int>(std::min(255.0, (1 - u) * 800)));
    SetElementColour(e.type % 10);
    // The radius grows from 1 to 1.45 times its base while the last argument of DrawRing shrinks
    // from the whole radius to 0.
    const double radius = f.scale * (1 + 0.45 * w) * e.parameter;
    DrawRing(PackColor(255, 255, 255), f.screenX, f.screenY, radius, radius, (1 - w) * radius);
}

// Two independent choices are read from the type: the upper twenty of each forty is quick, and
// types from 440 on use half-size glows. So 475 is quick (75 % 40 = 35), small, and subtractive
// because 475 % 20 = 15. The values are positional and must keep the order of the struct's
// members.
GlowStreamSettings StreamSettings(int type) {
    const bool quick = (type - 400) % 40 >= 20;
    GlowStreamSettings s{quick ? 2 : 10, quick ? 25 : 60, 1.3, quick ? 6.0 : 13.0, type < 440 ? 1.5 : 0.75,
                         type % 20 >= 10 ? kit::kBlendSubtract : kit::kBlendAdd};
    return s;
}

// The type is split as in StreamSettings, but counted from 800 and with the size changing at 840.
// 835 is quick, large and subtractive.
GlowCloudSettings CloudSettings(int type) {
    const bool quick = (type - 800) % 40 >= 20;
    GlowCloudSettings s{quick ? 2 : 4, quick ? 30 : 60, quick ? 0.18 : 0.09, type < 840 ? 1.5 : 0.75, 0.0, 0.0,
                        type % 20 >= 10 ? kit::kBlendSubtract : kit::kBlendAdd};
    return s;
}
}  // namespace

// The units digit 9 is filtered out first, which is why the ranges below can span several blocks,
// as 400 to 478 does, without excluding the nines between them. A type outside all ranges draws
// nothing and is not ended here.
void DrawElementBlock(EffectFrame& f) {
    MapEffect& e = f.e;
    const int t = e.type;
    if (t % 10 == 9 && t != 709) return;  // 709 is the slanted hit, not an element
    if (In(t, 100, 118)) {
        if (f.EndWhenOver(e.parameter)) return;
        // DrawGlowRing sets the blend but not the tint, so the element colour has to be in force
        // before the call. The same holds for the other shared bodies called below.
        SetElementColour(t % 10);
        DrawGlowRing(f, t, e.parameter);
    } else if (In(t, 120, 128) || In(t, 140, 148)) {
        if (f.EndWhenOver(e.parameter)) return;
        SetElementColour(t % 10);
        DrawRayBurst(f, t, e.parameter);
    } else if (In(t, 160, 179)) {
        RoomIconBurst(f);
    } else if (In(t, 200, 218)) {
        if (f.EndWhenOver(e.parameter)) return;
        SetElementColour(t % 10);
        DrawFlatShockRing(f, t, e.parameter, e.height);
    } else if (In(t, 220, 228) || In(t, 240, 248) || In(t, 260, 268) || In(t, 280, 288)) {
        Curtain(f);
    } else if (In(t, 300, 308)) {
        DrawBlockSparks(f);
    } else if (In(t, 320, 328)) {
        ShockImage(f);
    } else if (In(t, 360, 363) || In(t, 370, 371)) {
        DrawBlockCrackle(f);
    } else if (In(t, 380, 384)) {
        DrawBlockSmoke(f);
    } else if (In(t, 400, 478)) {
        SetElementColour(t % 10);
        // These have no fixed length: the body returns false when no glow is alive, and that ends
        // the effect. For type 400 with a parameter of 5, the last glow starts at age 40 and lives
        // until age 100.
        if (!DrawGlowStream(f, StreamSettings(t), e.parameter)) f.End();
    } else if (In(t, 500, 528) || In(t, 550, 578)) {
        DrawBlockMuzzle(f);
    } else if (In(t, 600, 658)) {
        SideShock(f);
    } else if (In(t, 700, 709)) {
        DrawBlockHit(f);
    } else if (In(t, 721, 726)) {
        DrawBlockElementHit(f);
    } else if (In(t, 740, 758)) {
        DrawBlockStars(f);
    } else if (In(t, 760, 778)) {
        DrawBlockDebris(f);
    } else if (In(t, 800, 878)) {
        SetElementColour(t % 10);
        if (!DrawGlowCloud(f, CloudSettings(t), e.parameter)) f.End();
    } else if (In(t, 1000, 1018)) {
        ExpandingRing(f);
    } else if (In(t, 1020, 1038)) {
        DrawBlockCircles(f);
    } else if (In(t, 1200, 1258)) {
        DrawBlockLines(f);
    } else if (In(t, 1260, 1298)) {
        DrawBlockObjectMark(f);
    }
}

// The range is the one DrawElementBlock hands to DrawBlockObjectMark, nines excluded, so the two
// must be changed together.
bool IsOneFrameElementBlock(int type) { return type >= 1260 && type <= 1298 && type % 10 != 9; }
