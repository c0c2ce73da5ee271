/*
 * Tests how script variables are looked up by name during floor generation. Each test fills a
 * GeneratorVariableSource by hand, and Look passes it to LookupGeneratorVariable and hands back
 * the value, so no floor or session is needed. Only the random positions depend on shared state,
 * the seeded random generator.
 */
#include "dungeon/generator_variables.h"

#include "core/random.h"
#include "script/eval.h"

#include <gtest/gtest.h>

namespace {
// The value comes back even for an unknown name, so a test that cares must ask for `found`.
EvalValue Look(const GeneratorVariableSource& v, const char* name, int index = 0, bool* found = nullptr) {
    EvalValue out;
    const bool ok = LookupGeneratorVariable(v, out, name, index);
    if (found) *found = ok;
    return out;
}

TEST(GeneratorVariables, RanksAddTheIndexUnlessUnset) {
    GeneratorVariableSource v;
    v.nr = 3;
    v.df = -1;
    EXPECT_EQ(Look(v, "nr", 2).Whole, 5);
    EXPECT_EQ(Look(v, "nr").Whole, 3);
    // 3 - 9 would be -6; the rank stops at 0. An unset rank of -1 ignores the index altogether.
    EXPECT_EQ(Look(v, "nr", -9).Whole, 0);
    EXPECT_EQ(Look(v, "df", 2).Whole, -1);
    EXPECT_EQ(Look(v, "df").Whole, -1);
}

TEST(GeneratorVariables, FieldsAndNamedCodes) {
    GeneratorVariableSource v;
    v.area = 2; v.floor = 3; v.width = 40; v.height = 36;
    v.cursorX = 7; v.cursorY = 8; v.previousX = 1; v.previousY = 2;
    v.startX = 10; v.startY = 11; v.endX = 20; v.endY = 21; v.startDir = 2;
    // Upper and lower case both match. The index is added to a numbered code, so p_worp with 4
    // gives 200 + 4 = 204.
    const struct { const char* name; int index; int value; } cases[] = {
        {"GameArea", 0, 2}, {"GameFloor", 0, 3}, {"x", 0, 7}, {"Y", 0, 8}, {"xpre", 0, 1},
        {"ypre", 0, 2}, {"startx", 0, 10}, {"starty", 0, 11}, {"endx", 0, 20}, {"endy", 0, 21},
        {"MX", 0, 40}, {"my", 0, 36}, {"startdir", 0, 2}, {"bottom", 0, 3}, {"p_goal", 0, 121},
        {"p_f_road", 0, 24999}, {"p_w_fence", 0, 20}, {"p_w_goright", 0, 7}, {"p_worp", 4, 204},
        {"p_door_green", 0, 103}, {"p_ringbox2", 0, 73}, {"door_x", 0, 7}, {"nosecure", 0, 0},
    };
    for (const auto& c : cases) {
        bool found = false;
        EXPECT_EQ(Look(v, c.name, c.index, &found).Whole, c.value) << c.name;
        EXPECT_TRUE(found) << c.name;
    }
    // The player's position is the middle of the start cell: 10 + 0.5 and 11 + 0.5.
    EXPECT_DOUBLE_EQ(Look(v, "PR.X").ToDouble(), 10.5);
    EXPECT_DOUBLE_EQ(Look(v, "pr.y").ToDouble(), 11.5);
    EXPECT_DOUBLE_EQ(Look(v, "pr.z").ToDouble(), 0.75);
    bool found = true;
    Look(v, "hp", 0, &found);
    EXPECT_FALSE(found);
}

TEST(GeneratorVariables, RandomPositionsKeepAwayFromTheEdges) {
    GeneratorVariableSource v;
    v.width = 40;
    v.height = 30;
    SeedRandomFrom(7);
    // The index is the margin kept at both edges. A margin of 30 on a width of 40 leaves no cell,
    // and the margin itself comes back; a margin of 10 leaves 10 to 29.
    EXPECT_EQ(Look(v, "randomx", 30).Whole, 30);
    for (int i = 0; i < 200; ++i) {
        const int x = Look(v, "randomx", 10).Whole;
        EXPECT_GE(x, 10);
        EXPECT_LE(x, 29);
        const int y = Look(v, "randomy").Whole;
        EXPECT_GE(y, 0);
        EXPECT_LE(y, 29);
    }
    v.width = 0;
    EXPECT_EQ(Look(v, "randomx", 5).Whole, 0);
}
}  // namespace
