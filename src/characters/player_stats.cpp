/*
 * Builds the heroine's stat block from fixed character values and then lets the worn rings and
 * gear change it. InitPlayerStatBlock starts from a fresh block and ApplyWornGear adds the
 * equipment, so repeated recalculation does not pile effects up. The rings and gear come from the
 * shared RingSlots and GearSlots, and the base values depend on NOWCHARACTER, so these must be
 * current before a recalculation.
 */
#include "characters/player_stats.h"

#include "characters/char_state.h"
#include "core/game_state.h"
#include "core/rounding.h"
#include "dungeon/session.h"
#include "items/equipment.h"
#include "items/gear_effects.h"

#include <algorithm>
#include <iterator>

namespace {
uint8_t ScaledByte(uint8_t value, double factor) { return static_cast<uint8_t>(value * factor); }

constexpr double kLeastFactor = 0.01;

// The worn rings, then the gear, in slot order. A ring value of 0 would
// leave a factor that kills her or divides by zero: each is held to 0.01.
void ApplyWornGear(PlayerStats& block) {
    // The count is taken before any ring is applied, so a place gained from a ring does not count
    // in this pass.
    const int worn = std::clamp(block.RingSlotCount, 0, kRingSlotCount);
    for (int i = 0; i < worn; ++i) ApplyGearEffect(RingSlots[i], block);
    for (const ItemHandle h : GearSlots) ApplyGearEffect(h, block);
    block.SpeedFactor = std::max(block.SpeedFactor, kLeastFactor);
    block.HpFactor = std::max(block.HpFactor, kLeastFactor);
    block.FullnessFactor = std::max(block.FullnessFactor, kLeastFactor);
}
}  // namespace

PlayerStats PlayerStatBlock = [] {
    PlayerStats block;
    ResetPlayerStatBlock(block);
    return block;
}();

// Everything but ownerId is reset, so values put into the block by hand do not outlast this call.
// Without a session, sight is 6 and the hunger rate 1.0.
void InitPlayerStatBlock(PlayerStats& block, const DungeonSession* session) {
    const int owner = block.ownerId;
    block = PlayerStats{};
    block.ownerId = owner;
    const bool morine = NOWCHARACTER == MORINE;
    block.hitCancelsMagic = morine ? 1 : 0;
    std::fill(std::begin(block.regist), std::end(block.regist), 0);
    // Morine takes less from plain hits, Keira from the elements.
    const int first = morine ? 0 : 1;
    const int last = morine ? 0 : kElementCount - 1;
    const double factor = morine ? 0.8 : 0.9;
    // For Morine the loop covers element 0 alone; otherwise it runs from 1 to the last element and
    // leaves 0 untouched.
    for (int e = first; e <= last; ++e) {
        block.dmgmin[e] = ScaledByte(block.dmgmin[e], factor);
        block.dmgmax[e] = ScaledByte(block.dmgmax[e], factor);
    }
    block.weight = morine ? 1.0 : 0.911;
    block.SpeedFactor = morine ? 1.0 : 0.87;
    block.Acceleration = morine ? 0.02 : 0.007;
    block.ParalysedAcceleration = block.Acceleration * 0.25;
    // Her sight follows the floor's darkness; her hunger the floor's rate.
    const int sight = session ? session->sightRanges[3] : 6;
    block.infl = sight;
    block.infl2 = 1.35 * sight;
    block.inflangledev = 2.6;
    block.radius = 0.15;
    block.HungerRate = session ? session->mp_reducerate : 1.0;
}

void RecalcPlayerStats(PlayerStats& block, DungeonSession* session, bool adjust) {
    InitPlayerStatBlock(block, session);
    Player* heroine = session ? session->player : nullptr;
    // A heroine at 0 hp keeps the bare values; with no heroine at hand the gear still counts.
    if (!heroine || heroine->hp > 0) ApplyWornGear(block);
    if (adjust && heroine) {
        // Lowers hp and fullness to the new limits but does not raise them: with maxHp 100 and
        // factor 0.5, 80 hp becomes 50 and 30 stays 30.
        heroine->hp = std::min(heroine->hp, TruncToInt(heroine->maxHp * block.HpFactor));
        heroine->Fullness = std::min(heroine->Fullness, TruncToInt(heroine->MaxFullness * block.FullnessFactor));
    }
}

void RecalcStatsFromItemList(PlayerStats& block, const int* list, int count) {
    // A ring that adds ring places is applied once more with them.
    for (int round = 0; round < 2; ++round) {
        // Uses the ring places known before this round. With 2 places and a ring that adds one,
        // the first round ends at 3, above 2, so the second takes three entries from the list.
        const int n = std::clamp(block.RingSlotCount, 0, kRingSlotCount);
        std::fill(std::begin(RingSlots), std::end(RingSlots), -1);
        // A null list takes nothing, which leaves the ring slots emptied by the fill above.
        const int take = list ? std::min(count, n) : 0;
        for (int i = 0; i < take; ++i) {
            if (list[i] != -1) RingSlots[i] = list[i];
        }
        InitPlayerStatBlock(block, nullptr);
        ApplyWornGear(block);
        if (n >= std::clamp(block.RingSlotCount, 0, kRingSlotCount)) break;
    }
}

void ResetPlayerStatBlock(PlayerStats& block) {
    // Set first, because InitPlayerStatBlock carries the owner over.
    block.ownerId = -1;
    InitPlayerStatBlock(block, nullptr);
    ApplyWornGear(block);
}
