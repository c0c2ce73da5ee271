/*
 * Draws a picture by one of two routes. Each Draw function logs its call first, so calls with bad
 * handles are logged too, then resolves the handle into a SourceView and returns -1 if that fails.
 * Unscaled draws go to Blit, which clips and copies texel for texel; the others work out target
 * corners and a map from target points back to texels for the mapped quad and triangle routines.
 * Stretched and turned draws also drop to Blit when the picture keeps its own size and is neither
 * turned nor mirrored.
 */
#include "kit/draw_graph.h"

#include "kit/draw_log.h"
#include "kit/draw_target.h"
#include "kit/texture_map.h"
#include "kit/turned_picture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace {
using kit::Point2;
using kit::SourceView;

// The unscaled copy: `src` with its top-left at (x, y), optionally mirrored.
void Blit(const SourceView& src, long long x, long long y, bool mirror) {
    kit::Painter painter(src.TexelAlpha());
    if (!painter.Active()) return;
    const KitSurface& target = painter.Target();
    // Clipped in 64 bits so that x + src.w cannot overflow. A picture 10 wide at x = -3 keeps
    // target columns 0 to 6, and its rows are read from texel x0 - x = 3.
    const long long x0 = std::max(x, 0LL), y0 = std::max(y, 0LL);
    const long long x1 = std::min(x + src.w, static_cast<long long>(target.width));
    const long long y1 = std::min(y + src.h, static_cast<long long>(target.height));
    if (x1 <= x0 || y1 <= y0) return;
    const int n = static_cast<int>(x1 - x0);
    uint32_t* scratch = kit::ScratchRow(n);
    // Mirrored or black-keyed rows must be rewritten texel by texel in the scratch row; other rows
    // are handed to the painter straight from the picture.
    const bool convert = mirror || src.kind == kit::SourceKind::KeyBlack;
    const bool opaque = src.kind == kit::SourceKind::Opaque && src.opaqueTexels;
    for (long long ty = y0; ty < y1; ++ty) {
        const uint32_t* row = src.Row(static_cast<int>(ty - y));
        uint32_t* direct = opaque && !mirror ? painter.DirectRow(static_cast<int>(x0), static_cast<int>(ty)) : nullptr;
        if (direct) {
            // The direct row can be null, in which case the branches below take over. The copy is
            // a memmove because source and destination may overlap if the picture shares its
            // pixels with the target.
            std::memmove(direct, row + (x0 - x), static_cast<size_t>(n) * 4);
        } else if (!convert) {
            painter.Row(static_cast<int>(x0), static_cast<int>(ty), row + (x0 - x), n);
        } else {
            for (int i = 0; i < n; ++i) {
                // Column within the picture before mirroring: with width 10 and x = -3, i = 0
                // gives 3, which mirrored reads texel 6.
                const long long sx = x0 - x + i;
                const uint32_t t = row[mirror ? src.w - 1 - sx : sx];
                scratch[i] = src.kind == kit::SourceKind::KeyBlack ? kit::KeyTexel(t) : t;
            }
            painter.Row(static_cast<int>(x0), static_cast<int>(ty), scratch, n);
        }
    }
}

// The parallelogram of the whole picture under the map from target points to texels.
void DrawMapped(const SourceView& src, const Point2 (&corners)[4], const kit::TexMap& map) {
    kit::Painter painter(src.TexelAlpha());
    kit::DrawMappedQuad(painter, src, corners, map);
}

// The turned picture, unlogged, from the resolved picture.
int RotatedAbout(double x, double y, double cx, double cy, double scale, double angle, const SourceView& src,
                 int mirror) {
    // TurnedPicture divides by the scale, so zero has to stop here; such calls draw nothing yet
    // return 0.
    if (!kit::AllFinite({x, y, cx, cy, scale, angle}) || scale == 0) return 0;
    if (scale == 1 && angle == 0 && !mirror && !kit::CurrentDrawState().bilinear) {
        // Pixel for pixel: the same pixels the general path would choose.
        Blit(src, kit::CeilToInt(x - cx - 0.5), kit::CeilToInt(y - cy - 0.5), false);
        return 0;
    }
    Point2 corners[4];
    kit::TexMap map;
    kit::detail::TurnedPicture(x, y, cx, cy, scale, angle, src.w, src.h, mirror, corners, map);
    DrawMapped(src, corners, map);
    return 0;
}
}  // namespace

