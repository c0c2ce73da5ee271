// The heroine's ground mark or reflection, the aim and lock-on marks, the
// struggle gauge while she is held, and her dot on the map view.
#include "characters/player.h"

#include "characters/char_effects.h"
#include "core/angle.h"
#include "core/draw_primitives.h"
#include "core/game_state.h"
#include "core/graphic_tables.h"
#include "dungeon/effect_primitives.h"
#include "dungeon/field_view.h"
#include "dungeon/session.h"
#include "kit/draw_graph.h"
#include "kit/draw_shape.h"
#include "kit/draw_state.h"
#include "kit/frame.h"
#include "town/options.h"
#include "town/play_records.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double kPi = 3.14159265358979323846;

// The argument is in whole turns, so PlayFrame / 230.0 gives a swing between -1 and 1 that repeats
// every 230 frames.
double Wave(double turns) { return TableCos(2 * kPi * turns); }

// Projects through slot 0 of the shared FieldView and hands back a copy, so a later projection
// into the same slot does not move a point already taken.
FieldScreenPoint ProjectMap(double x, double y, double height) {
    FieldView.Project(0, EffectFlatX(x), EffectFlatY(y), height);
    return FieldView.slots[0];
}

// The aim mark ahead of her while nothing is locked.
void DrawAimMark(const Player& p) {
    // BodyFacing counts in turns, hence the factor 2 pi; the mark stands 3.2 map units from her in
    // that direction.
    const FieldScreenPoint at = ProjectMap(p.x + 3.2 * std::cos(2 * kPi * p.BodyFacing),
                                           p.y + 3.2 * std::sin(2 * kPi * p.BodyFacing), 1.1);
    // The two passes over the same image pulse with different periods (230 and 260 frames, then
    // 210 and 290), so their colours and sizes drift against each other instead of beating
    // together.
    const double c1 = Wave(PlayFrame / 230.0), c2 = Wave(PlayFrame / 210.0);
    SetBlendMode(3, 128);
    SetDrawTint(static_cast<int>(102 + 3 * c1), static_cast<int>(102 - 13 * c1), 77);
    DrawGraphRotated(at.x, at.y, 0.8 + 0.07 * Wave(PlayFrame / 260.0), 0.0, LockonImages[0], 0, 0);
    SetBlendMode(2, 255);
    SetDrawTint(static_cast<int>(109 + 33 * c2), static_cast<int>(122 + 20 * c2), static_cast<int>(153 + 5 * c2));
    DrawGraphRotated(at.x, at.y, 1.0 + 0.07 * Wave(PlayFrame / 290.0), 0.0, LockonImages[0], 0, 0);
    // Tint and blend mode stay set between draw calls, so both go back to plain values here;
    // otherwise the next picture drawn would take on the mark's colours.
    SetDrawTint(255, 255, 255);
    SetBlendMode(0, 255);
}

// The lock-on mark on the target, shrinking from 2.0 to 1.0 over 7 frames.
void DrawLockOnMark(const Player& p, const FieldScreenPoint& at) {
    // LockOnFrames 0 gives 2.0, 3 gives about 1.57, and 7 or more gives 1.0; the max stops the
    // mark from shrinking further once the count runs past 7.
    const double s0 = 1.0 + std::max(0, 7 - p.LockOnFrames) / 7.0;
    const double scale = s0 + 0.07 * Wave(PlayFrame / 200.0);
    // Both are sawtooths that climb from 0 to just under 1 and then jump back. Green in the first
    // pass climbs from 111 to 139, and in the second falls from 174 to 145.
    const double t24 = PositiveMod(PlayFrame, 24) / 24.0, t27 = PositiveMod(PlayFrame, 27) / 27.0;
    SetBlendMode(3, 255);
    SetDrawTint(117, static_cast<int>(111 + 30 * t24), 155);
    DrawGraphRotated(at.x, at.y, scale, 0.0, LockonImages[1], 0, 0);
    SetBlendMode(2, 255);
    SetDrawTint(220, static_cast<int>(174 - 30 * t27), 121);
    DrawGraphRotated(at.x, at.y, scale, 0.0, LockonImages[1], 0, 0);
    SetDrawTint(255, 255, 255);
    SetBlendMode(0, 255);
}

// Corner brackets round the target.
void DrawLockOnBrackets(const FieldScreenPoint& at) {
    const double t24 = PositiveMod(PlayFrame, 24) / 24.0;
    // Draws four diagonal strokes, one per pair of signs, each from the offset "from" to the
    // offset "to" on both axes.
    auto corners = [&](uint32_t colour, double from, double to, double thickness) {
        for (int sx : {-1, 1})
            for (int sy : {-1, 1})
                DrawThickLine(colour, at.x + sx * from, at.y + sy * from, at.x + sx * to, at.y + sy * to, thickness);
    };
    SetBlendMode(1, 120);
    // The black strokes go first and are longer and thicker (28 to 62, width 6), so the coloured
    // ones laid over them (30 to 60, width 4) keep a dark edge.
    corners(StandardColours.Black, 28, 62, 6.0);
    SetBlendMode(0, 255);
    corners(PackColor(240, static_cast<int>(244 - 110 * t24), 101), 30, 60, 4.0);
}

