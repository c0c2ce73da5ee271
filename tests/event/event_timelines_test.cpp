// Delayed (TL) and queued (MTL) lines and the modules.
#include "event_fixture.h"

#include <gtest/gtest.h>

namespace {
class EventTimelinesTest : public EventTest {};
}  // namespace

TEST_F(EventTimelinesTest, DelayedLineRunsItsFramesLater) {
    WriteEvent("t", "TL 30 GFB_PUT 3 1\nWAIT 100\n");
    Start("t");
    ASSERT_TRUE(Frame());
    ASSERT_TRUE(Frames(29));
    EXPECT_EQ(GFB[3], 0);
    ASSERT_TRUE(Frame());
    EXPECT_EQ(GFB[3], 1);
}

TEST_F(EventTimelinesTest, ZeroAndNegativeFramesRunAtTheNextTick) {
    for (const char* line : {"TL 0 GFC_PUT 1 GFC[1]+1", "tl,-5,GFC_PUT 1 GFC[1]+1", "TL\t0\tGFC_PUT 1 GFC[1]+1"}) {
        EXPECT_EQ(Line(line), kLineGoOn) << line;
    }
    EXPECT_EQ(es().timers[0].framesLeft, 1);
    EXPECT_STREQ(es().timers[1].command, "GFC_PUT 1 GFC[1]+1");
    EXPECT_EQ(es().TickTimers(), 0);
    EXPECT_EQ(GFC[1], 3);
    EXPECT_EQ(es().TickTimers(), -1);
}

TEST_F(EventTimelinesTest, LineFormsThatAreNoDelayedLines) {
    EXPECT_FALSE(es().AddTimerLine("TL30 GFB_PUT 1 1"));
    EXPECT_FALSE(es().AddTimerLine("TL 30"));
    EXPECT_FALSE(es().AddTimerLine("MTL GFB_PUT 1 1"));
    EXPECT_TRUE(es().AddTimerLine("TL 3 PIC 0 a // comment"));
    EXPECT_STREQ(es().timers[0].command, "PIC 0 a ");
}

TEST_F(EventTimelinesTest, ThirtyThreeDelayedLinesKeepOnlyThirtyTwo) {
    for (int i = 0; i < kTimerLineCount; ++i) EXPECT_TRUE(es().AddTimerLine("TL 5 GFC_PUT 1 1"));
    EXPECT_FALSE(es().AddTimerLine("TL 5 GFC_PUT 2 1"));
    EXPECT_EQ(Line("TL 5 GFC_PUT 2 1"), kLineGoOn);  // falls through: TL is no keyword
}

TEST_F(EventTimelinesTest, PendingDelayedLineAfterTheEventFadesThePicturesOut) {
    WriteEvent("t", "TL 3 GFB_PUT 3 1\n");
    Start("t");
    ASSERT_TRUE(Frame());
    EXPECT_STREQ(EventFileName, "");
    SetEvPictureState(es().pictures[0], kPicFill, 0xFFFFFF);
    ASSERT_TRUE(Frames(2));
    EXPECT_EQ(es().timers[0].framesLeft, 1);
    EXPECT_EQ(es().pictures[0].fadingOut, 0);
    ASSERT_TRUE(Frame());
    EXPECT_EQ(es().timers[0].framesLeft, 0);
    EXPECT_EQ(es().pictures[0].fadingOut, 1);
    EXPECT_EQ(es().pictures[0].fadeLength, 30);
}

TEST_F(EventTimelinesTest, QueuedLinesRunBeforeTheEventsNextLines) {
    WriteEvent("q", "MTL GFC_PUT 1 5\nMTL GFC_PUT 2 GFC[1]\nWAIT_BUTTON_CANCEL\nGFC_PUT 3 GFC[2]\n");
    Start("q");
    ASSERT_TRUE(Frame());
    EXPECT_EQ(GFC[1], 0);
    EXPECT_EQ(es().queued[0].used, 1);
    ASSERT_TRUE(Frame());
    EXPECT_EQ(GFC[3], 5);
}

TEST_F(EventTimelinesTest, QueuedLinesAskedForByTheMessageWindow) {
    es().QueueLine("MTL GFC_PUT 1 1");
    es().QueueLine("MTL   GFC_PUT 2 1 // two");
    EXPECT_STREQ(es().queued[1].text, "GFC_PUT 2 1 ");
    EXPECT_FALSE(es().QueueLine("MTL   "));
    Line("");
    EXPECT_EQ(es().RunQueuedLines(1), 0);
    EXPECT_EQ(GFC[1], 1);
    EXPECT_EQ(GFC[2], 0);
    EXPECT_EQ(es().RunQueuedLines(0), 0);
    EXPECT_EQ(GFC[2], 1);
    EXPECT_EQ(es().RunQueuedLines(0), -1);
}

