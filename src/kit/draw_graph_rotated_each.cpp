// One picture at one scale and angle centred on many places. Glows thrown in
// rings and streams are drawn by the dozen: here the painter is made once,
// and the texels a row reads (its columns depend only on where the row
// starts) are sampled once per texel row and blended from there by the plain
// row blender, for every place that reads the same columns. Each row gets
// the pixels its own draw would have given.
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
    std::vector<uint32_t> texels_;
    std::vector<char> filled_;
};

// Whether the places may share the set-up and sampled rows: upright, not at
// the picture's own size (drawn unmapped), nearest texels, a picture apart
// from the target, and a blend that does not copy texels straight into it.
bool SharesRows(const SourceView& src, const kit::Painter& painter, double scale, double angle) {
    if (!g_sampleOnce || !kit::detail::DrawSetUpTrimmed() || kit::CurrentDrawState().bilinear) return false;
    if (angle != 0 || !std::isfinite(scale) || scale == 0 || scale == 1) return false;
    if (src.w <= 0 || src.h <= 0 || painter.Blender().plainCopy) return false;
    const KitSurface& target = painter.Target();
    const uint32_t* first = target.pixels.data();
    const uint32_t* end = src.pixels + static_cast<ptrdiff_t>(src.h - 1) * src.pitch + src.w;
    return end <= first || src.pixels >= first + target.pixels.size();
}
}  // namespace

int DrawGraphRotatedEach(std::span<const GraphCentre> centres, double scale, double angle, int handle,
                         int transparent, int mirror) {
    SourceView src;
    const bool found = kit::ResolveSource(handle, transparent, src);
    const kit::Painter painter(src.TexelAlpha());
    if (!found || !painter.Active() || !SharesRows(src, painter, scale, angle)) {
        int result = 0;
        for (const GraphCentre& c : centres) result = DrawGraphRotated(c.x, c.y, scale, angle, handle, transparent, mirror);
        return result;
    }
    SampledRows rows(src);
    const KitSurface& target = painter.Target();
    const double cx = src.w / 2.0, cy = src.h / 2.0;
    for (const GraphCentre& c : centres) {
        kit::detail::LogGraphCall("rotated", handle, transparent, {mirror}, {c.x, c.y, scale, angle});
        if (!std::isfinite(c.x) || !std::isfinite(c.y)) continue;
        kit::Point2 corners[4];
        kit::TexMap map;
        kit::detail::TurnedPicture(c.x, c.y, cx, cy, scale, angle, src.w, src.h, mirror, corners, map);
        const int64_t stepU = ToFixed(map.ux);
        kit::ScanConvexQuad(corners, target.width, target.height, [&](int y, int x0, int x1) {
            const double xc = x0 + 0.5, yc = y + 0.5;
            const double u = map.u0 + map.ux * xc + map.uy * yc;
            const double v = map.v0 + map.vx * xc + map.vy * yc;
            const int n = x1 - x0;
            painter.Row(x0, y, rows.Row(ToFixed(u), stepU, n, ToFixed(v)), n);
        });
    }
    return 0;
}

void kit::testing::SampleRowsOnce(bool on) { g_sampleOnce = on; }
