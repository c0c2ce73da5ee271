// What the passes of the field renderer share: the view window of a frame
// and the projected picture calls.
#pragma once

#include "dungeon/field_view.h"

class DungeonSession;

struct FieldWindow {
    DungeonSession* session = nullptr;
    int xb = 0;        // first column and row of the window (camera cell − 8)
    int yb = 0;
    int planeX0 = 0;   // plane x of column 0's left edge, plane y of row 0's far edge
    int planeY0 = 0;
    bool blind = false;        // the heroine's darkness status darkens the floor
    bool heroineOnly = false;
    int X(int c) const { return planeX0 + 64 * c; }
    int Y(int r) const { return planeY0 + 64 * r; }
};

// A plane point at a height.
struct PlanePoint {
    double x, y, z;
};

// The picture on the quadrilateral of four projected plane points (its
// top-left, top-right, bottom-right, bottom-left), corners truncated.
void DrawPlaneQuad(int image, int transparent, PlanePoint a, PlanePoint b, PlanePoint c, PlanePoint d);
// The screen x of a projected plane point.
double ProjectedX(double x, double y, double z);
// A remainder that is never negative (n > 0).
inline int PositiveMod(long long a, int n) {
    const long long m = a % n;
    return static_cast<int>(m < 0 ? m + n : m);
}

void DrawGroundPasses(const FieldWindow& w);
void DrawRowPasses(const FieldWindow& w);
// The flat marks of a cell inside the floor (row pass A).
void DrawFloorMarks(const FieldWindow& w, int c, int r);
// The standing objects of a cell (row pass B).
void DrawStandingObjects(const FieldWindow& w, int c, int r);
