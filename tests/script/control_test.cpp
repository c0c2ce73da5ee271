/*
 * Tests the control statements of the script reader: conditions, blocks, jumps, flags and
 * counters, debug values and macros. Most cases pass a short script to Run and compare the lines
 * it returns, which are those the control statements did not take, with their words joined by "|".
 * Skipped lines are missing from that list, so it shows which branch ran. Statements without
 * output are checked through GFC, GFB and SysState, which keep their values from one Run to the
 * next within a test.
 */
#include "script/control.h"

#include "script_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
class ControlTest : public ScriptTest {};
using V = std::vector<std::string>;

TEST_F(ControlTest, IfElseWithNextLineBodies) {
    EXPECT_EQ(Run("IF 1 == 1\nA\nELSE\nB\nC\n"), (V{"A", "C"}));
    EXPECT_EQ(Run("IF 1 == 2\nA\nELSE\nB\nC\n"), (V{"B", "C"}));
    EXPECT_EQ(Run("IF 1 == 2\nA\nELSIF 2 > 1\nB\nELSE\nC\nD\n"), (V{"B", "D"}));
    // ELSIF with an inline statement after a true IF runs nothing and does
    // not skip the following line.
    EXPECT_EQ(Run("IF 1 == 1\nA\nELSIF 1 == 1 GFC_PUT 1 5\nB\n"), (V{"A", "B"}));
    EXPECT_EQ(GFC[1], 0);
}

TEST_F(ControlTest, BlocksSkipNestedBlocksAndMessageText) {
    // If the text line "second {" counted as an opening, the outer "}" would leave the depth at 1,
    // and C and D would be skipped too.
    const std::string script =
        "IF 1 == 2 {\n"
        "  IF 1 == 1 {\n"
        "    A\n"
        "  }\n"
        "  MSG x\n"
        "  } text with a brace {\n"
        "  second {\n"
        "  B\n"
        "}\n"
        "ELSE {\n"
        "  C\n"
        "}\n"
        "D\n";
    EXPECT_EQ(Run(script), (V{"C", "D"}));
    EXPECT_EQ(Run("IF 1 == 1 {\nA\n}\nELSE {\nB\n}\nC\n"), (V{"A", "C"}));
    // An unterminated block stops skipping at the end of the file.
    EXPECT_EQ(Run("IF 0 == 1 {\nA\nB\n"), V{});
}

TEST_F(ControlTest, InlineBodiesTakeOnlyControlStatements) {
    EXPECT_EQ(Run("IF 1 == 1 GOTO L\nA\nLABEL L\nB\n"), (V{"B"}));
    EXPECT_EQ(Run("IF 1 == 1 ITEM 5\nA\n"), (V{"A"}));  // a reader keyword is not run inline
    EXPECT_EQ(Run("IF 1 == 1 GFC_PUT 2 3\n"), V{});
    EXPECT_EQ(GFC[2], 3);
}

// Text compares without regard to case, LIKE is false even for equal texts, an empty text equals
// 0, and 1.5 < 1.75 holds only if fractions are kept.
TEST_F(ControlTest, TextConditions) {
    struct Case {
        const char* line;
        bool result;
    } cases[] = {
        {"IFSTR abc IS ABC", true},          {"IFSTR abc NOTIS abc", false},  {"IFSTR abcdef START ABC", true},
        {"IFSTR abcdef NOTSTART abc", false}, {"IFSTR abcdef END DEF", true},  {"IFSTR abcdef NOTEND x", true},
        {"IFSTR abcdef CONTAIN cd", true},    {"IFSTR abc NOTCONTAIN b", false}, {"IFSTR abc LIKE abc", false},
        {"IF 1 <> 1", false},                 {"IF 2 >= 2", true},             {"IF 1.5 < 1.75", true},
        {"IF '' == 0", true},                 {"IF 3 != 3", false},            {"IF 2 <= 1", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Run(std::string(c.line) + "\nA\n"), c.result ? V{"A"} : V{}) << c.line;
    }
}

TEST_F(ControlTest, LogicConditions) {
    GFC[21] = 2;
    GFC[22] = 1;
    // X reads as 7 in these conditions, so a bare X counts as true.
    struct Case {
        const char* condition;
        bool result;
    } cases[] = {
        {"(GFC[21]==2)&&(GFC[22]==0||GFC[22]==1)", true},
        {"(GFC[21]==3)&&(GFC[22]==0||GFC[22]==1)", false},
        {"(GFC[21]==2)&&(GFC[22]==0||GFC[22]==5)", false},
        {"1==1||1==2&&1==3", false},  // (first or second) and third
        {"1==2||1==1&&1==1", true},
        {"abc#IScde", false},
        {"abc#!IS abcd", true},
        {"abc#!ISabc", false},
        {"hello#START HE", true},
        {"hello#!CONTAIN ll", false},
        {"hello#END lo", true},
        {"X", true},
        {"0", false},
        {"1==1)", false},  // a ")" with no "(" is false
        {"((1==1))", true},
        {"X>=7&&X<=7&&X<8&&X>6&&X!=6", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EvalLogicCondition(c.condition), c.result) << c.condition;
    }
    // "|" separates tokens, so a condition with "||" is quoted.
    EXPECT_EQ(Run("IF2 '(GFC[21]==2)&&(GFC[22]==0||GFC[22]==1)' GFB_PUT 5 1\n"), V{});
    EXPECT_EQ(GFB[5], 1);
    // Cleared so that the unquoted form below cannot pass on the flag set above.
    GFB[5] = 0;
    EXPECT_EQ(Run("IF2 (GFC[21]==2)&&(GFC[22]==0||GFC[22]==1) GFB_PUT 5 1\n"), V{});
    EXPECT_EQ(GFB[5], 0);
    EXPECT_EQ(Run("IF2 0\nA\nELSIF2 1\nB\nELSE\nC\n"), (V{"B"}));
    // Nesting has a limit: 200 brackets around a 1 give false, although two around 1==1 give true.
    std::string deep(200, '(');
    EXPECT_FALSE(EvalLogicCondition((deep + "1" + std::string(200, ')')).c_str()));
}

