// One frame of the enemies' shots, the item objects and the floor's service
// objects: UpdateMgs over a fixed mix of about 100 live objects (straight
// shots, pellets, seed bombs, poison clouds, rock lumps, missiles, bomb
// cakes, floor traps and close strikes) among 50 test-kind enemies on an open
// 60 × 60 floor. Goal: at most 0.3 ms a frame (median, one core).
// BM_ShotGroupFrame/k runs one group of the mix alone.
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
#include <cmath>
#include <memory>
#include <vector>

namespace {
constexpr int kEnemies = 50;

struct Part {
    int type;
    int count;
    int preAge;  // frames the object is stepped alone before the snapshot
    double tx, ty, tz;  // target relative to the position (attacks: reach, timing)
};
struct Family {
    const char* name;
    std::vector<Part> parts;
};

const std::vector<Family>& Families() {
    static const std::vector<Family> f = {
        {"shots", {{15001, 10, 0, 6.0, 0.0, 0.05}, {15022, 14, 0, 0.0, 0.0, 0.0}}},
        {"seed bombs", {{15030, 8, 0, 5.0, 1.0, 0.0}}},
        {"clouds", {{15060, 8, 0, 4.0, 0.0, 0.0}}},
        {"lumps", {{22001, 12, 0, 3.0, 1.0, 0.0}}},
        {"missiles", {{8006, 8, 0, 9.0, 0.0, 0.6}}},
        {"cakes", {{8000, 10, 0, 3.0, 0.0, 0.0}}},
        {"traps", {{8012, 10, 0, 1.0, 0.0, 0.0}}},
        {"strikes", {{10000, 10, 0, 1.2, 0.4, 40.0}, {10504, 10, 0, 1.5, 0.0, 0.0}}},
    };
    return f;
}

struct Scene {
    std::unique_ptr<DungeonSession> s;
    std::unique_ptr<TestEnemyDB> db;
    std::vector<Enemy*> enemies;
    std::array<MgRecord, kMgCount> snapshot{};

    explicit Scene(int onlyFamily) {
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
        s->MoveCharacterInCells(&h, 0, 0, 30, 61, true);
        db = std::make_unique<TestEnemyDB>(1);
        db->ownerId = 100;
        for (int i = 0; i < kEnemies; ++i) {
            Enemy* e = db->CreateEnemy(s.get(), 10 + i);
            e->hp = e->maxHp = 1000000000;
            e->x = 8.5 + (i % 10) * 4.5;
            e->y = 12.5 + (i / 10) * 8.0;
            e->radius = 0.3;
            s->characters[e->id] = e;
            s->MoveCharacterInCells(e, 0, 0, static_cast<int>(e->x), static_cast<int>(2 * e->y), true);
            enemies.push_back(e);
        }
        ClearMgTable(s.get());
        int k = 0;
        const auto& families = Families();
        for (int f = 0; f < static_cast<int>(families.size()); ++f) {
            if (onlyFamily >= 0 && f != onlyFamily) continue;
            for (const Part& p : families[f].parts) {
                for (int n = 0; n < p.count; ++n, ++k) {
                    // The heroine's items are hers; the rest belong to an enemy.
                    const bool hers = p.type >= 8000 && p.type <= 8999;
                    const double x = 6.5 + (k % 12) * 4.2, y = 8.5 + (k / 12) * 5.5;
                    const double tx = p.type == 15022 ? n / 14.0 : p.type == 10000 ? p.tx : x + p.tx;
                    const double ty = p.type == 10000 ? p.ty : y + p.ty;
                    const int owner = hers ? 0 : 10 + k % kEnemies;
                    const int index = SpawnMg(s.get(), p.type, owner, 1.0, x, y, 0.6, tx, ty, p.tz);
                    if (index < 0) continue;
                    for (int a = 0; a < p.preAge; ++a) UpdateMgs(s.get(), index);
                }
            }
        }
        for (int i = 0; i < kMgCount; ++i) snapshot[i] = s->mgs[i];
    }
    ~Scene() {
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
        for (const MgRecord& r : s->mgs) n += r.type != 0 ? 1 : 0;
        return n;
    }
};

void RunFrames(benchmark::State& state, Scene& scene) {
    int frame = 0;
    double live = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        if (frame % 40 == 0) scene.Restore();
        ClearMapEffects(scene.s.get(), false);
        live += scene.Live();
        state.ResumeTiming();
        UpdateMgs(scene.s.get(), -1);
        ++PlayFrame;
        ++frame;
    }
    state.counters["objects"] = frame > 0 ? live / frame : 0.0;
}

void BM_ShotObjectsFrame(benchmark::State& state) {
    Scene scene(-1);
    RunFrames(state, scene);
    state.SetLabel("goal 0.3 ms");
}
BENCHMARK(BM_ShotObjectsFrame)->Unit(benchmark::kMicrosecond);

void BM_ShotGroupFrame(benchmark::State& state) {
    const int family = static_cast<int>(state.range(0));
    Scene scene(family);
    RunFrames(state, scene);
    state.SetLabel(Families()[family].name);
}
BENCHMARK(BM_ShotGroupFrame)->DenseRange(0, 7)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
