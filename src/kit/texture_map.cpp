#include "kit/texture_map.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace kit {
namespace {
constexpr double kFixedOne = 65536.0;

int64_t ToFixed(double v) { return static_cast<int64_t>(ClampCoord(v) * kFixedOne); }

// Nearest texels along a row, u and v in 16.16 fixed point, held to the picture.
void FetchNearest(const SourceView& src, double u, double v, double du, double dv, int n, uint32_t* out) {
    int64_t fu = ToFixed(u), fv = ToFixed(v);
    const int64_t su = ToFixed(du), sv = ToFixed(dv);
    const int64_t maxU = src.w - 1, maxV = src.h - 1;
    if (sv == 0) {
        const uint32_t* row = src.Row(static_cast<int>(std::clamp<int64_t>(fv >> 16, 0, maxV)));
        for (int i = 0; i < n; ++i, fu += su) out[i] = row[std::clamp<int64_t>(fu >> 16, 0, maxU)];
        return;
    }
    for (int i = 0; i < n; ++i, fu += su, fv += sv) {
        const int64_t iu = std::clamp<int64_t>(fu >> 16, 0, maxU);
        const int64_t iv = std::clamp<int64_t>(fv >> 16, 0, maxV);
        out[i] = src.pixels[iv * src.pitch + iu];
    }
}

uint32_t TexelAt(const SourceView& src, int64_t x, int64_t y) {
    const uint32_t t = src.Row(static_cast<int>(std::clamp<int64_t>(y, 0, src.h - 1)))[std::clamp<int64_t>(x, 0, src.w - 1)];
    return src.kind == SourceKind::KeyBlack ? KeyTexel(t) : t;
}

uint32_t Mix(uint32_t a, uint32_t b, uint32_t w) {   // w 0 … 256 towards b
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const uint32_t ca = (a >> shift) & 0xFFu, cb = (b >> shift) & 0xFFu;
        out |= ((ca * (256 - w) + cb * w) >> 8) << shift;
    }
    return out;
}

// Bilinear texels: the four neighbours of (u − ½, v − ½), edges repeated.
void FetchBilinear(const SourceView& src, double u, double v, double du, double dv, int n, uint32_t* out) {
    int64_t fu = ToFixed(u - 0.5), fv = ToFixed(v - 0.5);
    const int64_t su = ToFixed(du), sv = ToFixed(dv);
    for (int i = 0; i < n; ++i, fu += su, fv += sv) {
        const int64_t x = fu >> 16, y = fv >> 16;
        const auto wx = static_cast<uint32_t>((fu & 0xFFFF) >> 8), wy = static_cast<uint32_t>((fv & 0xFFFF) >> 8);
        const uint32_t top = Mix(TexelAt(src, x, y), TexelAt(src, x + 1, y), wx);
        const uint32_t bottom = Mix(TexelAt(src, x, y + 1), TexelAt(src, x + 1, y + 1), wx);
        out[i] = Mix(top, bottom, wy);
    }
}
}  // namespace

bool SolveTexMap(const Point2 p[3], const Point2 t[3], TexMap& out) {
    const double ax = p[1].x - p[0].x, ay = p[1].y - p[0].y;
    const double bx = p[2].x - p[0].x, by = p[2].y - p[0].y;
    const double det = ax * by - bx * ay;
    if (!std::isfinite(det) || std::fabs(det) < 1e-12) return false;
    const double du1 = t[1].x - t[0].x, du2 = t[2].x - t[0].x;
    const double dv1 = t[1].y - t[0].y, dv2 = t[2].y - t[0].y;
    out.ux = (du1 * by - du2 * ay) / det;
    out.uy = (du2 * ax - du1 * bx) / det;
    out.vx = (dv1 * by - dv2 * ay) / det;
    out.vy = (dv2 * ax - dv1 * bx) / det;
    out.u0 = t[0].x - out.ux * p[0].x - out.uy * p[0].y;
    out.v0 = t[0].y - out.vx * p[0].x - out.vy * p[0].y;
    return AllFinite({out.u0, out.ux, out.uy, out.v0, out.vx, out.vy});
}

void DrawMappedTriangle(const Painter& painter, const SourceView& src, Point2 a, Point2 b, Point2 c,
                        const TexMap& map) {
    if (!painter.Active() || src.w <= 0 || src.h <= 0) return;
    const KitSurface& target = painter.Target();
    uint32_t* row = ScratchRow(target.width);
    const bool bilinear = CurrentDrawState().bilinear;
    ScanTriangle(a, b, c, target.width, target.height, [&](int y, int x0, int x1) {
        const double xc = x0 + 0.5, yc = y + 0.5;
        const double u = map.u0 + map.ux * xc + map.uy * yc;
        const double v = map.v0 + map.vx * xc + map.vy * yc;
        const int n = x1 - x0;
        if (bilinear) {
            FetchBilinear(src, u, v, map.ux, map.vx, n, row);
        } else {
            FetchNearest(src, u, v, map.ux, map.vx, n, row);
            if (src.kind == SourceKind::KeyBlack)
                for (int i = 0; i < n; ++i) row[i] = KeyTexel(row[i]);
        }
        painter.Row(x0, y, row, n);
    });
}

void DrawMappedQuad(const Painter& painter, const SourceView& src, const Point2 corners[4], const TexMap& map) {
    DrawMappedTriangle(painter, src, corners[0], corners[1], corners[3], map);
    DrawMappedTriangle(painter, src, corners[1], corners[2], corners[3], map);
}
}  // namespace kit
