// Mapped pictures blended straight from their texels give the very frames of
// fetching each row first and blending it: every blend mode, tint, strength,
// angle, scale, sub-pixel place, mirror and clipping edge.
#include "draw_test_util.h"

#include "kit/draw_graph.h"
#include "kit/testing.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <numbers>
#include <random>
#include <vector>

namespace {
class GatheredDrawTest : public drawtest::DrawTest {
protected:
    void TearDown() override {
        kit::testing::UseGatheredBlends(true);
        kit::testing::ReuseUprightRows(true);
        kit::testing::TrimDrawSetUp(true);
        drawtest::DrawTest::TearDown();
    }
};

struct Place {
    double x, y, scale, angle;
    int mirror;
};

std::vector<uint32_t> DrawAll(bool gathered, const std::vector<int>& graphs, const std::vector<Place>& places,
                              bool reuseRows = true, bool trimSetUp = true) {
    kit::testing::UseGatheredBlends(gathered);
    kit::testing::ReuseUprightRows(reuseRows);
    kit::testing::TrimDrawSetUp(trimSetUp);
    drawtest::ResetDrawing();
    // A background whose alpha bytes are not all 255 (drawables without alpha may hold such).
    std::mt19937 random(5);
    for (uint32_t& p : kit::BackBuffer().pixels) p = static_cast<uint32_t>(random()) | (random() % 4 ? 0xFF000000u : 0u);
    const int modes[][2] = {{0, 255}, {1, 128}, {1, 255}, {2, 200}, {3, 90}, {9, 255}, {11, 140}};
    const int tints[][3] = {{255, 255, 255}, {130, 0, 5}, {40, 255, 200}};
    int k = 0;
    for (const auto& mode : modes) {
        for (const auto& tint : tints) {
            SetBlendMode(mode[0], mode[1]);
            SetDrawTint(tint[0], tint[1], tint[2]);
            for (const int graph : graphs) {
                for (int transparent : {1, 0}) {
                    const Place& p = places[static_cast<size_t>(k++) % places.size()];
                    DrawGraphRotated(p.x, p.y, p.scale, p.angle, graph, transparent, p.mirror);
                    const int x = static_cast<int>(p.x), y = static_cast<int>(p.y);
                    DrawGraphQuad(x - 31, y - 7, x + 40, y - 19, x + 29, y + 35, x - 25, y + 22, graph, transparent);
                    // Upright: stretched (mirrored where the corners swap) and an axis-aligned quad.
                    const int w = static_cast<int>(37 * p.scale), h = static_cast<int>(29 * p.scale);
                    if (p.mirror) DrawGraphStretched(x + w / 2, y - h / 2, x - w / 2, y + h / 2, graph, transparent);
                    else DrawGraphStretched(x - w / 2, y - h / 2, x + w / 2, y + h / 2, graph, transparent);
                    DrawGraphQuad(x - 3, y + 5, x + w, y + 5, x + w, y + 5 + h * 2, x - 3, y + 5 + h * 2, graph, transparent);
                }
            }
        }
    }
    return kit::BackBuffer().pixels;
}

TEST_F(GatheredDrawTest, GatheredBlendsGiveTheFetchedRowsFrames) {
    std::mt19937 random(41);
    const std::vector<int> graphs = {drawtest::MakeGraph(37, 23, drawtest::HoledTexels(37, 23, true, random), true),
                                     drawtest::MakeGraph(19, 40, drawtest::HoledTexels(19, 40, false, random), false),
                                     drawtest::MakeGraph(70, 9, drawtest::HoledTexels(70, 9, true, random), true)};
    constexpr double kPi = std::numbers::pi;
    // Turned, upright (rows along one texel row: magnified, at size and
    // shrunk), mirrored, at sub-pixel places and over every edge.
    const std::vector<Place> places = {
        {320.25, 240.5, 1.0, 0.3, 0},  {100.7, 80.1, 2.6, 0.0, 0},   {5.5, 200.0, 3.3, 0.0, 1},
        {634.9, 30.3, 1.7, -1.1, 0},   {300.0, 2.0, 0.37, 0.0, 0},   {200.2, 477.8, 1.3, kPi / 2, 1},
        {-10.0, -6.0, 4.0, 0.0, 0},    {645.0, 470.0, 2.2, kPi, 0},  {420.5, 300.5, 0.8, 2.0, 1},
        {90.0, 400.0, 1.0, 0.0, 0},    {510.3, 150.6, 1.9, -0.02, 0}};
    const std::vector<uint32_t> fetched = DrawAll(false, graphs, places);
    const std::vector<uint32_t> gathered = DrawAll(true, graphs, places);
    size_t differing = 0;
    for (size_t i = 0; i < fetched.size(); ++i) differing += fetched[i] != gathered[i];
    EXPECT_EQ(differing, 0u);
}
// Upright pictures blending one fetched texel row on every pixel row that
// lands on it give the frames of taking each row on its own.
TEST_F(GatheredDrawTest, ReusedUprightRowsGiveEachRowsFrames) {
    std::mt19937 random(47);
    const std::vector<int> graphs = {drawtest::MakeGraph(37, 23, drawtest::HoledTexels(37, 23, true, random), true),
                                     drawtest::MakeGraph(19, 40, drawtest::HoledTexels(19, 40, false, random), false)};
    // Magnified a little and a lot, shrunk, mirrored, at sub-pixel places and over every edge.
    const std::vector<Place> places = {
        {320.25, 240.5, 1.34, 0.0, 0}, {100.7, 80.1, 2.6, 0.0, 0},  {5.5, 200.0, 3.3, 0.0, 1},
        {634.9, 30.3, 1.7, 0.0, 0},    {300.0, 2.0, 0.37, 0.0, 0},  {200.2, 477.8, 5.1, 0.0, 1},
        {-10.0, -6.0, 4.0, 0.0, 0},    {645.0, 470.0, 2.2, 0.0, 0}, {420.5, 300.5, 1.02, 0.0, 1}};
    const std::vector<uint32_t> each = DrawAll(true, graphs, places, false);
    const std::vector<uint32_t> reused = DrawAll(true, graphs, places, true);
    size_t differing = 0;
    for (size_t i = 0; i < each.size(); ++i) differing += each[i] != reused[i];
    EXPECT_EQ(differing, 0u);
}
// Draws that skip set-up work (one resolve, upright angles without sin/cos)
// give the frames of working it all out.
TEST_F(GatheredDrawTest, TrimmedSetUpGivesTheFullSetUpsFrames) {
    std::mt19937 random(53);
    const std::vector<int> graphs = {drawtest::MakeGraph(37, 23, drawtest::HoledTexels(37, 23, true, random), true),
                                     drawtest::MakeGraph(19, 40, drawtest::HoledTexels(19, 40, false, random), false)};
    // Upright at both zeros, turned, tiny, shrunk, magnified, mirrored, at sub-pixel places and over every edge.
    const std::vector<Place> places = {
        {320.25, 240.5, 1.34, 0.0, 0}, {100.7, 80.1, 0.02, -0.0, 0}, {5.5, 200.0, 3.3, -0.0, 1},
        {634.9, 30.3, 0.33, 0.7, 0},   {300.0, 2.0, 0.05, 0.0, 1},   {200.2, 477.8, 1.5, 2.1, 1},
        {-10.0, -6.0, 4.0, 0.0, 0},    {645.0, 470.0, 0.33, 0.0, 0}, {420.5, 300.5, 1.0, 0.0, 1},
        {90.0, 400.0, 1.0, 0.0, 0},    {510.3, 150.6, 0.02, 1e-300, 0}};
    for (const bool gathered : {true, false}) {
        const std::vector<uint32_t> full = DrawAll(gathered, graphs, places, true, false);
        const std::vector<uint32_t> trimmed = DrawAll(gathered, graphs, places, true, true);
        size_t differing = 0;
        for (size_t i = 0; i < full.size(); ++i) differing += full[i] != trimmed[i];
        EXPECT_EQ(differing, 0u) << (gathered ? "gathered" : "fetched");
    }
}
}  // namespace
