// One frame of the heroine's attacks and the spell objects: UpdateMgs over a
// fixed mix of about 100 live objects (two holy-ray sweeps, a white ray about
// to fire, fire columns, fireballs, dark balls and shards, planted and flying
// thunder blades, cracks and fissure bursts, ice flowers, a weapon combo and
// a dash thrust) among 50 test-kind enemies on an open 60 × 60 floor. Goal:
// at most 0.3 ms a frame (median, one core). BM_SpellFamilyFrame/k runs one
// family of the mix alone.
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
        {"holy ray", {{2440, 2, 66, 8.0, 1.0, 0.5}}},
        {"white ray", {{2400, 1, 88, 12.0, 0.0, 0.5}}},
        {"fire", {{4020, 16, 0, 0.0, 0.0, 0.0}, {4000, 10, 0, 6.0, 0.0, 0.0}}},
        {"dark", {{4500, 12, 0, 5.0, 2.0, 0.5}, {4520, 12, 0, 0.3, 0.0, 0.2}}},
        {"thunder", {{4240, 8, 20, 4.0, 0.0, 2.0}, {4249, 6, 0, 5.0, 0.0, 0.5}}},
        {"earth", {{4320, 10, 0, 145.0, 30.0, 0.0}, {4340, 6, 0, 0.0, 0.0, 0.0}}},
        {"ice", {{4120, 6, 0, 0.0, 0.0, 0.0}}},
        {"weapons", {{28101, 1, 0, 1.0, 1.0, 0.0}, {26101, 1, 0, 1.0, 1.0, 0.0}}},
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
        PlayerStatBlock.MagicWaitBonus = 0;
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
                    const bool attack = p.type >= 25000 && p.type <= 29999;
                    const double x = attack ? h.x : 6.5 + (k % 12) * 4.2, y = attack ? h.y : 8.5 + (k / 12) * 5.5;
                    const double tx = attack ? p.tx : x + p.tx, ty = attack ? p.ty : y + p.ty;
                    const double tz = attack ? p.tz : p.tz;
                    const int owner = attack ? 0 : kOwnerClassKeep;
                    const int index = SpawnMg(s.get(), p.type, owner, 1.0, x, y, 0.6, p.type == 4020 ? n / 16.0 : tx,
                                              ty, tz);
                    if (index < 0) continue;
                    if (!attack) s->mgs[index].held = s->mgs[index].followOwner = 0;
                    if (p.type == 2440 || p.type == 2400) s->mgs[index].ownerCode = 0;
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

void BM_SpellObjectsFrame(benchmark::State& state) {
    Scene scene(-1);
    RunFrames(state, scene);
    state.SetLabel("goal 0.3 ms");
}
BENCHMARK(BM_SpellObjectsFrame)->Unit(benchmark::kMicrosecond);

void BM_SpellFamilyFrame(benchmark::State& state) {
    const int family = static_cast<int>(state.range(0));
    Scene scene(family);
    RunFrames(state, scene);
    state.SetLabel(Families()[family].name);
}
BENCHMARK(BM_SpellFamilyFrame)->DenseRange(0, 7)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
