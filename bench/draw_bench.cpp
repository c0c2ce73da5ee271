// Drawing costs on one core: full-screen pictures per blend mode, turned
// sprites, textured quads and a full-screen fill.
#include "kit/draw_graph.h"
#include "kit/draw_shape.h"
#include "kit/draw_state.h"
#include "kit/frame.h"
#include "kit/graph_store.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace {
// A picture with varied texels; with alpha, a soft-edged disc.
int MakePicture(int w, int h, bool alpha) {
    auto s = std::make_shared<KitSurface>(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint32_t a = 0xFF;
            if (alpha) {
                const double d = std::hypot(x - w / 2.0, y - h / 2.0) / (w / 2.0);
                a = d >= 1 ? 0 : static_cast<uint32_t>(255 * (1 - d * d));
            }
            s->Row(y)[x] = a << 24 | static_cast<uint32_t>(x * 7 & 0xFF) << 16 | static_cast<uint32_t>(y * 5 & 0xFF) << 8 | 0x40;
        }
    return kit::detail::AddWholeGraph(s, alpha, false);
}

void Reset() {
    SetDrawTargetScreen(-2);
    SetBlendMode(0, 255);
    SetDrawTint(255, 255, 255);
}

void FullScreen(benchmark::State& state, int mode, int strength) {
    Reset();
    const int picture = MakePicture(640, 480, false);
    SetBlendMode(mode, strength);
    for (auto _ : state) {
        DrawGraphAt(0, 0, picture, 0);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 640 * 480);
    Reset();
}

void BM_FullScreenOpaque(benchmark::State& state) { FullScreen(state, 0, 255); }
void BM_FullScreenAlpha128(benchmark::State& state) { FullScreen(state, 1, 128); }
void BM_FullScreenAdditive(benchmark::State& state) { FullScreen(state, 2, 255); }

// range.0: the width and height of the area the sprites are spread over.
void BM_RotatedSprites1000(benchmark::State& state) {
    Reset();
    const int sprite = MakePicture(64, 64, true);
    const int area = static_cast<int>(state.range(0));
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i)
            DrawGraphRotated(20 + (i * 37) % area, 20 + (i * 53) % (area * 3 / 4), 0.75 + (i % 8) * 0.125, i * 0.1,
                             sprite, 1, i & 1);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}

// Floor-like trapezoids of about 80 × 60 pixels, like the field's perspective faces.
void Quads(benchmark::State& state, bool transparent) {
    Reset();
    const int chip = MakePicture(32, 32, transparent);
    for (auto _ : state) {
        for (int i = 0; i < 300; ++i) {
            const int x = (i % 15) * 40 - 20, y = (i / 15) * 22;
            DrawGraphQuad(x + 10, y, x + 80, y, x + 90, y + 60, x, y + 60, chip, transparent ? 1 : 0);
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 300);
}
void BM_Quads300(benchmark::State& state) { Quads(state, false); }
void BM_Quads300Transparent(benchmark::State& state) { Quads(state, true); }

void BM_FilledRectangle(benchmark::State& state) {
    Reset();
    for (auto _ : state) {
        DrawRectShape(0, 0, 640, 480, PackColor(20, 40, 60), 1);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 640 * 480);
}
// The whole screen multiplied by a colour at strength 85 (a screen-wide effect).
void BM_FullScreenMultiplyFill(benchmark::State& state) {
    Reset();
    SetBlendMode(11, 85);
    for (auto _ : state) {
        DrawRectShape(0, 0, 640, 480, PackColor(177, 100, 117), 1);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 640 * 480);
    Reset();
}
}  // namespace

BENCHMARK(BM_FullScreenOpaque);
BENCHMARK(BM_FullScreenAlpha128);
BENCHMARK(BM_FullScreenAdditive);
BENCHMARK(BM_RotatedSprites1000)->Arg(600)->Arg(100);
BENCHMARK(BM_Quads300);
BENCHMARK(BM_Quads300Transparent);
BENCHMARK(BM_FilledRectangle);
BENCHMARK(BM_FullScreenMultiplyFill);
BENCHMARK_MAIN();
