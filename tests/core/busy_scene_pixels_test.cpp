// A busy menu screen (the animated backdrop, rings, sectors, arc bands and
// thick lines under faint blending, a blurred capture drawn back) keeps its
// pixels exactly: the hashes were taken from the straightforward drawing
// (every piece of a shape drawn on its own, the blur through a scratch
// screen) before the faster paths were added.
#include "core/draw_primitives.h"
#include "core/graphic_tables.h"
#include "core/random.h"
#include "core/screen_blur.h"
#include "kit/draw_graph.h"
#include "kit/draw_state.h"
#include "kit/draw_target.h"
#include "kit/frame.h"
#include "kit/graph.h"
#include "kit/graph_store.h"
#include "support/headless.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <numbers>
#include <vector>

namespace {
uint64_t Fnv(const std::vector<uint32_t>& pixels) {
    uint64_t h = 1469598103934665603ull;
    for (uint32_t p : pixels) {
        for (int k = 0; k < 4; ++k) {
            h ^= (p >> (8 * k)) & 0xFF;
            h *= 1099511628211ull;
        }
    }
    return h;
}

uint64_t GraphHash(int handle) { return Fnv(kit::detail::FindGraph(handle)->surface->pixels); }

void DrawShapes(int frame) {
    constexpr double kPi = std::numbers::pi;
    SetBlendMode(1, 200);
    for (int i = 0; i < 24; ++i) {
        const double cx = 60 + (i % 6) * 100 + frame * 0.37, cy = 80 + (i / 6) * 100 - frame * 0.21;
        DrawRing(PackColor(120, 200, 255), cx, cy, 40 + i, 40 + i, 3 + i % 7);
        DrawFilledSector(PackColor(255, 180, 80), cx, cy, 28, 0.1 * i, (frame % 60) / 60.0 * 2 * kPi);
        DrawArcBand(PackColor(255, 255, 255), cx, cy, 34, 30 + i, 0.2 * i, kPi + 0.1 * i, 2 + i % 3);
    }
    for (int i = 0; i < 40; ++i) {
        DrawThickLine(PackColor(255, 90, 90), 10 + i * 15, 20 - frame, 40 + i * 14, 460 + frame, 1.5 + (i % 5));
    }
    SetBlendMode(0, 255);
}

class BusyScenePixelsTest : public HeadlessKitTest {
protected:
    void TearDown() override {
        ReleaseAllResources();
        HeadlessKitTest::TearDown();
    }
};
}  // namespace

TEST_F(BusyScenePixelsTest, BackdropShapesAndBlurKeepTheirPixels) {
    ASSERT_TRUE(LoadUiGraphics(nullptr));
    SeedRandomFrom(12345);
    struct Expected {
        int frame;
        uint64_t screen, work, blurred;
    };
    const Expected expected[] = {
        {0, 8730188901018155675ull, 8656857852679143458ull, 12768275250970090006ull},
        {137, 15922672776735802607ull, 12631194912289109517ull, 17806425479559367907ull},
        {611, 5990008558301875825ull, 9650254309111742308ull, 7980534151752207270ull},
    };
    for (const Expected& e : expected) {
        SetDrawTargetScreen(-2);
        DrawCircleBackdropA(e.frame, 1.0);
        DrawShapes(e.frame);
        DrawScreenBlur();
        DrawGraphAt(0, 0, WorkScreenAlpha, 0);
        DrawShapes(e.frame + 1);
        const uint64_t screen = Fnv(kit::BackBuffer().pixels), work = GraphHash(WorkScreen),
                       blurred = GraphHash(WorkScreenAlpha);
        EXPECT_EQ(screen, e.screen) << "frame " << e.frame;
        EXPECT_EQ(work, e.work) << "frame " << e.frame;
        EXPECT_EQ(blurred, e.blurred) << "frame " << e.frame;
    }
}
