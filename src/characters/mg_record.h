// Magic objects: the 128 short-lived things acting on a floor besides the
// characters (scrolls being cast, item effects, enemy shots, hit sparks,
// attacks, floor traps). They live in the DungeonSession's `mgs` table; the
// index 1 … 127 of a record is the object's identity everywhere (own-object
// lists, recent hits, the parameter of map effects that follow it). Index 0
// is never handed out.
#pragma once

#include <cstdint>

constexpr int kMgCount = 128;

struct MgRecord {
    int32_t type = 0;       // behaviour number; 0: free
    int32_t ownerCode = 0;  // owner character index plus a side class
    int32_t age = 0;        // frames since creation
    int32_t lifetime = 0;   // removed when age reaches it after an update
    uint8_t followOwner = 1;
    uint8_t held = 1;
    uint8_t barrier = 0;
    double power = 1.0;      // damage multiplier (some behaviours keep a state here)
    uint8_t trail = 0;
    uint8_t usePending = 0;  // the item use that made it is not paid for yet
    double direction = 0.0;  // heading in turns
    double x = -1.0, y = -1.0, z = -1.0;                     // position in cells, z the height
    double targetX = -1.0, targetY = -1.0, targetZ = -1.0;  // target point in cells
    double work1 = -1.0, work2 = -1.0, work3 = -1.0;        // free for the behaviour
};
