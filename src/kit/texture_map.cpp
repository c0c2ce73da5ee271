#include "kit/texture_map.h"

#include "kit/texel_fetch.h"
#include "kit/texel_shares.h"
#include "kit/testing.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace kit {
namespace {
constexpr double kFixedOne = 65536.0;
bool g_gatheredBlends = true;
bool g_uprightRows = true;
bool g_trimSetUp = true;

int64_t ToFixed(double v) { return static_cast<int64_t>(Clamp(v, kTexelLimit) * kFixedOne); }

// The steps i in [lo, hi) ⊆ [0, n) for which 0 ≤ first + step·i < limit.
void NarrowInside(int64_t first, int64_t step, int64_t limit, int n, int& lo, int& hi) {
    const int64_t last = first + step * (n - 1);
    if (first >= 0 && first < limit && last >= 0 && last < limit) return;   // the usual case: no division
    int64_t from = 0, to = n;
    if (step == 0) {
        if (first < 0 || first >= limit) to = 0;
    } else if (step > 0) {
        if (first < 0) from = (-first + step - 1) / step;
        to = first >= limit ? 0 : (limit - first + step - 1) / step;
    } else {
        const int64_t down = -step;
        to = first < 0 ? 0 : first / down + 1;
        if (first >= limit) from = (first - limit) / down + 1;
    }
    lo = static_cast<int>(std::clamp<int64_t>(std::max<int64_t>(from, lo), 0, n));
    hi = static_cast<int>(std::clamp<int64_t>(std::min<int64_t>(to, hi), lo, n));
}

using detail::WalkInside;

inline int64_t Hold(int64_t v, int64_t top) { return v < 0 ? 0 : (v > top ? top : v); }

// Nearest texels along a row, u and v in 16.16 fixed point and held to the
// picture. Only the few steps near the ends that fall outside need holding.
// (The view's fields are copied to locals: stores to `out` could otherwise
// alias them.)
void FetchNearest(const SourceView& src, int64_t fu, int64_t fv, int64_t su, int64_t sv, int n, uint32_t* out) {
    const uint32_t* const pixels = src.pixels;
    const int64_t pitch = src.pitch, maxU = src.w - 1, maxV = src.h - 1;
    int lo = 0, hi = n;
    NarrowInside(fu, su, (maxU + 1) << 16, n, lo, hi);
    NarrowInside(fv, sv, (maxV + 1) << 16, n, lo, hi);
    for (int i = 0; i < lo; ++i)
        out[i] = pixels[Hold((fv + sv * i) >> 16, maxV) * pitch + Hold((fu + su * i) >> 16, maxU)];
    int64_t pu = fu + su * lo, pv = fv + sv * lo;
    // A row that stays on one texel row (upright pictures, only scaled) reads
    // that row directly: sixteen at a time where the machine has AVX-512,
    // else through the eight-texel windows below; the same texels as a gather.
    if (sv == 0 && hi > lo && FetchRowTexelsWide(pixels + (pv >> 16) * pitch, src.w, pu, su, hi - lo, out + lo) > 0) {
        lo = hi;
    } else if (const int wide = sv == 0 ? 0 : GatherTexelsWide(pixels, pitch, pu, pv, su, sv, hi - lo, out + lo); wide > 0) {
        lo += wide;
        pu += su * wide;
        pv += sv * wide;
    }
    if (sv == 0 && hi > lo) {
        const uint32_t* row = pixels + (pv >> 16) * pitch;
        if (const int wide = FetchRowWide(row, maxU + 1, pu, su, hi - lo, out + lo); wide > 0) {
            lo += wide;
            pu += su * wide;
        }
        for (int i = lo; i < hi; ++i, pu += su) out[i] = row[pu >> 16];
    } else {
        for (int i = lo; i < hi; ++i, pu += su, pv += sv) out[i] = pixels[(pv >> 16) * pitch + (pu >> 16)];
    }
    for (int i = hi; i < n; ++i)
        out[i] = pixels[Hold((fv + sv * i) >> 16, maxV) * pitch + Hold((fu + su * i) >> 16, maxU)];
}

uint32_t TexelAt(const SourceView& src, int64_t x, int64_t y) {
    const uint32_t t = src.Row(static_cast<int>(std::clamp<int64_t>(y, 0, src.h - 1)))[std::clamp<int64_t>(x, 0, src.w - 1)];
    return src.kind == SourceKind::KeyBlack ? KeyTexel(t) : t;
}

// The four texels weighted by (256 − wx, wx) × (256 − wy, wy). Colours are
// weighted by their alpha too, so transparent texels (often black) do not
// darken the edges of what they surround.
uint32_t Filter(const uint32_t t[4], uint32_t wx, uint32_t wy) {
    const uint32_t w[4] = {(256 - wx) * (256 - wy), wx * (256 - wy), (256 - wx) * wy, wx * wy};
    uint64_t alpha = 0, sum[3] = {0, 0, 0};
    for (int k = 0; k < 4; ++k) {
        const uint64_t aw = static_cast<uint64_t>(w[k]) * (t[k] >> 24);
        alpha += aw;
        for (int c = 0; c < 3; ++c) sum[c] += aw * ((t[k] >> (16 - 8 * c)) & 0xFFu);
    }
    if (alpha == 0) return 0;
    uint32_t out = static_cast<uint32_t>((alpha + 32768) >> 16) << 24;
    for (int c = 0; c < 3; ++c) out |= static_cast<uint32_t>((sum[c] + alpha / 2) / alpha) << (16 - 8 * c);
    return out;
}

// Bilinear texels: the four neighbours of (u − ½, v − ½), edges repeated.
// Opaque draws read every texel as opaque.
void FetchBilinear(const SourceView& src, int64_t fu, int64_t fv, int64_t su, int64_t sv, int n, uint32_t* out) {
    fu -= 1 << 15;
    fv -= 1 << 15;
    const uint32_t forceOpaque = src.kind == SourceKind::Opaque ? 0xFF000000u : 0u;
    for (int i = 0; i < n; ++i, fu += su, fv += sv) {
        const int64_t x = fu >> 16, y = fv >> 16;
        const auto wx = static_cast<uint32_t>((fu & 0xFFFF) >> 8), wy = static_cast<uint32_t>((fv & 0xFFFF) >> 8);
        const uint32_t t[4] = {TexelAt(src, x, y) | forceOpaque, TexelAt(src, x + 1, y) | forceOpaque,
                               TexelAt(src, x, y + 1) | forceOpaque, TexelAt(src, x + 1, y + 1) | forceOpaque};
        out[i] = Filter(t, wx, wy);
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

namespace {
constexpr double kMaxShareTexels = 1 << 22;
// Working out a texel's share costs a few times what it saves a pixel.
constexpr double kPixelsPerShare = 4;

// Whether an additive or subtractive draw of about `area` pixels goes
// through texel shares: nearest texels, unmasked, onto an opaque target,
// from a picture apart from the target, with enough pixels to each texel.
bool UsesShares(const Painter& painter, const SourceView& src, double area, bool bilinear) {
    const RowBlender& blender = painter.Blender();
    if ((blender.mode != kBlendAdd && blender.mode != kBlendSubtract) || blender.destAlpha || painter.Masked() ||
        bilinear)
        return false;
    const KitSurface& target = painter.Target();
    const double texels = static_cast<double>(src.w) * src.h;
    if (texels > kMaxShareTexels || !(texels * kPixelsPerShare <= area) || texels > static_cast<double>(target.width) * target.height)
        return false;
    const uint32_t* first = target.pixels.data();
    return src.pixels + static_cast<ptrdiff_t>(src.h - 1) * src.pitch + src.w <= first ||
           src.pixels >= first + target.pixels.size();
}

// Upright pictures reuse fetched rows where at least this few texel rows
// cover each pixel row (magnified enough that rows repeat); elsewhere
// gathering beats fetching first.
constexpr double kMostReuse = 0.75;

// Writes the texels of one row span through the map.
class MappedSpans {
public:
    // area: about how many pixels the shape covers.
    MappedSpans(const Painter& painter, const SourceView& src, const TexMap& map, double area)
        : painter_(painter), src_(src), map_(map), row_(ScratchRow(painter.Target().width)),
          stepU_(ToFixed(map.ux)), stepV_(ToFixed(map.vx)), bilinear_(CurrentDrawState().bilinear),
          opaque_(src.kind == SourceKind::Opaque && src.opaqueTexels) {
        // Mapped pictures blend texels gathered straight from the picture where the machine can.
        if (g_gatheredBlends && !bilinear_ && !painter.Masked() && painter.Blender().gather) {
            walk_.pixels = src.pixels;
            walk_.pitch = src.pitch;
            walk_.w = src.w;
            walk_.keyBlack = src.kind == SourceKind::KeyBlack;
            gather_ = painter.Blender().gather;
            // Upright pictures (only scaled or mirrored) read the same
            // columns on every row: rows that land on the texel row before
            // them blend the texels fetched for it once more.
            upright_ = g_uprightRows && map.uy == 0 && map.vx == 0 && std::fabs(map.vy) <= kMostReuse;
        }
        if (!UsesShares(painter, src, area, bilinear_)) return;
        gather_ = nullptr;
        static std::vector<uint32_t> shares;   // kept between draws
        MakeTexelShares(src, painter.Blender().params, shares);
        shares_ = SourceView{shares.data(), src.w, src.w, src.h, SourceKind::Opaque, false};
        subtract_ = painter.Blender().mode == kBlendSubtract;
    }

    void operator()(int y, int x0, int x1) const {
        const double xc = x0 + 0.5, yc = y + 0.5;
        const double u = map_.u0 + map_.ux * xc + map_.uy * yc;
        const double v = map_.v0 + map_.vx * xc + map_.vy * yc;
        const int n = x1 - x0;
        if (shares_.pixels) {
            FetchNearest(shares_, ToFixed(u), ToFixed(v), stepU_, stepV_, n, row_);
            AddShares(painter_.Target().Row(y) + x0, row_, n, subtract_);
            return;
        }
        if (upright_ && UprightRow(y, x0, n, u, v)) return;
        if (gather_) {
            TexelWalk walk = walk_;
            if (WalkInside(src_, ToFixed(u), ToFixed(v), stepU_, stepV_, n, walk)) {
                gather_(painter_.Target().Row(y) + x0, walk, n, painter_.Blender().params);
                return;
            }
        }
        if (bilinear_) {
            FetchBilinear(src_, ToFixed(u), ToFixed(v), stepU_, stepV_, n, row_);
        } else if (uint32_t* direct = opaque_ ? painter_.DirectRow(x0, y) : nullptr) {
            FetchNearest(src_, ToFixed(u), ToFixed(v), stepU_, stepV_, n, direct);
            return;
        } else {
            FetchNearest(src_, ToFixed(u), ToFixed(v), stepU_, stepV_, n, row_);
            if (src_.kind == SourceKind::KeyBlack)
                for (int i = 0; i < n; ++i) row_[i] = KeyTexel(row_[i]);
        }
        painter_.Row(x0, y, row_, n);
    }

private:
    // The texels of the row fetched for the last span (the general path
    // below, without a gather), reused while a span starts at the same
    // column and point of the same texel row. False where the row would be
    // written straight into the target.
    bool UprightRow(int y, int x0, int n, double u, double v) const {
        const int64_t fu = ToFixed(u), fv = ToFixed(v);
        if (x0 != fetched_.x0 || n != fetched_.n || fu != fetched_.u || fv >> 16 != fetched_.texelRow) {
            FetchNearest(src_, fu, fv, stepU_, 0, n, row_);
            if (src_.kind == SourceKind::KeyBlack)
                for (int i = 0; i < n; ++i) row_[i] = KeyTexel(row_[i]);
            fetched_ = {x0, n, fu, fv >> 16};
        }
        painter_.Row(x0, y, row_, n);
        return true;
    }

    struct Fetched {
        int x0 = 0, n = -1;
        int64_t u = 0, texelRow = 0;
    };

    const Painter& painter_;
    const SourceView& src_;
    const TexMap& map_;
    uint32_t* row_;
    int64_t stepU_, stepV_;   // texel steps per pixel along a row, 16.16
    bool bilinear_, opaque_;
    SourceView shares_;       // the texels' shares, when the draw goes through them
    GatherBlendFn gather_ = nullptr;   // blending straight from the picture, when the draw can
    TexelWalk walk_;
    bool subtract_ = false;
    bool upright_ = false;
    mutable Fetched fetched_;   // what row_ holds, for upright pictures
};

double TriangleArea(Point2 a, Point2 b, Point2 c) {
    return std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
}

bool Drawable(const Painter& painter, const SourceView& src) { return painter.Active() && src.w > 0 && src.h > 0; }
}  // namespace

void DrawMappedTriangle(const Painter& painter, const SourceView& src, Point2 a, Point2 b, Point2 c,
                        const TexMap& map) {
    if (!Drawable(painter, src)) return;
    const KitSurface& target = painter.Target();
    ScanTriangle(a, b, c, target.width, target.height, MappedSpans(painter, src, map, TriangleArea(a, b, c)));
}

void DrawMappedQuad(const Painter& painter, const SourceView& src, const Point2 (&corners)[4], const TexMap& map) {
    if (!Drawable(painter, src)) return;
    const KitSurface& target = painter.Target();
    const double area = TriangleArea(corners[0], corners[1], corners[2]) + TriangleArea(corners[0], corners[2], corners[3]);
    ScanConvexQuad(corners, target.width, target.height, MappedSpans(painter, src, map, area));
}

void testing::UseGatheredBlends(bool on) { g_gatheredBlends = on; }
void testing::ReuseUprightRows(bool on) { g_uprightRows = on; }
void testing::TrimDrawSetUp(bool on) { g_trimSetUp = on; }
bool detail::DrawSetUpTrimmed() { return g_trimSetUp; }
}  // namespace kit
