// Map effects on one core: the per-frame update of a full table, and the
// drawing of a heavy fight's effects.
#include "core/angle.h"
#include "core/game_state.h"
#include "core/graphic_tables.h"
#include "core/random.h"
#include "dungeon/field_view.h"
#include "dungeon/map_effect_draw.h"
#include "dungeon/map_effects.h"
#include "dungeon/session.h"
#include "kit/draw_state.h"
#include "kit/frame.h"
#include "kit/graph_store.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>

namespace {
constexpr double kCamera = 20.0;

// A soft-edged disc of the placeholders' size.
int Glow(int size) {
    auto s = std::make_shared<KitSurface>(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const double d = std::hypot(x - size / 2.0, y - size / 2.0) / (size / 2.0);
            const uint32_t v = d >= 1 ? 0 : static_cast<uint32_t>(255 * (1 - d * d));
            s->Row(y)[x] = 0xFF000000u | v << 16 | v << 8 | v;
        }
    return kit::detail::AddWholeGraph(s, false, false);
}

std::unique_ptr<DungeonSession> OpenSession() {
    BuildSinCosTable();
    SeedRandomFrom(7);
    auto s = std::make_unique<DungeonSession>();
    SetupFieldView();
    FieldCamera.centreX = kCamera;
    FieldCamera.centreY = kCamera;
    s->width = s->height = 40;
    for (int x = 0; x < 40; ++x)
        for (int y = 0; y < 40; ++y) s->cells[x * kFloorGridSize + y] = 40;
    return s;
}

// 400 live records: 300 in the depth layers, 100 overlay scene effects,
// none of which ends while the benchmark runs.
void BM_UpdateMapEffects400(benchmark::State& state) {
    auto s = OpenSession();
    for (int i = 0; i < kMapEffectCount; ++i) {
        const int group = i / kMapEffectGroupSize;
        const int slot = PlaceMapEffect(s.get(), group, group == 3 ? 3500 : 402, kCamera + (i % 7) - 3,
                                        kCamera + (i % 5) - 2, 0.0, 60, 0, false);
        s->mapEffects[slot].age = -1000000000;
    }
    for (auto _ : state) {
        UpdateMapEffects(s.get());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kMapEffectCount);
    state.SetLabel("goal 10 us");
}
BENCHMARK(BM_UpdateMapEffects400)->Unit(benchmark::kMicrosecond);

// A heavy fight: glow rings, streams and clouds, shock rings, hit bursts,
// rays, expanding rings, light curtains, a shake and a flash.
struct Mix {
    int type, count;
    double height;
    int parameter, age;
};
constexpr Mix kFight[] = {
    {104, 3, 0.0, 30, 10},   // glow rings
    {402, 4, 0.0, 6, 25},    // glow streams
    {806, 3, 0.0, 12, 12},   // glow clouds
    {200, 3, 120.0, 30, 8},  // flat shock rings
    {605, 2, 0.0, 100, 8},   // side shock waves
    {703, 4, 0.0, 20, 4},    // hit bursts
    {121, 2, 1.0, 20, 5},    // ray bursts
    {1002, 3, 0.0, 40, 6},   // expanding rings
    {224, 3, 0.0, 30, 10},   // light curtains
    {11, 1, 0.0, 0, 6},      // a shrinking curtain
    {3010, 1, 0.0, 30, 4},   // a shake
    {3000, 1, 0.0, 20, 4},   // a flash
};

// Places the pieces of the fight (all of them, or only kFight[only]).
int PlaceFight(DungeonSession* s, int only) {
    MakeStandardColours();
    const int glow = Glow(64), wave = Glow(128), hit = Glow(64), star = Glow(64);
    LightballImages[0] = LightballImages[1] = glow;
    for (int& h : ShockwaveImages) h = wave;
    for (int& h : HitImages) h = hit;
    for (int& h : StardustImages) h = star;
    int n = 0, i = 0;
    for (const Mix& m : kFight) {
        for (int k = 0; k < m.count; ++k, ++n) {
            if (only >= 0 && i != only) continue;
            const int group = m.type >= 3000 ? 3 : n % 3;
            const int slot = PlaceMapEffect(s, group, m.type, m.type >= 3000 ? 8.0 : kCamera + (n % 7) - 3.0,
                                            kCamera + (n % 5) - 2.0, m.height, m.parameter, 0, false);
            s->mapEffects[slot].age = m.age;
        }
        ++i;
    }
    SetDrawTargetScreen(-2);
    return n;
}

void DrawFight(benchmark::State& state, DungeonSession* s) {
    for (auto _ : state) {
        for (int slot = 0; slot < 300; ++slot) {
            if (s->mapEffects[slot].type != 0) DrawMapEffect(s, slot);
        }
        DrawMapEffect(s, -1);
        ShakeRequestX = ShakeRequestY = 0;
        benchmark::ClobberMemory();
    }
}

void BM_HeavyFightEffectsDraw(benchmark::State& state) {
    auto s = OpenSession();
    const int n = PlaceFight(s.get(), -1);
    DrawFight(state, s.get());
    state.SetItemsProcessed(state.iterations() * n);
    state.SetLabel("goal 0.5 ms median, " + std::to_string(n) + " records");
}

// Each kind of the fight alone (range.0 indexes kFight), to see where the time goes.
void BM_HeavyFightPiece(benchmark::State& state) {
    auto s = OpenSession();
    const int only = static_cast<int>(state.range(0));
    PlaceFight(s.get(), only);
    DrawFight(state, s.get());
    state.SetLabel("type " + std::to_string(kFight[only].type) + " x" + std::to_string(kFight[only].count));
}
BENCHMARK(BM_HeavyFightPiece)->DenseRange(0, static_cast<int>(std::size(kFight)) - 1)->Unit(benchmark::kMicrosecond);

BENCHMARK(BM_HeavyFightEffectsDraw)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
}  // namespace

BENCHMARK_MAIN();
