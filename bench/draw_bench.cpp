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

// 150 small additive glows, tinted, upright (range.0 = 0) or turned, at
// range.1 hundredths of their size: the glow rings and hit bursts of fights,
// where each draw covers a few hundred pixels and its set-up counts.
void BM_SmallGlows150(benchmark::State& state) {
    Reset();
    const int glow = MakePicture(64, 64, false);
    const bool turned = state.range(0) != 0;
    const double scale = state.range(1) / 100.0;
    SetBlendMode(2, 200);
    SetDrawTint(255, 120, 40);
    for (auto _ : state) {
        for (int i = 0; i < 150; ++i)
            DrawGraphRotated(40 + (i * 71) % 560 + 0.3, 40 + (i * 29) % 400 + 0.6, scale, turned ? i * 0.7 : 0.0, glow, 0, 0);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 150);
    Reset();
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
// A stress load for the blenders, about 4 Mpixel of overdraw: a backdrop,
// 300 floor quads, 120 wall quads, 150 turned sprites, 60 additive glows and
// a screen-wide multiply. It takes about twice as long as the heaviest real
// frame, so the frame goal is read on BM_TimedemoSample, which times the real
// frame of every sample floor; this figure tracks the blenders' throughput.
void BM_FieldFrame(benchmark::State& state) {
    state.SetLabel("stress, about 4 Mpixel; the frame goal is read on BM_TimedemoSample");
    Reset();
    const int backdrop = MakePicture(640, 480, false);
    const int chip = MakePicture(32, 32, false);
    const int sprite = MakePicture(64, 64, true);
    for (auto _ : state) {
        SetBlendMode(0, 255);
        DrawGraphAt(0, 0, backdrop, 0);
        for (int i = 0; i < 300; ++i) {
            const int x = (i % 15) * 40 - 20, y = (i / 15) * 22;
            DrawGraphQuad(x + 10, y, x + 80, y, x + 90, y + 60, x, y + 60, chip, 0);
        }
        for (int i = 0; i < 120; ++i) {
            const int x = (i % 12) * 55, y = (i / 12) * 45;
            DrawGraphQuad(x, y, x + 50, y + 10, x + 50, y + 90, x, y + 80, chip, 0);
        }
        SetBlendMode(1, 255);
        for (int i = 0; i < 150; ++i)
            DrawGraphRotated(20 + (i * 37) % 600, 20 + (i * 53) % 440, 0.75 + (i % 8) * 0.125, i * 0.1, sprite, 1, i & 1);
        SetBlendMode(2, 200);
        for (int i = 0; i < 60; ++i) DrawGraphRotated(40 + (i * 71) % 560, 40 + (i * 29) % 400, 1.5, 0.0, sprite, 1, 0);
        SetBlendMode(11, 85);
        DrawRectShape(0, 0, 640, 480, PackColor(177, 100, 117), 1);
        benchmark::ClobberMemory();
    }
    Reset();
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
BENCHMARK(BM_SmallGlows150)->Args({0, 2})->Args({0, 33})->Args({1, 33})->Args({0, 150});
BENCHMARK(BM_Quads300);
BENCHMARK(BM_Quads300Transparent);
BENCHMARK(BM_FilledRectangle);
BENCHMARK(BM_FullScreenMultiplyFill);
BENCHMARK(BM_FieldFrame);
BENCHMARK_MAIN();
