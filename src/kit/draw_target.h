// Where drawing goes and how it mixes: the current draw target (the back
// buffer or a drawable screen), the blend mode, strength and tint, the mask
// screen test, and the painter that every draw routine of the kit (pictures,
// shapes, text) writes its rows through.
#pragma once

#include "kit/blend.h"
#include "kit/surface.h"

#include <cstdint>

namespace kit {
// The state SetBlendMode, SetDrawTint and SetDrawBilinear leave for later drawing.
struct DrawState {
    int mode = kBlendNone;           // a blend mode number
    int strength = 255;              // 0 … 255
    int tint[3] = {255, 255, 255};   // red, green, blue, 0 … 255
    bool bilinear = false;           // scaled and turned pictures filter bilinearly
};
const DrawState& CurrentDrawState();

// The surface drawing goes to, and whether it keeps an alpha channel.
KitSurface& CurrentTarget();
bool CurrentTargetHasAlpha();
// -2 for the back buffer, else the drawable screen's handle.
int CurrentTargetScreen();

// Writes clipped rows of source texels onto the current target under the
// current state, skipping pixels the mask screen blocks.
class Painter {
public:
    // texelAlpha: the source rows' alpha bytes are coverage (else opaque).
    explicit Painter(bool texelAlpha);
    // False when nothing would change (strength 0): callers may skip work.
    bool Active() const { return blender_.fn != nullptr; }
    KitSurface& Target() const { return *target_; }
    // n texels onto row y from column x; the span must lie inside the target.
    void Row(int x, int y, const uint32_t* src, int n) const;
    // Where opaque texels (alpha 255) may be written straight into the
    // target instead of through Row, or null when blending or the mask
    // forbids it.
    uint32_t* DirectRow(int x, int y) const {
        return blender_.plainCopy && !mask_ ? target_->Row(y) + x : nullptr;
    }

    // How rows are blended, and whether the mask screen takes part.
    const RowBlender& Blender() const { return blender_; }
    bool Masked() const { return mask_ != nullptr; }

private:
    KitSurface* target_;
    const uint8_t* mask_;   // the mask plane when it applies, else null
    RowBlender blender_;
};

// Draws `src` (0xAARRGGBB, alpha = coverage) at (x, y) on the current draw
// target under the current blend mode, strength and tint; clipped to the target.
void BlitSurfaceToTarget(const KitSurface& src, int x, int y);
}  // namespace kit
