/*
 * Keeps one plane for the whole program and hands out its cells only while drawing must be tested.
 */
#include "kit/mask_plane.h"

#include "kit/draw_target.h"

namespace kit::detail {
MaskPlane& GetMaskPlane() {
    static MaskPlane plane;
    return plane;
}

const uint8_t* ActiveMaskPlane() {
    const MaskPlane& plane = GetMaskPlane();
    if (!plane.exists || !plane.inUse || CurrentTargetScreen() != -2) return nullptr;
    return plane.cells.data();
}
}  // namespace kit::detail
