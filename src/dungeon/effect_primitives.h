// Drawing routines shared by the map-effect renderer and the field renderer:
// colour and blend choices keyed by effect type numbers, and shapes laid out
// on the field's ground plane and pushed through the field view (rings and
// discs on the floor, a standing curtain, spinning floor quads, curved
// strands, a flickering bolt, a ball sinking into the floor, soft beams,
// polygons). Map positions are in cells; heights in the field view's height
// units; angles in radians unless said otherwise. None keeps state between
// calls, and none calls NextRandom.
#pragma once

#include <cstdint>

class DungeonSession;

// A screen coordinate or strength truncated toward zero, held inside the
// int range (not-a-number counts as the far negative end).
inline int EffectTrunc(double v) {
    if (!(v > -2.0e9 && v < 2.0e9)) return v > 0 ? 2000000000 : -2000000000;
    return static_cast<int>(v);
}

// Plane position of a map position (64 plane pixels a cell, the camera
// centre at the camera's plane point).
double EffectFlatX(double mapX);
double EffectFlatY(double mapY);
// Projects a map point at height h into vertex slot `slot` of the FieldView.
void ProjectMapPoint(int slot, double x, double y, double h);

// Additive (type mod 20 below 10, negative remainders included) or
// subtractive at the strength.
void SetTypeBlendAddSub(int type, int strength);
// Alpha or subtractive by the same rule.
void SetTypeBlendAlphaSub(int type, int strength);

// The element tints 0 … 8; other indexes leave the tint.
void SetElementColour(int index);
// The element digit of a type: the hundreds digit of (type mod 1000) for
// 2000 … 6999, else the units digit (both as non-negative digits).
int ElementDigit(int type);
// The tint of the type's element digit (digits 6 … 9 leave it).
void SetTypeElementColour(int type);
// The element colour index of the type's element digit (0 for 6 … 9).
int GetTypeElementCode(int type);
// 0 … 5 → 2, 5, 0, 4, 5, 1 and 6, 2, 7, 5, 1, 4; other inputs give 0.
int MapElementIndexA(int i);
int MapElementIndexB(int i);

// White half disc of radius r (cells) on the screen-downward side of (x, y)
// at height h, and a 40-unit upright rectangle on its diameter; under the
// caller's blend and tint.
void DrawHalfDiscCurtain(double x, double y, double h, double r);

// Three turning quads of the special-room circle pictures about the plane
// point (sx, sy): time t in frames, pulse in degrees, radius additions in
// plane pixels. Additive, tinted (137, 243, 212); resets blend and tint.
void DrawFloorSpinQuads(int sx, int sy, int t, double pulse, double r1, double r2, double r3);

// A flickering bolt of 8 segments from (x, y, h); see the source for the
// parameters. A scale of −1 takes the field scale at the start point.
void DrawJitteredFan(int seed, int triangleStrength, int glowStrength, int period, uint32_t colour, int blendMode,
                     int glowRed, int glowBlue, double scale, double x, double y, double h, double length,
                     double lift, double spread);

// n strands: arcs of radius r cells about (x, y, h) tilted by random angles
// plus angleOffset (degrees) times k1 and k2, from t0 over dt turns; white
// lines 2 thick under the caller's blend and tint.
void DrawCurvedStrands(int n, double x, double y, double h, double r, double k1, double k2, double t0, double dt,
                       double angleOffset);

// The colours and pictures of a special room's floor mark (types 150 … 156,
// 160 … 166, 170 … 172).
struct SpecialRoomColours {
    int a[3] = {255, 255, 255};
    int b[3] = {255, 255, 255};
    const int* images = nullptr;  // the room's picture table
    int imageCount = 0;
    double hover = 0.0;  // the mark's height this frame
};
// False (and nothing set) for the codes it does not list.
bool GetSpecialRoomColours(int type, SpecialRoomColours& out);
// The mark at cell (cellX, cellY) for a listed room code: glow, sparks, icon
// and pulse.
void DrawSpecialRoomGlow(int cellX, int cellY, int type, const SpecialRoomColours& colours);
// The whole mark; codes GetSpecialRoomColours does not list draw nothing.
void DrawPulsingGlow(int cellX, int cellY, int type);

// A ball of radius r (height units) centred at (x, y, h), cut where it
// sinks into the floor; nothing when h ≤ −r.
void DrawProjectedBall(uint32_t colour, double x, double y, double h, double r);

// A disc of r cells on the floor at (x, y), only over a room cell (30 … 299).
void DrawRoomFloorDisc(const DungeonSession& session, double x, double y, double r, uint32_t colour);

// A soft lens-shaped beam of n layers between vertex slots 0 and 1, from the
// outer colour and strength (first layer) toward the inner ones.
struct BeamColours {
    int outerR, outerG, outerB, outerStrength;
    int innerR, innerG, innerB, innerStrength;
    int blendMode;
};
void DrawBeamBetweenSlots(int n, const BeamColours& colours, double scale, double peak, double width);
// Projects (x1, y1, h1) and (x2, y2, h2) into slots 0 and 1 and draws the beam.
void DrawProjectedBeam(int n, const BeamColours& colours, double scale, double x1, double y1, double h1, double x2,
                       double y2, double h2, double peak, double width);
// n + 1 straight bands between two screen points, the first the widest.
void DrawSoftBand(int n, const BeamColours& colours, double scale, double x0, double y0, double x1, double y1,
                  double width);

// n ≥ 0: picture handle n on the quad of four points of the ellipse (rx, ry)
// about (cx, cy) turned by `rotation` turns, `filled` as transparency;
// n < 0: a white regular |n|-gon, outline (filled 0) or triangle fan.
void DrawPolygonOutline(int n, int filled, double rotation, double cx, double cy, double rx, double ry);
