// Bodies shared by several families: glow stream, glow cloud, ring of glows,
// ray burst, flat shock ring and explosion cluster.
#include "dungeon/map_effect_bodies.h"

#include "core/angle.h"
#include "core/graphic_tables.h"
#include "dungeon/effect_primitives.h"
#include "dungeon/effect_rotated_run.h"
#include "dungeon/field_view.h"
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

// Glows of one picture and size at projected points, queued while the blend
// stays the same and drawn a batch at a time, in order.
class GlowBatch {
public:
    explicit GlowBatch(double scale, int image = 0, int transparent = 0)
        : run_(scale, transparent), handle_(LightballImages[image]) {}

    // The blend of the glows added next (strengths count as the kit clamps them).
    void Blend(int mode, int strength) {
        // Strengths are compared after clamping, so 400 and 300 both count as 255 and do not split
        // a batch. With nothing queued the mode is set again even if it matches.
        if (!run_.Empty() && mode == mode_ && std::clamp(strength, 0, 255) == strength_) return;
        // The queued glows belong to the old blend and must be drawn before the mode changes.
        run_.Flush();
        SetBlendMode(mode, strength);
        mode_ = mode;
        strength_ = std::clamp(strength, 0, 255);
    }

    // Overwrites vertex slot 0 of the shared FieldView, so a point a caller keeps there is lost.
    void Add(double x, double y, double h) {
        ProjectMapPoint(0, x, y, h);
        run_.Add(handle_, std::trunc(FieldView.slots[0].x), std::trunc(FieldView.slots[0].y), 0.0);
    }

    void Flush() { run_.Flush(); }

private:
    RotatedRun run_;
    int handle_;
    // These hold the values of the last Blend call; -1 means that there has been none, as in
    // DrawGlowRing, which sets its blend directly.
    int mode_ = -1, strength_ = -1;
};
}  // namespace

bool DrawGlowStream(EffectFrame& f, const GlowStreamSettings& s, int count) {
    // While the field is not fully faded in nothing is drawn, yet the result is true, because
    // false would make the caller end the effect.
    if (FieldFadeLevel < 255) return true;
    const MapEffect& e = f.e;
    const double scale = FieldView.ScaleAtCell(e.x, e.y, e.height);
    bool drawn = false;
    count = ClampEffectCount(count);
    GlowBatch glows(scale * s.scale);
    for (int i = 0; i < count; ++i) {
        // Each glow has its own age and starts startStep frames after the one before. With a step
        // of 10 at age 25, glows 0, 1 and 2 are 25, 15 and 5 frames old, and glow 3 at -5 is
        // skipped.
        const int a = e.age - i * s.startStep;
        if (a < 0 || a > s.life) continue;
        // The arguments leave out the age, so a glow asks for the same numbers on each frame and
        // keeps its place while it rises.
        const int p = EffectFrame::Random(i + 2 * e.startFrame + f.slot + 7);
        const int q = EffectFrame::Random(e.startFrame + i + 8);
        const double angle = (q % 57) / 57.0 * kTwoPi;
        // The start lies strictly inside the radius: p = 100 with a radius of 1.3 gives 10 / 45 ×
        // 1.3 = 0.29 cells.
        const double distance = (p % 45) / 45.0 * s.radius;
        glows.Blend(s.blendMode, EffectFade(s.life, a, 512));
        glows.Add(e.x + distance * TableCos(angle), e.y + distance * TableSin(angle), e.height + a / s.riseDivisor);
        drawn = true;
    }
    glows.Flush();
    return drawn;
}

// Uses the staggered ages of DrawGlowStream, but the glows fly outwards from the centre. It
// returns false when no glow is alive, and unlike the stream it does not look at the field fade.
bool DrawGlowCloud(EffectFrame& f, const GlowCloudSettings& s, int count) {
    const MapEffect& e = f.e;
    const double scale = FieldView.ScaleAtCell(e.x, e.y, e.height);
    bool drawn = false;
    count = ClampEffectCount(count);
    GlowBatch glows(scale * s.scale, s.image == 1 ? 1 : 0, s.transparent);
    for (int i = 0; i < count; ++i) {
        const int a = e.age - i * s.startStep;
        if (a < 0 || a > s.life) continue;
        const int p1 = EffectFrame::Random(e.startFrame + i + 8);
        const int p2 = EffectFrame::Random(e.startFrame + 3 * i + 11);
        const int p3 = EffectFrame::Random(e.startFrame + 7 * i + 19);
        // turn is in full turns per frame, so a turn of 0.01 swings a glow by a quarter turn in 25
        // frames.
        const double theta = ((p1 % 57) / 57.0 + a * s.turn) * kTwoPi;
        // The climb is shallow, from 0 to just under 16 degrees above the floor.
        const double phi = (p2 % 32) / 32.0 * 0.09 * std::numbers::pi;
        // Glows differ in speed by a factor between 0.2 and about 1.19. With a factor of 0.7, a
        // speed of 0.09, age 10 and no start offset, the distance is 0.63.
        const double r = ((p3 % 112) / 112.0 + 0.2) * s.speed * (a + s.startOffset);
        glows.Blend(s.blendMode, EffectFade(s.life, a, 612));
        glows.Add(e.x + r * TableCos(theta) * TableCos(phi), e.y + r * TableSin(theta) * TableCos(phi),
                  e.height + r * TableSin(phi));
        drawn = true;
    }
    glows.Flush();
    return drawn;
}

