// Texture-mapped triangles: the one path of every scaled, mirrored, turned or
// quad-mapped picture.
#pragma once

#include "kit/blend.h"
#include "kit/draw_target.h"
#include "kit/raster.h"
#include "kit/source_view.h"

#include <algorithm>
#include <cstdint>
#include <limits>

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
// The walk of n texels from (fu, fv) by (su, sv) (16.16) when every point
// lies inside the picture and every offset fits 32 bits; false otherwise.
inline bool WalkInside(const SourceView& src, int64_t fu, int64_t fv, int64_t su, int64_t sv, int n, TexelWalk& walk) {
    constexpr int64_t kTop = std::numeric_limits<int32_t>::max();
    const int64_t lastU = fu + su * (n - 1), lastV = fv + sv * (n - 1);
    const int64_t topU = std::max(fu, lastU), topV = std::max(fv, lastV);
    if (std::min(fu, lastU) < 0 || std::min(fv, lastV) < 0 || (topU >> 16) >= src.w || (topV >> 16) >= src.h ||
        topU > kTop || topV > kTop || src.pitch < 0 || (topV >> 16) * src.pitch + (topU >> 16) > kTop)
        return false;
    // Lane values are worked out modulo 2^32: those of points in use come out exact.
    walk.u = static_cast<int>(fu);
    walk.v = static_cast<int>(fv);
    walk.su = static_cast<int>(static_cast<uint32_t>(su));
    walk.sv = static_cast<int>(static_cast<uint32_t>(sv));
    return true;
}
// Whether draws take the set-up shortcuts (one resolve, no sin/cos upright);
// kit::testing::TrimDrawSetUp(false) turns them off to compare frames.
bool DrawSetUpTrimmed();
}  // namespace detail
}  // namespace kit
