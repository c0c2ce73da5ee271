// Drawing graphics onto the current draw target under the current blend
// mode, strength and tint. `transparent` 1 draws with the picture's
// transparency (its alpha, or black left out for pictures without alpha);
// 0 draws it opaque. Invalid handles draw nothing and return -1.
#pragma once

#include <span>

// Top-left corner at (x, y).
int DrawGraphAt(int x, int y, int handle, int transparent);

// The picture with its top-left at each place in turn: the very pixels of one
// DrawGraphAt per place, in one pass over the target where the blending
// allows it (opaque copies blended faintly by alpha onto an opaque target).
struct GraphPlace {
    int x = 0, y = 0;
};
int DrawGraphAtEach(std::span<const GraphPlace> places, int handle, int transparent);

// The source rectangle (srcX, srcY, w, h) with its top-left at (x, y);
// mirror 1 flips it left to right.
int DrawGraphPart(int x, int y, int srcX, int srcY, int w, int h, int handle, int transparent, int mirror);

// Stretched onto [x1, x2) × [y1, y2); x2 < x1 mirrors, y2 < y1 flips.
int DrawGraphStretched(int x1, int y1, int x2, int y2, int handle, int transparent);

// The picture's centre placed at (x, y), scaled and turned by `angle`
// radians (positive turns clockwise on screen); mirror flips it left to
// right before it is turned.
int DrawGraphRotated(double x, double y, double scale, double angle, int handle, int transparent, int mirror);

// One picture at one scale centred on each place in turn, turned by the
// place's angle: the very pixels (and draw-log entries) of one
// DrawGraphRotated per place, in order, with one set-up for all. Upright
// places (glows thrown in rings and streams) sample each texel row once for
// all places that read the same columns.
struct GraphCentre {
    double x = 0, y = 0, angle = 0;
};
int DrawGraphRotatedEach(std::span<const GraphCentre> centres, double scale, int handle, int transparent, int mirror);

// The same about the picture point (cx, cy), which is placed at (x, y).
int DrawGraphRotatedAbout(double x, double y, double cx, double cy, double scale, double angle, int handle,
                          int transparent, int mirror);

// The picture mapped onto a quadrilateral; corners in the order of the
// picture's top-left, top-right, bottom-right and bottom-left. Drawn as two
// affine triangles (top-left, top-right, bottom-left) and (top-right,
// bottom-right, bottom-left).
int DrawGraphQuad(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4, int handle, int transparent);
