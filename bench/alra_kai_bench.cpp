// The Alra group and the Kai at work: one frame of the group while two
// roots seize and drag the heroine (8 roots, 6 lilies) with six Kai
// walking, and the drawing of the open Alra with its ground mark, its 8
// roots with their shafts and the six Kai in view. On one core (median):
// the update's goal is 0.1 ms. The drawing is a share of the boss floor's
// frame, whose goal is 2 ms for update and drawing together: it was first
// cut at 0.45 ms beside a field view of 1.5 ms, but the field view takes
// well under that (BM_DrawFieldWalls), so the drawing is held to what the
// whole frame leaves it, and the frame itself is timed on the sample boss
// hall (BM_TimedemoSample, dungeon 80, level 2). The drawing reports the
// pixels asked for by its quads and the pixels on screen of all its
// pictures.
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
constexpr double kFrameW = 640, kFrameH = 480;
struct Corner {
    double x, y;
};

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

double Area(const std::vector<Corner>& poly) {
    double a = 0;
    for (size_t i = 0; i < poly.size(); ++i) {
        const Corner& p = poly[i];
        const Corner& q = poly[(i + 1) % poly.size()];
        a += p.x * q.y - q.x * p.y;
    }
    return std::fabs(a) / 2.0;
}

// The part of a convex polygon inside the window (one half-plane at a time).
std::vector<Corner> InsideWindow(std::vector<Corner> poly) {
    const auto cut = [&](auto inside, auto cross) {
        std::vector<Corner> out;
        for (size_t i = 0; i < poly.size(); ++i) {
            const Corner& p = poly[i];
            const Corner& q = poly[(i + 1) % poly.size()];
            if (inside(p)) out.push_back(p);
            if (inside(p) != inside(q)) out.push_back(cross(p, q));
        }
        poly = std::move(out);
    };
    const auto atX = [](double x) {
        return [x](const Corner& p, const Corner& q) { return Corner{x, p.y + (q.y - p.y) * (x - p.x) / (q.x - p.x)}; };
    };
    const auto atY = [](double y) {
        return [y](const Corner& p, const Corner& q) { return Corner{p.x + (q.x - p.x) * (y - p.y) / (q.y - p.y), y}; };
    };
    cut([](const Corner& p) { return p.x >= 0; }, atX(0));
    cut([](const Corner& p) { return p.x <= kFrameW; }, atX(kFrameW));
    cut([](const Corner& p) { return p.y >= 0; }, atY(0));
    cut([](const Corner& p) { return p.y <= kFrameH; }, atY(kFrameH));
    return poly;
}

// The corners of a logged quad, or of a picture turned and scaled about a
// point of it; empty for other calls.
std::vector<Corner> CornersOf(const kit::testing::DrawCall& c) {
    std::vector<Corner> poly;
    if (c.kind == "quad" && c.ints.size() == 8) {
        for (int i = 0; i < 4; ++i) poly.push_back({double(c.ints[2 * i]), double(c.ints[2 * i + 1])});
    } else if (c.kind == "rotatedAbout" && c.reals.size() == 6) {
        int w = 0, h = 0;
        if (QueryGraphSize(c.handle, &w, &h) != 0) return poly;
        const double x = c.reals[0], y = c.reals[1], cx = c.reals[2], cy = c.reals[3], k = c.reals[4];
        const double cs = std::cos(c.reals[5]) * k, sn = std::sin(c.reals[5]) * k;
        for (const Corner& p : {Corner{0, 0}, Corner{double(w), 0}, Corner{double(w), double(h)}, Corner{0, double(h)}})
            poly.push_back({x + (p.x - cx) * cs - (p.y - cy) * sn, y + (p.x - cx) * sn + (p.y - cy) * cs});
    }
    return poly;
}

// Pixels asked for by the logged quads (as the first figures counted them),
// and pixels on screen of every logged quad and turned picture.
struct Pixels {
    double quads = 0, onScreen = 0;
    int hidden = 0;   // calls with no pixel in the window
};
Pixels CountPixels() {
    Pixels n;
    for (const auto& c : kit::testing::DrawLog()) {
        const std::vector<Corner> poly = CornersOf(c);
        if (poly.empty()) continue;
        if (c.kind == "quad") n.quads += Area(poly);
        const double shown = Area(InsideWindow(poly));
        n.onScreen += shown;
        if (shown <= 0) ++n.hidden;
    }
    return n;
}

void BM_AlraKaiDraw(benchmark::State& state) {
    state.SetLabel("share of the 2 ms boss frame");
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
    // The six Kai in a row in front of the roots, all in view (where they
    // were made they stand below the window and nothing of them is drawn).
    for (size_t i = 0; i < g.kai.size(); ++i) {
        ENK_Kai* k = g.kai[i];
        k->x = k->prevX = 25.5 + 1.8 * static_cast<double>(i);
        k->y = k->prevY = 30.5;
        k->actionCode = 0x5000 | 8;
    }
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
    const Pixels pixels = CountPixels();
    state.counters["quad_pixels"] = pixels.quads;
    state.counters["screen_pixels"] = pixels.onScreen;
    kit::testing::ClearDrawLog();
    // Every draw of the scene is meant to be seen: one drawn wholly outside
    // the window would cost next to nothing and flatter the figure.
    if (pixels.hidden > 0) {
        state.SkipWithError("a draw of the scene lies wholly outside the window");
        return;
    }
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
