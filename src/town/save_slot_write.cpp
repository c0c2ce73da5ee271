// Building the slot and general files' bytes.
#include "core/game_state.h"
#include "items/equipment.h"
#include "items/item_lists.h"
#include "town/known_recipes.h"
#include "town/play_records.h"
#include "town/recipes.h"
#include "town/ring_carry_list.h"
#include "town/save_draws.h"
#include "town/save_scrambler.h"
#include "town/save_slot_codec.h"

#include <algorithm>

using namespace save_format;

SaveSlotWriteSwitches SaveSlotTestSwitches;

namespace {

struct Out {
    std::vector<uint8_t> bytes;
    // Keeps the low eight bits. Masked counts rely on this, since count plus draw may pass 255 and
    // the reader subtracts modulo 256.
    void Put(uint32_t b) { bytes.push_back(static_cast<uint8_t>(b)); }
    void Put16(uint32_t v) {
        Put(v >> 8);
        Put(v & 0xFF);
    }
    void Checks(int n) {
        for (int i = 0; i < n; ++i) Put(DrawCheckByte());
    }
    // An item as ID high, ID low, charges; its 16-bit ID.
    int PutItem(ItemHandle h) {
        // The masked ID is returned so that the caller reseeds with the very value the reader
        // rebuilds from two bytes. Reseeding with a wider ID would put the two sides out of step.
        const int id = ItemIdOf(h) & 0xFFFF;
        Put16(static_cast<uint32_t>(id));
        Put(static_cast<uint32_t>(HandleCharges(h)));
        return id;
    }
};

// Written without draws, so it can be read before the generator is seeded. An hour is 216000
// frames, and t stays below kPlayTimeWrap, which keeps the hours at 99 or less.
void PutHead(Out& out, int t) {
    for (uint8_t b : SaveName) out.Put(b);
    out.Put(static_cast<uint32_t>(t / 216000));
    out.Put(static_cast<uint32_t>(t % 216000 / 3600));
    out.Put(static_cast<uint32_t>(t % 3600 / 60));
    out.Put(static_cast<uint32_t>(t % 60));
    out.Put(kSlotMarker);
    out.Put(SaveSlotTestSwitches.version);
    out.Put16(0);
    out.Put16(static_cast<uint32_t>(GameArea + 32767) & 0xFFFF);
}

// Mirrors ReadFlagsAndCounters draw for draw, including the extra step after a set flag.
void PutFlagsAndCounters(Out& out) {
    SaveFlagPairs pairs;
    DrawSaveFlagPairs(pairs);
    for (int i = 0; i < kStoryFlagCount; ++i) {
        const int pair = (pairs.start + i) % 200;
        if (GFB[i]) {
            out.Put(pairs.set[pair]);
            NextSaveScrambler();
        } else {
            out.Put(pairs.clear[pair]);
        }
    }
    for (uint32_t modulus : kFlagChecks) out.Put(NextSaveScrambler() % modulus);
    for (int i = 0; i < kStoryCounterCount; ++i) {
        int table[16];
        DrawSaveCounterTable(table);
        // The clamped value indexes the 16 entries of the table, and the table entry is what gets
        // stored.
        int value = std::clamp<int>(GFC[i], 0, 15);
        // Counter 20 is held to 1 at most unless the switch is off.
        if (i == 20 && SaveSlotTestSwitches.holdHeroine) value = std::min(value, 1);
        out.Put(static_cast<uint32_t>(table[value]));
    }
}

void PutGearAndRings(Out& out) {
    out.Put(static_cast<uint32_t>(std::clamp(MiniMapMode, 0, 2) + kSettingAddend));
    for (int slot = 0; slot < kGearSlotCount; ++slot) {
        const ItemHandle h = GearSlots[slot];
        // An item of ID 0 without charges would read back as an empty slot.
        if (h < 0 || ItemIdOf(h) < 0 || ((ItemIdOf(h) & 0xFFFF) == 0 && HandleCharges(h) == 0)) {
            out.Put16(0);
            out.Put(0);
            // Must match the reader's skip for the same slot, or the gear check byte fails.
            for (int k = 0; k < GearSkipCount(slot); ++k) NextSaveScrambler();
            continue;
        }
        const int id = out.PutItem(h);
        ReseedAfterGear(id, HandleCharges(h));
    }
    out.Checks(1);
    // Counts the leading run of usable rings. The first empty or invalid entry ends it, so rings
    // behind a gap are not saved. The limit is tested before the entry is read.
    int rings = 0;
    while (rings < kMaxSlotRings && RingCarryList[rings] >= 0 && ItemIdOf(RingCarryList[rings]) >= 0) ++rings;
    out.Put(static_cast<uint32_t>(rings + kRingAddend));
    for (int i = 0; i < rings; ++i) {
        const int id = out.PutItem(RingCarryList[i]);
        ReseedAfterRing(id, HandleCharges(RingCarryList[i]));
    }
    out.Checks(kRingCheckRun);
}

void PutHomeAndRecipes(Out& out) {
    // The cap changes the global itself, while a negative amount is stored as 0 and left alone in
    // memory. The capped 999999 fits in three bytes: 15, 66, 63.
    if (HomeMoney >= kHomeMoneyCap) HomeMoney = kHomeMoneyCap;
    const int money = std::max(HomeMoney, 0);
    out.Put(static_cast<uint32_t>(money) >> 16);
    out.Put16(static_cast<uint32_t>(money) & 0xFFFF);
    ReseedAfterMoney(money);
    int home = 0;
    while (home < kBagSize && HomeInventory[home].handle >= 0 && ItemIdOf(HomeInventory[home].handle) >= 0) ++home;
    out.Put16(static_cast<uint32_t>(home));
    for (int i = 0; i < home; ++i) {
        const ItemSlot& slot = HomeInventory[i];
        const int id = out.PutItem(slot.handle);
        // The draw has to precede the reseed, as in ReadHome. The sum may wrap in Put.
        out.Put(slot.count + NextSaveScrambler() % kHomeCountModulus);
        ReseedAfterHomeEntry(id, HandleCharges(slot.handle), slot.count);
    }
    out.Checks(kHomeCheckRun);
    // Used both for the count and for the loop below. If the two differed, the reader would take
    // recipe bytes for statistics or the reverse. The index is tested before RecipeTable is
    // touched.
    auto saved = [](const KnownRecipe& k) {
        return k.recipe >= 0 && k.recipe < RecipeCount && !RecipeTable[k.recipe].notSaved;
    };
    // The list ends at its first negative recipe. Entries before that which fail the filter are
    // skipped without a draw.
    int listed = 0;
    while (listed < kKnownRecipeCount && KnownRecipeList[listed].recipe >= 0) ++listed;
    out.Put16(static_cast<uint32_t>(std::count_if(KnownRecipeList, KnownRecipeList + listed, saved)));
    for (int i = 0; i < listed; ++i) {
        const KnownRecipe& k = KnownRecipeList[i];
        if (!saved(k)) continue;
        const int a = k.countAKnown ? 1 : 0;
        const int b = k.countBKnown ? 1 : 0;
        // At most 252 + 3 = 255, so the byte never wraps and the reader can subtract directly.
        out.Put(NextSaveScrambler() % kRecipeFlagModulus + static_cast<uint32_t>(2 * a + b));
        const int id = RecipeTable[k.recipe].id;
        out.Put16(static_cast<uint32_t>(id));
        ReseedAfterRecipe(id, a, b);
    }
}

void PutStatisticsAndVisits(Out& out) {
    // The version written in the head decides the length here, and the reader makes the same
    // choice from that byte.
    const int stats = SaveSlotTestSwitches.version == kSlotOldVersion ? kPlayStatCount - 1 : kPlayStatCount;
    for (int i = 0; i < stats; ++i) {
        out.Put16(PlayStatistics[i] >> 16);
        out.Put16(PlayStatistics[i] & 0xFFFF);
        ReseedAfterStatistic(PlayStatistics[i]);
    }
    out.Checks(kSaveCheckRun);
    // A zero ends the list, so entries after one are not saved. The list follows the check bytes
    // and takes no draws.
    int visited = 0;
    while (visited < kVisitedDungeonCount && VisitedDungeonList[visited] != 0) ++visited;
    out.Put(static_cast<uint32_t>(visited));
    for (int i = 0; i < visited; ++i) out.Put(VisitedDungeonList[i]);
}

}  // namespace

