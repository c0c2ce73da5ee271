// One picture at one scale centred on many places, each turned its own way.
// Glows thrown in rings and streams and the sparks of hit bursts are drawn by
// the dozen: here the painter is made once for all. Upright places sample
// the texels a row reads (its columns depend only on where the row starts)
// once per texel row and blend them from there by the plain row blender, for
// every place that reads the same columns; turned ones blend texels gathered
// straight from the picture. Each row gets the pixels its own draw would
// have given.
#include "kit/draw_graph.h"
#include "kit/draw_log.h"
#include "kit/draw_state.h"
#include "kit/draw_target.h"
#include "kit/saturate.h"
#include "kit/source_view.h"
#include "kit/testing.h"
#include "kit/texel_fetch.h"
#include "kit/turned_picture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {
using kit::SourceView;
bool g_sampleOnce = true;

// More sampled texels than this are not kept (sampled per row instead).
constexpr int64_t kMostKeptTexels = 1 << 18;

// 16.16 fixed point as the mapped-picture rows take it.
int64_t ToFixed(double v) { return static_cast<int64_t>(kit::Clamp(v, kit::kTexelLimit) * 65536.0); }

// The texels of the walk from column fu by su (16.16) over n pixels along
// each texel row, kept per row from its first use while the walk stays the
// same. Positions outside the picture are held to its edges, as the nearest
// fetch of a mapped picture holds them.
class SampledRows {
public:
    explicit SampledRows(const SourceView& src) : src_(src) {}

    const uint32_t* Row(int64_t fu, int64_t su, int n, int64_t fv) {
        const int row = static_cast<int>(std::clamp<int64_t>(fv >> 16, 0, src_.h - 1));
        const bool keep = static_cast<int64_t>(n) * src_.h <= kMostKeptTexels;
        if (!keep) return Sample(fu, su, n, row, kit::ScratchRow(n));
        if (fu != fu_ || su != su_ || n != n_) {
            fu_ = fu, su_ = su, n_ = n;
            texels_.resize(static_cast<size_t>(n) * src_.h);
            filled_.assign(static_cast<size_t>(src_.h), 0);
        }
        uint32_t* out = texels_.data() + static_cast<size_t>(row) * n;
        if (!filled_[row]) {
            Sample(fu, su, n, row, out);
            filled_[row] = 1;
        }
        return out;
    }

private:
    const uint32_t* Sample(int64_t fu, int64_t su, int n, int row, uint32_t* out) {
        const uint32_t* texels = src_.Row(row);
        const int64_t last = fu + su * (n - 1), end = static_cast<int64_t>(src_.w) << 16;
        const bool inside = std::min(fu, last) >= 0 && std::max(fu, last) < end;
        if (!inside || (kit::FetchRowTexelsWide(texels, src_.w, fu, su, n, out) == 0 &&
                        kit::GatherTexelsWide(texels, src_.pitch, fu, 0, su, 0, n, out) == 0)) {
            const int64_t maxU = src_.w - 1;
            for (int i = 0; i < n; ++i, fu += su) out[i] = texels[std::clamp<int64_t>(fu >> 16, 0, maxU)];
        }
        if (src_.kind == kit::SourceKind::KeyBlack) std::transform(out, out + n, out, kit::KeyTexel);
        return out;
    }

    const SourceView& src_;
    int64_t fu_ = 0, su_ = 0;
    int n_ = -1;
    // Kept between calls (the kit draws from one thread), as its scratch row is.
    static inline std::vector<uint32_t> texels_;
    static inline std::vector<char> filled_;
};

// Nearest texels along a turned row with points outside held to the edges.
void SampleHeld(const SourceView& src, int64_t fu, int64_t fv, int64_t su, int64_t sv, int n, uint32_t* out) {
    for (int i = 0; i < n; ++i, fu += su, fv += sv) {
        const uint32_t t = src.Row(static_cast<int>(std::clamp<int64_t>(fv >> 16, 0, src.h - 1)))
                               [std::clamp<int64_t>(fu >> 16, 0, src.w - 1)];
        out[i] = src.kind == kit::SourceKind::KeyBlack ? kit::KeyTexel(t) : t;
    }
}

