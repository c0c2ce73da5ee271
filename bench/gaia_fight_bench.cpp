// The Gaia in the fight: one frame of the enemies plus the drawing of the
// risen boss (head, chest with both wing pairs, thirteen balls, the joint),
// alone and with four blocks in view (two falling, two resting, their
// marks), with the generated pictures. Goals (medians, one core): 0.25 ms
// and 0.5 ms a frame.
#include "characters/enemy.h"
#include "characters/enemy_spawn.h"
#include "characters/mg_table.h"
#include "characters/player_stats.h"
#include "core/angle.h"
#include "core/game_state.h"
#include "core/graphic_tables.h"
#include "core/random.h"
#include "core/startup.h"
#include "dungeon/field_view.h"
#include "dungeon/floor_cells.h"
#include "dungeon/map_effects.h"
#include "dungeon/session.h"
#include "enemies/gaia.h"
#include "kit/folders.h"
#include "kit/system.h"
#include "town/options.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace {
void Fight(benchmark::State& state, int blocks) {
    state.SetLabel(blocks ? "goal 0.5 ms (median)" : "goal 0.25 ms (median)");
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    kit::SetGameFolder(GAMEDATA_DIR);
    if (StartKit() != 0) {
        state.SkipWithError("the kit did not start");
        return;
    }
    MakeStandardColours();
    ReleaseAllResources();
    BuildSinCosTable();
    SetFixedRandomSeed(9);
    SeedRandom();
    EffectsReduced = 0;
    GameRank = 2;
    GameArea = 6;
    PlayFrame = 0;
    PlayerStatBlock.ownerId = -1;
    SetEnemyDbFactory(nullptr);
    {
        auto session = std::make_unique<DungeonSession>();
        DungeonSession* s = session.get();
        CurrentSession = s;
        s->width = s->height = 40;
        for (int x = 0; x < 40; ++x) {
            for (int y = 0; y < 40; ++y) s->cells[x * kFloorGridSize + y] = kCellRoad;
        }
        FieldCamera.centreX = FieldCamera.centreY = 20.0;
        Player& h = *s->player;
        h.InitBase();
        h.stats = &PlayerStatBlock;
        h.state = 1;
        h.hp = h.maxHp = 1000000000;
        h.x = h.y = 26.5;
        h.prevX = h.prevY = 26.5;
        h.radius = 0.15;
        s->MoveCharacterInCells(&h, 0, 0, 26, 53, true);
        int entry = -1;
        SpawnEnemyGroup(s, -1, 7000, 1, 20, 20, 0, nullptr, nullptr, &entry);
        auto* g = entry >= 0 ? dynamic_cast<ENK_Gaia*>(s->characters[entry]) : nullptr;
        std::vector<ENK_GaiaBlock*> placed;
        for (int i = 0; i < blocks; ++i) {
            int b = -1;
            SpawnEnemyGroup(s, -1, kGaiaBlockFirstId, 1, 17 + 2 * i, 23, 0, nullptr, nullptr, &b);
            if (auto* block = b >= 0 ? dynamic_cast<ENK_GaiaBlock*>(s->characters[b]) : nullptr)
                placed.push_back(block);
        }
        if (!g || GaiaImageTable[0].headDir[0] == -1 || static_cast<int>(placed.size()) != blocks) {
            state.SkipWithError("no Gaia or no pictures (scripts/make-assets.sh)");
        } else {
            g->hp = g->maxHp = 1000000000;
            g->target = &h;
            SetPoint3D(g->centre, 20.0, 20.0, 3.0);
            auto hold = [&] {
                g->state = 1;
                if ((g->actionCode & ~0xFFF) != 0x5000) g->actionCode = 0x5000;
                for (size_t i = 0; i < placed.size(); ++i) {
                    placed[i]->state = 0;
                    if (i < 2 && placed[i]->z <= 0.0) placed[i]->z = 12.0;
                    if (i >= 2) placed[i]->z = 0.0;
                }
            };
            for (int i = 0; i < 200; ++i) {  // up out of the floor
                hold();
                UpdateAllEnemies(s);
                ++PlayFrame;
                ClearMgTable(s);
                ClearMapEffects(s, false);
            }
            for (auto _ : state) {
                hold();
                UpdateAllEnemies(s);
                ++PlayFrame;
                for (int k = kGaiaPartCount - 1; k >= 0; --k) {
                    if (GaiaItems* p = g->Part(k)) {
                        if (k == 0) g->Draw(s, 0);
                        else static_cast<ENK_GaiaBody*>(p)->Draw(s, 0);
                    }
                }
                for (ENK_GaiaBlock* b : placed) {
                    b->DrawShadow(s);
                    b->Draw(s, 0);
                }
                if (PlayFrame % 20 == 0) {
                    ClearMgTable(s);
                    ClearMapEffects(s, false);
                }
                h.hp = 1000000000;
                h.state = 1;
                benchmark::ClobberMemory();
            }
        }
        RemoveAllEnemies(s);
        FreeEnemyDbCache(s);
        CurrentSession = nullptr;
    }
    ReleaseAllResources();
    EndKit();
}

void BM_GaiaFightBoss(benchmark::State& state) { Fight(state, 0); }
void BM_GaiaFightBossBlocks(benchmark::State& state) { Fight(state, 4); }
}  // namespace

BENCHMARK(BM_GaiaFightBoss)->Unit(benchmark::kMicrosecond)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK(BM_GaiaFightBossBlocks)->Unit(benchmark::kMicrosecond)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK_MAIN();
