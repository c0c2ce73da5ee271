// The kit's texture-mapped drawing on one core, primitive by primitive: a
// magnified floor quad blended additively (a screen-covering effect), scaled
// glows (additive, picture without alpha), turned sprites with alpha, and
// small perspective floor tiles.
#include "kit/draw_graph.h"
#include "kit/draw_state.h"
#include "kit/frame.h"
#include "kit/graph_store.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace {
// A soft disc on black; with alpha, the disc's alpha fades with it too.
int Disc(int size, bool alpha) {
    auto s = std::make_shared<KitSurface>(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const double d = std::hypot(x + 0.5 - size / 2.0, y + 0.5 - size / 2.0) / (size / 2.0);
            const auto v = static_cast<uint32_t>(d >= 1 ? 0 : 255 * (1 - d));
            s->Row(y)[x] = (alpha ? v : 0xFFu) << 24 | v << 16 | (v * 3 / 4) << 8 | v / 2;
        }
    return kit::detail::AddWholeGraph(s, alpha, false);
}

void Reset() {
    SetDrawTargetScreen(-2);
    SetBlendMode(0, 255);
    SetDrawTint(255, 255, 255);
}

// A 32 × 32 picture stretched over a perspective quad larger than the
// screen, as the shock bursts and slashes draw theirs: additive, tinted.
void BM_MappedFloorQuadAdditive(benchmark::State& state) {
    Reset();
    const int picture = Disc(32, false);
    SetBlendMode(2, 200);
    SetDrawTint(212, 40, 60);
    for (auto _ : state) {
        DrawGraphQuad(-300, 40, 900, -20, 1100, 700, -500, 620, picture, 0);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 640 * 480);
    Reset();
}
BENCHMARK(BM_MappedFloorQuadAdditive)->Unit(benchmark::kMicrosecond);

// 60 glows of 64 × 64 scaled by 1.5 … 3, additive and tinted, drawn opaque
// (black adds nothing).
void BM_ScaledGlowsAdditive(benchmark::State& state) {
    Reset();
    const int glow = Disc(64, false);
    SetBlendMode(2, 220);
    SetDrawTint(255, 200, 120);
    for (auto _ : state) {
        for (int i = 0; i < 60; ++i)
            DrawGraphRotated(40 + (i * 71) % 560, 40 + (i * 29) % 400, 1.5 + (i % 7) * 0.25, 0.0, glow, 0, 0);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 60);
    Reset();
}
BENCHMARK(BM_ScaledGlowsAdditive)->Unit(benchmark::kMicrosecond);

// 200 turned 64 × 64 sprites with alpha; range.0 the blend mode (1 alpha, 2 additive).
void BM_TurnedSprites(benchmark::State& state) {
    Reset();
    const int sprite = Disc(64, true);
    SetBlendMode(static_cast<int>(state.range(0)), 230);
    for (auto _ : state) {
        for (int i = 0; i < 200; ++i)
            DrawGraphRotated(20 + (i * 37) % 600, 20 + (i * 53) % 440, 0.75 + (i % 8) * 0.125, i * 0.1, sprite, 1, i & 1);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 200);
    Reset();
}
BENCHMARK(BM_TurnedSprites)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// 20 × 12 perspective floor tiles of a 32 × 32 picture, opaque: the field's floor pass.
void BM_FloorTiles(benchmark::State& state) {
    Reset();
    const int chip = Disc(32, false);
    for (auto _ : state) {
        for (int row = 0; row < 12; ++row) {
            const int y0 = 40 * row, y1 = y0 + 40, w0 = 28 + row * 2, w1 = w0 + 2;
            for (int col = -10; col < 10; ++col)
                DrawGraphQuad(320 + col * w0, y0, 320 + (col + 1) * w0, y0, 320 + (col + 1) * w1, y1, 320 + col * w1, y1,
                              chip, 0);
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 240);
    Reset();
}
BENCHMARK(BM_FloorTiles)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
