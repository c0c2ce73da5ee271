// The Alra group and the Kai at work: one frame of the group while two
// roots seize and drag the heroine (8 roots, 6 lilies) with six Kai
// walking, and the drawing of the open Alra with its ground mark, its 8
// roots with their shafts and the six Kai. Goals on one core (median):
// 0.1 ms and 0.45 ms.
#include "enemies/alra.h"
#include "enemies/alra_root.h"
#include "enemies/kai.h"
#include "kinds_bench_floor.h"
#include "kit/graph.h"
#include "kit/testing.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {
struct Group {
    KindsFloor floor;
    ENK_Alra* alra = nullptr;
    std::vector<ENK_AlraRoot*> roots;
    std::vector<ENK_Kai*> kai;
    std::vector<double> rootXY;
};

Group MakeGroup() {
    Group g;
    KindsFloorPlan plan;
    plan.heroY = 28.0;
    plan.cameraY = 27.0;
    plan.area = 80;
    g.floor = OpenKindsFloor(plan);
    DungeonSession* s = g.floor.s();
    Player& h = g.floor.heroine();
    g.alra = dynamic_cast<ENK_Alra*>(PutKind(s, 6080, 30, 24, false));
    if (!g.alra || !g.alra->links) return g;
    g.alra->target = &h;
    for (int i = 0; i < g.alra->links->entryCount; ++i) {
        Enemy* p = g.alra->links->entries[i].part;
        if (!p) continue;
        p->target = &h;
        if (auto* r = dynamic_cast<ENK_AlraRoot*>(p)) {
            g.roots.push_back(r);
            g.rootXY.push_back(r->x);
            g.rootXY.push_back(r->y);
        }
    }
    for (int i = 0; i < 6; ++i) {
        if (auto* k = dynamic_cast<ENK_Kai*>(PutKind(s, 640, 22 + 3 * i, 34, false))) {
            k->target = &h;
            g.kai.push_back(k);
        }
    }
    return g;
}

// The seize-and-drag phase, set anew before each frame.
void SeizeAndDrag(Group& g, int n) {
    DungeonSession* s = g.floor.s();
    Player& h = *s->player;
    g.alra->state = 111;
    g.alra->actionTimer = 1 + n % 100;
    g.alra->kindValue1 = 1;
    g.alra->links->counter = kGrabStageFar;
    for (size_t i = 0; i < g.roots.size(); ++i) {
        ENK_AlraRoot* r = g.roots[i];
        r->x = g.rootXY[2 * i];
        r->y = g.rootXY[2 * i + 1];
        r->state = i < 2 ? 2002 + 10 * static_cast<int>(i) : 112 + 10 * static_cast<int>(i);
        r->kindValue1 = i < 2 ? 40 : 60;
        r->actionTimer = i < 2 ? 50 : 20 + n % 30;
        r->knockDirection = 0.5;
        r->knockLift = 3.0;
        r->HoldTimer = i == 0 ? 3 + n % 30 : -1;
    }
    g.roots[0]->x = h.x - 0.497;
    g.roots[0]->y = h.y;
    h.state = -1000 - g.roots[0]->id;
    h.hp = 1000000000;
    for (size_t i = 0; i < g.kai.size(); ++i) {
        ENK_Kai* k = g.kai[i];
        k->x = 22.5 + 3.0 * i;
        k->y = 38.5;
        k->state = 102;
        k->actionTimer = 1 + n % 50;
    }
}

void BM_AlraKaiUpdate(benchmark::State& state) {
    state.SetLabel("goal 0.1 ms");
    Group g = MakeGroup();
    if (!g.alra || g.roots.size() != 8 || g.kai.size() != 6) {
        state.SkipWithError("the group was not made");
        return;
    }
    DungeonSession* s = g.floor.s();
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        SeizeAndDrag(g, n++);
        state.ResumeTiming();
        StepKinds(s);
        state.PauseTiming();
        ClearMapEffects(s, false);
        ClearMgTable(s);
        state.ResumeTiming();
    }
    state.counters["parts"] = g.alra->CountLinks();
    state.counters["kai"] = static_cast<double>(g.kai.size());
}

double QuadPixels() {
    double area = 0;
    for (const auto& c : kit::testing::DrawLog()) {
        if (c.ints.size() != 8) continue;
        double a = 0;
        for (int i = 0; i < 4; ++i) {
            const int j = (i + 1) % 4;
            a += c.ints[2 * i] * c.ints[2 * j + 1] - c.ints[2 * j] * c.ints[2 * i + 1];
        }
        area += std::fabs(a) / 2.0;
    }
    return area;
}

void BM_AlraKaiDraw(benchmark::State& state) {
    state.SetLabel("goal 0.45 ms");
    KindsDrawKit kit(state);
    if (!kit.started()) return;
    ShadowImage = LoadGraphFile("graphic\\C_shadow\\0000.jpg", 0);
    Group g = MakeGroup();
    if (!g.alra || AlraImages[0] == -1 || KaiImages[0] == -1 || g.roots.size() != 8) {
        state.SkipWithError("the group or the generated pictures are missing (scripts/make-assets.sh)");
        return;
    }
    DungeonSession* s = g.floor.s();
    g.alra->actionCode = 0x5000 | 30;
    for (size_t i = 0; i < g.roots.size(); ++i) g.roots[i]->actionCode = i == 0 ? 0x6000 : i == 1 ? 0x16000 : 0x2000 | 5;
    for (ENK_Kai* k : g.kai) k->actionCode = 0x5000 | 8;
    auto drawAll = [&] {
        g.alra->DrawShadow(s);
        g.alra->Draw(s, 0);
        for (ENK_AlraRoot* r : g.roots) r->Draw(s, 0);
        for (ENK_Kai* k : g.kai) k->Draw(s, 0);
    };
    kit::testing::StartDrawLog();
    drawAll();
    kit::testing::StopDrawLog();
    state.counters["calls"] = static_cast<double>(kit::testing::DrawLog().size());
    state.counters["quad_pixels"] = QuadPixels();
    kit::testing::ClearDrawLog();
    for (auto _ : state) {
        drawAll();
        g.alra->actionCode = 0x5000 | 30;
        benchmark::ClobberMemory();
    }
}
}  // namespace

BENCHMARK(BM_AlraKaiUpdate)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AlraKaiDraw)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
