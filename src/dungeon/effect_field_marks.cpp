// Field marks, types 1 … 16: explosions, warp circles, light curtains, box
// openings, special-room circles and bubbles.
#include "characters/char_state.h"
#include "core/angle.h"
#include "core/game_state.h"
#include "core/graphic_tables.h"
#include "dungeon/effect_primitives.h"
#include "dungeon/field_view.h"
#include "dungeon/map_effect_bodies.h"
#include "dungeon/map_effect_frame.h"
#include "dungeon/session.h"
#include "kit/blend.h"
#include "kit/draw_graph.h"
#include "kit/draw_state.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
// Draws one frame of a mark that lies on or stands over the dungeon floor, worked out afresh from
// the record and the running frame counter. DrawFieldMark picks the routine by type; the routine
// projects points into the shared vertex slots of FieldView, sets blend or tint where it needs its
// own, and draws. Slot 0 also serves as a scratch point, so it must be read before the next
// projection. A mark finishes through a check on its age or, where members start one after
// another, on the first frame that drew none.
constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr double kHalfPi = std::numbers::pi / 2.0;

// The picture on the quadrilateral of vertex slots 0 … 3.
void DrawSlotQuad(int handle, int transparent) {
    // Reads whatever the slots hold now: all four corners must belong to this picture, as a
    // projection into slot 0 in between would replace one.
    const auto& p = FieldView.slots;
    DrawGraphQuad(EffectTrunc(p[0].x), EffectTrunc(p[0].y), EffectTrunc(p[1].x), EffectTrunc(p[1].y), EffectTrunc(p[2].x), EffectTrunc(p[2].y),
                  EffectTrunc(p[3].x), EffectTrunc(p[3].y), handle, transparent);
}

// Four corners at `turn` turns and `radius` plane pixels round the record,
// at height h, into slots 0 … 3.
void ProjectFloorQuad(const EffectFrame& f, double turn, double radius, double h) {
    for (int j = 0; j < 4; ++j) {
        const double a = (j * 0.25 + turn) * kTwoPi;
        FieldView.Project(j, f.flatX + radius * TableCos(a), f.flatY + radius * TableSin(a), h);
    }
}

void Explosions(EffectFrame& f) {
    SetDrawTint(160, 30, 255);
    if (!DrawExplosionCluster(f, f.e.parameter, 160.0)) f.End();
}

// Ten rings rising one after another (the step-by-step member of the marks).
void WarpColumn(EffectFrame& f) {
    const MapEffect& e = f.e;
    SetDrawTint(80, 100, 220);
    bool drawn = false;
    for (int k = 0; k < 10; ++k) {
        // Ring k starts 2 k frames late and shows for a = 0 … 14, since strength reaches 0 at a =
        // 15. The last starts at age 18, so age 33 is the first empty frame and ends the record.
        // Starts closer together than one ring's life rule out an earlier gap.
        const int a = e.age - 2 * k;
        if (a < 0) continue;
        const int strength = (15 - a) * 255 / 15;
        if (strength <= 0) continue;
        const double g = std::clamp(a / 25.0, 0.0, 1.0);
        const double radius = std::sin(g * kHalfPi) * 44.8 + 102.4;
        const double turn = ((RandomTable[k] - PlayFrame) % 68) / 68.0;
        ProjectFloorQuad(f, turn, radius, e.height + k * 1.8);
        SetBlendMode(kit::kBlendAdd, strength);
        DrawSlotQuad(WorpCircleImages[0], 1);
        drawn = true;
    }
    if (!drawn) f.End();
}

void SmallCurtains(EffectFrame& f) {
    const MapEffect& e = f.e;
    SetBlendMode(kit::kBlendAdd, 255);
    SetDrawTint(112, 136, 255);
    const int count = ClampEffectCount(e.parameter);
    bool drawn = false;
    for (int i = 0; i < count; ++i) {
        // Curtains start 6 frames apart and last 20, so they overlap until the last is gone: with
        // 3 curtains the record ends at age 32.
        const int a = e.age - 6 * i;
        if (a < 0 || a >= 20) continue;
        const int v = EffectFrame::Random(e.startFrame + 3 * f.slot + 5 * i);
        const double angle = (v % 100) / 100.0 * kTwoPi, distance = (v % 97) / 97.0 * 1.7;
        DrawHalfDiscCurtain(e.x + distance * TableCos(angle), e.y + distance * TableSin(angle), e.height,
                            0.4 * (20 - a) / 20.0);
        drawn = true;
    }
    if (!drawn) f.End();
}

