// Screen-wide effects, types 3000 … 3020 and 3400 … 3501: flashes, the
// blackout, shakes, the field fade, beam glows along magic objects, the blue
// burst and the dark orb. The counters, cut-ins and scene backdrops are in
// effect_scene.cpp; DrawScreenEffect picks among them.
#include "characters/char_state.h"
#include "characters/mg_record.h"
#include "core/angle.h"
#include "core/game_state.h"
#include "core/graphic_tables.h"
#include "dungeon/effect_primitives.h"
#include "dungeon/effect_screen.h"
#include "dungeon/field_view.h"
#include "dungeon/map_effect_frame.h"
#include "dungeon/session.h"
#include "kit/blend.h"
#include "kit/draw_graph.h"
#include "kit/draw_shape.h"
#include "kit/draw_state.h"
#include "kit/frame.h"
#include "town/options.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

namespace {
// Works on the view as a whole: it covers or tints the screen, asks for shakes, sets the field's
// fade level and strings glows along a magic object's line. DrawScreenEffect is the entry, and
// types it does not list go on to DrawSceneEffect. Record fields take on other meanings here, such
// as x for a flash's strength or height for a fade's starting level. Shakes and fades draw nothing
// themselves; they leave their result in ShakeRequestX, ShakeRequestY and FieldFadeLevel.
constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr double kHalfPi = std::numbers::pi / 2.0;
constexpr double kDegree = std::numbers::pi / 180.0;
constexpr int kMaxGlowPoints = 256;

void Flash(EffectFrame& f) {
    const MapEffect& e = f.e;
    const long long p = e.parameter;
    // With p = 0 the record ends at age 0, ahead of the division by p below. p is widened so that
    // 2 * p cannot overflow.
    if (e.age >= 2 * p) {
        f.End();
        return;
    }
    // Full strength for p frames, then an even fall over p more: strength 200 with p = 10 gives
    // 200 × 5 / 10 = 100 at age 15.
    const double s = e.x;
    // S × (2 − age / p), computed so that whole results stay whole.
    const double strength = e.age < p ? s : s * (2.0 * p - e.age) / p;
    const uint32_t colour = e.type == 3000 ? PackColor(255, 255, 255)
                            : e.type == 3002 ? PackColor(255, 0, 0)
                                             : PackColor(255, 0, 180);
    SetBlendMode(kit::kBlendAlpha, EffectTrunc(strength));
    DrawRectShape(0, 0, 640, 480, colour, 1);
    if (EffectsReduced) f.End();
}

// Keeps the stronger of the stored and the new shake.
void RequestShake(int x, int y) {
    // The larger amount wins on each axis separately, whatever its sign, so shakes do not add up:
    // a stored −6 stays against a new 4.
    if (std::abs(x) > std::abs(ShakeRequestX)) ShakeRequestX = x;
    if (std::abs(y) > std::abs(ShakeRequestY)) ShakeRequestY = y;
}

void Shake(EffectFrame& f) {
    const MapEffect& e = f.e;
    if (f.EndWhenOver(e.parameter)) return;
    const double startTurn = static_cast<double>(e.startFrame) * 20.0;
    RequestShake(EffectTrunc(TableCos((PlayFrame * 90.0 + startTurn) * kDegree) * e.x),
                 EffectTrunc(TableSin((PlayFrame + 5.0) * 230.0 * kDegree) * e.y));
    if (EffectsReduced) f.End();
}

void DistantShake(EffectFrame& f) {
    const MapEffect& e = f.e;
    if (f.EndWhenOver(e.parameter)) return;
    const CharState* heroine = f.session.characters[0];
    double factor = 0.1;
    if (heroine != nullptr) {
        const double d = std::hypot(heroine->x - e.x, heroine->y - e.y);
        // Full within 2 cells, then an even fall: 5 cells gives 3 / 6 = 0.5, and from 7.4 cells on
        // the factor stays at 0.1.
        factor = d < 2.0 ? 1.0 : std::max((8.0 - d) / 6.0, 0.1);
    }
    const double a = std::max(1.0, e.height * factor);
    RequestShake(EffectTrunc(TableCos((PlayFrame * 191.0 + e.startFrame * 20.0) * kDegree) * a),
                 EffectTrunc(TableSin(((PlayFrame + 5.0) * 131.0 + e.startFrame * 12.0) * kDegree) * a));
}

void FieldFade(EffectFrame& f) {
    const MapEffect& e = f.e;
    if (EffectsReduced || e.age >= e.parameter) {
        // The end puts back 255, whatever level the fade had reached. SceneBandVisible keeps the
        // floor lighting off while the level is anything else.
        FieldFadeLevel = 255;
        f.End();
        return;
    }
    // height is the starting level and y the whole change: 0 and 255 over 30 frames give 85 at age
    // 10.
    FieldFadeLevel = EffectTrunc(std::clamp(e.height + e.y * e.age / e.parameter, 0.0, 255.0));
}

struct GlowPass {
    int mode;  // 0: no pass
    int strength;
    double size;
};

// The beam of glows along the line of the magic object the parameter names.
void BeamGlows(EffectFrame& f) {
    const MapEffect& e = f.e;
    const MgRecord* m = EffectMagicObject(f.session, e.parameter);
    f.End();  // drawn once; the object places it again every frame
    if (m == nullptr) return;
    // targetX and targetY are used here as angles, heading and elevation, and targetZ as the
    // beam's length in cells.
    const double theta = m->targetX, phi = m->targetY;
    const double dx = TableCos(phi) * TableCos(theta), dy = TableCos(phi) * TableSin(theta), dz = TableSin(phi);
    // One glow a cell, rounded up: a length of 3.2 gives 4. The cap comes before the conversion to
    // int, so a huge length neither overflows nor draws without bound.
    const int points = m->targetZ > 0 ? static_cast<int>(std::ceil(std::min<double>(m->targetZ, kMaxGlowPoints))) : 0;
    const double s = FieldView.ScaleAtCell(m->x, m->y, m->z);
    // c starts at 1, sinks towards 0 over n frames and jumps back; w swings smoothly between −1
    // and 1 with a period of t frames.
    const auto c = [](int n) { return TableCos((PlayFrame % n) / static_cast<double>(n) * kHalfPi); };
    const auto w = [](double t) { return TableCos(kTwoPi * PlayFrame / t); };
    GlowPass first{}, second{};
    int tint[3] = {255, 255, 255};
    const int t = e.type;
    const auto setTint = [&](int r, int g, int b) { tint[0] = r, tint[1] = g, tint[2] = b; };
    if (t == 3400 || t == 3410) {
        setTint(168, 200, 230);
        first = {kit::kBlendAdd, 255, 0.75 * c(16) + 1.9};
        second = {kit::kBlendAdd, 140, 0.24 * c(12) + 1.35};
    } else if (t == 3401 || t == 3411) {
        setTint(255, 129, 0);
        first = {kit::kBlendSubtract, 255, 1.78 * c(20) + 3.0};
    } else if (t == 3402 || t == 3412) {
        setTint(255, 129, 0);
        first = {kit::kBlendAdd, 80, 0.75 * c(16) + 2.7};
    } else if (t == 3420) {
        setTint(255, 150, 60);
        first = {kit::kBlendAdd, 255, 0.03 * w(9.5) + 1.9};
        second = {kit::kBlendAdd, 255, 0.02 * w(7) + 1.75};
    } else if (t == 3421) {
        setTint(40, 0, 255);
        first = {kit::kBlendSubtract, 255, 1.2 * w(1.7) + 1.4};
    } else {
        return;
    }
    const double k = (t >= 3410 && t <= 3412) ? 1.7 : (t >= 3420 ? 1.4 : 1.0);
    SetDrawTint(tint[0], tint[1], tint[2]);
    // Each frame moves the glows a quarter cell outward. After four, each would stand where its
    // neighbour began, so starting again at 0 looks like a steady stream.
    const double flow = (PlayFrame % 4) / 4.0;
    for (int j = 0; j < points; ++j) {
        const double along = j + flow;
        ProjectMapPoint(0, m->x + along * dx, m->y + along * dy, m->z + along * dz);
        const double x = std::trunc(FieldView.slots[0].x), y = std::trunc(FieldView.slots[0].y);
        for (const GlowPass& pass : {first, second}) {
            if (pass.mode == 0) continue;
            SetBlendMode(pass.mode, pass.strength);
            DrawGraphRotated(x, y, pass.size * s * k, 0.0, LightballImages[0], 0, 0);
        }
    }
}

void BlueBurst(EffectFrame& f) {
    const MapEffect& e = f.e;
    if (f.EndWhenOver(52)) return;
    const bool standing = e.age >= 25;
    const double u = std::clamp((standing ? e.age - 25 : e.age) / 25.0, 0.0, 1.0);
    // The ellipse opens twice, first lying (220 by 100), then from age 25 upright (100 by 220),
    // with the short axis ahead: at age 10 g is 0.588 and h is 0.830, giving 129 across and 83
    // down.
    const double g = std::sin(u * kHalfPi), h = 1 - (1 - g) * (1 - g);
    SetBlendMode(kit::kBlendAdd, 255);
    const int across = EffectTrunc(standing ? 100 * h : 220 * g), down = EffectTrunc(standing ? 220 * g : 100 * h);
    DrawEllipseShape(EffectTrunc(f.screenX), EffectTrunc(f.screenY), across, down, PackColor(0, 100, 255), 1);
    if (PlayFrame % 2 != 0) {
        SetBlendMode(kit::kBlendAlpha, 200);
        DrawRectShape(0, 0, 640, 480, PackColor(0, 0, 255), 1);
    }
}

void DarkOrb(EffectFrame& f) {
    if (f.EndWhenOver(f.e.parameter)) return;
    SetBlendMode(kit::kBlendSubtract, 255);
    DrawGraphRotated(f.screenX, f.screenY, 7.4, 0.0, PowerorbImages[0], 0, 0);
}
}  // namespace

void DrawScreenEffect(EffectFrame& f) {
    switch (f.e.type) {
    case 3000:
    case 3002:
    case 3004: Flash(f); break;
    case 3005:
        if (f.EndWhenOver(f.e.parameter)) break;
        DrawRectShape(0, 0, 640, 480, PackColor(0, 0, 0), 1);
        break;
    case 3010: Shake(f); break;
    case 3011: DistantShake(f); break;
    case 3020: FieldFade(f); break;
    case 3400:
    case 3401:
    case 3402:
    case 3410:
    case 3411:
    case 3412:
    case 3420:
    case 3421: BeamGlows(f); break;
    case 3500: BlueBurst(f); break;
    case 3501: DarkOrb(f); break;
    default: DrawSceneEffect(f); break;
    }
}

// The types from 3400 to 3421 listed here are those BeamGlows ends in the frame it draws them, so
// keep this list in step with the switch above. 3551 and 3560 pass through both switches to
// DrawCounterEffect.
bool IsOneFrameScreenEffect(int type) {
    return (type >= 3400 && type <= 3402) || (type >= 3410 && type <= 3412) || type == 3420 || type == 3421 ||
           type == 3551 || type == 3560;
}
