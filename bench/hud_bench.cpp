// One settled dungeon HUD: the hyper gauge, seven status icons, three worn
// rings and the gear ring, minimap off, with the generated pictures. Goal:
// at most 0.25 ms a frame.
#include "characters/char_state.h"
#include "characters/player_hud.h"
#include "characters/player_stats.h"
#include "core/angle.h"
#include "core/game_state.h"
#include "core/graphic_tables.h"
#include "core/random.h"
#include "core/startup.h"
#include "dungeon/session.h"
#include "items/equipment.h"
#include "items/item_table.h"
#include "kit/folders.h"
#include "kit/system.h"
#include "town/play_records.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace {
// Times DrawPlayHud alone on a HudView filled by hand; between draws the loop itself advances just
// PlayFrame and DungeonFrameCounter. The kit must start before the pictures load, and a missing
// picture skips the run but still ends the kit. The session lives in an inner block, so it is gone
// before the resources are released.
void BM_PlayHudSettled(benchmark::State& state) {
    state.SetLabel("goal 0.25 ms");
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    kit::SetGameFolder(GAMEDATA_DIR);
    if (StartKit() != 0) {
        state.SkipWithError("the kit did not start");
        return;
    }
    BuildSinCosTable();
    SeedRandomFrom(7);
    MakeStandardColours();
    ReleaseAllResources();
    NOWCHARACTER = 1;
    if (!LoadUiGraphics(nullptr) || !LoadEffectGraphics(1) || FramePanelImages[0] == -1) {
        state.SkipWithError("the generated pictures are missing (scripts/make-assets.sh)");
        EndKit();
        return;
    }
    {
        auto session = std::make_unique<DungeonSession>();
        CurrentSession = session.get();
        GameFloor = 3;
        DungeonFrameCounter = 500;
        MiniMapMode = 0;
        MoneyShown = 123;
        for (int i = 0; i < 3; ++i) {
            ItemTable[10 + i].id = 12000 + i;
            std::snprintf(ItemTable[10 + i].name, sizeof ItemTable[10 + i].name, "ring %d", i);
            ItemTable[10 + i].ringIcon = static_cast<uint8_t>(3 + i);
            // A handle is the record index times 64 with the charges in the remainder, so records
            // 10, 11 and 12 give 640, 704 and 768, with no charges.
            RingSlots[i] = (10 + i) * 64;
        }
        PlayerStatBlock.RingSlotCount = 3;
        HudView view;
        // Shown and real values start equal, which leaves the gauges no difference to catch up.
        view.hp = view.shownHp = 800;
        view.fullness = view.shownFullness = 600;
        view.hyper = true;
        view.hyperCounter = 400;
        // Seven timers are set 65535 beyond the current PlayFrame, and the other nine hold -1.
        for (int i = 0; i < 16; ++i) view.statusTimers[i] = i < 7 ? PlayFrame + 65535 : -1;
        for (auto _ : state) {
            DrawPlayHud(view, session->player, session.get());
            ++PlayFrame;
            ++DungeonFrameCounter;
            benchmark::ClobberMemory();
        }
        CurrentSession = nullptr;
        GameFloor = 0;
    }
    ReleaseAllResources();
    EndKit();
}
}  // namespace

BENCHMARK(BM_PlayHudSettled)->Unit(benchmark::kMicrosecond)->Repetitions(3)->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