// The opening of the special-room circle: its size and angle offset.
void CircleOpening(int age, double& k, int& v) {
    // Both branches meet at age 20, where k is 0.7 + 1.4 = 2.1 and v is 50; age 21 gives 2.1 and
    // 51. So v gains 2.5 a frame while opening and 1 a frame afterwards.
    if (age <= 20) {
        k = 0.7 + 0.07 * age;
        v = EffectTrunc(2.5 * age);
    } else {
        k = 2.1;
        v = age + 30;
    }
}

void CircleStrands(EffectFrame& f) {
    const MapEffect& e = f.e;
    if (f.EndWhenOver(e.parameter)) return;
    double k = 0.0;
    int v = 0;
    CircleOpening(e.age, k, v);
    SetBlendMode(kit::kBlendAdd, 255);
    SetDrawTint(127, 218, 182);
    DrawCurvedStrands(6, e.x, e.y, 0.0, k, 1.0, 1.0, 0.0, 0.5, v);
}

void CircleFloor(EffectFrame& f) {
    const MapEffect& e = f.e;
    if (f.EndWhenOver(e.parameter)) return;
    // The 3 × 3 cells under the circle again, plain, in the blend left in force.
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            const double x0 = e.x - 1.5 + i, y0 = e.y - 1.5 + j;
            ProjectMapPoint(0, x0, y0, 0.0);
            ProjectMapPoint(1, x0 + 1.0, y0, 0.0);
            ProjectMapPoint(2, x0 + 1.0, y0 + 1.0, 0.0);
            ProjectMapPoint(3, x0, y0 + 1.0, 0.0);
            // The cells have to come before DrawFloorSpinQuads, which lays additive light over
            // them and resets blend and tint.
            DrawSlotQuad(MapChipImages[0], 0);
        }
    }
    double k = 0.0;
    int v = 0;
    CircleOpening(e.age, k, v);
    DrawFloorSpinQuads(EffectTrunc(f.flatX), EffectTrunc(f.flatY), EffectTrunc(1.7 * v), 180.0, 0.768 * v, 0.9728 * v, 1.024 * v);
}

void BoxOpening(EffectFrame& f) {
    const MapEffect& e = f.e;
    if (f.EndWhenOver(140)) return;
    const int step = e.age / 3;
    // Each step lasts 3 frames: pictures 1, 2, 3, 4 once, then 2, 3, 4 over and over.
    const int image = step < 4 ? step + 1 : (step - 4) % 3 + 2;
    double sx = 0.0, sy = 0.0;
    f.ProjectAt(e.age / 140.0 * 0.9 + 1.2, sx, sy);
    // Full strength up to age 105 (1024 − 768 = 256, cut to 255), then down to 8 at age 139.
    SetBlendMode(kit::kBlendAlpha, std::min(255, 1024 - e.age * 1024 / 140));
    DrawGraphRotated(sx, sy, 1.2 * f.scale, 0.0, EffectImage(ItemboxImages[e.type == 6 ? 0 : 1], 7, image), 1, 0);
}

// The rings are centred on where the heroine stands this frame, not on the record's own position,
// so without her the record ends. Type 8 draws in the tint in force on entry; 14 sets its own.
void HeroineHexagons(EffectFrame& f) {
    const MapEffect& e = f.e;
    const CharState* heroine = f.session.characters[0];
    if (heroine == nullptr) {
        f.End();
        return;
    }
    ProjectMapPoint(0, heroine->x, heroine->y, heroine->z);
    const double cx = std::trunc(FieldView.slots[0].x), cy = std::trunc(FieldView.slots[0].y);
    if (e.type == 14) SetDrawTint(40, 255, 40);
    const int count = ClampEffectCount(e.parameter);
    bool drawn = false;
    for (int i = 0; i < count; ++i) {
        const int a = e.age - 4 * i;
        if (a < 0 || a >= 40) continue;
        const double u = (40 - a) / 40.0;
        const int v = EffectFrame::Random(e.startFrame + f.slot + i);
        SetBlendMode(kit::kBlendAlpha, EffectTrunc(u * 250));
        const double r = (1.0 - u) * 100.0 + 70.0;
        DrawPolygonOutline(-6, 0, (v % 300) / 300.0 * 0.2 - 0.21, cx, cy, r, r);
        drawn = true;
    }
    if (!drawn) f.End();
}

