// A hash of one dive frame: every character's slot, position, state,
// action and hit points, and every live object's type and position. Two
// dives of the same stage give the same sequence.
#pragma once

#include "dungeon/session.h"

#include <cstddef>
#include <cstdint>

namespace testing_enemies {
inline void MixBytes(uint64_t& h, const void* p, size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
}

inline uint64_t DiveFrameHash(const DungeonSession& s) {
    uint64_t h = 1469598103934665603ull;
    for (int i = 0; i < kSessionCharacterCount; ++i) {
        const CharState* c = s.characters[i];
        if (!c) continue;
        const double v[3] = {c->x, c->y, c->z};
        const int w[4] = {i, c->state, c->actionCode, c->hp};
        MixBytes(h, v, sizeof v);
        MixBytes(h, w, sizeof w);
    }
    for (const MgRecord& r : s.mgs) {
        if (!r.type) continue;
        const double v[3] = {r.x, r.y, r.z};
        MixBytes(h, &r.type, sizeof r.type);
        MixBytes(h, v, sizeof v);
    }
    return h;
}
}  // namespace testing_enemies
