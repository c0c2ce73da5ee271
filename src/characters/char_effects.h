// Small shared helpers of the character code: the repeatable random table,
// map effects at a character, and the status and hit sounds.
#pragma once

#include "characters/char_state.h"
#include "core/random.h"

class StSound;

// RandomTable[k mod 128], with a non-negative remainder for negative k.
inline int RandomTableAt(long long k) {
    const long long m = k % kRandomTableSize;
    return RandomTable[m < 0 ? m + kRandomTableSize : m];
}

// k mod n as a non-negative remainder (n > 0).
inline int PositiveMod(long long k, int n) {
    const long long m = k % n;
    return static_cast<int>(m < 0 ? m + n : m);
}

// A sound of the effect pool, looked up by name on first use.
class NamedSound {
public:
    explicit constexpr NamedSound(const char* name) : name_(name) {}
    StSound* Get();
    // Requested at x for the end of the frame.
    void Request(double x);
    // Played when (x, y) is within the heroine's hearing.
    void PlayNear(double x, double y);

private:
    const char* name_;
    StSound* sound_ = nullptr;
    bool looked_ = false;
};

// A map effect at the character's position (its z unless a height is given).
void PlaceEffectAt(DungeonSession* session, const CharState& c, int group, int type, int parameter, int delay,
                   bool skippable);