TEST_F(EventTimelinesTest, DoClearAndSubstituteDelayedLines) {
    Line("");
    es().AddTimerLine("TL 50 GFC_PUT 1 1");
    es().AddTimerLine("TL 60 TL 1 GFC_PUT 2 1");
    EXPECT_EQ(Line("DOTL"), kLineGoOn);
    EXPECT_EQ(GFC[1], 1);
    EXPECT_EQ(GFC[2], 1);  // scheduled by an expired line, run by the second tick
    es().AddTimerLine("TL 50 GFC_PUT 3 $1");
    Macros.Arguments[0][0] = '7';
    Macros.Arguments[0][1] = '\0';
    EXPECT_EQ(Line("TIMELINE_DS"), kLineGoOn);
    EXPECT_STREQ(es().timers[0].command, "GFC_PUT 3 '7'");
    Macros.Arguments[0][0] = '\0';
    Line("DOTL");
    EXPECT_EQ(GFC[3], 7);
    es().AddTimerLine("TL 50 GFC_PUT 4 1");
    EXPECT_EQ(Line("CLEARTL"), kLineGoOn);
    for (const EvTimer& t : es().timers) EXPECT_EQ(t.framesLeft, 0);
}

TEST_F(EventTimelinesTest, ModuleGetsItsArgumentsAndKeepsItsDefines) {
    WriteEvent("m_count", "GFC_PUT $1 $2\nDEFINE madeHere 4\n");
    WriteEvent("e", "MODULE m_count 7 3\nGFC_PUT 8 $madeHere\nGFC_PUT 9 $1\nMODULE nosuch\nWAIT 100\n");
    Macros.Set("5", "1", false);
    Start("e");
    // The chain start empties the arguments: give the caller one of its own.
    WriteEvent("caller", "CHANGE_EVENTFLAGS e 5\n");
    Start("caller");
    ASSERT_TRUE(Frame());
    EXPECT_EQ(GFC[7], 3);
    EXPECT_EQ(GFC[8], 4);
    EXPECT_EQ(GFC[9], 5);
}

TEST_F(EventTimelinesTest, ModuleWaitsDoNotWaitButTheCallerWaitsTheRest) {
    WriteEvent("m", "WAIT 3\nGFC_PUT 1 1\n");
    WriteEvent("e", "MODULE m\nGFC_PUT 2 1\n");
    Start("e");
    ASSERT_TRUE(Frame());
    EXPECT_EQ(GFC[1], 1);
    EXPECT_EQ(GFC[2], 0);
    ASSERT_TRUE(Frames(2));
    EXPECT_EQ(GFC[2], 0);
    ASSERT_TRUE(Frame());
    EXPECT_EQ(GFC[2], 1);
}

TEST_F(EventTimelinesTest, ModulesThatCallThemselvesStopAtEightLevels) {
    WriteEvent("self", "GFC_PUT 1 GFC[1]+1\nMODULE self\n");
    WriteEvent("ping", "MODULE pong\n");
    WriteEvent("pong", "GFC_PUT 2 GFC[2]+1\nMODULE ping\n");
    WriteEvent("e", "MODULE self\nMODULE ping\n");
    Start("e");
    ASSERT_TRUE(Frame());
    EXPECT_EQ(GFC[1], 8);
    EXPECT_EQ(GFC[2], 4);
    EXPECT_STREQ(EventFileName, "");
}

TEST_F(EventTimelinesTest, QueuedLinesHaveRunWhenTheMessageCloses) {
    WriteEvent("q", "WAIT_BUTTON_CANCEL\nGFC_PUT 2 GFC[1]\n");
    Start("q");
    ASSERT_TRUE(Frame());
    TextSpeedStep = 127;
    ASSERT_EQ(MessageWindow.SetMessage("a", "b", kMessageTyped, 0, true), 0);
    es().QueueLine("MTL GFC_PUT 1 1");
    int closedAt = -1;
    for (int f = 0; f < 60 && closedAt < 0; ++f) {
        Key(KEY_Z, f % 2 == 1);
        ASSERT_TRUE(Frame());
        MessageWindow.AdvanceText();  // the typing walk of an undrawn frame
        if (MessageWindow.messageTimer < kMessageTyped) closedAt = f;
    }
    Key(KEY_Z, false);
    TextSpeedStep = 1;
    ASSERT_GE(closedAt, 0);
    EXPECT_EQ(GFC[1], 1);
    EXPECT_EQ(es().queued[0].used, 0);
    ASSERT_TRUE(Frames(3));
    EXPECT_EQ(GFC[2], 1);  // the event's next line ran after them
}
