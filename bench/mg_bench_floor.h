// The floor the object benchmarks share: an open 60 x 60 floor, the heroine
// in its middle and 50 test-kind enemies in rows, the object table empty.
// A benchmark places its mix, calls TakeSnapshot, and RunMgFrames steps the
// objects, putting everything back every 40 frames.
#pragma once

#include "characters/char_state.h"
#include "characters/mg_table.h"
#include "characters/player.h"
#include "characters/player_stats.h"
#include "core/angle.h"
#include "core/game_state.h"
#include "core/random.h"
#include "dungeon/field_view.h"
#include "dungeon/floor_cells.h"
#include "dungeon/map_effects.h"
#include "dungeon/session.h"
#include "support/test_enemy.h"
#include "town/options.h"

#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <vector>

namespace mg_bench {
// The constructor builds the whole scene and makes it CurrentSession, and the destructor takes it
// apart again. A benchmark spawns its objects through s, then must call TakeSnapshot before
// RunMgFrames, because the first frame already restores from the snapshot and would otherwise
// overwrite the objects with default records. Only UpdateMgs and the PlayFrame step are timed;
// restoring, clearing effects and counting happen while the timer is paused.
constexpr int kEnemies = 50;

struct MgBenchFloor {
    std::unique_ptr<DungeonSession> s;
    std::unique_ptr<TestEnemyDB> db;
    std::vector<Enemy*> enemies;
    std::array<MgRecord, kMgCount> snapshot{};

    MgBenchFloor() {
        BuildSinCosTable();
        SeedRandomFrom(5);
        EffectsReduced = 0;
        PlayerStatBlock.ownerId = -1;
        s = std::make_unique<DungeonSession>();
        CurrentSession = s.get();
        s->width = s->height = 60;
        for (int x = 0; x < 60; ++x)
            for (int y = 0; y < 60; ++y) s->cells[x * kFloorGridSize + y] = kCellRoad;
        FieldCamera.centreX = FieldCamera.centreY = 30.0;
        Player& h = *s->player;
        h.InitBase();
        h.x = h.y = 30.5;
        h.hp = h.maxHp = 1000000;
        // The second cell index counts half units of y, so y = 30.5 becomes 61; the enemies below
        // pass 2 * y for the same reason.
        s->MoveCharacterInCells(&h, 0, 0, 30, 61, true);
        db = std::make_unique<TestEnemyDB>(1);
        db->ownerId = 100;
        for (int i = 0; i < kEnemies; ++i) {
            Enemy* e = db->CreateEnemy(s.get(), 10 + i);
            e->hp = e->maxHp = 1000000000;
            // Ten columns and five rows: i = 13 stands at x = 8.5 + 3 * 4.5 = 22.0 and y = 12.5 +
            // 1 * 8.0 = 20.5, in cell 22, 41.
            e->x = 8.5 + (i % 10) * 4.5;
            e->y = 12.5 + (i / 10) * 8.0;
            e->radius = 0.3;
            s->characters[e->id] = e;
            s->MoveCharacterInCells(e, 0, 0, static_cast<int>(e->x), static_cast<int>(2 * e->y), true);
            enemies.push_back(e);
        }
        ClearMgTable(s.get());
    }
    MgBenchFloor(const MgBenchFloor&) = delete;
    MgBenchFloor& operator=(const MgBenchFloor&) = delete;
    void TakeSnapshot() {
        for (int i = 0; i < kMgCount; ++i) snapshot[i] = s->mgs[i];
    }
    ~MgBenchFloor() {
        // This struct owns the enemies. Their slots are emptied before the delete because the
        // session, declared first, is destroyed last and must not find dangling pointers.
        for (Enemy*& e : enemies) {
            s->characters[e->id] = nullptr;
            delete e;
        }
        CurrentSession = nullptr;
    }
    // Puts the objects, the heroine and the enemies back as they started.
    void Restore() {
        for (int i = 0; i < kMgCount; ++i) s->mgs[i] = snapshot[i];
        Player& h = *s->player;
        h.state = 1;
        h.z = kPlayerStandingZ;
        h.Speed = 0.0;
        h.PoseTimer = -1;
        h.hyper = 0;
        h.ownMgCount = 0;
        for (Enemy* e : enemies) {
            e->hp = e->maxHp;
            for (RecentHit& r : e->recentHits) r = RecentHit{};
        }
    }
    int Live() const {
        int n = 0;
        // A record with type 0 is free.
        for (const MgRecord& r : s->mgs) n += r.type != 0 ? 1 : 0;
        return n;
    }
};

inline void RunMgFrames(benchmark::State& state, MgBenchFloor& scene) {
    int frame = 0;
    double live = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        if (frame % 40 == 0) scene.Restore();
        // Effects left by the last frame are dropped, so they do not pile up over a long run.
        ClearMapEffects(scene.s.get(), false);
        live += scene.Live();
        state.ResumeTiming();
        UpdateMgs(scene.s.get(), -1);
        ++PlayFrame;
        ++frame;
    }
    // The average number of objects alive before each update; the test avoids dividing by zero
    // when no frame ran.
    state.counters["objects"] = frame > 0 ? live / frame : 0.0;
}

}  // namespace mg_bench
