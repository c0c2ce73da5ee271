/*
 * Gives the effect families one thin layer over projection, blending and picture drawing, so that
 * screen positions are truncated and strengths clamped in the same way. Families usually project a
 * point, set blend and tint, and then draw. Two states are shared: the vertex slots of FieldView,
 * which each projection overwrites, and the kit's blend and tint, which stay in force until set
 * again. ResetEffectDrawing puts the latter back to a neutral setting.
 */
#include "dungeon/effect_family_util.h"

#include "characters/char_state.h"
#include "core/angle.h"
#include "core/draw_primitives.h"
#include "core/graphic_tables.h"
#include "dungeon/effect_primitives.h"
#include "dungeon/session.h"
#include "kit/draw_graph.h"
#include "kit/draw_state.h"
#include "kit/frame.h"

#include <cmath>
#include <cstdio>
#include <numbers>

const CharState* EffectCharacter(const DungeonSession& session, int index) {
    if (index < 0 || index >= kSessionCharacterCount) return nullptr;
    return session.characters[index];
}

// The point is returned by value, so it survives later projections into the same slot.
FieldScreenPoint ScreenPointAt(int slot, double x, double y, double h) {
    ProjectMapPoint(slot, x, y, h);
    return FieldView.slots[slot];
}

double ScaleAtMap(double x, double y, double h) { return FieldView.ScaleAtCell(x, y, h); }

void Blend(int mode, int strength) { SetBlendMode(mode, strength < 0 ? 0 : (strength > 255 ? 255 : strength)); }
void Tint(int r, int g, int b) { SetDrawTint(r, g, b); }

void ResetEffectDrawing() {
    SetBlendMode(kBlendNone, 255);
    SetDrawTint(255, 255, 255);
}

void DrawAt(int handle, double sx, double sy, double scale, double angle, int transparent, int mirror) {
    DrawGraphRotated(EffectTrunc(sx), EffectTrunc(sy), scale, angle, handle, transparent, mirror);
}

void DrawGlow(double sx, double sy, double scale) { DrawAt(LightballImages[0], sx, sy, scale, 0.0, 0); }

// DrawFloorQuad uses slots 0 to 3 for its corners, so points still needed from them must be copied
// first. A turn of 0.125 puts the corners at 45, 135, 225 and 315 degrees.
void DrawFloorQuad(int handle, double flatX, double flatY, double h, double radius, double turn, int transparent) {
    for (int j = 0; j < 4; ++j) {
        const double a = (j * 0.25 + turn) * 2.0 * std::numbers::pi;
        FieldView.Project(j, flatX + radius * TableCos(a), flatY + radius * TableSin(a), h);
    }
    const FieldScreenPoint* p = FieldView.slots;
    DrawGraphQuad(EffectTrunc(p[0].x), EffectTrunc(p[0].y), EffectTrunc(p[1].x),
                  EffectTrunc(p[1].y), EffectTrunc(p[2].x), EffectTrunc(p[2].y),
                  EffectTrunc(p[3].x), EffectTrunc(p[3].y), handle, transparent);
}

void DrawScreenBand(const FieldScreenPoint& a, const FieldScreenPoint& b, double halfWidth, uint32_t colour) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double len = std::hypot(dx, dy);
    // The normal of the segment scaled to the half width. Two equal points have no direction, so a
    // horizontal one is used instead of dividing by zero.
    const double nx = len > 0.0 ? -dy / len * halfWidth : halfWidth;
    const double ny = len > 0.0 ? dx / len * halfWidth : 0.0;
    const int ax1 = EffectTrunc(a.x + nx), ay1 = EffectTrunc(a.y + ny);
    const int ax2 = EffectTrunc(a.x - nx), ay2 = EffectTrunc(a.y - ny);
    const int bx1 = EffectTrunc(b.x + nx), by1 = EffectTrunc(b.y + ny);
    const int bx2 = EffectTrunc(b.x - nx), by2 = EffectTrunc(b.y - ny);
    // The two triangles share the diagonal from the first corner at a to the second at b. From (0,
    // 0) to (10, 0) with half width 3, the corners are (0, 3), (0, -3), (10, 3) and (10, -3).
    DrawTriangleOrPoint(ax1, ay1, bx1, by1, bx2, by2, colour);
    DrawTriangleOrPoint(ax1, ay1, bx2, by2, ax2, ay2, colour);
}

void LazyEffectImages(int* handles, int count, const char* pattern, int first) {
    char name[128];
    for (int i = 0; i < count; ++i) {
        // A handle of -1 marks a picture not asked for yet, so the array must start out filled
        // with -1; other values are left alone, which makes repeated calls cheap.
        if (handles[i] != -1) continue;
        std::snprintf(name, sizeof name, pattern, first + i);
        LazyEffectImage(handles[i], name);
    }
}

// The range is tested before the cast, because converting a double too large for an int is
// undefined.
int Strength(double v) { return v <= 0.0 ? 0 : (v >= 255.0 ? 255 : static_cast<int>(v)); }

double SinTurns(double turns) { return TableSin(turns * 2.0 * std::numbers::pi); }
double CosTurns(double turns) { return TableCos(turns * 2.0 * std::numbers::pi); }

uint32_t Colour(int r, int g, int b) { return PackColor(r, g, b); }

double BodyHeight(const CharState& c) { return c.radius; }
