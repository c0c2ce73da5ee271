// One picture drawn centred on many places gives the frames and the draw log
// of drawing it place by place: every blend mode, tint, transparency, size
// (upright places share sampled rows, turned shrunk ones gather, others go
// one by one), angle, mirror, mask, sub-pixel place and clipping edge.
#include "draw_test_util.h"

#include "kit/draw_graph.h"
#include "kit/testing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <random>
#include <vector>

namespace {
class RotatedEachTest : public drawtest::DrawTest {
protected:
    void TearDown() override {
        kit::testing::SampleRowsOnce(true);
        kit::testing::StopDrawLog();
        drawtest::DrawTest::TearDown();
    }
};

// Each place turned by `angle`, or (with `turns`) by turns of its own, some upright.
struct Batch {
    double scale, angle;
    int mirror;
    bool turns = false;
};

// Every batch under every mode and tint, each over the same places, on a
// background whose alpha bytes are not all 255.
std::vector<uint32_t> DrawAll(bool once, const std::vector<int>& graphs, const std::vector<GraphCentre>& centres,
                              const std::vector<Batch>& batches) {
    kit::testing::SampleRowsOnce(once);
    drawtest::ResetDrawing();
    std::mt19937 random(9);
    for (uint32_t& p : kit::BackBuffer().pixels) p = static_cast<uint32_t>(random()) | (random() % 4 ? 0xFF000000u : 0u);
    const int modes[][2] = {{0, 255}, {1, 128}, {2, 200}, {3, 90}, {9, 255}, {11, 140}, {2, 0}};
    const int tints[][3] = {{255, 255, 255}, {130, 0, 5}};
    int k = 0;
    for (const auto& mode : modes) {
        for (const auto& tint : tints) {
            SetBlendMode(mode[0], mode[1]);
            SetDrawTint(tint[0], tint[1], tint[2]);
            for (const int graph : graphs) {
                for (int transparent : {1, 0}) {
                    const Batch& b = batches[static_cast<size_t>(k++) % batches.size()];
                    SetDrawBilinear(k % 13 == 0);
                    if (k % 17 == 0) StartMaskScreen();   // masked (open everywhere): the masked row path
                    std::vector<GraphCentre> turned = centres;
                    for (size_t i = 0; i < turned.size(); ++i)
                        turned[i].angle = !b.turns ? b.angle : i % 3 == 0 ? 0.0 : -2.9 + 0.83 * static_cast<double>(i);
                    DrawGraphRotatedEach(turned, b.scale, graph, transparent, b.mirror);
                    EndMaskScreen();
                }
            }
        }
    }
    SetDrawBilinear(0);
    DrawGraphRotatedEach(centres, 0.5, -1, 1, 0);   // an invalid handle draws nothing
    return kit::BackBuffer().pixels;
}

TEST_F(RotatedEachTest, SampledRowsGiveThePlaceByPlaceFramesAndLog) {
    std::mt19937 random(61);
    const std::vector<int> graphs = {drawtest::MakeGraph(37, 23, drawtest::HoledTexels(37, 23, true, random), true),
                                     drawtest::MakeGraph(19, 40, drawtest::HoledTexels(19, 40, false, random), false),
                                     drawtest::MakeGraph(64, 64, drawtest::HoledTexels(64, 64, false, random), false)};
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    // Whole and sub-pixel places, repeated ones, over every edge, far off, not finite.
    const std::vector<GraphCentre> centres = {{320, 240}, {321, 240},   {100.7, 80.1}, {320, 240}, {0, 0},
                                              {639, 479}, {-5, 200},    {645.5, 30.25}, {300, 482}, {55.5, -3.5},
                                              {1e9, 5},   {kNaN, 100},  {200, 200},     {203, 190}, {150.2, 300.9}};
    // Shrunk upright at both zeros and mirrored (sampled once), and sizes or
    // angles that go one by one.
    const std::vector<Batch> batches = {
        {0.33, 0.0, 0},  {0.5, -0.0, 1},   {0.02, 0.0, 0},  {-0.45, 0.0, 0},      {0.9999, 0.0, 1}, {0.33, 0.7, 0},
        {1.0, 0.0, 0},   {1.7, 0.0, 1},    {0.0, 0.0, 0},   {0.61, 1e-300, 0},    {0.3, 0.0, 0, true},
        {0.66, 0.0, 1, true}, {-0.8, 0.0, 0, true}, {0.05, 0.0, 0, true}, {2.5, 0.0, 0, true}, {3.1, 0.0, 0},
        {0.61, std::numbers::pi / 2, 0}};
    kit::testing::StartDrawLog();
    const std::vector<uint32_t> once = DrawAll(true, graphs, centres, batches);
    const std::vector<kit::testing::DrawCall> onceLog = kit::testing::DrawLog();
    kit::testing::StartDrawLog();
    const std::vector<uint32_t> each = DrawAll(false, graphs, centres, batches);
    const std::vector<kit::testing::DrawCall>& eachLog = kit::testing::DrawLog();
    size_t differing = 0;
    for (size_t i = 0; i < once.size(); ++i) differing += once[i] != each[i];
    EXPECT_EQ(differing, 0u);
    ASSERT_EQ(onceLog.size(), eachLog.size());
    ASSERT_EQ(onceLog.size(), 7u * 2 * 3 * 2 * centres.size() + centres.size());
    for (size_t i = 0; i < onceLog.size(); ++i) {
        EXPECT_EQ(onceLog[i].kind, "rotated");
        EXPECT_EQ(onceLog[i].handle, eachLog[i].handle);
        EXPECT_EQ(onceLog[i].ints, eachLog[i].ints);
        EXPECT_EQ(onceLog[i].blendMode, eachLog[i].blendMode);
        const auto& a = onceLog[i].reals;
        const auto& b = eachLog[i].reals;
        ASSERT_EQ(a.size(), b.size());
        for (size_t j = 0; j < a.size(); ++j) EXPECT_TRUE(a[j] == b[j] || (std::isnan(a[j]) && std::isnan(b[j])));
    }
}
}  // namespace
