// The open floor the enemy-kind benchmarks run on: a square of road, the
// heroine on it with huge hit points, the camera over it and a fixed seed
// (`OpenKindsFloor`); `MakeKindsFloor` adds `count` enemies of a mix of IDs
// (taken in turn) around her on a grid `spread` cells apart, every one with
// huge hit points, her as target and engaged (parts keep their parent's
// state). The floor removes its enemies and frees their tables when it goes.
// `KindsDrawKit` starts the kit headless for the drawing benchmarks.
#pragma once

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
#include "kit/folders.h"
#include "kit/system.h"
#include "town/options.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <span>
#include <vector>

constexpr int kKindsHugeHp = 1000000000;

struct KindsFloorPlan {
    int size = 60;  // cells a side
    double heroX = 30.5, heroY = 30.5;
    double cameraX = 30.0, cameraY = 30.0;
    unsigned seed = 5;
    int area = 0;  // GameArea
};

struct KindsFloor {
    KindsFloor() = default;
    KindsFloor(KindsFloor&&) = default;
    KindsFloor& operator=(KindsFloor&&) = default;
    ~KindsFloor() {
        if (!session) return;
        RemoveAllEnemies(session.get());
        FreeEnemyDbCache(session.get());
        if (CurrentSession == session.get()) CurrentSession = nullptr;
    }
    DungeonSession* s() const { return session.get(); }
    Player& heroine() const { return *session->player; }

    std::unique_ptr<DungeonSession> session;
    std::vector<Enemy*> enemies;  // every enemy on the floor, parts included
};

inline KindsFloor OpenKindsFloor(const KindsFloorPlan& plan) {
    KindsFloor f;
    kit::SetGameFolder(GAMEDATA_DIR);
    BuildSinCosTable();
    SetFixedRandomSeed(plan.seed);
    SeedRandom();
    EffectsReduced = 0;
    GameRank = 2;
    GameArea = plan.area;
    PlayFrame = 0;
    PlayerStatBlock.ownerId = -1;
    SetEnemyDbFactory(nullptr);
    f.session = std::make_unique<DungeonSession>();
    DungeonSession* s = f.session.get();
    CurrentSession = s;
    s->width = s->height = plan.size;
    for (int x = 0; x < plan.size; ++x) {
        for (int y = 0; y < plan.size; ++y) s->cells[x * kFloorGridSize + y] = kCellRoad;
    }
    FieldCamera.centreX = plan.cameraX;
    FieldCamera.centreY = plan.cameraY;
    Player& h = *s->player;
    h.InitBase();
    h.stats = &PlayerStatBlock;
    h.state = 1;
    h.hp = h.maxHp = kKindsHugeHp;
    h.x = h.prevX = plan.heroX;
    h.y = h.prevY = plan.heroY;
    h.radius = 0.15;
    s->MoveCharacterInCells(&h, 0, 0, static_cast<int>(plan.heroX), static_cast<int>(2.0 * plan.heroY), true);
    return f;
}

// Spawns one enemy of `id` in the cell of (x, y) and sets it there with
// huge hit points; null when the spawn is refused.
inline Enemy* PutKind(DungeonSession* s, int id, double x, double y, bool exact = true) {
    int entry = -1;
    if (SpawnEnemyGroup(s, -1, id, 1, static_cast<int>(x), static_cast<int>(y), 0, nullptr, nullptr, &entry) <= 0)
        return nullptr;
    auto* e = dynamic_cast<Enemy*>(s->characters[entry]);
    if (!e) return nullptr;
    if (exact) {
        e->x = e->prevX = x;
        e->y = e->prevY = y;
    }
    e->hp = e->maxHp = kKindsHugeHp;
    return e;
}

inline KindsFloor MakeKindsFloor(std::span<const int> mix, int count, double spread, int area) {
    KindsFloorPlan plan;
    plan.area = area;
    KindsFloor f = OpenKindsFloor(plan);
    DungeonSession* s = f.s();
    Player& h = f.heroine();
    for (int i = 0; i < count && !mix.empty(); ++i) {
        const int cx = 30 + static_cast<int>((i % 10 - 5) * spread), cy = 30 + static_cast<int>((i / 10 - 2) * spread);
        SpawnEnemyGroup(s, -1, mix[i % mix.size()], 1, cx, cy, 0, nullptr, nullptr, nullptr);
    }
    for (int slot = 10; slot < kSessionCharacterCount; ++slot) {
        auto* e = dynamic_cast<Enemy*>(s->characters[slot]);
        if (!e) continue;
        e->hp = e->maxHp = kKindsHugeHp;
        e->target = &h;
        if (e->state < 100 && !e->parent) {
            e->state = 100;
            e->actionTimer = -1;
        }
        f.enemies.push_back(e);
    }
    return f;
}

// One frame of the enemies.
inline void StepKinds(DungeonSession* s) {
    UpdateAllEnemies(s);
    ++PlayFrame;
}

// Clears the frame's objects and map effects, and keeps the heroine up.
inline void ClearKindsFrame(DungeonSession* s) {
    ClearMapEffects(s, false);
    ClearMgTable(s);
    s->player->hp = kKindsHugeHp;
    s->player->state = 1;
}

// Runs `frames` frames to bring the enemies into their actions, calling
// `hold` before each.
template <class Hold>
void WarmKinds(DungeonSession* s, int frames, Hold&& hold) {
    for (int i = 0; i < frames; ++i) {
        hold();
        StepKinds(s);
        ClearKindsFrame(s);
    }
}
inline void WarmKinds(DungeonSession* s, int frames) {
    WarmKinds(s, frames, [] {});
}

// Counts the engaged enemies on the floor.
inline int EngagedKinds(const DungeonSession* s) {
    int engaged = 0;
    for (int slot = 1; slot < kSessionCharacterCount; ++slot) {
        if (auto* e = dynamic_cast<const Enemy*>(s->characters[slot])) engaged += e->state >= 100 ? 1 : 0;
    }
    return engaged;
}

// The kit started on the dummy drivers with the generated pictures' folder;
// skips the benchmark when it does not start.
class KindsDrawKit {
public:
    explicit KindsDrawKit(benchmark::State& state) {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        kit::SetGameFolder(GAMEDATA_DIR);
        started_ = StartKit() == 0;
        if (!started_) {
            state.SkipWithError("the kit did not start");
            return;
        }
        MakeStandardColours();
        ReleaseAllResources();
    }
    ~KindsDrawKit() {
        if (!started_) return;
        ReleaseAllResources();
        EndKit();
    }
    KindsDrawKit(const KindsDrawKit&) = delete;
    KindsDrawKit& operator=(const KindsDrawKit&) = delete;
    bool started() const { return started_; }

private:
    bool started_ = false;
};