// The sign s puts the gauge 50 pixels to the larger-y side of her while she is above screen row
// 260, and to the other side otherwise; icon and hint use the same sign to stay on the gauge's
// outer or inner side.
void DrawStruggleGauge(const Player& p) {
    const FieldScreenPoint at = ProjectMap(p.x, p.y, 0.8);
    const int s = at.y < 260 ? 1 : -1;
    const int bx = static_cast<int>(at.x - 50), by = static_cast<int>(at.y + 50 * s);
    SetBlendMode(1, 200);
    DrawRectShape(bx - 1, by - 1, bx + 101, by + 3, StandardColours.Black, 1);
    SetBlendMode(0, 255);
    const int frame = PositiveMod(PlayFrame, 12) / 6;
    DrawGraphAt(bx - 26, by - 25 * s, RebagatyaImages[frame], 1);
    // GrabStrength must not be 0 here; DrawOverlay tests that before it calls. The absolute value
    // makes a negative PoseTimer fill the bar like a positive one.
    const double r = std::fabs(static_cast<double>(p.PoseTimer) / p.GrabStrength);
    // The clamps keep each channel within a byte: r = 0.5 gives green 135 and blue 0 (from -30), r
    // = 1 gives green 230 and blue 40.
    const uint32_t colour = PackColor(255, static_cast<int>(std::clamp(190 * r + 40, 0.0, 255.0)),
                                      static_cast<int>(std::clamp(140 * r - 100, 0.0, 255.0)));
    DrawLineShape(bx, by, static_cast<int>(bx + 100 * r), by, colour, 1);
    if (GFC[23] <= 2) {
        const double bob = 25 + 30 * std::sin(kPi / 2 * PositiveMod(PlayFrame, 25) / 25.0);
        DrawGraphRotated(bx + 50, static_cast<int>(by + s * bob), 1.0, 0.0, NeedGatyaImages[frame], 1, 0);
    }
}
}  // namespace

// On a mirror floor she is drawn a second time with mode 1 in place of the shadow; a null session
// gets the ordinary shadow.
void Player::DrawShadow(DungeonSession* session) {
    if (session != nullptr && session->floor_mirror) {
        Draw(session, 1);
        return;
    }
    const double sx = EffectFlatX(x), sy = EffectFlatY(y);
    // The corners run round the diamond in order, so the quad does not fold over itself.
    // Projecting each one at height 0 lays the shadow flat on the floor in perspective.
    const double corners[4][2] = {{sx + 64, sy}, {sx, sy + 64}, {sx - 64, sy}, {sx, sy - 64}};
    for (int i = 0; i < 4; ++i) FieldView.Project(i, corners[i][0], corners[i][1], 0.0);
    const FieldScreenPoint* v = FieldView.slots;
    SetBlendMode(11, 255);
    DrawGraphQuad(static_cast<int>(v[0].x), static_cast<int>(v[0].y), static_cast<int>(v[1].x), static_cast<int>(v[1].y),
                  static_cast<int>(v[2].x), static_cast<int>(v[2].y), static_cast<int>(v[3].x), static_cast<int>(v[3].y),
                  ShadowImage, 0);
    SetBlendMode(0, 255);
}

// The aim and lock-on marks need a usable item or a positive ownMgCount, while the gauge depends
// on GrabStrength alone. With the simple cursor a target gets brackets, and no mark is shown
// without a target.
void Player::DrawOverlay(DungeonSession*) {
    if (hp <= 0) return;
    if (ItemUsable || ownMgCount > 0) {
        if (target == nullptr) {
            if (!SimpleLockOnCursor) DrawAimMark(*this);
        } else {
            const FieldScreenPoint at = ProjectMap(GetAimX(0.0), GetAimY(0.0), GetAimZ(0.0));
            if (!SimpleLockOnCursor)
                DrawLockOnMark(*this, at);
            else
                DrawLockOnBrackets(at);
        }
    }
    if (GrabStrength != 0) DrawStruggleGauge(*this);
}

void Player::DrawMapMarker(double x0, double y0, double pixelsPerCell, int alpha) {
    // The blend mode stays set: the map view sets its own.
    SetBlendMode(1, alpha);
    // The cell size is cut to whole pixels before use: with 8 pixels per cell, x = 3.5 lands 28
    // pixels right of x0 and the dot has radius 4, as wide as one cell.
    const int n = static_cast<int>(pixelsPerCell);
    DrawEllipseShape(static_cast<int>(x0 + x * n), static_cast<int>(y0 + y * n), n / 2, n / 2, PlayerMarkerColours[0],
                     1);
}
