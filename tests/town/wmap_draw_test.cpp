// The world map's drawing read back from the kit's draw-call log: what is
// drawn when, at which strengths, places and sizes.
#include "town/wmap_draw_fixture.h"

#include <numbers>

namespace {
using namespace wmap_draw_test;

// Checks the world map's drawing by setting global state, drawing once and searching the logged
// calls. Frame counters choose the moment of each animation, so the expected strengths, widths and
// offsets are fixed numbers for a given frame. Tests that change shared globals such as
// NextDungeonTable or NOWCHARACTER put them back to 0 themselves before they end.
TEST_F(WMapDrawTest, NothingWhileAMenuScreenOrAHiddenField) {
    struct Case { int floor; uint8_t hidden; };
    for (const Case c : {Case{20000, 0}, Case{26000, 0}, Case{0, 1}}) {
        GameFloor = c.floor;
        FieldHidden = c.hidden;
        EXPECT_TRUE(Draw().empty()) << c.floor;
    }
    // With both states cleared the same map must draw something, which shows that the empty logs
    // above came from the floor code and the hidden flag.
    FieldHidden = 0;
    GameFloor = 0;
    EXPECT_FALSE(Draw().empty());
}

TEST_F(WMapDrawTest, RoadsPulseBetweenFullAndEighty) {
    struct Case { int t; int strength; };
    for (const Case c : {Case{0, 255}, Case{95, 80}}) {
        SceneFrameCount = c.t;
        const auto log = Draw();
        ASSERT_FALSE(log.empty());
        // The first logged call is taken to be a road, so this relies on roads being drawn before
        // the points and on kDrawMap naming no background picture.
        EXPECT_EQ(log.front().strength, c.strength) << c.t;
        EXPECT_EQ(log.front().blendMode, 1);
    }
}

TEST_F(WMapDrawTest, PointsGetBlackFillTintedOutlineAndFillTheSignpostOnlyItsOutline) {
    const auto log = Draw();
    // Rotation 0 at t 0: each shape's first corner lies radius pixels right.
    const auto black = At(log, "triangle", 100, 330);  // the centre is the fan's first corner
    int fills12 = 0, fills10 = 0;
    for (const DrawCall& c : black) {
        // ints[2] is the x of the triangle's second corner. From the centre at 100, a radius of 12
        // gives 112 for the black fill and a radius of 10 gives 110 for the tinted one.
        if (c.ints[2] == 112) fills12 += c.tint[0] == 0 && c.tint[1] == 0 && c.tint[2] == 0;
        if (c.ints[2] == 110) fills10 += c.tint[0] == 255 && c.tint[1] == 0 && c.tint[2] == 0;
    }
    EXPECT_EQ(fills12, 1);  // the first of the triangle's three sectors
    EXPECT_EQ(fills10, 1);  // the dungeon tint (255, c', c') with c' 0 at t + 60
    EXPECT_EQ(At(log, "line", 118, 330).size(), 1u);
    // The signpost: its outline (a square, radius 18) and no fill.
    EXPECT_EQ(At(log, "line", 318, 200).size(), 1u);
    EXPECT_TRUE(At(log, "triangle", 300, 200).empty());
    EXPECT_FALSE(At(log, "triangle", 200, 200).empty());
}

TEST_F(WMapDrawTest, TheNextDungeonGetsThreeMoreSquares) {
    // Comparing two whole logs works because both are drawn at the same frame count, so the table
    // entry is the one thing that differs.
    const size_t before = Draw().size();
    NextDungeonTable[0][0] = 1;
    const size_t after = Draw().size();
    NextDungeonTable[0][0] = 0;
    EXPECT_EQ(after - before, 12u);  // three squares of four sides
}

TEST_F(WMapDrawTest, TheNewMarkNarrowsOnTheCurrentPoint) {
    // Borrowing the cross picture gives the mark a handle that can be recognised in the log.
    map_->newMarkGraph = CrossImage;
    map_->currentPoint = map_->FindWMapPointById(1, true);
    ASSERT_EQ(map_->points[map_->currentPoint].isNew, 1);
    struct Case { int frame; int width; };
    // The width shrinks from 100 to 40 by frame 18 and then holds, as frame 40 shows, while the
    // height stays 22.
    for (const Case c : {Case{0, 100}, Case{18, 40}, Case{40, 40}}) {
        PlayFrame = c.frame;
        bool found = false;
        for (const DrawCall& d : Draw()) {
            if (d.kind != "stretched" || d.handle != CrossImage) continue;
            EXPECT_EQ(d.ints[2] - d.ints[0], c.width) << c.frame;
            EXPECT_EQ(d.ints[3] - d.ints[1], 22);
            found = true;
        }
        EXPECT_TRUE(found) << c.frame;
    }
}

TEST_F(WMapDrawTest, TheLabelStandsBelowAPointHighUpAndAboveOneLowDown) {
    PlayFrame = 20;
    struct Case { int id; bool dungeon; int y; const char* name; };
    // The label centre lies 42 pixels from the point and the text starts 9 above that centre: 200
    // + 42 - 9 = 233 for the event point, 330 - 42 - 9 = 279 for the dungeon.
    for (const Case c : {Case{1001, false, 200 + 42, "ギルド"}, Case{1, true, 330 - 42, "Cellar"}}) {
        map_->currentPoint = map_->FindWMapPointById(c.id, c.dungeon);
        bool found = false;
        for (const DrawCall& d : Draw()) found = found || (d.kind == "string" && d.text == c.name && d.ints[1] == c.y - 9);
        EXPECT_TRUE(found) << c.name;
        // The label must also vanish on these floor codes and, further down, while the system menu
        // is open.
        for (const int floor : {1000, -10001}) {
            GameFloor = floor;
            for (const DrawCall& d : Draw()) EXPECT_NE(d.text, c.name);
        }
        GameFloor = 0;
        SystemMenuOpen = 1;
        for (const DrawCall& d : Draw()) EXPECT_NE(d.text, c.name);
        SystemMenuOpen = 0;
    }
}

TEST_F(WMapDrawTest, AnOffScreenNextDungeonGetsAPointerAndItsArrow) {
    struct Case { double x, y, px, py, turn; };
    // Each row gives the point, the pointer held within 40 to 600 across and 40 to 440 down, and
    // the arrow's turn as a fraction of a full circle: 0 is up, 0.25 right, 0.5 down and negative
    // values go left.
    const Case cases[] = {
        {-100, -100, 40, 40, -0.125}, {700, -100, 600, 40, 0.125}, {700, 600, 600, 440, 0.375},
        {-100, 600, 40, 440, -0.375}, {300, -100, 300, 40, 0},     {300, 600, 300, 440, 0.5},
        {-100, 200, 40, 200, -0.25},  {700, 200, 600, 200, 0.25},
    };
    for (const Case& c : cases) {
        double px = 0, py = 0, a = 0;
        ASSERT_TRUE(NextDungeonPointer(c.x, c.y, px, py, a));
        EXPECT_EQ(px, c.px);
        EXPECT_EQ(py, c.py);
        EXPECT_DOUBLE_EQ(a, c.turn);
    }
    double px, py, a;
    // A point just past the edge gets no pointer, so the test for being off screen leaves a margin
    // of at least 30 pixels.
    EXPECT_FALSE(NextDungeonPointer(-30, 510, px, py, a));
    // Drawn: the dungeon point far up-left.
    NextDungeonTable[0][0] = 1;
    // A point's screen place is its map place plus the view minus (320, 240). Here viewX is -380,
    // and 100 - 380 - 320 = -600.
    map_->viewX = -600 + 320 - 100;  // the point at (-600, -600)
    map_->viewY = -600 + 240 - 330;
    for (const int t : {0, 15}) {
        SceneFrameCount = t;
        const auto log = Draw();
        // The arrow swings outward with time, from 33 pixels off the pointer at frame 0 to 39 at
        // frame 15.
        const double distance = t == 15 ? 39 : 33;
        // The turn counts from up but cosine and sine count from the right, hence the quarter turn
        // taken off. At distance 33 the arrow's centre comes to about (16.7, 16.7), up and left of
        // the pointer at (40, 40).
        const double theta = (-0.125 - 0.25) * 2 * std::numbers::pi;
        bool found = false;
        for (const DrawCall& d : log) {
            if (d.kind != "rotated" || d.handle != ListArrowBigImage) continue;
            if (std::abs(d.reals[0] - (40 + distance * std::cos(theta))) < 0.01 &&
                std::abs(d.reals[1] - (40 + distance * std::sin(theta))) < 0.01) {
                EXPECT_NEAR(d.reals[3], -0.125 * 2 * std::numbers::pi, 1e-9);
                found = true;
            }
        }
        EXPECT_TRUE(found) << t;
    }
    NextDungeonTable[0][0] = 0;
}

TEST_F(WMapDrawTest, TheMarkerStarAndTheHeroineIcon) {
    // The marker is stored relative to the map's centre, so these values put it on the event point
    // at (200, 200).
    map_->cursorX = 200 - 320;
    map_->cursorY = 200 - 240;
    for (const int who : {0, 1, 2}) {
        NOWCHARACTER = who;
        const auto log = Draw();
        const DrawCall* star = Rotated(log, CursorStarImages[1]);
        ASSERT_NE(star, nullptr);
        EXPECT_DOUBLE_EQ(star->reals[2], 1.2);
        EXPECT_EQ(star->blendMode, 2);
        const auto icons = At(log, "at", 190, 190);
        // Character 2 still gets the star but has no icon, so the star must not depend on the
        // icon.
        EXPECT_EQ(icons.size(), who < 2 ? 1u : 0u) << who;
    }
    NOWCHARACTER = 0;
}

}  // namespace
