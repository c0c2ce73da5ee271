// Makes the game's generator give chosen values next: the xorshift state is
// solved backwards so that the next (up to four) NextRandom calls return
// exactly the given words.
#pragma once

#include "core/random.h"

#include <cstdint>
#include <initializer_list>
#include <stdexcept>
#include <vector>

namespace testing_items {
inline uint32_t UndoShiftLeft11(uint32_t v) { return v ^ (v << 11) ^ (v << 22); }
inline uint32_t UndoShiftRight8(uint32_t v) { return v ^ (v >> 8) ^ (v >> 16) ^ (v >> 24); }
inline uint32_t Fold19(uint32_t w) { return w ^ (w >> 19); }

// The state word x whose step, after the word w, gives `out`.
inline uint32_t SolveWord(uint32_t out, uint32_t w) { return UndoShiftLeft11(UndoShiftRight8(out ^ Fold19(w))); }

inline void FeedRandom(std::initializer_list<uint32_t> values) {
    std::vector<uint32_t> o(values);
    if (o.empty() || o.size() > 4) throw std::invalid_argument("one to four values");
    while (o.size() < 4) o.push_back(12345u + static_cast<uint32_t>(o.size()));
    XorshiftWords s;
    s.w = SolveWord(o[3], o[2]);
    s.x = SolveWord(o[0], s.w);
    s.y = SolveWord(o[1], o[0]);
    s.z = SolveWord(o[2], o[1]);
    XorshiftState = s;
}

// A value whose remainder by `modulus` is `remainder`.
inline uint32_t WithRemainder(uint32_t modulus, uint32_t remainder) { return modulus * 1000u + remainder; }
}  // namespace testing_items
