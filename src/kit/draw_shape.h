// Shapes on the current draw target in a PackColor colour, under the current
// blend mode, strength and tint. Coordinates may lie far off the target.
#pragma once

#include <cstdint>
#include <span>

// From (x1, y1) towards (x2, y2), the end point left out; thickness above 1
// draws a band of that width.
int DrawLineShape(int x1, int y1, int x2, int y2, uint32_t colour, int thickness = 1);

// [x1, x2) × [y1, y2): (0, 0, 640, 480) covers the screen. filled 0 draws the
// outline of that rectangle.
int DrawRectShape(int x1, int y1, int x2, int y2, uint32_t colour, int filled);

// The disc 2r + 1 pixels across about the centre pixel (offsets within
// r + ½), or its outline.
int DrawCircleShape(int x, int y, int r, uint32_t colour, int filled);
int DrawEllipseShape(int x, int y, int rx, int ry, uint32_t colour, int filled);

// Filled: the pixels whose centres lie inside the triangle through the
// corner pixels' centres (left and top edges included); else the three edges.
int DrawTriangleShape(int x1, int y1, int x2, int y2, int x3, int y3, uint32_t colour, int filled);

// The filled quadrilateral through four corner pixels' centres in order
// around it: the pixels of the filled triangles (1, 2, 4) and (2, 3, 4), in
// one pass over its rows when it is strictly convex.
int DrawQuadShape(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4, uint32_t colour);

// Four corner pixels in order around a quadrilateral.
struct QuadCorners {
    int x[4], y[4];
};
// Several quadrilaterals of one colour: the same pixels as DrawQuadShape on
// each in turn, the rows of pieces that meet end to end (the segments of a
// ring) painted in one go.
int DrawQuadShapes(std::span<const QuadCorners> quads, uint32_t colour);

int DrawDot(int x, int y, uint32_t colour);
