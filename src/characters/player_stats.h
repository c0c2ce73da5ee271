// The heroine's stat block: her base values with the effects of her rings and
// gear on top. It is a pure function of the heroine, the floor, the rings in
// use and the gear, so every change rebuilds it rather than patching it.
#pragma once

#include "characters/char_state_db.h"

#include <cstdint>

class DungeonSession;

constexpr int kBaseRingSlotCount = 3;   // rings that count, of the five places
constexpr int kElementBonusCount = 6;   // elements 1 … 6
constexpr int kStatusInflictCount = 10; // statuses 0 … 9
constexpr int kExtraDeployLimit = 15;

struct PlayerStats : CharStateDB {
    // How many of the ring places, from the first, are worn.
    int RingSlotCount = kBaseRingSlotCount;
    // Rate of the slow loss of fullness (the floor's value, scaled by rings).
    double HungerRate = 1.0;
    // Factor of the fullness a magic item costs.
    double MagicFullnessCost = 1.0;
    // Her action durations are divided by it; her top speed is 0.1 × it.
    double SpeedFactor = 1.0;
    // Her gain of speed a frame, and while paralysed.
    double Acceleration = 0.02;
    double ParalysedAcceleration = 0.005;
    // Factors of her maximum hit points and fullness.
    double HpFactor = 1.0;
    double FullnessFactor = 1.0;
    // Factors of values of her magic objects.
    double BasicAttackFactorA = 1.0;
    double BasicAttackFactorB = 1.0;
    // Regeneration: a step every 180 frames, or every 90 while she is low.
    uint8_t RegenSteady = 0;
    uint8_t RegenWhenSlow = 0;
    // Factor on the charges one item use costs (0.5 with the thrift ring).
    double ChargeCostFactor = 1.0;
    // Reveals of kinds 0, 1 and 2 applied to each new floor.
    uint8_t RevealOnEntry[3] = {};
    // Own magic objects that may already be in flight when she casts.
    uint8_t ExtraDeployCount = 0;
    // 1: a mine she takes up releases its stronger variant.
    uint8_t PickupBonusFlag = 0;
    // Extra elemental hits after her own, elements 1 … 6 (entry e - 1).
    double ElementBonus[kElementBonusCount] = {};
    // Chances of her hits to inflict statuses 0 … 9.
    uint8_t StatusInflict[kStatusInflictCount] = {};
    // Factors of the damage she takes, and of one kind of hit.
    double DamageTakenFactor = 1.0;
    double TakeHitFactor = 1.0;
    // Added strength of some of her magic objects.
    int MagicWaitBonus = 0;
    // At this fullness or above she takes FedDamageFactor of the damage.
    int FedThreshold = 999999;
    double FedDamageFactor = 1.0;
    // Below these fullness values her hits deal HungryAttackFactor.
    int HungryThreshold[2] = {};
    double HungryAttackFactor[2] = {1.0, 1.0};
    // Luck of enemy drops, and the chances of three extra drop outcomes.
    int Luck = 0;
    int HealDropChance[3] = {};
    // Whole-number factor of her damage, and extra value of weapon attacks.
    int AttackMultiplier = 1;
    double UseItemBonus = 0.0;

    bool operator==(const PlayerStats&) const = default;
};

// The one stat block of the heroine.
extern PlayerStats PlayerStatBlock;

// The base values of the current heroine (NOWCHARACTER) on the floor of
// `session` (null: none), before any ring or gear. The owner id is kept.
void InitPlayerStatBlock(PlayerStats& block, const DungeonSession* session);
// Rebuilds the block: base values, then the worn rings (RingSlots[0 …
// RingSlotCount - 1]) and the three gear slots in order, unless the session's
// heroine is down. With `adjust` and a heroine, her hit points and fullness
// are held to their new maxima (never raised).
void RecalcPlayerStats(PlayerStats& block, DungeonSession* session, bool adjust);
// The block for a ring list on the world map: the first RingSlotCount
// entries of `list` (-1 empty) become the worn rings, then the block is
// rebuilt without a session (once more when a ring added ring places).
void RecalcStatsFromItemList(PlayerStats& block, const int* list, int count);
// The block's start before the game runs: owner id -1, the base values with
// no session, then the rings and gear as they are.
void ResetPlayerStatBlock(PlayerStats& block);
