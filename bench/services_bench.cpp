// One frame of a busy menu screen drawn with the shared drawing services:
// the animated backdrop, a blurred capture of the screen, rings, sectors,
// thick lines and rows of cell-font numbers. The generated placeholder
// pictures are used when the game folder has them.
#include "core/angle.h"
#include "core/draw_primitives.h"
#include "core/graphic_tables.h"
#include "core/random.h"
#include "core/screen_blur.h"
#include "kit/draw_graph.h"
#include "kit/draw_state.h"
#include "kit/folders.h"
#include "kit/frame.h"
#include "kit/system.h"

#include "goals.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <numbers>

namespace {
// StartServices prepares the kit, and RunFrames then calls one drawing function again and again
// with a rising frame number. DrawBusyFrame chains the four parts, while the other benchmarks run
// each part alone. In the chain the backdrop comes before the blur, so there is a picture to
// capture, and shapes and text go on top. The dummy drivers are set only where the environment
// does not already name one.
bool StartServices(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    kit::SetGameFolder(GAMEDATA_DIR);
    if (StartKit() != 0) {
        state.SkipWithError("the kit did not start");
        return false;
    }
    BuildSinCosTable();
    SeedRandomFrom(12345);
    ReleaseAllResources();
    LoadUiGraphics(nullptr);
    return true;
}

void DrawBackdropPart(int frame) { DrawCircleBackdropA(frame, 1.0); }

// The frame number is not needed here, but the parameter must stay to match the function type
// RunFrames takes.
void DrawBlurPart(int) {
    DrawScreenBlur();
    DrawGraphAt(0, 0, WorkScreenAlpha, 0);
}

void DrawShapesPart(int frame) {
    constexpr double kPi = std::numbers::pi;
    SetBlendMode(1, 200);
    for (int i = 0; i < 24; ++i) {
        // Six columns and four rows: i = 8 is centred at 260, 180.
        const double cx = 60 + (i % 6) * 100, cy = 80 + (i / 6) * 100;
        DrawRing(PackColor(120, 200, 255), cx, cy, 40, 40, 6);
        // The sector opens with the frame number and starts over every 60 frames: frame 15 gives a
        // quarter turn. Dividing by 60.0 avoids integer division, which would always give zero.
        DrawFilledSector(PackColor(255, 180, 80), cx, cy, 28, 0, (frame % 60) / 60.0 * 2 * kPi);
        DrawArcBand(PackColor(255, 255, 255), cx, cy, 34, 34, 0, kPi, 2);
    }
    for (int i = 0; i < 40; ++i) {
        DrawThickLine(PackColor(255, 90, 90), 10 + i * 15, 20, 40 + i * 14, 460, 1.5 + (i % 5));
    }
    // Put back to the plain mode, or the text drawn next would be blended as well.
    SetBlendMode(0, 255);
}

void DrawTextPart(int frame) {
    char text[32];
    for (int row = 0; row < 20; ++row) {
        // Row 3 in frame 12 reads "+3.2 003714", since 3 * 1234 + 12 = 3714. The text changes with
        // the frame.
        std::snprintf(text, sizeof text, "+%d.%d %06d", row, frame % 10, row * 1234 + frame);
        DrawCellText(20, 20 + row * 22, text, row % 5);
    }
}

void DrawBusyFrame(int frame) {
    DrawBackdropPart(frame);
    DrawBlurPart(frame);
    DrawShapesPart(frame);
    DrawTextPart(frame);
}

template <void (*Draw)(int)>
void RunFrames(benchmark::State& state) {
    if (!StartServices(state)) return;
    int frame = 0;
    for (auto _ : state) {
        Draw(frame++);
        benchmark::ClobberMemory();
    }
    EndKit();
}
}  // namespace

static void BM_BusyServicesFrame(benchmark::State& state) {
    state.SetLabel(bench_goals::kFrame);
    RunFrames<DrawBusyFrame>(state);
}
static void BM_BackdropA(benchmark::State& state) { RunFrames<DrawBackdropPart>(state); }
static void BM_BlurredCapture(benchmark::State& state) { RunFrames<DrawBlurPart>(state); }
static void BM_RingsSectorsLines(benchmark::State& state) { RunFrames<DrawShapesPart>(state); }
static void BM_CellTextRows(benchmark::State& state) { RunFrames<DrawTextPart>(state); }
BENCHMARK(BM_BusyServicesFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BackdropA)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BlurredCapture)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RingsSectorsLines)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CellTextRows)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
