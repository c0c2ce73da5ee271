// The runner: starting and chaining events, the end of a chain, waits and
// skipping, the facility-menu hold and the budgets against endless scripts.
#include "event_fixture.h"

#include "core/frame_timing.h"
#include "kit/timing.h"
#include "script/eval.h"

#include <gtest/gtest.h>

namespace {
class EventRunnerTest : public EventTest {};
}  // namespace

TEST_F(EventRunnerTest, ChainWithReturnRunsInOneFrameAndGivesTheWorldBack) {
    WriteEvent("000001", "CHANGE_EVENTFLAG2 100\nGFB_PUT 1 GFB[2]\n");
    WriteEvent("000100", "GFB_PUT 2 1\n");
    GameMainStopped = 0;
    FieldHidden = 1;
    Start("000001");
    ASSERT_TRUE(Frame());
    EXPECT_EQ(GFB[2], 1);
    EXPECT_EQ(GFB[1], 1);  // set after the called event ran
    EXPECT_STREQ(EventFileName, "");
    EXPECT_EQ(GameMainStopped, 0);
    EXPECT_EQ(FieldHidden, 1);
    EXPECT_EQ(MsgCmdInGameDenied, 0);
    EXPECT_EQ(MapViewDenied, 0);
    EXPECT_EQ(UseItemDenied, 0);
    EXPECT_EQ(es().idle, 1);
    EXPECT_EQ(eventframe, -1);
    EXPECT_STREQ(SysState.LastEventText, "000001");
}

TEST_F(EventRunnerTest, ThreeChainedEventsStartInOneCall) {
    WriteEvent("000001", "GFC_PUT 1 1\nCHANGE_EVENTFLAG 2\n");
    WriteEvent("000002", "GFC_PUT 2 1\nCHANGE_EVENTFLAGS third\n");
    WriteEvent("third", "GFC_PUT 3 1\n");
    Start("000001");
    ASSERT_TRUE(Frame());
    EXPECT_EQ(GFC[1] + GFC[2] + GFC[3], 3);
    EXPECT_STREQ(EventFileName, "");
}

TEST_F(EventRunnerTest, ACalledWaitHoldsTheCallerExactlyItsFrames) {
    WriteEvent("000001", "CHANGE_EVENTFLAG2 100\nGFB_PUT 1 1\n");
    WriteEvent("000100", "WAIT 30\n");
    Start("000001");
    ASSERT_TRUE(Frame());
    ASSERT_TRUE(Frames(29));
    EXPECT_EQ(GFB[1], 0);
    EXPECT_EQ(EvalInt("eventframe"), 30);  // frames the event has waited
    ASSERT_TRUE(Frame());
    EXPECT_EQ(GFB[1], 1);
}

TEST_F(EventRunnerTest, MissingEventEndsItAndTheReturnEventResumes) {
    WriteEvent("000001", "CHANGE_EVENTFLAG2 404\nGFB_PUT 1 1\n");
    Start("000001");
    ASSERT_TRUE(Frame());
    EXPECT_EQ(GFB[1], 1);
    EXPECT_STREQ(EventFileName, "");
    Start("nothing");
    ASSERT_TRUE(Frame());
    EXPECT_STREQ(EventFileName, "");
    EXPECT_EQ(es().idle, 1);
}

TEST_F(EventRunnerTest, NamesThatClimbOutOfTheEventFolderOpenNothing) {
    folder_.Write("data/outside.evt", "GFB_PUT 1 1\n");
    Start("..\\outside");
    ASSERT_TRUE(Frame());
    EXPECT_EQ(GFB[1], 0);
    EXPECT_STREQ(EventFileName, "");
}

TEST_F(EventRunnerTest, TitleNameEndsTheEventAtOnceAndTheCallerResumes) {
    WriteEvent("000001", "CHANGE_EVENTFLAGS2 -00002\nGFB_PUT 1 1\n");
    Start("000001");
    ASSERT_TRUE(Frame());
    EXPECT_EQ(GFB[1], 1);
}

TEST_F(EventRunnerTest, SkipCutsAWaitToTenAndRunsTheNextLinesAtOnce) {
    WriteEvent("w", "WAIT 100\nGFB_PUT 1 1\nWAIT_BUTTON_CANCEL\n");
    Start("w");
    ASSERT_TRUE(Frames(41));
    EXPECT_EQ(es().waitFrames, 60);
    Key(KEY_X, true);
    ASSERT_TRUE(Frame());
    EXPECT_EQ(es().waitFrames, 10);
    EXPECT_EQ(GFB[1], 1);
    EXPECT_EQ(es().skipping, 1);
    Key(KEY_X, false);
    ASSERT_TRUE(Frame());
    EXPECT_EQ(es().skipping, 0);
}

