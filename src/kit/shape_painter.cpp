#include "kit/shape_painter.h"

#include "kit/source_view.h"

#include <algorithm>

namespace kit {
ShapePainter::ShapePainter(uint32_t colour) : painter_(false) {
    const int w = painter_.Target().width;
    uint32_t* row = ScratchRow(w);
    std::fill(row, row + w, colour | 0xFF000000u);
    row_ = row;
}

void ShapePainter::Span(long long x0, long long x1, long long y) const {
    if (y < 0 || y >= Height()) return;
    x0 = std::max(x0, 0LL);
    x1 = std::min(x1, static_cast<long long>(Width()));
    if (x1 > x0) painter_.Row(static_cast<int>(x0), static_cast<int>(y), row_, static_cast<int>(x1 - x0));
}
}  // namespace kit
