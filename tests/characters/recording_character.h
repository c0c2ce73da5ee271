// A test character that notes the hits it takes and counts every one.
#pragma once

#include "support/test_character.h"

#include <vector>

struct TakenHit {
    int mgIndex;
    int damage;
    double impact;
    int cooldown;
};

class RecordingCharacter : public TestCharacter {
public:
    bool TakeHit(DungeonSession*, int mgIndex, int damage, int, double impact, double, double, double,
                 const uint8_t*, int cooldown) override {
        hits.push_back({mgIndex, damage, impact, cooldown});
        return true;
    }
    std::vector<TakenHit> hits;
};
