// Text drawing cost: a 20-character MenuFont line (edged, binary) and the
// message renderer's way of drawing one 2-byte unit at a time.
#include "kit/font.h"
#include "kit/frame.h"

#include <benchmark/benchmark.h>

namespace {
// The same line is drawn whole, drawn pair by pair and only measured. Each benchmark creates its
// font before the timed loop and calls ResetAllFonts after it, so neither cost enters the figures.
const char* const kLine = "ダンジョンを探索して、アイテムを集めよう。";

void BM_DrawMenuFontLine(benchmark::State& state) {
    const int font = CreateFontToHandle(nullptr, 14, -1, kFontEdged);
    for (auto _ : state) benchmark::DoNotOptimize(DrawStringWithFont(40, 200, kLine, 0xFFFFFF, font, 0, 0));
    ResetAllFonts();
}
BENCHMARK(BM_DrawMenuFontLine)->Unit(benchmark::kMicrosecond);

void BM_DrawLineByUnits(benchmark::State& state) {
    const int font = CreateFontToHandle(nullptr, 14, -1, kFontEdged);
    for (auto _ : state) {
        // Only the first two bytes are rewritten below; the third stays zero and ends the string
        // for every draw call.
        char unit[3] = {};
        int x = 40;
        // The caller sets the pitch, not the font: units land at x 40, 57, 74 and so on.
        for (const char* p = kLine; *p; p += 2, x += 17) {
            unit[0] = p[0];
            unit[1] = p[1];
            DrawStringWithFont(x, 200, unit, 0xFFFFFF, font, 0, 0);
        }
    }
    ResetAllFonts();
}
BENCHMARK(BM_DrawLineByUnits)->Unit(benchmark::kMicrosecond);

void BM_MeasureLine(benchmark::State& state) {
    const int font = CreateFontToHandle(nullptr, 14, -1, kFontEdged);
    for (auto _ : state) benchmark::DoNotOptimize(MeasureStringWidth(kLine, -1, font, 0));
    ResetAllFonts();
}
BENCHMARK(BM_MeasureLine);
}  // namespace

BENCHMARK_MAIN();
