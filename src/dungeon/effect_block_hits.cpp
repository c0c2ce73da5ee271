// Element blocks of hits and lines: hit bursts, elemental hits, line
// bursts, turning outlines, sweeping lines and the marks round magic objects.
#include "characters/mg_record.h"
#include "core/angle.h"
#include "core/draw_primitives.h"
#include "core/graphic_tables.h"
#include "dungeon/effect_blocks.h"
#include "dungeon/effect_primitives.h"
#include "dungeon/effect_rotated_run.h"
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

// The strength and size of a hit burst of the given length.
void HitShape(const MapEffect& e, int length, int& strength, double& size) {
    // The fade is scaled to 400 and cut at 255, so the burst can hold full strength for a while
    // before it weakens.
    strength = std::min(255, EffectFade(length, e.age, 400));
    // Grows fast, then settles at 90. The offsets 3 and 5 make it start large: with length 10 and
    // age 0 the progress is 3/15 = 0.2, the sine 0.31 and the size about 60.
    size = (1 - std::pow(1 - std::sin(std::min(1.0, (e.age + 3.0) / (length + 5.0)) * kHalfPi), 3)) * 90;
}

// Types 700 and 709 have a fixed tint; the others turn their offset from 701 into a code in steps
// of 100, so 703 asks for 200.
void HitFirstPassTint(int type) {
    if (type == 700 || type == 709) {
        SetDrawTint(130, 0, 5);
    } else {
        SetElementColour(GetTypeElementCode((type - 701) * 100));
    }
}

void SlantedHit(EffectFrame& f) {
    const MapEffect& e = f.e;
    // The length is fixed at 10 frames because this type's parameter holds the angle.
    if (f.EndWhenOver(10)) return;
    int strength = 0;
    double size = 0.0;
    HitShape(e, 10, strength, size);
    // Along the attack direction, given in degrees by the parameter.
    const double a = (e.parameter % 360) / 360.0 * kTwoPi;
    // Half-length and half-width of the quad, the width being 0.3 of the length. The corners below
    // are the centre plus or minus these two along and across the direction.
    const double c = TableCos(a), s = TableSin(a), len = size * f.scale, wid = size * 0.3 * f.scale;
    const double x = f.screenX, y = f.screenY;
    SetBlendMode(kit::kBlendMultiply, strength / 2);
    HitFirstPassTint(e.type);
    // The picture changes every two frames, and the remainder keeps the index within five
    // pictures.
    DrawGraphQuad(EffectTrunc(x - c * len - s * wid), EffectTrunc(y - s * len + c * wid), EffectTrunc(x + c * len - s * wid),
                  EffectTrunc(y + s * len + c * wid), EffectTrunc(x + c * len + s * wid), EffectTrunc(y + s * len - c * wid),
                  EffectTrunc(x - c * len + s * wid), EffectTrunc(y - s * len - c * wid), HitImages[(e.age / 2) % 5], 1);
}
}  // namespace

