// What a save costs: the largest slot file built and decoded in memory, and
// a whole save with its sync on this machine's disk.
#include "core/game_state.h"
#include "items/equipment.h"
#include "items/item_lists.h"
#include "support/temp_game_folder.h"
#include "town/known_recipes.h"
#include "town/play_records.h"
#include "town/recipes.h"
#include "town/ring_carry_list.h"
#include "town/save_slot_codec.h"
#include "town/save_slots.h"
#include "town/slot_maintenance.h"

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {
// Every block at its largest: 10 rings, 900 home slots, 500 recipes, 80
// visited dungeons.
void FillLargestState() {
    ClearItemTable();
    // The four records get the IDs 1000 to 1003, and ItemCount grows with them.
    for (int i = 0; i < 4; ++i) ItemTable[ItemCount++].id = 1000 + i;
    for (int r = 0; r < kRecipeTableSize; ++r) {
        RecipeTable[r] = RecipeRecord{};
        RecipeTable[r].id = static_cast<uint16_t>(100 + r);
        RecipeTable[r].materialB.handle = 0;
    }
    RecipeCount = kRecipeTableSize;
    // The reset has to come before the fills below, or it could undo them.
    ResetGameProgress();
    std::fill(std::begin(GFB), std::end(GFB), 1);
    GearSlots[0] = 64;
    for (ItemHandle& h : RingCarryList) h = 128;
    // Slot 101 gets handle (101 % 4) * 64 = 64 and a second field of 1 + 101 % 99 = 3. That field
    // runs from 1 to 99, so it fits its byte and is never zero.
    for (int i = 0; i < kBagSize; ++i) HomeInventory[i] = {(i % 4) * 64, static_cast<uint8_t>(1 + i % 99)};
    for (int i = 0; i < kKnownRecipeCount; ++i) KnownRecipeList[i] = {static_cast<int16_t>(i), 1, 1};
    for (int i = 0; i < kVisitedDungeonCount; ++i) VisitedDungeonList[i] = static_cast<uint8_t>(i + 1);
}

void BM_SaveSlotCodec(benchmark::State& state) {
    FillLargestState();
    for (auto _ : state) {
        const std::vector<uint8_t> bytes = BuildSaveSlotBytes();
        // The list is emptied between the two halves, so the decoder does not start with the
        // entries that were just encoded. This small step is timed too.
        ClearKnownRecipes();
        const int code = DecodeSaveSlot(bytes.data(), bytes.size(), false);
        benchmark::DoNotOptimize(code);
        state.counters["bytes"] = static_cast<double>(bytes.size());
    }
}
BENCHMARK(BM_SaveSlotCodec)->Unit(benchmark::kMicrosecond);

void BM_SaveSlotWriteSync(benchmark::State& state) {
    // The folder object must outlive the loop, since the writes happen while it is in place. Each
    // pass writes slot 0 again.
    TempGameFolder folder;
    FillLargestState();
    CurrentSaveSlot = 0;
    for (auto _ : state) benchmark::DoNotOptimize(WriteSaveSlot());
    CurrentSaveSlot = 8;
}
BENCHMARK(BM_SaveSlotWriteSync)->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
