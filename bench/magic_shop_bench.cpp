// The magic shop's heaviest frames over gamedata and the generated pictures:
// the material screen at burst frame 12 of an attach (the shockwave, 40
// rays, 1150 sparks, both lists and the preview), and the result screen at
// circleFrame 30 (the item panel and all 200 particles).
#include "core/angle.h"
#include "core/game_state.h"
#include "core/graphic_tables.h"
#include "core/input_state.h"
#include "kit/folders.h"
#include "kit/system.h"
#include "town/magic_store.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {
constexpr const char* kGoal = "goal 3 ms";

bool StartOverGameData(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    kit::SetGameFolder(GAMEDATA_DIR);
    if (StartKit() != 0) {
        state.SkipWithError("the kit did not start");
        return false;
    }
    BuildSinCosTable();
    MakeStandardColours();
    ReleaseAllResources();
    LoadUiGraphics(nullptr);
    GameInput = InputState{};
    if (!LoadItemTable()) {
        state.SkipWithError("gamedata/data/item.ddb did not load");
        return false;
    }
    if (ShockwaveImages[0] == -1 || StardustImages[0] == -1) {
        state.SkipWithError("no effect pictures: run scripts/make-assets.sh");
        return false;
    }
    return true;
}

void Finish() {
    GameFloor = 0;
    std::fill(std::begin(HomeInventory), std::end(HomeInventory), ItemSlot{});
    ReleaseAllResources();
    EndKit();
}

ItemHandle Id(int id) { return FindItemHandleById(ItemTable, id); }

// A bag that fills both lists of "魔力増幅" past their twelve rows, and the
// potion chosen with one crystal attached.
std::unique_ptr<MagicStore> ShopWithOneAttached() {
    std::fill(std::begin(HomeInventory), std::end(HomeInventory), ItemSlot{});
    for (int c = 4; c <= 28; c += 4) AddToSlotList(HomeInventory, kBagSize, Id(100) + c, 1);
    for (int c = 4; c <= 16; c += 4) AddToSlotList(HomeInventory, kBagSize, Id(900) + c, 2);
    for (const int id : {20000, 20010, 20020, 20100}) AddToSlotList(HomeInventory, kBagSize, Id(id), 5);
    for (int c = 8; c <= 32; c += 8) AddToSlotList(HomeInventory, kBagSize, Id(901) + c, 1);
    GameFloor = 22150;
    auto shop = std::make_unique<MagicStore>();
    shop->Reset();
    MagicStoreSeed& s = *shop->services[0];
    s.SetTarget(Id(100) + 4);
    shop->attached[0] = Id(900) + 16;
    shop->attachedCount = 1;
    s.ComputeResult(shop->attached, 1, false);
    shop->menuFrame = 30;
    shop->flyingIcon = ItemIcons[20];
    return shop;
}

void BM_MagicShopAttachBurst(benchmark::State& state) {
    state.SetLabel(kGoal);
    if (!StartOverGameData(state)) return;
    {
        auto shop = ShopWithOneAttached();
        for (auto _ : state) {
            shop->circleFrame = 12;
            shop->Draw();
        }
    }
    Finish();
}
BENCHMARK(BM_MagicShopAttachBurst)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_MagicShopResult(benchmark::State& state) {
    state.SetLabel(kGoal);
    if (!StartOverGameData(state)) return;
    {
        auto shop = ShopWithOneAttached();
        GameFloor = 22901;
        for (auto _ : state) {
            shop->circleFrame = 30;  // every particle in the air
            shop->Draw();
        }
    }
    Finish();
}
BENCHMARK(BM_MagicShopResult)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
}  // namespace

BENCHMARK_MAIN();
