// The mask screen's byte plane (640 × 480; 0 lets drawing pass, 1 blocks it).
#pragma once

#include <cstdint>
#include <vector>

namespace kit::detail {
struct MaskPlane {
    bool exists = false;
    bool inUse = false;
    std::vector<uint8_t> cells;   // row-major, screen sized while it exists
};
MaskPlane& GetMaskPlane();

// The plane when drawing to the back buffer is to be tested against it, else null.
const uint8_t* ActiveMaskPlane();
}  // namespace kit::detail
