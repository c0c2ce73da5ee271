/*
 * Runs short expressions through the evaluator and compares the whole and fraction parts it
 * leaves, then the int, double and bool forms, the int limits and the four listener slots. Names
 * such as X and GFB[3] are answered by the provider that the fixture puts in a slot before each
 * test, so the expected numbers rest on that set-up.
 */
#include "script/eval.h"

#include "script_fixture.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {
class EvalTest : public ScriptTest {};

// Y has no answer, yet 5*Y+3 must give 8: the product leaves 5 and 3 is added. A negative result
// carries its sign in both parts, so -2.5 is -2 and -0.5.
TEST_F(EvalTest, LeftToRightTable) {
    struct Case {
        const char* text;
        int whole;
        double fraction;
    } cases[] = {
        {"2+3*4", 20, 0.0},   {"10-2-3", 5, 0.0},  {"-5", -5, 0.0},     {"3*-2", -6, 0.0},
        {"2--3", 5, 0.0},     {"-2.5", -2, -0.5},  {"1.25*4", 5, 0.0},  {"7/2", 3, 0.0},
        {"7/0", 7, 0.0},      {"7%3", 1, 0.0},     {"7.5%2", 1, 0.5},   {"7.5/2", 3, 0.25},
        {"5*Y+3", 8, 0.0},    {"X*2", 14, 0.0},    {"' 1 2 '", 12, 0.0}, {".5+.5", 1, 0.0},
        {"GFB[3]*2", 2, 0.0}, {"-X", -7, 0.0},     {"2*-X", -14, 0.0},  {"", 0, 0.0},
    };
    GFB[3] = 1;
    for (const auto& c : cases) {
        EvalValue v;
        EvaluateExpression(c.text, v);
        EXPECT_EQ(v.Whole, c.whole) << c.text;
        EXPECT_DOUBLE_EQ(v.Fraction, c.fraction) << c.text;
    }
}

TEST_F(EvalTest, IntDoubleAndBool) {
    EXPECT_DOUBLE_EQ(EvalDouble("20000.5"), 10000.5);
    EXPECT_DOUBLE_EQ(EvalDouble("-20000.5"), -10000.5);
    EXPECT_EQ(EvalInt("2.9"), 2);
    EXPECT_TRUE(EvalBool("0.1"));
    EXPECT_FALSE(EvalBool("0"));
    EXPECT_FALSE(EvalBool("UNKNOWN"));
    // An empty expression must leave the caller's value alone, so a default of 9 survives.
    EvalValue kept;
    kept.Whole = 9;
    EvaluateExpression("", kept);
    EXPECT_EQ(kept.Whole, 9);
}

TEST_F(EvalTest, OverflowSaturatesInsteadOfTrapping) {
    const std::string min = std::to_string(INT_MIN);
    // The quotient would be 2147483648, one more than an int holds, and plain C++ division is
    // undefined for it.
    EXPECT_EQ(EvalInt((min + "/-1").c_str()), INT_MAX);
    EXPECT_EQ(EvalInt((min + "%-1").c_str()), 0);
    EXPECT_EQ(EvalInt("99999999999999999999"), INT_MAX);
    EXPECT_EQ(EvalInt("-99999999999999999999"), INT_MIN);
    EXPECT_EQ(EvalInt("2147483647+1"), INT_MAX);
    EXPECT_EQ(EvalInt("-2147483647-5"), INT_MIN);
    EXPECT_EQ(EvalInt("65536*65536"), INT_MAX);
    EXPECT_EQ(EvalInt("2147483647*2147483647.5"), INT_MAX);
    EXPECT_EQ(EvalInt("X[99999999999]"), 7);
    EvalValue v;
    v.SetDouble(1e300);
    EXPECT_EQ(v.Whole, INT_MAX);
}

TEST_F(EvalTest, ProviderSlots) {
    // The fixture's provider sits in slot 3; clearing it leaves room for exactly four.
    for (auto& slot : EvalListenerSlots) slot = nullptr;
    TestProvider a, b, c, d, e;
    EXPECT_TRUE(RegisterEvalListener(&a));
    EXPECT_TRUE(RegisterEvalListener(&a));
    EXPECT_EQ(EvalListenerSlots[0], &a);
    EXPECT_EQ(EvalListenerSlots[1], nullptr);
    EXPECT_TRUE(RegisterEvalListener(&b));
    EXPECT_TRUE(RegisterEvalListener(&c));
    EXPECT_TRUE(RegisterEvalListener(&d));
    EXPECT_FALSE(RegisterEvalListener(&e));
    UnregisterEvalListener(&b);
    EXPECT_EQ(EvalListenerSlots[1], nullptr);
    EXPECT_EQ(EvalInt("X"), 7);
}
}  // namespace