// Whether the places may share the set-up: not at the picture's own size
// (drawn unmapped), nearest texels, a picture apart from the target, and a
// blend that does not copy texels straight into it. Turned places also need
// a gathered blend (no mask) and a shrunk picture (fewer pixels than texels:
// the kit's texel shares would not serve them).
bool SharesSetUp(const SourceView& src, const kit::Painter& painter, double scale, bool turned) {
    if (!g_sampleOnce || !kit::detail::DrawSetUpTrimmed() || kit::CurrentDrawState().bilinear) return false;
    if (!std::isfinite(scale) || scale == 0 || scale == 1) return false;
    if (turned && (std::fabs(scale) >= 1 || !painter.Blender().gather || painter.Masked())) return false;
    if (src.w <= 0 || src.h <= 0 || painter.Blender().plainCopy) return false;
    const KitSurface& target = painter.Target();
    const uint32_t* first = target.pixels.data();
    const uint32_t* end = src.pixels + static_cast<ptrdiff_t>(src.h - 1) * src.pitch + src.w;
    return end <= first || src.pixels >= first + target.pixels.size();
}
}  // namespace

int DrawGraphRotatedEach(std::span<const GraphCentre> centres, double scale, int handle, int transparent, int mirror) {
    SourceView src;
    const bool found = kit::ResolveSource(handle, transparent, src);
    const kit::Painter painter(src.TexelAlpha());
    const bool turned = std::any_of(centres.begin(), centres.end(), [](const GraphCentre& c) { return c.angle != 0; });
    if (!found || !painter.Active() || !SharesSetUp(src, painter, scale, turned)) {
        int result = 0;
        for (const GraphCentre& c : centres)
            result = DrawGraphRotated(c.x, c.y, scale, c.angle, handle, transparent, mirror);
        return result;
    }
    SampledRows rows(src);
    const kit::RowBlender& blender = painter.Blender();
    kit::TexelWalk walk;
    walk.pixels = src.pixels;
    walk.pitch = src.pitch;
    walk.w = src.w;
    walk.keyBlack = src.kind == kit::SourceKind::KeyBlack;
    KitSurface& target = painter.Target();
    const double cx = src.w / 2.0, cy = src.h / 2.0;
    struct Span {
        int64_t fu, fv;   // the row's first texel, 16.16
        int y, x0, n;
    };
    static std::vector<Span> spans;   // kept between calls
    spans.reserve(static_cast<size_t>(target.height));
    for (const GraphCentre& c : centres) {
        kit::detail::LogGraphCall("rotated", handle, transparent, {mirror}, {c.x, c.y, scale, c.angle});
        if (!std::isfinite(c.x) || !std::isfinite(c.y) || !std::isfinite(c.angle)) continue;
        kit::Point2 corners[4];
        kit::TexMap map;
        kit::detail::TurnedPicture(c.x, c.y, cx, cy, scale, c.angle, src.w, src.h, mirror, corners, map);
        const int64_t stepU = ToFixed(map.ux), stepV = ToFixed(map.vx);
        const bool upright = c.angle == 0;
        // The rows' spans and first texels first, then the blends: the
        // scan's arithmetic does not wait on the blending between rows.
        spans.clear();
        kit::ScanConvexQuad(corners, target.width, target.height, [&](int y, int x0, int x1) {
            const double xc = x0 + 0.5, yc = y + 0.5;
            spans.push_back({ToFixed(map.u0 + map.ux * xc + map.uy * yc), ToFixed(map.v0 + map.vx * xc + map.vy * yc),
                             y, x0, x1 - x0});
        });
        for (const Span& r : spans) {
            if (upright) {
                painter.Row(r.x0, r.y, rows.Row(r.fu, stepU, r.n, r.fv), r.n);
            } else if (kit::detail::WalkInside(src, r.fu, r.fv, stepU, stepV, r.n, walk)) {
                blender.gather(target.Row(r.y) + r.x0, walk, r.n, blender.params);
            } else {
                uint32_t* texels = kit::ScratchRow(r.n);
                SampleHeld(src, r.fu, r.fv, stepU, stepV, r.n, texels);
                painter.Row(r.x0, r.y, texels, r.n);
            }
        }
    }
    return 0;
}

void kit::testing::SampleRowsOnce(bool on) { g_sampleOnce = on; }
