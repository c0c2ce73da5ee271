// The magic colours and the player magic's circle.
#include "characters/magic_looks.h"
#include "characters/mg_record.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(MagicLooksTest, ColourOfTheElementDigit) {
    struct Case {
        int type, r, g, b;
    };
    // The last digit chooses the colour, so 25010 has digit 0 and 28003 digit 3. The four-digit
    // 2300 gets the colour of digit 3, which is its hundreds digit.
    const Case cases[] = {{25010, 230, 50, 50}, {25011, 50, 60, 230}, {2000102, 240, 240, 50},
                          {28003, 230, 180, 10}, {25004, 150, 160, 170}, {25005, 140, 40, 230},
                          {2300, 230, 180, 10}};
    for (const Case& c : cases) {
        int r = 0, g = 0, b = 0;
        ASSERT_TRUE(GetMagicAnimation(c.type, &r, &g, &b)) << c.type;
        EXPECT_EQ(r, c.r) << c.type;
        EXPECT_EQ(g, c.g) << c.type;
        EXPECT_EQ(b, c.b) << c.type;
    }
    for (int type : {25006, 25009, 2800}) {
        int r = 1, g = 2, b = 3;
        EXPECT_FALSE(GetMagicAnimation(type, &r, &g, &b)) << type;
        // When no colour is found the outputs keep their values: 1 + 2 + 3 = 6.
        EXPECT_EQ(r + g + b, 6);
    }
}

TEST(MagicLooksTest, CirclePointRoundTheObject) {
    MgRecord m;
    m.x = 5.0;
    m.y = 7.0;
    MagicCirclePoint p;
    // Shape 0 at 0.0 puts the point 0.5 from the object along x. Shape 5 at 0.25 puts it 1.0 away
    // along y.
    ASSERT_TRUE(GetMagicCircleShape(0, m, &p, 0.0));
    EXPECT_NEAR(p.x, 5.5, 1e-6);
    EXPECT_NEAR(p.y, 7.0, 1e-6);
    EXPECT_DOUBLE_EQ(p.scale, 1.0);
    ASSERT_TRUE(GetMagicCircleShape(5, m, &p, 0.25));
    EXPECT_NEAR(p.x, 5.0, 1e-6);
    EXPECT_NEAR(p.y, 8.0, 1e-6);
    // The numbers just outside both ends of the range 0 to 5 are refused.
    EXPECT_FALSE(GetMagicCircleShape(6, m, &p, 0.0));
    EXPECT_FALSE(GetMagicCircleShape(-1, m, &p, 0.0));
}

}  // namespace