void BlueCurtain(EffectFrame& f) {
    const MapEffect& e = f.e;
    if (f.EndWhenOver(e.parameter)) return;
    SetBlendMode(kit::kBlendAdd, EffectFade(e.parameter, e.age, 255));
    SetDrawTint(120, 100 + EffectTrunc(80.0 * TableCos(e.age / 53.0 * kTwoPi)), 255);
    DrawHalfDiscCurtain(e.x, e.y, e.height, 2.04 - e.age * 0.32 / e.parameter);
}

void OpeningCurtain(EffectFrame& f) {
    const MapEffect& e = f.e;
    if (f.EndWhenOver(e.parameter)) return;
    SetBlendMode(kit::kBlendAdd, 255);
    SetDrawTint(255, 255 - EffectTrunc(e.age * 200.0 / e.parameter), 0);
    // The quarter sine opens fast and then settles: half-way through the parameter the radius is
    // already 3.56 × 0.707 = 2.52 cells.
    DrawHalfDiscCurtain(e.x, e.y, e.height, 3.56 * std::sin(static_cast<double>(e.age) / e.parameter * kHalfPi));
}

void ShrinkingCurtain(EffectFrame& f) {
    const MapEffect& e = f.e;
    // The radius is also the clock: age 17 leaves 1.34 − 1.326 = 0.014 cells, and age 18 falls
    // below zero and ends the record.
    const double radius = 1.34 - e.age * 0.078;
    if (radius <= 0) {
        f.End();
        return;
    }
    SetBlendMode(kit::kBlendAdd, (e.age + 60) * 3);
    SetDrawTint(110 + 2 * e.age, 159 + 3 * e.age, 247 + e.age);
    DrawHalfDiscCurtain(e.x, e.y, e.height, radius);
}

void HoveringWarpCircle(EffectFrame& f) {
    const MapEffect& e = f.e;
    const int strength = e.age < 100 ? 255 : (290 - e.age) * 255 / 190;
    if (strength <= 0) {
        f.End();
        return;
    }
    const double radius =
        e.age < 6 ? 115.2 * 0.3 * (7 - e.age) * (7 - e.age) : 115.2 * (1.8 + e.age * 0.63 / 210.0);
    // Height swings on PlayFrame, so several circles bob together, while turn, size and colour
    // follow each record's own age.
    ProjectFloorQuad(f, e.age / 133.0, radius, 1.8 + 0.44 * TableCos(PlayFrame / 221.0 * kTwoPi));
    SetBlendMode(kit::kBlendAdd, strength);
    SetDrawTint(170, 180 + EffectTrunc(90 * TableCos(kTwoPi * e.age / 85.0)), 230 + EffectTrunc(30 * TableCos(kTwoPi * e.age / 64.0)));
    DrawSlotQuad(WorpCircleImages[1], 0);
}

void StandingWarpCircle(EffectFrame& f) {
    const MapEffect& e = f.e;
    if (f.EndWhenOver(e.parameter)) return;
    double k = 0.75 * f.scale;
    // The extra factor is 18.5 at age 0 and 2.8 at age 5; at age 6 the formula would give 1, so
    // leaving it out from there makes no jump.
    if (e.age < 6) k *= std::pow(7.0 - e.age, 1.5);
    // Widened so that a large parameter cannot overflow the product. The last 15 frames fade: 5
    // frames before the end gives 5 × 50 / 15 = 16.
    SetBlendMode(kit::kBlendAdd, static_cast<int>(std::min<long long>(50, (static_cast<long long>(e.parameter) - e.age) * 50 / 15)));
    const double u = static_cast<double>(e.age) / e.parameter;
    SetDrawTint(30 + EffectTrunc(225 * u), 100 + EffectTrunc(155 * u), 255);
    for (int i = 0; i < 8; ++i) {
        DrawGraphRotated(f.screenX, f.screenY, (1.0 + 0.017 * i) * k, e.age / 222.0 * kTwoPi, WorpCircleImages[1], 1,
                         0);
    }
}

int BubbleImage() { return LazyEffectImage(MarineBubbleImage, "E\\marine_bubble.png"); }

