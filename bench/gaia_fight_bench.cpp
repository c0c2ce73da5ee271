// The Gaia in the fight: one frame of the enemies plus the drawing of the
// risen boss (head, chest with both wing pairs, thirteen balls, the joint),
// alone and with four blocks in view (two falling, two resting, their
// marks), with the generated pictures. Goals (medians, one core): 0.25 ms
// and 0.5 ms a frame.
#include "enemies/gaia.h"
#include "kinds_bench_floor.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {
void Fight(benchmark::State& state, int blocks) {
    state.SetLabel(blocks ? "goal 0.5 ms (median)" : "goal 0.25 ms (median)");
    KindsDrawKit kit(state);
    if (!kit.started()) return;
    // An open 40 x 40 floor.
    KindsFloor f = OpenKindsFloor(
        {.size = 40, .heroX = 26.5, .heroY = 26.5, .cameraX = 20.0, .cameraY = 20.0, .seed = 9, .area = 6});
    DungeonSession* s = f.s();
    Player& h = f.heroine();
    auto* g = dynamic_cast<ENK_Gaia*>(PutKind(s, 7000, 20, 20, false));
    std::vector<ENK_GaiaBlock*> placed;
    for (int i = 0; i < blocks; ++i) {
        int b = -1;
        SpawnEnemyGroup(s, -1, kGaiaBlockFirstId, 1, 17 + 2 * i, 23, 0, nullptr, nullptr, &b);
        if (auto* block = b >= 0 ? dynamic_cast<ENK_GaiaBlock*>(s->characters[b]) : nullptr) placed.push_back(block);
    }
    if (!g || GaiaImageTable[0].headDir[0] == -1 || static_cast<int>(placed.size()) != blocks) {
        state.SkipWithError("no Gaia or no pictures (scripts/make-assets.sh)");
        return;
    }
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
    WarmKinds(s, 200, hold);  // up out of the floor
    for (auto _ : state) {
        hold();
        StepKinds(s);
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
        if (PlayFrame % 20 == 0) ClearKindsFrame(s);
        h.hp = kKindsHugeHp;
        h.state = 1;
        benchmark::ClobberMemory();
    }
}

void BM_GaiaFightBoss(benchmark::State& state) { Fight(state, 0); }
void BM_GaiaFightBossBlocks(benchmark::State& state) { Fight(state, 4); }
}  // namespace

BENCHMARK(BM_GaiaFightBoss)->Unit(benchmark::kMicrosecond)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK(BM_GaiaFightBossBlocks)->Unit(benchmark::kMicrosecond)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK_MAIN();
