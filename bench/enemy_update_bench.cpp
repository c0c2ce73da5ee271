// One UpdateAllEnemies over 50 enemies of a plain kind walking toward the
// heroine on a 60 × 60 open floor: target schedules, pushing apart (every
// 2nd frame near her), two statuses each. Goal: at most 0.2 ms a frame on one
// core (mean).
#include "characters/enemy.h"
#include "characters/enemy_spawn.h"
#include "characters/player_stats.h"
#include "core/angle.h"
#include "core/game_state.h"
#include "core/random.h"
#include "dungeon/field_view.h"
#include "dungeon/floor_cells.h"
#include "dungeon/map_effects.h"
#include "dungeon/session.h"
#include "kit/folders.h"
#include "support/test_enemy.h"
#include "town/options.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace {
// The spawn loop sets these out ten to a row, and the later loops visit this many slots from
// kFirstEnemySlot.
constexpr int kEnemies = 50;

// Walks toward its target (or the heroine) and ends an action every 40 frames.
bool WalkTowardHer(TestEnemy& e, DungeonSession* s) {
    const CharState* goal = e.target ? e.target : s->characters[0];
    // Once an enemy stands exactly on its goal, atan2(0, 0) gives 0 and it steps along +x, so it
    // hovers about the goal instead of stopping.
    const double a = std::atan2(goal->y - e.y, goal->x - e.x);
    // Splitting by angle keeps each step 0.04 long in any direction: 25 frames a cell, 1.6 cells
    // per 40-frame action.
    e.x += std::cos(a) * 0.04;
    e.y += std::sin(a) * 0.04;
    return ++e.frames % 40 == 0;
}

// The library may call this several times with growing iteration counts, so the globals are set
// again on each entry and setup stays outside the timed loop.
void BM_UpdateAllEnemies(benchmark::State& state) {
    BuildSinCosTable();
    SetFixedRandomSeed(5);
    SeedRandom();
    EffectsReduced = 0;
    GameRank = 2;
    PlayFrame = 0;
    PlayerStatBlock.ownerId = -1;
    kit::SetGameFolder(GAMEDATA_DIR);
    g_testEnemyKind = TestEnemyKind{};
    // A negative state short-circuits the walk, so such an enemy neither moves nor counts frames.
    g_testEnemyKind.behave = [](TestEnemy& e, DungeonSession* s) { return e.state >= 0 && WalkTowardHer(e, s); };
    SetEnemyDbFactory(TestEnemyFactory);
    auto s = std::make_unique<DungeonSession>();
    CurrentSession = s.get();
    s->width = s->height = 60;
    for (int x = 0; x < 60; ++x) {
        // The stride is kFloorGridSize, not the floor's width.
        for (int y = 0; y < 60; ++y) s->cells[x * kFloorGridSize + y] = kCellRoad;
    }
    FieldCamera.centreX = FieldCamera.centreY = 30.0;
    Player& h = *s->player;
    h.InitBase();
    h.stats = &PlayerStatBlock;
    h.state = 1;
    h.hp = h.maxHp = 1000000000;
    h.x = h.y = 30.5;
    h.prevX = h.prevY = 30.5;
    h.radius = 0.15;
    // Cell rows are half a cell high, so y 30.5 becomes row 61.
    s->MoveCharacterInCells(&h, 0, 0, 30, 61, true);
    // Columns run 24 to 33 and rows 26 to 34 in twos, surrounding the heroine.
    for (int i = 0; i < kEnemies; ++i)
        SpawnEnemyGroup(s.get(), -1, 100, 1, 24 + (i % 10) * 1, 26 + (i / 10) * 2, 0, nullptr, nullptr, nullptr);
    for (int slot = kFirstEnemySlot; slot < kFirstEnemySlot + kEnemies; ++slot) {
        if (CharState* c = s->characters[slot]) {
            c->hp = c->maxHp = 1000000000;
            c->StartStatus(kStatusAttackUp);
            c->StartStatus(kStatusSpeedUp);
        }
    }
    for (auto _ : state) {
        UpdateAllEnemies(s.get());
        ++PlayFrame;
        // This clearing is timed along with the update.
        ClearMapEffects(s.get(), false);
    }
    int present = 0, targeting = 0, moved = 0;
    for (int slot = kFirstEnemySlot; slot < kFirstEnemySlot + kEnemies; ++slot) {
        // The cast yields null for an empty slot, which is then not counted.
        if (const auto* e = dynamic_cast<const TestEnemy*>(s->characters[slot])) {
            ++present;
            targeting += e->target ? 1 : 0;
            moved += e->frames > 0 ? 1 : 0;
        }
    }
    state.counters["enemies"] = present;
    state.counters["targeting"] = targeting;
    state.counters["walked"] = moved;
    state.SetLabel("goal 0.2 ms");
    RemoveAllEnemies(s.get());
    FreeEnemyDbCache(s.get());
    SetEnemyDbFactory(nullptr);
    // The session is freed on return, so the global pointer is dropped first.
    CurrentSession = nullptr;
}
BENCHMARK(BM_UpdateAllEnemies)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