int SavedPlayTime() {
    // Adding in 64 bits avoids overflow before the wrap. 21599999 becomes 0, and a negative sum is
    // folded up, so -1 becomes 21599998.
    const int64_t t = (static_cast<int64_t>(PlayTimeBase) + SceneFrameCount) % kPlayTimeWrap;
    return static_cast<int>(t < 0 ? t + kPlayTimeWrap : t);
}

std::vector<uint8_t> BuildSaveSlotBytes() {
    Out out;
    out.bytes.reserve(1024);
    // Taken once, so the head and the seed agree. The reader has just the head's time to seed
    // from.
    const int t = SavedPlayTime();
    PutHead(out, t);
    SeedFromPlayTime(static_cast<uint32_t>(t));
    PutFlagsAndCounters(out);
    PutGearAndRings(out);
    PutHomeAndRecipes(out);
    PutStatisticsAndVisits(out);
    // A member of a local is not moved implicitly on return, so without std::move the buffer would
    // be copied.
    return std::move(out.bytes);
}

// This file has no play time, so it starts from a seed that takes no argument. The count is at
// most 100 and fits in one byte.
std::vector<uint8_t> BuildGeneralSaveBytes() {
    Out out;
    SeedGeneralFile();
    int n = 0;
    while (n < kMaxGeneralEntries && TownStoreStock[n].handle >= 0 && ItemIdOf(TownStoreStock[n].handle) >= 0) ++n;
    out.Put(static_cast<uint32_t>(n));
    for (int i = 0; i < n; ++i) {
        const ItemSlot& slot = TownStoreStock[i];
        const int id = out.PutItem(slot.handle);
        out.Put(slot.count + NextSaveScrambler() % kStockCountModulus);
        ReseedAfterStockEntry(id, HandleCharges(slot.handle), slot.count);
    }
    out.Checks(kSaveCheckRun);
    return std::move(out.bytes);
}
