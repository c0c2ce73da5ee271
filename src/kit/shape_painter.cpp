#include "kit/shape_painter.h"

#include "kit/source_view.h"

#include <algorithm>

namespace kit {
ShapePainter::ShapePainter(uint32_t colour)
    : painter_(false), colour_(colour | 0xFF000000u), row_(ScratchRow(painter_.Target().width)) {}

void ShapePainter::Span(long long x0, long long x1, long long y) const {
    if (y < 0 || y >= Height()) return;
    x0 = std::max(x0, 0LL);
    x1 = std::min(x1, static_cast<long long>(Width()));
    if (x1 <= x0) return;
    const int n = static_cast<int>(x1 - x0);
    if (n > filled_) {
        std::fill(row_ + filled_, row_ + n, colour_);
        filled_ = n;
    }
    painter_.Row(static_cast<int>(x0), static_cast<int>(y), row_, n);
}
}  // namespace kit