void DrawBlockHit(EffectFrame& f) {
    const MapEffect& e = f.e;
    // Must branch off before the length test below, which would take this type's angle for a
    // duration.
    if (e.type == 709) {
        SlantedHit(f);
        return;
    }
    if (f.EndWhenOver(e.parameter)) return;
    int strength = 0;
    double size = 0.0;
    HitShape(e, e.parameter, strength, size);
    // The first pass darkens with eight large pieces; the second adds sixteen smaller sparks in
    // the element's colour on top.
    SetBlendMode(kit::kBlendMultiply, strength / 2);
    HitFirstPassTint(e.type);
    // Each pass's pieces share their size: runs of one picture are drawn together.
    RotatedRun pieces((0.25 + size / 90.0 * 0.5) * f.scale, 1);
    for (int i = 0; i < 8; ++i) {
        // The seed holds no age, so a piece keeps its direction and its share of the radius while
        // `size` carries it outward. The slot keeps bursts that start on the same frame from
        // looking alike.
        const int v = EffectFrame::Random(e.startFrame + f.slot + i);
        // Remainders by different numbers draw angle, distance and picture from one random value.
        // The distance stays below half of `size`.
        const double a = (v % 113) / 113.0 * kTwoPi, r = size * (v % 50) / 100.0 * f.scale;
        pieces.Add(HitImages[v % 5], std::trunc(f.screenX + r * TableCos(a)), std::trunc(f.screenY + r * TableSin(a)), a);
    }
    // The run has to be flushed before the blend mode and colour change, or pieces still held
    // would be drawn with the settings of the sparks.
    pieces.Flush();
    SetBlendMode(kit::kBlendAdd, static_cast<int>(strength * 0.7));
    // Type 700 matches neither test, so no new colour is set for its sparks.
    if (e.type >= 701 && e.type <= 706) SetElementColour(MapElementIndexA(e.type - 701));
    if (e.type == 707 || e.type == 708) SetElementColour(0);
    RotatedRun sparks((0.1 + size / 90.0 * 0.25) * f.scale, 1);
    for (int i = 0; i < 16; ++i) {
        const int v = EffectFrame::Random(e.startFrame + 3 * f.slot + 5 * i + 1);
        // Sparks lie between 0.3 and 0.99 of `size`, so they reach beyond the pieces of the first
        // pass.
        const double a = (v % 127) / 127.0 * kTwoPi, r = size * (0.3 + (v % 70) / 100.0) * f.scale;
        sparks.Add(HitImages[(v / 5) % 5], std::trunc(f.screenX + r * TableCos(a)), std::trunc(f.screenY + r * TableSin(a)),
                   a);
    }
    sparks.Flush();
}

void DrawBlockElementHit(EffectFrame& f) {
    const MapEffect& e = f.e;
    int handle = -1;
    int length = 0;  // frames the picture shows
    double scale = f.scale;
    // Picks picture, length and growth by type. The lengths of the animated ones are pictures
    // times frames per picture, such as 7 times 3 = 21 for type 721. The age is compared with the
    // length only afterwards, so std::min keeps a late age from reading past the last picture.
    switch (e.type) {
    case 721: length = 21; handle = CdFireImages[std::min(6, e.age / 3)]; break;
    // A single picture that grows instead of animating, from 0.6 at age 0 to 1.2 at age 15.
    case 722: length = 16; handle = CdIceImage; scale *= 0.6 + e.age * 0.04; break;
    case 723: length = 12; handle = SmthunderImages[std::min(3, e.age / 3)]; break;
    case 724:
        length = 24;
        handle = SmokemImages[std::min(5, e.age / 4)];
        SetDrawTint(198, 156, 126);
        break;
    case 725: length = 15; handle = BulletEndImages[std::min(4, e.age / 3)]; break;
    default: length = 12; handle = LightballImages[1]; scale *= 1.0 + e.age * 0.1; break;
    }
    if (e.age >= length) {  // nothing left to draw
        f.End();
        return;
    }
    // Starts at 510 and passes below 255 after half the length: with length 20 it would be 255 at
    // age 10. For type 721, age 11 gives 242.
    SetBlendMode(kit::kBlendAlpha, (length - e.age) * 510 / length);
    DrawGraphRotated(f.screenX, f.screenY, scale, 0.0, handle, 1, 0);
}

