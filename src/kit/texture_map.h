// Texture-mapped triangles: the one path of every scaled, mirrored, turned or
// quad-mapped picture.
#pragma once

#include "kit/draw_target.h"
#include "kit/raster.h"
#include "kit/source_view.h"

namespace kit {
// Texel coordinates of a target point: u = u0 + ux·x + uy·y, v likewise.
struct TexMap {
    double u0 = 0, ux = 1, uy = 0;
    double v0 = 0, vx = 0, vy = 1;
};

// The affine map taking the screen triangle p onto the texel triangle t;
// false when p is degenerate.
bool SolveTexMap(const Point2 p[3], const Point2 t[3], TexMap& out);

// Fills the triangle with texels sampled through the map (nearest, or
// bilinear when the draw state asks).
void DrawMappedTriangle(const Painter& painter, const SourceView& src, Point2 a, Point2 b, Point2 c,
                        const TexMap& map);

// A parallelogram (corners in order around it) under one map.
void DrawMappedQuad(const Painter& painter, const SourceView& src, const Point2 (&corners)[4], const TexMap& map);

namespace detail {
// Whether draws take the set-up shortcuts (one resolve, no sin/cos upright);
// kit::testing::TrimDrawSetUp(false) turns them off to compare frames.
bool DrawSetUpTrimmed();
}  // namespace detail
}  // namespace kit
