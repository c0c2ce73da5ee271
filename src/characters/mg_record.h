// One magic object: whatever acts on a floor apart from the characters
// themselves (scrolls being cast, item effects, enemy shots, hit sparks, the
// heroine's attacks, floor traps). The session holds 128 of them; the index
// 1-127 is the object's identity everywhere, and record 0 stays free.
#pragma once

#include <cstdint>

constexpr int kMgCount = 128;

struct MgRecord {
    int32_t type = 0;       // behaviour number; 0 = free
    int32_t ownerCode = 0;  // owner character and side class
    int32_t age = 0;        // frames since creation, 0 at the first update
    int32_t lifetime = 0;   // removed when age reaches it after an update
    uint8_t followOwner = 1;  // moved onto the owner before each update
    uint8_t held = 1;         // target follows the owner's aim ("seek" for class 0x20000)
    uint8_t barrier = 0;      // 1 struck by the other side, 2 by any other owner
    double power = 1.0;       // damage multiplier (some behaviours keep a state)
    uint8_t trail = 0;        // element trail behind the object
    uint8_t usePending = 0;   // the item use that made it is not paid yet
    double direction = 0.0;   // heading in turns
    double x = -1.0, y = -1.0, z = -1.0;
    double targetX = -1.0, targetY = -1.0, targetZ = -1.0;
    double work1 = -1.0, work2 = -1.0, work3 = -1.0;  // free for the behaviour
};