// Fills in the corners clockwise from the picture's top-left (before turning or mirroring) and the
// inverse map. The scale must not be 0.
void kit::detail::TurnedPicture(double x, double y, double cx, double cy, double scale, double angle, int w, int h,
                                int mirror, Point2 (&corners)[4], TexMap& map) {
    // Upright (angle ±0): cos is 1 and sin the angle itself, sign of zero included.
    const bool upright = angle == 0 && DrawSetUpTrimmed();
    const double c = upright ? 1.0 : std::cos(angle), s = upright ? angle : std::sin(angle), m = mirror ? -1.0 : 1.0;
    // Picture point (px, py) → target: (x, y) + scale · R(angle) · (m·(px − cx), py − cy).
    const auto corner = [&](double px, double py) {
        const double ox = m * (px - cx), oy = py - cy;
        return Point2{x + scale * (ox * c - oy * s), y + scale * (ox * s + oy * c)};
    };
    corners[0] = corner(0.0, 0.0);
    corners[1] = corner(w, 0.0);
    corners[2] = corner(w, h);
    corners[3] = corner(0.0, h);
    // And back: target point → picture.
    map.ux = m * c / scale;
    map.uy = m * s / scale;
    map.vx = -s / scale;
    map.vy = c / scale;
    // The offsets make (x, y) map to (cx, cy). Upright at scale 2 with x = 100 and cx = 8, ux is
    // 0.5 and u0 is -42, so target 104 reads u = 10, two texels right of the centre.
    map.u0 = cx - map.ux * x - map.uy * y;
    map.v0 = cy - map.vx * x - map.vy * y;
}

int DrawGraphAt(int x, int y, int handle, int transparent) {
    kit::detail::LogGraphCall("at", handle, transparent, {x, y});
    SourceView src;
    if (!kit::ResolveSource(handle, transparent, src)) return -1;
    Blit(src, x, y, false);
    return 0;
}

int DrawGraphPart(int x, int y, int srcX, int srcY, int w, int h, int handle, int transparent, int mirror) {
    kit::detail::LogGraphCall("part", handle, transparent, {x, y, srcX, srcY, w, h, mirror});
    SourceView src;
    if (!kit::ResolveSource(handle, transparent, src)) return -1;
    // Clip the source rectangle to the picture, moving the destination along.
    const long long sx0 = std::max(srcX, 0), sy0 = std::max(srcY, 0);
    const long long sx1 = std::min(static_cast<long long>(srcX) + w, static_cast<long long>(src.w));
    const long long sy1 = std::min(static_cast<long long>(srcY) + h, static_cast<long long>(src.h));
    if (sx1 <= sx0 || sy1 <= sy0) return 0;
    // Blit mirrors within the width of the view it gets, so the part is cut out before it is
    // flipped.
    const SourceView part = src.Sub(static_cast<int>(sx0), static_cast<int>(sy0), static_cast<int>(sx1 - sx0),
                                    static_cast<int>(sy1 - sy0));
    // Mirrored, the part's left edge lands where the requested rectangle's right edge would.
    const long long dx = mirror ? static_cast<long long>(srcX) + w - sx1 : sx0 - srcX;
    Blit(part, x + dx, y + (sy0 - srcY), mirror != 0);
    return 0;
}

