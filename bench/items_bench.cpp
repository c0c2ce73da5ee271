// What the bag operations cost: one million random items added to and
// removed from the current bag (stacking, gear slots, charge clamping).
#include "core/random.h"
#include "items/equipment.h"
#include "items/item_lists.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <iterator>

namespace {
// Each iteration empties the bag and the gear slots, then makes a million random additions and
// removals. The table and the seed are set once, before the loop, so later iterations carry on the
// random sequence instead of repeating it.
constexpr int kOperations = 1000000;
constexpr int kKinds = 300;

void FillTable() {
    ClearItemTable();
    for (int i = 0; i < kKinds; ++i) {
        ItemRecord& r = ItemTable[i];
        // The bands alternate: records 0, 1 and 2 get IDs 100, 10001 and 20002, and only the first
        // band has charges.
        const int band = i % 3;
        r.id = band == 0 ? 100 + i : band == 1 ? 10000 + i : 20000 + i;
        if (band == 0) {
            r.chargeDivisor = 4;
            r.maxCharges = 12;
        }
    }
    ItemCount = kKinds;
}

void BM_BagAddRemove(benchmark::State& state) {
    FillTable();
    SeedRandomFrom(1234u);
    for (auto _ : state) {
        std::fill(std::begin(HomeInventory), std::end(HomeInventory), ItemSlot{});
        std::fill(std::begin(GearSlots), std::end(GearSlots), -1);
        int moved = 0;
        for (int i = 0; i < kOperations; ++i) {
            const uint32_t r = NextRandom();
            // The remainder by 13 gives 0 to 12 charges, matching the consumables' maximum of 12.
            const ItemHandle h = static_cast<int>(r % kKinds) * kChargesPerRecord + static_cast<int>((r >> 16) % 13);
            const int count = 1 + static_cast<int>((r >> 24) % 5);
            moved += (r & 0x100) ? AddItemToBag(h, count) : RemoveItemFromBag(SetItemCharges(h, h % 64), count);
        }
        benchmark::DoNotOptimize(moved);
    }
    state.SetItemsProcessed(state.iterations() * kOperations);
}
}  // namespace

BENCHMARK(BM_BagAddRemove)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
