/*
 * Feeds single script lines to the debug log command and compares a short reset of the system
 * state with a full one. Handle splits the line with the open reader's separators and passes that
 * reader on, so SetUp has to open a file first; the lines themselves come from the tests.
 */
#include "core/system_state.h"

#include "files/file_table.h"
#include "script/script_reader.h"
#include "script/script_tokens.h"
#include "support/temp_game_folder.h"

#include <gtest/gtest.h>

#include <string>

namespace {
class SystemStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetFileFunctionTable(nullptr);
        InitSystemState();
        game.Write("x.txt", "x\n");
        ASSERT_TRUE(reader.Open("x.txt"));
    }
    bool Handle(const char* line) {
        TokenizeLine(line, reader.Separators);
        return HandleDebugLogCommand(SysState, reader);
    }
    TempGameFolder game;
    ScriptReader reader;
};

TEST_F(SystemStateTest, DebugLogCommand) {
    EXPECT_TRUE(Handle("DEBUGLOG 2 5+3"));
    EXPECT_EQ(SysState.DebugLog2, 8);
    EXPECT_TRUE(Handle("debuglog 1 7*2"));
    EXPECT_EQ(SysState.DebugLog1, 14);
    EXPECT_TRUE(Handle("DEBUGLOG 3 1.25"));
    EXPECT_DOUBLE_EQ(SysState.DebugLog3, 1.25);
    EXPECT_TRUE(Handle(("DEBUGLOG 4 " + std::string(80, 't')).c_str()));
    // Of the 80 characters given, 49 are kept: long text is cut, not refused.
    EXPECT_EQ(std::string(SysState.DebugText), std::string(49, 't'));
    EXPECT_TRUE(Handle("DEBUGLOG 9 1"));
    EXPECT_EQ(SysState.DebugLog1, 14);
    EXPECT_FALSE(Handle("DEBUG 1 2"));
    reader.Close();
    EXPECT_TRUE(Handle("ANYTHING"));  // no file: every line is taken
}

TEST_F(SystemStateTest, Resets) {
    SysState.DebugLog1 = 3;
    SysState.DebugFlag = 1;
    SysState.LastEventText[0] = 'e';
    // The short reset clears the flag and the event text but keeps logged values, so the 3
    // survives until the full reset.
    ResetSystemStateShort(SysState);
    EXPECT_EQ(SysState.DebugLog1, 3);
    EXPECT_EQ(SysState.DebugFlag, 0);
    EXPECT_EQ(SysState.LastEventText[0], '\0');
    ResetSystemState(SysState, true);
    EXPECT_EQ(SysState.DebugLog1, 0);
    DrawDebugLogValues();  // draws nothing without the debug display
}
}  // namespace
