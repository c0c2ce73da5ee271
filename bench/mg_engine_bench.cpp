// One frame of the magic-object engine: the update of 100 live objects (40
// following and holding on their owners, 30 free seekers, 30 with element
// trails) and the end-of-frame step of 50 characters with two statuses each,
// on a 60 × 60 floor. Goal: at most 0.1 ms a frame on one core.
#include "characters/char_state.h"
#include "characters/mg_table.h"
#include "characters/player_stats.h"
#include "core/angle.h"
#include "core/game_state.h"
#include "core/random.h"
#include "dungeon/field_view.h"
#include "dungeon/floor_cells.h"
#include "dungeon/map_effects.h"
#include "dungeon/session.h"
#include "support/test_character.h"
#include "town/options.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {
// The benchmark places characters in the session's table and cells, then spawns objects that name
// their owners by slot number, so the characters have to come first. Each pass then times the
// status step of every character followed by one UpdateMgs. The untimed part before it clears the
// map effects and restarts statuses that have run out, which keeps the load the same from frame to
// frame.
constexpr int kCharacters = 50;

void BM_MgEngineFrame(benchmark::State& state) {
    BuildSinCosTable();
    SeedRandomFrom(11);
    EffectsReduced = 0;
    PlayerStatBlock.ownerId = -1;
    auto s = std::make_unique<DungeonSession>();
    CurrentSession = s.get();
    s->width = s->height = 60;
    for (int x = 0; x < 60; ++x) {
        for (int y = 0; y < 60; ++y) s->cells[x * kFloorGridSize + y] = kCellRoad;
    }
    FieldCamera.centreX = FieldCamera.centreY = 30.0;
    CharStateDB stats;
    stats.ownerId = 100;
    stats.infl2 = 5.0;
    stats.inflangledev = 1.0;
    std::vector<TestCharacter*> characters;
    for (int i = 0; i < kCharacters; ++i) {
        auto* c = new TestCharacter;
        c->id = 10 + i;
        c->stats = &stats;
        c->InitBase();
        c->hp = c->maxHp = 1000000000;
        c->x = 10.5 + (i % 10) * 4.0;
        c->y = 10.5 + (i / 10) * 8.0;
        s->characters[c->id] = c;
        s->MoveCharacterInCells(c, 0, 0, static_cast<int>(c->x), static_cast<int>(2 * c->y), true);
        characters.push_back(c);
    }
    // The targets form a ring: character 0 aims at 1 and the last one at 0, so each has a target.
    for (int i = 0; i < kCharacters; ++i) characters[i]->target = characters[(i + 1) % kCharacters];
    ClearMgTable(s.get());
    for (int i = 0; i < 100; ++i) {
        const double x = 5.5 + (i % 10) * 5.0, y = 5.5 + (i / 10) * 5.0;
        // Slots start at 10, so object 72 gets owner 10 + 72 % 50 = 32. Objects 40 to 69 get a
        // free owner instead.
        int owner = 10 + i % kCharacters;
        if (i >= 40 && i < 70) owner = kOwnerClassFree + 10;
        const int n = SpawnMg(s.get(), 30100, owner, 1.0, x, y, 0.5, x + 3.0, y, 0.5);
        MgRecord& r = s->mgs[n];
        // A lifetime of over a billion frames keeps objects from ageing out during the run.
        r.lifetime = 1 << 30;
        r.followOwner = i < 40 ? 1 : 0;
        r.held = i < 70 ? 1 : 0;
        r.trail = i >= 70 ? 1 : 0;
    }
    for (auto _ : state) {
        state.PauseTiming();
        ClearMapEffects(s.get(), false);
        for (TestCharacter* c : characters) {
            // A negative timer means the status is not running; one still running is left alone.
            if (c->statusTimers[kStatusPoison] < 0) c->StartStatus(kStatusPoison);
            if (c->statusTimers[kStatusAttackUp] < 0) c->StartStatus(kStatusAttackUp);
        }
        state.ResumeTiming();
        for (TestCharacter* c : characters) c->UpdateStatusEffects(s.get(), 0);
        UpdateMgs(s.get(), -1);
        ++PlayFrame;
    }
    state.SetLabel("goal 0.1 ms");
    CurrentSession = nullptr;
}
BENCHMARK(BM_MgEngineFrame)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
