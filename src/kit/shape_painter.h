// Solid-colour spans for the shape routines.
#pragma once

#include "kit/draw_target.h"

#include <cstdint>

namespace kit {
class ShapePainter {
public:
    explicit ShapePainter(uint32_t colour);
    bool Active() const { return painter_.Active(); }
    int Width() const { return painter_.Target().width; }
    int Height() const { return painter_.Target().height; }
    // Clips [x0, x1) on row y to the target and paints it.
    void Span(long long x0, long long x1, long long y) const;
    void Dot(long long x, long long y) const { Span(x, x + 1, y); }
    // Asks for the target's pixels [x0, x1) on row y (inside the target) to be
    // fetched ahead of a Span over them.
    void Prefetch(int x0, int x1, int y) const {
        const uint32_t* row = painter_.Target().Row(y);
        __builtin_prefetch(row + x0, 1);
        __builtin_prefetch(row + x1 - 1, 1);
    }

private:
    Painter painter_;
    uint32_t colour_;
    uint32_t* row_;             // a target-wide scratch row …
    mutable int filled_ = 0;    // … holding the colour this far
    // Plain alpha blending onto an opaque unmasked target goes straight
    // through one-colour rows: the colour tinted, and the strength.
    bool solid_ = false;
    uint32_t tinted_ = 0;
    int strength256_ = 0;
};
}  // namespace kit