void BubbleStream(EffectFrame& f) {
    const MapEffect& e = f.e;
    const int p = e.parameter;
    if (p < 0) {  // its length would divide by p + 3
        f.End();
        return;
    }
    const int v = EffectFrame::Random(5 * e.startFrame + 11 * f.slot);
    // The life is p plus up to half of p + 2: for p = 40 it is 40 … 61 frames. Widening keeps p +
    // 3 inside its range.
    const long long life = p + (v % (static_cast<long long>(p) + 3)) / 2;
    ProjectMapPoint(0, e.x - 0.6 + 1.2 * (v % 79) / 79.0, e.y - 0.6 + 1.2 * (v % 89) / 89.0, e.height);
    const double bx = std::trunc(FieldView.slots[0].x), by = std::trunc(FieldView.slots[0].y);
    // The bubbles move away from (320, 760), a point below the 480-line screen, so streams fan out
    // as they rise. On that very point the length is 0, and straight up replaces the division.
    const double dx0 = bx - 320.0, dy0 = by - 760.0, len = std::hypot(dx0, dy0);
    const double ux = len > 0 ? dx0 / len : 0.0, uy = len > 0 ? dy0 / len : -1.0;
    constexpr double kSizes[3] = {1.0, 0.65, 0.4};
    const int image = BubbleImage();
    bool drawn = false;
    for (int i = 0; i < 3; ++i) {
        const int a = e.age - 4 * i;
        if (a < 0 || a >= life) continue;
        // Turns the direction by −0.036, 0 or 0.036 radians, picked again every 4 frames. The turn
        // applies to the whole path, so the sideways shift grows with the distance travelled.
        const double wobble = (EffectFrame::Random(PlayFrame / 4 + i) % 3 - 1) * 0.036;
        const double c = TableCos(wobble), s = TableSin(wobble);
        const double dx = ux * c - uy * s, dy = ux * s + uy * c;
        SetBlendMode(kit::kBlendAlpha, static_cast<int>((life - a) * 650 / life));
        DrawGraphRotated(std::trunc(bx + dx * 2.5 * a), std::trunc(by + dy * 2.5 * a),
                         ((v % 166) / 166.0 * 0.4 + 0.6) * kSizes[i], 0.0, image, 1, 0);
        drawn = true;
    }
    if (!drawn) f.End();
}

void BubbleCluster(EffectFrame& f) {
    const MapEffect& e = f.e;
    const int count = ClampEffectCount(e.parameter);
    constexpr double kSizes[3] = {1.2, 1.2 * 0.55, 1.2 * 0.2};
    const int image = BubbleImage();
    bool drawn = false;
    for (int i = 0; i < count; ++i) {
        const int w = EffectFrame::Random(i + 5 * e.startFrame + 17 * f.slot) / (i / 20 + 1);
        // Five bubbles start on each frame and each lasts 20 … 32 frames, so no empty frame comes
        // before the last is gone.
        const int a = e.age - i / 5;
        const int life = 20 + w % 13;
        if (a < 0 || a >= life) continue;
        SetBlendMode(kit::kBlendAlpha, (life - a) * 500 / life);
        const double dir = (w % 93) / 93.0 * kTwoPi;
        for (int k = 0; k < 3; ++k) {
            // The same path is sampled at a, a + 4 and a + 8, so the smaller bubbles run ahead of
            // and above the large one. All three vanish together, because only a is held against
            // life.
            const int t = a + 4 * k;
            const double g = 1.0 - std::sin(std::min(1.0, t / 30.0) * kHalfPi);
            const double distance = (0.2 + 4.4 * (w % 105) / 105.0) * (1.0 + 0.12 * (1.0 - g * g));
            ProjectMapPoint(0, e.x + distance * TableCos(dir), e.y + distance * TableSin(dir),
                            e.height + (13.0 + 8.0 * (w % 120) / 120.0) * t / 60.0);
            DrawGraphRotated(std::trunc(FieldView.slots[0].x), std::trunc(FieldView.slots[0].y), kSizes[k] * f.scale,
                             0.0, image, 1, 0);
        }
        drawn = true;
    }
    if (!drawn) f.End();
}
}  // namespace

// Types 6 and 7, and 8 and 14, share a routine that tests the type again inside. A type outside
// the list draws nothing and leaves its record running. Marks that set no blend or tint draw under
// what is in force on entry.
void DrawFieldMark(EffectFrame& f) {
    switch (f.e.type) {
    case 1: Explosions(f); break;
    case 2: WarpColumn(f); break;
    case 3: SmallCurtains(f); break;
    case 4: CircleStrands(f); break;
    case 5: CircleFloor(f); break;
    case 6:
    case 7: BoxOpening(f); break;
    case 8:
    case 14: HeroineHexagons(f); break;
    case 9: BlueCurtain(f); break;
    case 10: OpeningCurtain(f); break;
    case 11: ShrinkingCurtain(f); break;
    case 12: HoveringWarpCircle(f); break;
    case 13: StandingWarpCircle(f); break;
    case 15: BubbleStream(f); break;
    case 16: BubbleCluster(f); break;
    default: break;
    }
}
