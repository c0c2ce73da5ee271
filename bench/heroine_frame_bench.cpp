// The heroine's frame and drawing. Update: one frame in hyper mode, running,
// with a pickup under her and voices due, goal 0.05 ms. Draw: her ground
// mark, sprite and marks together with a lock-on, on the frame it locks on
// (/1) and settled (/30), goal 0.1 ms.
#include "characters/player.h"
#include "characters/player_stats.h"
#include "core/angle.h"
#include "core/game_state.h"
#include "core/graphic_tables.h"
#include "core/input_state.h"
#include "core/player_sprites.h"
#include "core/random.h"
#include "dungeon/field_view.h"
#include "dungeon/floor_cells.h"
#include "dungeon/map_effects.h"
#include "dungeon/session.h"
#include "kit/folders.h"
#include "kit/system.h"
#include "support/test_character.h"
#include "town/options.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace {
// Both benchmarks use the heroine of a fresh DungeonSession on a 60 by 60 floor whose cells are
// all 101. OpenFloor puts the raw pointer in CurrentSession while the caller owns the session, so
// each benchmark sets CurrentSession back to null before its unique_ptr frees it. The update
// benchmark restores the heroine before every batch of ten frames; the drawing one places her
// once, then moves on just PlayFrame and her action code.
std::unique_ptr<DungeonSession> OpenFloor() {
    auto s = std::make_unique<DungeonSession>();
    CurrentSession = s.get();
    s->width = s->height = 60;
    for (int x = 0; x < 60; ++x)
        for (int y = 0; y < 60; ++y) s->cells[x * kFloorGridSize + y] = 101;
    return s;
}

void BM_HeroineUpdateHyperRunning(benchmark::State& state) {
    state.SetLabel("goal 0.05 ms");
    BuildSinCosTable();
    SeedRandomFrom(3);
    EffectsReduced = 0;
    NOWCHARACTER = 1;
    auto s = OpenFloor();
    PlayerStatBlock.ownerId = -1;
    RecalcPlayerStats(PlayerStatBlock, s.get(), false);
    Player& h = *s->player;
    DungeonFrameCounter = 100;
    for (auto _ : state) {
        // What the ten updates may change is put back with the clock stopped, so each batch starts
        // from the same state.
        state.PauseTiming();
        h.x = 10.5;
        h.y = 30.5;
        h.prevX = h.x;
        h.prevY = h.y;
        h.state = 1;
        h.hyper = 1;
        h.HyperCounter = 44;  // afterimages and sparkles due
        h.Speed = 0.087;
        h.VoiceTimer = 0;
        h.Fullness = 1000;
        // The pickup lies in cell (11, 30), next to her start in cell (10, 30), and is set again
        // in case an earlier batch took it.
        s->floorObjects[11 * kFloorGridSize + 30] = 111;
        // Equal previous and current buttons mean that right is held, not newly pressed.
        GameInput.ButtonsPrevious = GameInput.ButtonsNow = BTN_RIGHT;
        ClearMapEffects(s.get(), false);
        state.ResumeTiming();
        for (int i = 0; i < 10; ++i) h.Update(s.get());
    }
    // One iteration is ten updates, so the goal of 0.05 ms a frame corresponds to 500 µs of
    // reported time; the item count is in single updates.
    state.SetItemsProcessed(state.iterations() * 10);
    CurrentSession = nullptr;
}
BENCHMARK(BM_HeroineUpdateHyperRunning)->Unit(benchmark::kMicrosecond);

void BM_HeroineDraw(benchmark::State& state) {
    state.SetLabel("goal 0.1 ms");
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    kit::SetGameFolder(GAMEDATA_DIR);
    if (StartKit() != 0) {
        state.SkipWithError("the kit did not start");
        return;
    }
    BuildSinCosTable();
    ReleaseAllResources();
    NOWCHARACTER = 1;
    if (!LoadUiGraphics(nullptr) || !LoadEffectGraphics(1) || PlayerSpriteHandles.run[0][0] <= 0) {
        state.SkipWithError("the generated pictures are missing (scripts/make-assets.sh)");
        EndKit();
        return;
    }
    {
        // This inner block frees the session before the resources are released and the kit ends.
        auto s = OpenFloor();
        SetupFieldView();
        Player& h = *s->player;
        h.x = h.y = 30.5;
        FieldCamera.centreX = FieldCamera.centreY = 30.5;
        h.hp = 800;
        h.DrawAlpha = 255;
        h.ItemUsable = 1;
        h.actionCode = 0x10000;
        TestCharacter enemy;
        enemy.id = 10;
        enemy.InitBase();
        enemy.hp = 100;
        enemy.x = 33.5;
        enemy.y = 30.5;
        h.target = &enemy;
        // The marker's size: the frame it locks on (frame 1, scale 1.86) or settled.
        h.LockOnFrames = static_cast<int>(state.range(0));
        for (auto _ : state) {
            h.DrawShadow(s.get());
            h.Draw(s.get(), 0);
            h.DrawOverlay(s.get());
            ++PlayFrame;
            h.actionCode = 0x10000 + PlayFrame % 24;
            benchmark::ClobberMemory();
        }
        // The enemy is declared after the session and so is destroyed first; the heroine must not
        // keep a pointer to it.
        h.target = nullptr;
        CurrentSession = nullptr;
    }
    ReleaseAllResources();
    EndKit();
}
BENCHMARK(BM_HeroineDraw)->Arg(1)->Arg(30)->Unit(benchmark::kMicrosecond)->Repetitions(3)->ReportAggregatesOnly(true);
}  // namespace

BENCHMARK_MAIN();
