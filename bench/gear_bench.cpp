// The gear screen's costs: one frame of its update and drawing on the
// consumables page over a full bag with A pressed every frame (sort and
// rebuild), and one rebuild of the heroine's stat block with three rings and
// three gear items. The generated placeholder pictures are used when the game
// folder has them.
#include "characters/player_stats.h"
#include "core/angle.h"
#include "core/game_state.h"
#include "core/graphic_tables.h"
#include "core/input_state.h"
#include "items/equipment.h"
#include "items/gear_view.h"
#include "kit/folders.h"
#include "kit/system.h"
#include "kit/testing.h"

#include "goals.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {
constexpr int kKinds = 300;

// Records of every band: consumables, rings (with effects) and materials.
void FillTable() {
    ClearItemTable();
    for (int i = 0; i < kKinds; ++i) {
        ItemRecord& r = ItemTable[i];
        const int band = i % 3;
        r.id = band == 0 ? 100 + i : band == 1 ? 10000 + i * 20 : 20000 + i;
        r.baseRank = r.rank = static_cast<uint8_t>(i % 5);
        r.icon = static_cast<uint8_t>(i % 100);
        std::snprintf(r.name, sizeof r.name, "アイテム%d", i);
        std::snprintf(r.desc1, sizeof r.desc1, "説明%d", i);
        if (band == 0) {
            r.chargeDivisor = 4;
            r.maxCharges = 12;
        }
    }
    ItemCount = kKinds;
}

void BM_GearScreenFrameSortingEveryFrame(benchmark::State& state) {
    state.SetLabel(bench_goals::kFrame);
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    kit::SetGameFolder(GAMEDATA_DIR);
    kit::testing::UseScriptedInput(true);
    if (StartKit() != 0) {
        state.SkipWithError("the kit did not start");
        return;
    }
    BuildSinCosTable();
    ReleaseAllResources();
    LoadUiGraphics(nullptr);
    FillTable();
    // 900 different entries, the bands mixed; two consumables in the gear.
    for (int n = 0; n < kBagSize; ++n) HomeInventory[kBagSize - 1 - n] = {(n % kKinds) * 64 + n / kKinds, 1};
    GearSlots[0] = HomeInventory[3 * 7].handle;
    GearSlots[1] = HomeInventory[3 * 20].handle;
    auto view = std::make_unique<GearView>();
    GameFloor = 20000;
    int clock = -1;
    UpdateGearScreen(*view, &clock);  // prepares
    GameFloor = 20001;
    view->openAmount[0] = 12;
    for (auto _ : state) {
        GameInput.ButtonsPrevious = 0;
        GameInput.ButtonsNow = BTN_A;
        UpdateGearScreen(*view, &clock);
        DrawGearScreen(*view, &clock);
    }
    benchmark::DoNotOptimize(view->cursor[0]);
    GameFloor = 0;
    view.reset();
    ReleaseAllResources();
    EndKit();
}

void BM_RecalcPlayerStats(benchmark::State& state) {
    ClearItemTable();
    const int ids[6] = {12510, 16000, 19006, 3105, 100, 3321};
    for (int i = 0; i < 6; ++i) {
        ItemTable[i].id = ids[i];
        ItemTable[i].value1 = 80;
        ItemTable[i].value2 = 90;
    }
    ItemCount = 6;
    for (int i = 0; i < 3; ++i) {
        RingSlots[i] = i * 64;
        GearSlots[i] = (i + 3) * 64;
    }
    for (auto _ : state) {
        RecalcPlayerStats(PlayerStatBlock, nullptr, false);
        benchmark::DoNotOptimize(PlayerStatBlock);
    }
}
}  // namespace

BENCHMARK(BM_GearScreenFrameSortingEveryFrame)->Unit(benchmark::kMillisecond)->Repetitions(5)->DisplayAggregatesOnly(true);
BENCHMARK(BM_RecalcPlayerStats)->Unit(benchmark::kNanosecond)->Repetitions(5)->DisplayAggregatesOnly(true);

BENCHMARK_MAIN();
