// The floor queries every frame leans on: projecting field points, the area
// query among a full floor of enemies, a 40-cell line test, and a spiral
// search in placement mode 1 that fails after its 113 cells.
#include "characters/char_state.h"
#include "characters/player_stats.h"
#include "core/angle.h"
#include "core/random.h"
#include "dungeon/field_view.h"
#include "dungeon/floor_cells.h"
#include "dungeon/floor_search.h"
#include "dungeon/session.h"
#include "support/test_character.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {
class BenchEnemy : public TestCharacter {};

std::unique_ptr<DungeonSession> OpenFloor(int size, int code) {
    auto s = std::make_unique<DungeonSession>();
    s->width = size;
    s->height = size;
    for (int x = 0; x < size; ++x) {
        for (int y = 0; y < size; ++y) s->cells[x * kFloorGridSize + y] = code;
    }
    return s;
}

void BM_FieldViewProject(benchmark::State& state) {
    SetupFieldView();
    double x = 1.0;
    double y = 1.0;
    for (auto _ : state) {
        FieldView.Project(0, x, y, 0.0);
        FieldView.Project(1, x + 64.0, y, 0.5);
        benchmark::DoNotOptimize(FieldView.slots[1]);
        x = x >= 1300.0 ? 1.0 : x + 7.0;
        y = y >= 1070.0 ? 1.0 : y + 3.0;
    }
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_FieldViewProject);

void BM_FindCharactersInArea(benchmark::State& state) {
    BuildSinCosTable();
    auto s = OpenFloor(180, 100);
    CharStateDB stats;
    stats.ownerId = 100;
    SeedRandomFrom(5);
    std::vector<BenchEnemy> enemies(290);
    for (int i = 0; i < 290; ++i) {
        BenchEnemy& e = enemies[i];
        e.id = 10 + i;
        e.stats = &stats;
        e.hp = 10;
        e.x = (NextRandom() % 18000) / 100.0;
        e.y = (NextRandom() % 18000) / 100.0;
        s->characters[e.id] = &e;
        s->MoveCharacterInCells(&e, 0, 0, static_cast<int>(e.x), static_cast<int>(2.0 * e.y), true);
    }
    std::vector<double> points;
    for (int i = 0; i < 1024; ++i) points.push_back((NextRandom() % 18000) / 100.0);
    CharState** out[63];
    size_t k = 0;
    for (auto _ : state) {
        const double x = points[k % 1024];
        const double y = points[(k + 511) % 1024];
        ++k;
        benchmark::DoNotOptimize(
            s->FindCharactersInArea(out, 63, false, 1, 0, 10000, nullptr, x, y, 0.0, 0.3, 0.0, 8.0, 0.0));
    }
    state.SetItemsProcessed(state.iterations());
    for (BenchEnemy& e : enemies) s->characters[e.id] = nullptr;
    s->ResetCharacters(false);
}
BENCHMARK(BM_FindCharactersInArea);

void BM_IsLineClear40Cells(benchmark::State& state) {
    auto s = OpenFloor(100, 100);
    for (auto _ : state) benchmark::DoNotOptimize(IsLineClear(s.get(), 10.5, 10.3, 50.5, 25.7, true));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_IsLineClear40Cells);

// Pillars on every odd cell: no road cell can take a pickup without cutting
// a way, so mode 1 runs its detour test on the whole diamond and fails.
void BM_FindFreeCellSpiralFailing(benchmark::State& state) {
    auto s = OpenFloor(60, 100);
    for (int x = 1; x < 60; x += 2) {
        for (int y = 1; y < 60; y += 2) s->cells[x * kFloorGridSize + y] = 0;
    }
    int x = 0, y = 0;
    for (auto _ : state) benchmark::DoNotOptimize(FindFreeCellSpiral(s.get(), 30, 30, 1, &x, &y));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FindFreeCellSpiralFailing);
}  // namespace

BENCHMARK_MAIN();