TEST_F(EventRunnerTest, SkipLeavesAShortWaitAsItIs) {
    WriteEvent("w", "WAIT 6\nGFB_PUT 1 1\nWAIT_BUTTON_CANCEL\n");
    Start("w");
    ASSERT_TRUE(Frames(2));
    EXPECT_EQ(es().waitFrames, 5);
    Key(KEY_X, true);
    ASSERT_TRUE(Frame());
    EXPECT_EQ(es().waitFrames, 5);
    EXPECT_EQ(GFB[1], 1);
    Key(KEY_X, false);
    ASSERT_TRUE(Frame());
    EXPECT_EQ(es().waitFrames, 4);
}

TEST_F(EventRunnerTest, WaitRunWhileSkippingSetsNoFrames) {
    WriteEvent("w", "WAIT_BUTTON_CANCEL\nWAIT 100\nGFB_PUT 1 1\nWAIT_BUTTON_CANCEL\n");
    Start("w");
    ASSERT_TRUE(Frame());
    Key(KEY_X, true);
    ASSERT_TRUE(Frame());
    EXPECT_EQ(es().waitFrames, 0);
    EXPECT_EQ(GFB[1], 0);
    ASSERT_TRUE(Frame());
    EXPECT_EQ(GFB[1], 1);
}

TEST_F(EventRunnerTest, DenySkipEndsASkipAtOnce) {
    WriteEvent("w", "WAIT_BUTTON_CANCEL\nDENY_SKIP\nWAIT 20\n");
    Start("w");
    ASSERT_TRUE(Frame());
    Key(KEY_X, true);
    ASSERT_TRUE(Frame());
    EXPECT_EQ(es().skipping, 0);
    EXPECT_EQ(es().waitFrames, 20);
    ASSERT_TRUE(Frame());
    EXPECT_EQ(es().skipping, 0);
    EXPECT_EQ(es().waitFrames, 19);
}

TEST_F(EventRunnerTest, ClockWaitEndsOnTheVirtualClock) {
    kit::testing::AdvanceClock(1000000);
    FrameTiming.LastFrameStamp = GetTickMicros(0);
    WriteEvent("w", "WAITC 30\nGFB_PUT 1 1\n");
    Start("w");
    ASSERT_TRUE(Frame());
    kit::testing::AdvanceClock(16666 * 29);
    ASSERT_TRUE(Frame());
    EXPECT_EQ(GFB[1], 0);
    kit::testing::AdvanceClock(16666);
    ASSERT_TRUE(Frame());
    EXPECT_EQ(GFB[1], 1);
}

TEST_F(EventRunnerTest, ButtonWaitEndsOnZAndOnEscOnlyWhileDiving) {
    WriteEvent("w", "WAIT_BUTTON\nGFC_PUT 1 1\nWAIT_BUTTON\nGFC_PUT 1 2\nWAIT_BUTTON\nGFC_PUT 1 3\n");
    Start("w");
    ASSERT_TRUE(Frame());
    Key(KEY_ESCAPE, true);
    ASSERT_TRUE(Frame());
    Key(KEY_ESCAPE, false);
    EXPECT_EQ(GFC[1], 0);
    Key(KEY_Z, true);
    ASSERT_TRUE(Frame());
    Key(KEY_Z, false);
    EXPECT_EQ(GFC[1], 1);
    ASSERT_TRUE(Frame());
    DiveEnding = 1;
    Key(KEY_ESCAPE, true);
    ASSERT_TRUE(Frame());
    Key(KEY_ESCAPE, false);
    EXPECT_EQ(GFC[1], 2);
}

TEST_F(EventRunnerTest, EnterAndSpaceAdvanceOnlyWithTheDefaultKeys) {
    WriteEvent("w", "WAIT_BUTTON\nGFC_PUT 1 1\nWAIT_BUTTON\nGFC_PUT 1 2\n");
    Start("w");
    ASSERT_TRUE(Frame());
    Key(0x1C, true);
    ASSERT_TRUE(Frame());
    Key(0x1C, false);
    EXPECT_EQ(GFC[1], 1);
    ASSERT_TRUE(Frame());
    GameInput.Assignment.keys[4] = KEY_C;  // Z moved elsewhere
    Key(0x39, true);
    ASSERT_TRUE(Frame());
    Key(0x39, false);
    Key(0x1C, true);
    ASSERT_TRUE(Frame());
    Key(0x1C, false);
    EXPECT_EQ(GFC[1], 1);
}

TEST_F(EventRunnerTest, FacilityMenuHoldsLinesAndDelayedLines) {
    WriteEvent("w", "TL 1 GFC_PUT 2 1\nWAIT_BUTTON_CANCEL\nGFC_PUT 1 1\nWAIT 100\n");
    Start("w");
    ASSERT_TRUE(Frame());
    GameFloor = 20000;
    ASSERT_TRUE(Frames(5));
    EXPECT_EQ(GFC[1], 0);
    EXPECT_EQ(GFC[2], 0);
    EXPECT_EQ(es().timers[0].framesLeft, 1);
    GameFloor = 0;
    ASSERT_TRUE(Frame());
    EXPECT_EQ(GFC[1], 1);
    EXPECT_EQ(GFC[2], 1);
}