TEST_F(ControlTest, FlagAndCounterStatements) {
    // Values and indexes are clamped: 20 becomes 15, counter 200 becomes 149, counter -5 becomes
    // 0, and flag 500 becomes 199.
    Run("GFC_PUT 3 20\nGFC_PUT 200 1\nGFC_PUT -5 4\nGFB_PUT 7 2\nGFB_PUT 500 1\n");
    EXPECT_EQ(GFC[3], 15);
    EXPECT_EQ(GFC[149], 1);
    EXPECT_EQ(GFC[0], 4);
    EXPECT_EQ(GFB[7], 1);
    EXPECT_EQ(GFB[199], 1);
    // Ranges include both ends; the reversed 5 to 2 leaves flag 5 unset, and 900 is cut to 149.
    Run("GFB_PUT2 5 2 1\nGFC_PUT2 10 12 -3\nGFB_PUT2 20 22 1\nGFC_PUT2 140 900 9\n");
    EXPECT_EQ(GFB[5], 0);
    EXPECT_EQ(GFC[10], 0);
    EXPECT_EQ(GFC[12], 0);
    EXPECT_EQ(GFB[20] + GFB[21] + GFB[22], 3);
    EXPECT_EQ(GFC[140], 9);
    EXPECT_EQ(GFC[149], 9);
    // Repeated because a single draw could hit the expected value by chance.
    for (int i = 0; i < 20; ++i) {
        Run("GFC_PUT_RANDOM 30 0 1\nGFC_PUT_RANDOM 31 -5 3\nGFC_PUT_RANDOM 32 5 0\n");
        EXPECT_EQ(GFC[30], 1);
        EXPECT_EQ(GFC[31], 15);
        EXPECT_EQ(GFC[32], 5);
    }
}

TEST_F(ControlTest, JumpsAndSeeks) {
    EXPECT_EQ(Run("A\nGOTO nowhere\nB\n"), (V{"A", "B"}));
    // The GOTO does not jump here, so MSG still comes out.
    EXPECT_EQ(Run("GOTO end\nMSG x\nLABEL end\nLABEL end\nB\n"), (V{"MSG|x", "B"}));
    EXPECT_EQ(Run("A\nSEEK_END\nB\n"), (V{"A"}));
    // 1-2 is evaluated to -1, which leads back to the start.
    EXPECT_EQ(Run("A\nB\nSEEK_LINE 1-2\n", 2), (V{"A", "B", "A", "B", "A", "B"}));
    EXPECT_EQ(Run("X\nSEEK_LINE 1\n", 2), (V{"X"}));
}

TEST_F(ControlTest, EndlessGotoLoopsStopAtTheJumpLimit) {
    const auto lines = Run("LABEL top\nA\nGOTO top\n");
    // A comes out once before the first jump and once after each allowed jump.
    EXPECT_EQ(lines.size(), static_cast<size_t>(kReaderJumpLimit + 1));
    EXPECT_EQ(Run("LABEL top\nGOTO top\n", 5), V{});
    EXPECT_EQ(Run("A\nSEEK_SET\n", 3), (V{"A", "A", "A", "A"}));
}

TEST_F(ControlTest, DebugLog) {
    EXPECT_EQ(Run("DEBUGLOG 2 5+3\nDEBUGLOG 1 -4\nDEBUGLOG 3 2.5\nDEBUGLOG 4 hello\nDEBUGLOG 9 1\nDEBUG 1 2\n"),
              (V{"DEBUG|1|2"}));
    EXPECT_EQ(SysState.DebugLog2, 8);
    EXPECT_EQ(EvalInt("debug.log2"), 8);
    EXPECT_EQ(SysState.DebugLog1, -4);
    EXPECT_DOUBLE_EQ(EvalDouble("debug.log3"), 2.5);
    EXPECT_STREQ(SysState.DebugText, "hello");
}

TEST_F(ControlTest, MacrosInTheReadingLoop) {
    // The counter set inside the block decides the later IF2, so this also checks that the ELSE
    // body was skipped.
    const std::string script =
        "DEFINE _base 3\n"
        "IF $_base >= 3 {\n"
        "  GFC_PUT 21 2\n"
        "}\n"
        "ELSE\n"
        "  GFC_PUT 21 0\n"
        "IF2 '(GFC[21]==2)&&(GFC[22]==0||GFC[22]==1)' GFB_PUT 5 1\n"
        "VALUE $_base\n";
    EXPECT_EQ(Run(script), (V{"VALUE|3"}));
    EXPECT_EQ(GFC[21], 2);
    EXPECT_EQ(GFB[5], 1);
}

TEST_F(ControlTest, NoOpenFileTakesEveryLine) {
    ScriptReader reader;
    // Fills the shared tokens that ExecuteControlStatement reads, so it must come first.
    TokenizeLine("ANYTHING", " ");
    EXPECT_TRUE(ExecuteControlStatement(reader));
}
}  // namespace
