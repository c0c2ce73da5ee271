// The draw-call log: what each drawing call records, and that it still draws.
#include "draw_test_util.h"

#include "kit/draw_graph.h"
#include "kit/draw_shape.h"
#include "kit/font.h"
#include "kit/testing.h"

namespace {
using kit::testing::DrawLog;

// Logging and its records live outside the fixture, so a test that stops early at a failed ASSERT
// would leave them to the next one. TearDown runs even then; it stops the log before emptying it,
// and only then resets the drawing state.
class DrawLogTest : public drawtest::DrawTest {
protected:
    void TearDown() override {
        kit::testing::StopDrawLog();
        kit::testing::ClearDrawLog();
        drawtest::DrawTest::TearDown();
    }
};

TEST_F(DrawLogTest, RecordsCallsWithTheStateInForceAndStillDraws) {
    const int g = drawtest::MakeGraph(4, 4, drawtest::Gradient(4, 4), false);
    DrawRectShape(0, 0, 2, 2, PackColor(1, 2, 3), 1);   // before the log: not recorded
    kit::testing::StartDrawLog();
    // Blend and tint are set before the quad and put back after it, so record 0 must hold 2, 180
    // and blue 30 while record 1 holds mode 0. Each record keeps the state at its own call.
    SetBlendMode(2, 180);
    SetDrawTint(10, 20, 30);
    DrawGraphQuad(1, 2, 3, 4, 5, 6, 7, 8, g, 1);
    SetBlendMode(0, 255);
    SetDrawTint(255, 255, 255);
    DrawGraphRotated(100.5, 50.25, 1.5, 0.25, g, 0, 1);
    DrawGraphRotatedAbout(10, 20, 1, 2, 2.0, 0.5, -1, 1, 0);
    DrawGraphStretched(0, 0, 640, 480, g, 0);
    DrawGraphAt(300, 200, g, 1);
    DrawLineShape(1, 1, 9, 9, PackColor(255, 0, 0), 2);
    DrawCircleShape(50, 60, 7, PackColor(0, 255, 0), 1);
    DrawStringWithFont(5, 6, "abc", PackColor(255, 255, 255), -1);
    const GraphPlace places[2] = {{1, 2}, {3, 4}};
    DrawGraphAtEach(places, g, 1);
    const auto& log = DrawLog();
    // Nine drawing calls follow the start; the four state setters add no record. ASSERT stops here
    // on a short log, since the indexing below would run past its end.
    ASSERT_EQ(log.size(), 9u);
    EXPECT_EQ(log[0].kind, "quad");
    EXPECT_EQ(log[0].handle, g);
    EXPECT_EQ(log[0].ints, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(log[0].blendMode, 2);
    EXPECT_EQ(log[0].strength, 180);
    EXPECT_EQ(log[0].tint[2], 30);
    EXPECT_EQ(log[1].kind, "rotated");   // not logged a second time as rotatedAbout
    EXPECT_EQ(log[1].reals, (std::vector<double>{100.5, 50.25, 1.5, 0.25}));
    EXPECT_EQ(log[1].ints, (std::vector<int>{1}));
    EXPECT_EQ(log[1].blendMode, 0);
    EXPECT_EQ(log[2].kind, "rotatedAbout");
    EXPECT_EQ(log[2].handle, -1);        // a missing picture is logged too
    EXPECT_EQ(log[2].reals.size(), 6u);
    EXPECT_EQ(log[3].kind, "stretched");
    EXPECT_EQ(log[4].kind, "at");
    EXPECT_EQ(log[5].kind, "line");
    // A line's last argument, its thickness 2, is kept in the filled field.
    EXPECT_EQ(log[5].filled, 2);
    EXPECT_EQ(log[5].colour, PackColor(255, 0, 0));
    EXPECT_EQ(log[6].kind, "circle");
    EXPECT_EQ(log[6].ints, (std::vector<int>{50, 60, 7}));
    EXPECT_EQ(log[7].kind, "string");
    EXPECT_EQ(log[7].text, "abc");
    EXPECT_EQ(log[7].font, -1);
    EXPECT_EQ(log[8].kind, "atEach");
    // One call with two places gives one record, its places flattened as x, y, x, y.
    EXPECT_EQ(log[8].ints, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_NE(drawtest::BackPixel(55, 60) & 0xFFFFFFu, 0u);   // the circle was drawn
    // Stopping keeps the nine records and ignores the dot; starting again empties the log.
    kit::testing::StopDrawLog();
    DrawDot(1, 1, PackColor(1, 1, 1));
    EXPECT_EQ(DrawLog().size(), 9u);
    kit::testing::StartDrawLog();
    EXPECT_TRUE(DrawLog().empty());
}
}  // namespace