void DrawGlowRing(EffectFrame& f, int type, int length, int count, double reach, double glowScale) {
    const MapEffect& e = f.e;
    // The length is a divisor below, so zero or less draws nothing.
    if (length <= 0) return;
    SetTypeBlendAddSub(type, EffectFade(length, e.age, 255));
    const double out = std::sin(std::min(1.0, e.age / (1.02 * length)) * kHalfPi) * reach;
    GlowBatch glows(f.scale * glowScale);   // one blend for all, set above
    for (int i = 0; i < count; ++i) {
        // From glow 128 on the number is divided by 2, then by 3 from 256 on, so later groups do
        // not simply use the raw number as the first group does.
        const int v = EffectFrame::Random(e.startFrame + i + f.slot) / (i / 128 + 1);
        const double angle = (v % 200) / 200.0 * kTwoPi;
        // Glows lie in a band from 0.6 to just under 1.0 of the current reach, which leaves the
        // middle of the ring empty.
        const double distance = out * (0.6 + (v % 37) / 37.0 * 0.4);
        glows.Add(e.x + distance * TableCos(angle), e.y + distance * TableSin(angle), e.height + 0.5);
    }
    glows.Flush();
}

void DrawRayBurst(EffectFrame& f, int type, int length) {
    const MapEffect& e = f.e;
    if (length <= 0) return;
    SetTypeBlendAddSub(type, EffectFade(length, e.age, 512));
    // The centre is projected at a fixed height of 0.5 because e.height serves as the inner radius
    // of the rays here, not as a height.
    ProjectMapPoint(0, e.x, e.y, 0.5);
    const double cx = std::trunc(FieldView.slots[0].x), cy = std::trunc(FieldView.slots[0].y);
    const uint32_t white = PackColor(255, 255, 255);
    // Radii are in screen pixels and not scaled with the view. A height of 2 gives rays from 60 to
    // 90 pixels.
    const double inner = EffectTrunc(30.0 * e.height), outer = EffectTrunc(30.0 * (e.height + 1.0));
    for (int k = 0; k < 14; ++k) {
        // The 14 rays stand about 25.7 degrees apart and are shifted by less than half of that, so
        // neighbours keep their order. The second jitter moves both ends alike, so a ray stays
        // about 30 pixels long.
        const int jitterAngle = EffectFrame::Random(e.startFrame + f.slot + k * 3) % 20 - 10;
        const int jitter = EffectFrame::Random(e.startFrame + f.slot + k * 3 + 1) % 24 - 12;
        const double angle = (k / 14.0 * 360.0 - 180.0 + jitterAngle) / 360.0 * kTwoPi;
        const double c = TableCos(angle), s = TableSin(angle);
        DrawLineShape(EffectTrunc(cx + c * (inner + jitter)), EffectTrunc(cy + s * (inner + jitter)),
                      EffectTrunc(cx + c * (outer + jitter)), EffectTrunc(cy + s * (outer + jitter)), white, 1);
    }
}

void DrawFlatShockRing(EffectFrame& f, int type, int length, double radius) {
    const MapEffect& e = f.e;
    if (length <= 0) return;
    SetTypeBlendAddSub(type, std::min(255, EffectFade(length, e.age, 550)));
    // At age = length the sine has reached only 69 degrees, so the ring ends at about 93 percent
    // of the radius, still moving. The radius is in plane pixels, as it is added to flatX and
    // flatY.
    const double r = std::sin(e.age / (1.3 * length) * kHalfPi) * radius;
    for (int k = 0; k < 4; ++k) {
        const double a = k * kHalfPi;
        // The corners lie at quarter turns, so the radius is half the diagonal of the picture, not
        // half its side. Slots 0 to 3 of the shared view are overwritten.
        FieldView.Project(k, f.flatX + r * TableCos(a), f.flatY + r * TableSin(a), 0.1);
    }
    const auto& p = FieldView.slots;
    DrawGraphQuad(EffectTrunc(p[0].x), EffectTrunc(p[0].y), EffectTrunc(p[1].x), EffectTrunc(p[1].y), EffectTrunc(p[2].x), EffectTrunc(p[2].y),
                  EffectTrunc(p[3].x), EffectTrunc(p[3].y), ShockwaveImages[0], 1);
}

// Explosions start 5 frames apart and last 40 frames each. With a count of 6 the last starts at
// age 25, and the result turns false at age 65, which tells the caller that the cluster is over.
bool DrawExplosionCluster(EffectFrame& f, int count, double spread) {
    const MapEffect& e = f.e;
    count = ClampEffectCount(count);
    bool drawn = false;
    SetBlendMode(kit::kBlendAdd, 255);
    for (int pass = 1; pass <= 2; ++pass) {
        for (int i = 0; i < count; ++i) {
            const int a = e.age - i * 5;
            // The bound of eight pictures at five frames each keeps a / 5 within 0 to 7 for the
            // picture table.
            if (a < 0 || a >= 8 * 5) continue;
            // The second pass halves the number and doubles the spread, which gives each explosion
            // a partner elsewhere in a wider area. The vertical offset is halved in both passes.
            const int v = EffectFrame::Random(15 * f.slot + i + 6 * e.startFrame) / pass;
            const double dx = ((v % 321) / 321.0 * 2.0 - 1.0) * spread * pass * f.scale;
            const double dy = ((v % 433) / 433.0 * 2.0 - 1.0) * spread * pass * f.scale / 2.0;
            DrawGraphRotated(std::trunc(f.screenX + dx), std::trunc(f.screenY + dy), 1.5 * f.scale, 0.0,
                             BomblImages[a / 5], 1, 0);
            drawn = true;
        }
    }
    return drawn;
}
