/*
 * Paints one-colour spans by the first route that fits. The constructor reads the draw state once
 * and decides whether the solid blend applies; Span then clips and tries that blend, a direct
 * fill, and last a prepared row handed to the Painter. State changed after construction does not
 * alter the solid choice.
 */
#include "kit/shape_painter.h"

#include "kit/blend_formula.h"
#include "kit/blend_stack.h"
#include "kit/mask_plane.h"
#include "kit/source_view.h"

#include <algorithm>

namespace kit {
ShapePainter::ShapePainter(uint32_t colour)
    : painter_(false), colour_(colour | 0xFF000000u), row_(ScratchRow(painter_.Target().width)) {
    const DrawState& state = CurrentDrawState();
    solid_ = state.mode == kBlendAlpha && state.strength > 0 && state.strength < 255 && !CurrentTargetHasAlpha() &&
             !detail::ActiveMaskPlane();
    if (!solid_) return;
    strength256_ = To256(state.strength);
    tinted_ = 0xFF000000u;
    for (int k = 0; k < 3; ++k) {
        // Shifts run 16, 8, 0, so tint[0] scales red, tint[1] green and tint[2] blue.
        const int shift = 16 - 8 * k;
        const int c = static_cast<int>(colour_ >> shift & 0xFF);
        tinted_ |= static_cast<uint32_t>(Scale256(c * To256(std::clamp(state.tint[k], 0, 255)))) << shift;
    }
}

void ShapePainter::Span(long long x0, long long x1, long long y) const {
    if (y < 0 || y >= Height()) return;
    x0 = std::max(x0, 0LL);
    x1 = std::min(x1, static_cast<long long>(Width()));
    if (x1 <= x0) return;
    const int n = static_cast<int>(x1 - x0);
    if (solid_) {
        BlendRowSolidAlpha(painter_.Target().Row(static_cast<int>(y)) + x0, n, tinted_, strength256_);
        return;
    }
    // Plain copies of the colour are a fill.
    if (uint32_t* direct = painter_.DirectRow(static_cast<int>(x0), static_cast<int>(y))) {
        std::fill(direct, direct + n, colour_);
        return;
    }
    // row_ is the shared ScratchRow buffer, so nothing else may write or grow it while this
    // painter is in use.
    if (n > filled_) {
        std::fill(row_ + filled_, row_ + n, colour_);
        filled_ = n;
    }
    painter_.Row(static_cast<int>(x0), static_cast<int>(y), row_, n);
}
}  // namespace kit