TEST_F(EventRunnerTest, WaitUntilFloorRunsOrSkipsItsBlock) {
    WriteEvent("w", "WAIT_UNTIL_GF_OVER_0 {\nGFC_PUT 1 1\n}\nGFC_PUT 2 1\nWAIT 100\n");
    Start("w");
    ASSERT_TRUE(Frame());
    EXPECT_EQ(GFC[1], 1);
    EXPECT_EQ(GFC[2], 1);

    std::memset(GFC, 0, sizeof GFC);
    GameFloor = -10000;
    Start("w");
    ASSERT_TRUE(Frame());
    ASSERT_TRUE(Frames(3));
    EXPECT_EQ(GFC[1], 0);
    EXPECT_EQ(GFC[2], 0);
    GameFloor = 0;
    ASSERT_TRUE(Frame());
    EXPECT_EQ(GFC[1], 0);
    EXPECT_EQ(GFC[2], 1);
}

TEST_F(EventRunnerTest, EndlessLoopEndsTheFrameAndTheGameGoesOn) {
    EventLineBudget = 500;
    WriteEvent("loop", "LABEL a\nGFC_PUT 1 GFC[1]+1\nGOTO a\n");
    Start("loop");
    ASSERT_TRUE(Frame());
    EXPECT_EQ(es().linesThisFrame, 500);
    EXPECT_STREQ(EventFileName, "loop");
    ASSERT_TRUE(Frame());
    EXPECT_EQ(es().linesThisFrame, 500);
}

TEST_F(EventRunnerTest, AnEventNamingItselfWaitsAFrameAfterSixtyFourStarts) {
    WriteEvent("self", "GFC_PUT 1 (GFC[1]+1)%10\nCHANGE_EVENTFLAGS self\n");
    Start("self");
    ASSERT_TRUE(Frame());
    EXPECT_EQ(es().startsThisFrame, kDefaultEventStartBudget);
    EXPECT_EQ(eventframe, -1);
    ASSERT_TRUE(Frame());
    EXPECT_EQ(es().startsThisFrame, kDefaultEventStartBudget);
}

TEST_F(EventRunnerTest, ChainEndFadesEveryShownPictureOverTwentyFiveFrames) {
    WriteEvent("e", "GFB_PUT 1 1\n");
    Start("e");
    SetEvPictureState(es().pictures[3], kPicFill, 0x00FF00);
    MessageWindow.speakers[0].state = 10;
    MessageWindow.speakers[1].state = -5;
    ASSERT_TRUE(Frame());
    const EvPicture& p = es().pictures[3];
    EXPECT_EQ(p.fadingOut, 1);
    EXPECT_EQ(p.fadeLength, 25);
    EXPECT_EQ(MessageWindow.speakers[0].state, -24);  // -25, then the window's own frame
    EXPECT_EQ(MessageWindow.speakers[1].state, -1);
    EXPECT_EQ(es().pictures[4].state, 0);
}

TEST_F(EventRunnerTest, SuspendedEventsOnlyAnimatePictures) {
    WriteEvent("e", "GFB_PUT 1 1\n");
    Start("e");
    EventsSuspended = 1;
    ASSERT_TRUE(Frames(3));
    EXPECT_EQ(GFB[1], 0);
    EventsSuspended = 0;
    ASSERT_TRUE(Frame());
    EXPECT_EQ(GFB[1], 1);
}

TEST_F(EventRunnerTest, NoEventSystemDoesNothing) {
    CurrentEventSystem = nullptr;
    Start("e");
    EXPECT_TRUE(RunEventFrame());
    CurrentEventSystem = events_.get();
}

TEST_F(EventRunnerTest, ChainEndEndsTheMaskTransitionsOnlyWhenNoneIsLeft) {
    WriteEvent("e", "GFB_PUT 1 1\n");
    Start("e");
    ASSERT_TRUE(Frame());
    es().masksInUse = 1;
    es().pictures[2].transition.kind = 1;  // still running
    Start("e");
    // A chain start ends them all; mark one running again inside the event.
    WriteEvent("e", "WAIT_BUTTON_CANCEL\n");
    ASSERT_TRUE(Frame());
    es().masksInUse = 1;
    es().pictures[2].transition.kind = 1;
    ASSERT_TRUE(Frame());
    EXPECT_STREQ(EventFileName, "");
    EXPECT_EQ(es().masksInUse, 1);

    es().pictures[2].transition.kind = 0;
    Start("e");
    ASSERT_TRUE(Frame());
    es().masksInUse = 1;
    ASSERT_TRUE(Frame());
    EXPECT_STREQ(EventFileName, "");
    EXPECT_EQ(es().masksInUse, 0);
}
