/*
 * Checks the projection from field plane and height to screen pixels against fixed figures and
 * against rules such as symmetry and shake. A projection writes its result into a numbered slot of
 * the global FieldView, and the tests read it back from there as a real or a whole-number
 * coordinate. SetupFieldView has to run before the first projection, and the global shake is
 * zeroed around each test because it shifts the results.
 */
#include "dungeon/field_view.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace {
class FieldViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        ScreenShakeX = ScreenShakeY = 0;
        SetupFieldView();
    }
    void TearDown() override { ScreenShakeX = ScreenShakeY = 0; }
    // Slot 3 is overwritten on each call. The point is returned by value, so two results can be
    // held and compared.
    FieldScreenPoint At(double x, double y, double z) {
        FieldView.Project(3, x, y, z);
        return FieldView.slots[3];
    }
};

// The figures are given to their last printed digit.
constexpr double kDigits = 1e-7;
}  // namespace

TEST_F(FieldViewTest, ProjectsPlanePoints) {
    struct Case {
        double x, y, z, sx, sy;
    };
    // The point (660, 575) lands on the middle column, x = 320. Raising it by 1 moves it up the
    // screen, from y 261 to 232, and leaves x alone.
    const Case cases[] = {
        {660, 575, 0, 320.0, 261.1584363},
        {660, 575, 1, 320.0, 232.7071896},
        {0, 0, 0, -110.3125, -62.8125},
        {0, 0, 1, -127.5831503, -102.2578125},
        {0, 1080, 0, -443.40625, 765.9375},
        {1320, 0, 0, 750.3125, -62.8125},
    };
    for (const Case& c : cases) {
        const FieldScreenPoint p = At(c.x, c.y, c.z);
        EXPECT_NEAR(p.x, c.sx, kDigits) << c.x << "," << c.y << "," << c.z;
        EXPECT_NEAR(p.y, c.sy, kDigits) << c.x << "," << c.y << "," << c.z;
    }
}

TEST_F(FieldViewTest, TheLeftEdgeMirrorsTheRightEdge) {
    // The plane is 1320 wide about x = 660 and the screen 640 wide about 320, so the x values of
    // opposite edges add up to 640 at equal y and z.
    for (double y : {100.0, 575.0, 1000.0}) {
        for (double z : {0.0, 0.7}) {
            const FieldScreenPoint right = At(1320, y, z);
            const FieldScreenPoint left = At(0, y, z);
            EXPECT_NEAR(left.x, 640.0 - right.x, 1e-9);
            EXPECT_NEAR(left.y, right.y, 1e-9);
        }
    }
}

TEST_F(FieldViewTest, ScaleAndExtents) {
    // The scale grows with y, from 0.80 at the far edge to 1.37 at the near one.
    EXPECT_NEAR(FieldView.ScaleAt(660, 575, 0), 0.9878240, kDigits);
    EXPECT_NEAR(FieldView.ScaleAt(660, 0, 0), 0.8041342, kDigits);
    EXPECT_NEAR(FieldView.ScaleAt(660, 1080, 0), 1.3702466, kDigits);
    EXPECT_NEAR(FieldView.nearHeightUnit, 11.321394576086, 1e-9);
    EXPECT_EQ(FieldView.ViewExtentX, 5);
    EXPECT_EQ(FieldView.ViewExtentY, 4);
    EXPECT_EQ(FieldView.ViewReachX, 6);
    EXPECT_EQ(FieldView.ViewReachY, 5);
    EXPECT_EQ(FieldCamera.planeX, 660);
    EXPECT_EQ(FieldCamera.planeY, 575);
    // The camera's centre cell is the one that sits at plane point (660, 575), so both ways of
    // asking must agree.
    FieldCamera.centreX = 10;
    FieldCamera.centreY = 20;
    EXPECT_DOUBLE_EQ(FieldView.ScaleAtCell(10, 20, 0), FieldView.ScaleAt(660, 575, 0));
}

TEST_F(FieldViewTest, RingOfFourPoints) {
    const double cx = 500, cy = 400, z = 0.5, r = 85;
    FieldView.ProjectRing(4, 4, cx, cy, z, 0.0, 0.0, 0.0, r);
    const FieldScreenPoint ring[4] = {FieldView.slots[4], FieldView.slots[5], FieldView.slots[6],
                                      FieldView.slots[7]};
    // The ring starts at the far side, y - r, then goes through the top, the near side and the
    // bottom. Heights use another unit: r = 85 is 85 / 42.5 = 2, so top and bottom lie at z 2.5
    // and -1.5.
    const FieldScreenPoint expected[4] = {At(cx, cy - r, z), At(cx, cy, z + r / 42.5), At(cx, cy + r, z),
                                          At(cx, cy, z - r / 42.5)};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(ring[i].x, expected[i].x, 1e-6) << i;
        EXPECT_NEAR(ring[i].y, expected[i].y, 1e-6) << i;
    }
}

TEST_F(FieldViewTest, ShakeMovesEveryPoint) {
    const double points[][3] = {{660, 575, 0}, {0, 300, 0}, {0, 0, 1}, {200, 1080, 0.5}, {0, 1080, 0}};
    for (const auto& p : points) {
        // Reset on each round, since the last one left 3. The shift is 3 whole pixels at any
        // depth: it is added after the projection and not scaled with it.
        ScreenShakeX = 0;
        const FieldScreenPoint still = At(p[0], p[1], p[2]);
        ScreenShakeX = 3;
        const FieldScreenPoint shaken = At(p[0], p[1], p[2]);
        EXPECT_DOUBLE_EQ(shaken.x, still.x + 3) << p[0] << "," << p[1];
        EXPECT_DOUBLE_EQ(shaken.y, still.y);
    }
}

TEST_F(FieldViewTest, SlotsInWholePixelsStayInsideTheIntRange) {
    // The offsets of 64e12 project far beyond an int and must stop at 2000000000 on either side.
    // The ordinary case -110.3125 becomes -110, so the fraction is not floored.
    const struct {
        double x, y, z;
        int sx;
    } cases[] = {{660, 575, 0, 320}, {0, 0, 0, -110}, {660.0 + 64e12, 575, 2, 2000000000},
                 {660.0 - 64e12, 575, 0, -2000000000}};
    for (const auto& c : cases) {
        FieldView.Project(3, c.x, c.y, c.z);
        EXPECT_EQ(FieldView.SlotX(3), c.sx) << c.x;
        EXPECT_LE(std::llabs(FieldView.SlotY(3)), 2000000000LL) << c.x;
    }
    // NaN has no order, so a plain comparison could let it through; it has to come out as the
    // lower limit. The slot numbers -1 and kFieldViewSlots lie just outside the array and read as
    // 0.
    FieldView.slots[3] = {std::nan(""), 1e300};
    EXPECT_EQ(FieldView.SlotX(3), -2000000000);
    EXPECT_EQ(FieldView.SlotY(3), 2000000000);
    EXPECT_EQ(FieldView.SlotX(kFieldViewSlots), 0);
    EXPECT_EQ(FieldView.SlotY(-1), 0);
}