void DrawBlockLines(EffectFrame& f) {
    const MapEffect& e = f.e;
    if (f.EndWhenOver(e.parameter)) return;
    SetTypeBlendAddSub(e.type, EffectFade(e.parameter, e.age, 255));
    // The last digit of the type selects the element colour; the range it lies in selects the
    // shape.
    SetElementColour(e.type % 10);
    const uint32_t white = PackColor(255, 255, 255);
    const double u = static_cast<double>(e.age) / e.parameter;
    const double x = f.screenX, y = f.screenY, s = f.scale;
    if (e.type < 1220) {  // straight lines from random points, shooting outward
        for (int k = 0; k < 8; ++k) {
            const int v = EffectFrame::Random(e.startFrame + f.slot + k);
            // The inner end stays put, 10 to 39 units out, while the outer end moves away by up to
            // 69 units. At u = 0 both ends coincide.
            const double a = (v % 97) / 97.0 * kTwoPi, r0 = (10 + v % 30) * s, r1 = r0 + (20 + v % 50) * s * u;
            DrawLineShape(EffectTrunc(x + r0 * TableCos(a)), EffectTrunc(y + r0 * TableSin(a)), EffectTrunc(x + r1 * TableCos(a)),
                          EffectTrunc(y + r1 * TableSin(a)), white, 1);
        }
    } else if (e.type < 1240) {  // a turning polygon outline growing with the age
        const double r = (10 + 60 * u) * s;
        // The corner count is passed negative to choose the polygon mode. The last digit gives 3
        // to 6 corners: 0 makes a triangle, 3 a hexagon and 5 a square. It makes half a turn while
        // its radius grows from 10 towards 70.
        DrawPolygonOutline(-(3 + (e.type % 10) % 4), 0, u * 0.5, x, y, r, r * 0.6);
    } else {  // thick lines sweeping round the point
        for (int k = 0; k < 4; ++k) {
            // Four lines a quarter turn apart make one full turn over the effect's length. The 6
            // to 10 and 30 to 50 ratios flatten the circle to 0.6 of its height.
            const double a = (k / 4.0 + u) * kTwoPi;
            DrawThickLine(white, x + 10 * s * TableCos(a), y + 6 * s * TableSin(a), x + 50 * s * TableCos(a),
                          y + 30 * s * TableSin(a), 3.0);
        }
    }
}

void DrawBlockObjectMark(EffectFrame& f) {
    const MapEffect& e = f.e;
    // The parameter identifies a magic object here, not a duration, and the motion follows that
    // object's age. The effect is ended before the null test, so a mark whose object is gone
    // disappears as well.
    const MgRecord* m = EffectMagicObject(f.session, e.parameter);
    f.End();  // drawn once; its object places it again while it wants it shown
    if (m == nullptr || m->type == 0) return;
    SetTypeBlendAddSub(e.type, 255);
    SetElementColour(e.type % 10);
    const double x = f.screenX, y = f.screenY, s = f.scale;
    // An object without a positive lifetime stays at phase 0, which avoids dividing by zero.
    const double phase = m->lifetime > 0 ? static_cast<double>(m->age) / m->lifetime : 0.0;
    if (e.type < 1280) {  // thick lines round the object, turning with its age
        const uint32_t white = PackColor(255, 255, 255);
        for (int k = 0; k < 3; ++k) {
            // Three chords a third of a turn apart, each one radian long, go round once in 40
            // frames of the object's age. Their radius grows from 20 to 40 with the phase.
            const double a = (k / 3.0 + m->age / 40.0) * kTwoPi;
            const double r = (20 + 20 * phase) * s;
            DrawThickLine(white, x + r * TableCos(a), y + r * 0.6 * TableSin(a), x + r * TableCos(a + 1.0),
                          y + r * 0.6 * TableSin(a + 1.0), 2.0);
        }
        return;
    }
    constexpr double kGlowSizes[3] = {3.0, 1.8, 0.5};
    // The same glow is stacked from large to small, which makes the middle the strongest.
    for (double g : kGlowSizes) DrawGraphRotated(x, y, g * s, 0.0, LightballImages[0], 0, 0);
    DrawGraphRotated(x, y, 2.0 * s, 3 * kHalfPi, ShockwaveImages[0], 1, 0);
    DrawGraphRotated(x, y, 1.2 * s, std::numbers::pi / 4, ShockwaveImages[1], 1, 0);
    DrawGraphRotated(x, y, 2.2 * s, 3 * kHalfPi, ShockwaveImages[1], 1, 0);
    DrawGraphRotated(x, y, 2.0 * s, std::numbers::pi / 4, ShockwaveImages[0], 1, 0);
}
