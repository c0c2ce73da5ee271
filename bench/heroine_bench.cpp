// The heroine's per-frame work: one frame of a running heroine pressed into
// a wall corner who searches a lock-on among 40 enemies (goal 0.05 ms), one
// 0.1-cell body step against the walls (goal 1 µs), and an area blow of
// radius 3 over 20 enemies (goal 30 µs).
#include "characters/char_state.h"
#include "characters/mg_contact.h"
#include "characters/mg_motion.h"
#include "characters/mg_table.h"
#include "characters/player.h"
#include "characters/player_stats.h"
#include "core/angle.h"
#include "core/game_state.h"
#include "core/input_state.h"
#include "core/random.h"
#include "dungeon/field_view.h"
#include "dungeon/session.h"
#include "support/test_character.h"
#include "town/options.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {
// A 40 × 40 room with a wall round it, the heroine in its north-east corner
// and `enemies` stand-ins in a block in front of her.
struct Floor {
    std::unique_ptr<DungeonSession> s = std::make_unique<DungeonSession>();
    CharStateDB stats;
    std::vector<TestCharacter*> enemies;

    explicit Floor(int enemyCount, double ex, double ey) {
        BuildSinCosTable();
        SeedRandomFrom(5);
        EffectsReduced = 0;
        GameRank = 2;
        NOWCHARACTER = MORINE;
        PlayerStatBlock.ownerId = -1;
        CurrentSession = s.get();
        s->width = s->height = 40;
        s->sightRanges[3] = 6;
        for (int x = 0; x < 40; ++x) {
            for (int y = 0; y < 40; ++y)
                s->cells[x * kFloorGridSize + y] = x == 0 || y == 0 || x == 39 || y == 39 ? 0 : 101;
        }
        RecalcPlayerStats(PlayerStatBlock, s.get(), false);
        stats.ownerId = 100;
        for (int i = 0; i < enemyCount; ++i) {
            auto* c = new TestCharacter;
            c->id = 10 + i;
            c->stats = &stats;
            c->InitBase();
            c->hp = c->maxHp = 1000000000;
            c->x = ex + (i % 5) * 0.7;
            c->y = ey + (i / 5) * 0.7;
            s->characters[c->id] = c;
            s->MoveCharacterInCells(c, 0, 0, static_cast<int>(c->x), static_cast<int>(2 * c->y), true);
            enemies.push_back(c);
        }
    }
    ~Floor() { CurrentSession = nullptr; }
};

void BM_HeroineUpdate(benchmark::State& state) {
    Floor f(40, 34.0, 2.0);
    Player& h = *f.s->player;
    h.x = 38.7;
    h.y = 1.3;
    h.Reset(f.s.get());
    h.ItemUsable = 1;
    GameInput.ButtonsPrevious = GameInput.ButtonsNow = BTN_RIGHT | BTN_UP;
    for (int i = 0; i < 30; ++i) h.Update(f.s.get());
    for (auto _ : state) {
        h.ClearTarget();  // a fresh search every frame
        h.Update(f.s.get());
        ++PlayFrame;
    }
    state.SetLabel("goal 0.05 ms");
}
BENCHMARK(BM_HeroineUpdate)->Unit(benchmark::kMicrosecond);

void BM_HeroineCollide(benchmark::State& state) {
    Floor f(0, 0, 0);
    double x = 10.5, y = 10.5, z = 0.75;
    int step = 0;
    for (auto _ : state) {
        const double dx = (step++ & 64) ? -0.1 : 0.1;
        benchmark::DoNotOptimize(
            MoveAndCollide(f.s.get(), kHeroineBodyCode, -1, x, y, z, false, true, false, 0.0, dx, 0.0, 0.0, 0.5));
    }
    state.SetLabel("goal 1 us");
}
BENCHMARK(BM_HeroineCollide)->Unit(benchmark::kNanosecond);

void BM_HeroineAreaHit(benchmark::State& state) {
    Floor f(20, 18.0, 18.0);
    const int mg = SpawnMg(f.s.get(), 2000, 0, 1.0, 19.5, 19.0, 0.5, 0, 0, 0);
    for (auto _ : state) {
        state.PauseTiming();
        for (TestCharacter* c : f.enemies)
            for (RecentHit& r : c->recentHits) r = RecentHit{};
        state.ResumeTiming();
        benchmark::DoNotOptimize(HitCharactersInArea(f.s.get(), mg, -1, false, 1, 0, 1, nullptr, -65535, 19.5, 19.0,
                                                     0.5, 1.0, 3.0, 1.0, 0.0, 0.0, -100, 0.0));
    }
    state.SetLabel("goal 30 us");
}
BENCHMARK(BM_HeroineAreaHit)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
