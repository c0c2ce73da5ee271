// A character's stats block: what an enemy ID's data (or the heroine's stat
// block) says about the character's elements, resistances and body. The
// character points to it and does not own it.
#pragma once

#include <cstdint>

constexpr int kElementCount = 9;      // elements 0 … 8
constexpr int kResistanceCount = 11;  // statuses 0 … 10, poison to drain

// Damage-range bytes are in 1/64: 64 takes a hit's damage whole.
constexpr uint8_t kDefaultDamageMin = 51;
constexpr uint8_t kDefaultDamageMax = 64;

struct CharStateDB {
    // An enemy's block holds its enemy ID; the heroine's a negative value.
    int ownerId = 0;
    // Per element: the range of the factor on the damage dealt, in 1/64.
    uint8_t elemAtkMin[kElementCount] = {64, 64, 64, 64, 64, 64, 64, 64, 64};
    uint8_t elemAtkMax[kElementCount] = {64, 64, 64, 64, 64, 64, 64, 64, 64};
    // Per element: the range of the factor on the damage taken, in 1/64.
    uint8_t dmgmin[kElementCount] = {51, 51, 51, 51, 51, 51, 51, 51, 51};
    uint8_t dmgmax[kElementCount] = {64, 64, 64, 64, 64, 64, 64, 64, 64};
    // Per status: resistance 0 … 255 (anger, sadness and drain 0 by default).
    uint8_t regist[kResistanceCount] = {90, 90, 90, 90, 90, 90, 90, 0, 0, 90, 0};
    // 1: walls do not stop the character; 1: it takes no part in pushing apart.
    uint8_t ignorewall = 0;
    uint8_t ignorecs = 0;
    // Resistance to being flung, and the share of a push.
    double weight = 1.0;
    // Sight: the target search radius and the re-check radius in cells, and
    // the weight of the facing difference in the sight test.
    double infl = 0.0;
    double infl2 = 0.0;
    double inflangledev = 0.0;
    // Body radius in cells; also the height of the body centre above z.
    double radius = 0.1;
    // 1: a hit also ends the character's own mines (magic types 6000 … 6999).
    uint8_t hitCancelsMagic = 0;
    // Values the enemy kinds read: hit points at spawn, three attack values
    // and three further values. Set by the block's owner.
    int maxhp = 0;
    int atk[3] = {};
    double dp[3] = {};

    bool operator==(const CharStateDB&) const = default;
};
