// The heroine's sprite sets loaded from the generated files (a whole set, and
// the call that finds everything loaded), and the global variables read by a
// script expression.
#include "core/game_state.h"
#include "core/player_sprites.h"
#include "event/global_variables.h"
#include "items/item_fixture.h"
#include "kit/folders.h"
#include "kit/graph.h"
#include "kit/system.h"
#include "script/eval.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {
// Two benchmarks time LoadPlayerSprites, with nothing loaded and with the set already there; the
// third times EvalInt on an expression over game globals. The sprite benchmarks start the kit
// through StartKitFor, which has already marked the run as skipped when it returns false, so the
// caller just returns and owes EndKit only after true. The expression benchmark does not start the
// kit.
bool StartKitFor(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    kit::SetGameFolder(GAMEDATA_DIR);
    if (StartKit() != 0) {
        state.SkipWithError("the kit did not start");
        return false;
    }
    return true;
}

void BM_LoadWholeSpriteSet(benchmark::State& state) {
    if (!StartKitFor(state)) return;
    for (auto _ : state) {
        state.PauseTiming();
        // Graphs and handles are both cleared off the clock, so that each timed call has the whole
        // set to load instead of finding it there.
        DeleteAllGraphs(0);
        ResetPlayerSpriteHandles();
        state.ResumeTiming();
        benchmark::DoNotOptimize(LoadPlayerSprites(0, true, nullptr));
    }
    ResetPlayerSpriteHandles();
    EndKit();
}
BENCHMARK(BM_LoadWholeSpriteSet)->Unit(benchmark::kMillisecond);

void BM_SpriteSetAlreadyLoaded(benchmark::State& state) {
    if (!StartKitFor(state)) return;
    ResetPlayerSpriteHandles();
    LoadPlayerSprites(0, true, nullptr);
    for (auto _ : state) benchmark::DoNotOptimize(LoadPlayerSprites(0, true, nullptr));
    ResetPlayerSpriteHandles();
    EndKit();
}
BENCHMARK(BM_SpriteSetAlreadyLoaded)->Unit(benchmark::kMicrosecond);

void BM_GlobalVariablesExpression(benchmark::State& state) {
    testing_items::ClearItemState();
    const ItemHandle potion = testing_items::PutItem(40, {.id = 100});
    // A home inventory with 300 entries before the item looked for.
    for (int i = 0; i < 300; ++i) HomeInventory[i] = ItemSlot{testing_items::PutItem(50 + i % 40, {.id = 5000 + i % 40}), 1};
    // The potion uses record 40 and the filler records 50 to 89, so no entry before it matches.
    AddToSlotList(HomeInventory, kBagSize, potion, 3);
    GlobalVariableProvider provider;
    EvalListenerSlots[3] = &provider;
    GFB[5] = 1;
    PHASE = 2;
    HomeMoney = 500;
    for (auto _ : state) benchmark::DoNotOptimize(EvalInt("GFB[5]+PHASE*2+money+itemhave[100]"));
    // The provider is a local, so the global slot must drop its pointer before the function
    // returns.
    EvalListenerSlots[3] = nullptr;
    testing_items::ClearItemState();
}
BENCHMARK(BM_GlobalVariablesExpression)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