int DrawGraphStretched(int x1, int y1, int x2, int y2, int handle, int transparent) {
    kit::detail::LogGraphCall("stretched", handle, transparent, {x1, y1, x2, y2});
    SourceView src;
    if (!kit::ResolveSource(handle, transparent, src)) return -1;
    // Kept signed: a negative size mirrors or flips through the map's slope, and it cannot match
    // the picture's size below, so it never takes the plain copy.
    const double w = static_cast<double>(x2) - x1, h = static_cast<double>(y2) - y1;
    if (w == 0 || h == 0) return 0;
    if (w == src.w && h == src.h) {
        Blit(src, x1, y1, false);
        return 0;
    }
    kit::TexMap map;
    // Four texels stretched from x1 = 18 to x2 = 10 give ux = -0.5 and u0 = 9, so target 18 reads
    // u = 0 and target 10 reads u = 4.
    map.ux = src.w / w;
    map.uy = 0;
    map.u0 = -map.ux * x1;
    map.vx = 0;
    map.vy = src.h / h;
    map.v0 = -map.vy * y1;
    const Point2 corners[4] = {{double(x1), double(y1)}, {double(x2), double(y1)}, {double(x2), double(y2)},
                               {double(x1), double(y2)}};
    DrawMapped(src, corners, map);
    return 0;
}

int DrawGraphRotated(double x, double y, double scale, double angle, int handle, int transparent, int mirror) {
    kit::detail::LogGraphCall("rotated", handle, transparent, {mirror}, {x, y, scale, angle});
    SourceView src;
    if (!kit::ResolveSource(handle, transparent, src)) return -1;
    if (!kit::detail::DrawSetUpTrimmed() && !kit::ResolveSource(handle, transparent, src)) return -1;
    // Halved as doubles, so a picture 5 wide turns about 2.5, the middle of its centre texel.
    return RotatedAbout(x, y, src.w / 2.0, src.h / 2.0, scale, angle, src, mirror);
}

int DrawGraphRotatedAbout(double x, double y, double cx, double cy, double scale, double angle, int handle,
                          int transparent, int mirror) {
    kit::detail::LogGraphCall("rotatedAbout", handle, transparent, {mirror}, {x, y, cx, cy, scale, angle});
    SourceView src;
    if (!kit::ResolveSource(handle, transparent, src)) return -1;
    return RotatedAbout(x, y, cx, cy, scale, angle, src, mirror);
}

int DrawGraphQuad(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4, int handle, int transparent) {
    kit::detail::LogGraphCall("quad", handle, transparent, {x1, y1, x2, y2, x3, y3, x4, y4});
    SourceView src;
    if (!kit::ResolveSource(handle, transparent, src)) return -1;
    kit::Painter painter(src.TexelAlpha());
    if (!painter.Active()) return 0;
    const double w = src.w, h = src.h;
    const Point2 tl{double(x1), double(y1)}, tr{double(x2), double(y2)}, br{double(x3), double(y3)},
        bl{double(x4), double(y4)};
    const Point2 first[3] = {tl, tr, bl}, firstTex[3] = {{0, 0}, {w, 0}, {0, h}};
    const Point2 second[3] = {tr, br, bl}, secondTex[3] = {{w, 0}, {w, h}, {0, h}};
    kit::TexMap map;
    // Opposite corners add up to the same point exactly when the diagonals share a midpoint, as
    // with (0,0), (10,2), (13,12), (3,10). The sums are 64-bit because two ints could overflow.
    if (int64_t{x1} + x3 == int64_t{x2} + x4 && int64_t{y1} + y3 == int64_t{y2} + y4) {
        // A parallelogram (the strips of a turning page are) has one map for
        // both halves: one pass over its rows covers the same pixels.
        const Point2 corners[4] = {tl, tr, br, bl};
        if (kit::SolveTexMap(first, firstTex, map)) kit::DrawMappedQuad(painter, src, corners, map);
        return 0;
    }
    // The halves share the edge from top-right to bottom-left but have their own maps; one whose
    // map cannot be solved is left out without stopping the other.
    if (kit::SolveTexMap(first, firstTex, map)) kit::DrawMappedTriangle(painter, src, tl, tr, bl, map);
    if (kit::SolveTexMap(second, secondTex, map)) kit::DrawMappedTriangle(painter, src, tr, br, bl, map);
    return 0;
}
