/*
 * Checks that halves round upwards, so -0.5 gives 0, and that 1e300 stops at 2147483647.
 */
#include "core/rounding.h"

#include <gtest/gtest.h>

TEST(RoundHalfUp, RoundsByTheFirstDecimal) {
    struct Case { double x; int want; };
    const Case cases[] = {{2.45, 2}, {2.5, 3}, {2.96, 3}, {0.049, 0}, {-0.5, 0}, {-2.7, -2}, {7.0, 7}, {0.0, 0}, {1e300, 2147483647}};
    for (const Case& c : cases) EXPECT_EQ(RoundHalfUp(c.x), c.want) << c.x;
}
