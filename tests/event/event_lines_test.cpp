// The command interpreter: the keyword order, the line forms, the flow
// commands, the colour words and the portrait table.
#include "event/event_commands.h"
#include "event_fixture.h"

#include "kit/frame.h"
#include "script/script_tokens.h"

#include <gtest/gtest.h>

namespace {
// Adds no state of its own. Line opens a placeholder event when the reader has none, so most tests
// here need no event file; those that step through several lines write and open their own.
class EventLinesTest : public EventTest {};
}  // namespace

// Only CHANGE_EVENTFLAG, MSG_MOVE and MSG_FINE accept trailing characters. MSGX therefore finds
// nothing although it begins with a shorter command's letters, and WAITC must not be taken for
// WAIT.
TEST_F(EventLinesTest, KeywordsMatchWholeWordsIgnoringCaseAndThreeFamiliesByPrefix) {
    struct Case {
        const char* token;
        const char* keyword;  // null: unknown
    };
    const Case cases[] = {
        {"wait", "WAIT"},           {"WAITC", "WAITC"},
        {"WAIT_BUTTON", "WAIT_BUTTON"}, {"PIC_MOVE2", "PIC_MOVE2"},
        {"change_eventflag2s", "CHANGE_EVENTFLAG"}, {"CHANGE_EVENTFLAGX", "CHANGE_EVENTFLAG"},
        {"MSG_MOVE_A", "MSG_MOVE"}, {"MSG_FINEX", "MSG_FINE"},
        {"MSGX", nullptr},          {"TL30", nullptr},
        {"<load>", "<LOAD>"},       {"MODULEX", nullptr},
    };
    for (const Case& c : cases) {
        const EventCommand* found = FindEventCommand(c.token);
        if (!c.keyword) {
            EXPECT_EQ(found, nullptr) << c.token;
        } else {
            // Stops the test here on a missing keyword, since the next check reads through the
            // pointer.
            ASSERT_NE(found, nullptr) << c.token;
            EXPECT_STREQ(found->keyword, c.keyword) << c.token;
        }
    }
}

TEST_F(EventLinesTest, ResultsOfLineForms) {
    EXPECT_EQ(Line(""), kLineGoOn);
    EXPECT_EQ(Line("; WAIT 3"), kLineGoOn);
    EXPECT_EQ(Line("/ WAIT 3"), kLineGoOn);
    EXPECT_EQ(Line("NOSUCHCOMMAND 1"), kLineGoOn);
    EXPECT_EQ(Line("TL30 WAIT 3"), kLineGoOn);  // an unknown command, not a delayed line
    EXPECT_EQ(es().timers[0].framesLeft, 0);
    EXPECT_EQ(Line("wait 3"), kLineWait);
    EXPECT_EQ(es().waitFrames, 3);
    // The count left by the line before is 3, so reading 0 shows that a negative wait is stored as
    // zero rather than ignored.
    EXPECT_EQ(Line("WAIT -4"), kLineWait);
    EXPECT_EQ(es().waitFrames, 0);
    EXPECT_EQ(Line("WAIT_BUTTON"), kLineWait);
    EXPECT_EQ(es().waitButton, 1);
    // Cancelling the button wait still returns kLineWait, so the line ends the run of commands
    // just as the wait itself does.
    EXPECT_EQ(Line("WAIT_BUTTON_CANCEL"), kLineWait);
    EXPECT_EQ(es().waitButton, 0);
}

// Skipping turns WAIT 100 into a wait of no frames, but WAITC 30 keeps its full 30. Both still
// return kLineWait.
TEST_F(EventLinesTest, WaitWhileSkippingSetsNoFramesAndWaitcTakesTheFrameStamp) {
    es().skipping = 1;
    EXPECT_EQ(Line("WAIT 100"), kLineWait);
    EXPECT_EQ(es().waitFrames, 0);
    EXPECT_EQ(Line("WAITC 30"), kLineWait);
    EXPECT_EQ(es().waitFrames, 30);
}

TEST_F(EventLinesTest, PermissionsAndGameStop) {
    const struct {
        const char* line;
        uint8_t* flag;
        uint8_t value;
    } cases[] = {
        {"STOP_GMAIN", &GameMainStopped, 1},       {"START_GMAIN", &GameMainStopped, 0},
        {"DENY_MSGCMD_IN_GAME", &MsgCmdInGameDenied, 1}, {"ALLOW_MSGCMD_IN_GAME", &MsgCmdInGameDenied, 0},
        {"DENY_MAPVIEW", &MapViewDenied, 1},       {"ALLOW_MAPVIEW", &MapViewDenied, 0},
        {"DENY_USEITEM", &UseItemDenied, 1},       {"ALLOW_USEITEM", &UseItemDenied, 0},
        {"DENY_EVENTHANDLE", &es().handlingAllowed, 0}, {"ALLOW_EVENTHANDLE", &es().handlingAllowed, 1},
        {"ALLOW_SKIP", &es().skipDenied, 0},
    };
    // The flag starts at the opposite value, so a line that does nothing cannot pass.
    for (const auto& c : cases) {
        *c.flag = c.value ? 0 : 1;
        EXPECT_EQ(Line(c.line), kLineGoOn) << c.line;
        EXPECT_EQ(*c.flag, c.value) << c.line;
    }
    // DENY_SKIP stands outside the table because it has two effects: it forbids skipping and also
    // ends a skip already under way.
    es().skipping = 1;
    EXPECT_EQ(Line("DENY_SKIP"), kLineGoOn);
    EXPECT_EQ(es().skipDenied, 1);
    EXPECT_EQ(es().skipping, 0);
}

// The suffix picks the form. With none, the argument is evaluated and padded to six digits; with
// S, it is taken as written; a 2, before or after the S, also records the event and line being
// left.
TEST_F(EventLinesTest, ChangeEventFlagFamilyNamesTheNextEvent) {
    std::strcpy(EventFileName, "000001");
    // Opens the placeholder event now, so that the next Line call does not open it afterwards over
    // the line counter set by hand.
    Line("");
    es().reader.LineCounter = 7;
    // Puts "old" into argument 9, which is Arguments[8]. The change of event passes only two
    // arguments and must empty this one too.
    Macros.Set("old", "9", false);
    // 2+3 gives 5, which becomes "000005".
    EXPECT_EQ(Line("CHANGE_EVENTFLAG 2+3 a b"), kLineNewEvent);
    EXPECT_STREQ(EventFileName, "000005");
    EXPECT_EQ(eventframe, -1);
    EXPECT_STREQ(es().returnEvent, "");
    EXPECT_STREQ(Macros.Arguments[0], "a");
    EXPECT_STREQ(Macros.Arguments[1], "b");
    EXPECT_STREQ(Macros.Arguments[8], "");

    EXPECT_EQ(Line("CHANGE_EVENTFLAGS2 town_a"), kLineNewEvent);
    EXPECT_STREQ(EventFileName, "town_a");
    EXPECT_STREQ(es().returnEvent, "000005");
    EXPECT_EQ(es().returnLine, 7);

    // Cleared by hand, so the empty check two lines on shows that the plain S form records no
    // return event.
    es().returnEvent[0] = '\0';
    EXPECT_EQ(Line("CHANGE_EVENTFLAGS town_b"), kLineNewEvent);
    EXPECT_STREQ(EventFileName, "town_b");
    EXPECT_STREQ(es().returnEvent, "");
    // With an S in the suffix even a number stays as written: "100", not "000100".
    EXPECT_EQ(Line("CHANGE_EVENTFLAG2S 100"), kLineNewEvent);
    EXPECT_STREQ(EventFileName, "100");
    EXPECT_STREQ(es().returnEvent, "town_b");
}

TEST_F(EventLinesTest, TitleEndsTheEventWithMinusTwo) {
    std::strcpy(EventFileName, "000001");
    EXPECT_EQ(Line("SCTITLE"), kLineNewEvent);
    EXPECT_EQ(SceneSelect, 0);
    // The name is -2 padded to six characters, the sign included.
    EXPECT_STREQ(EventFileName, "-00002");
    EXPECT_EQ(eventframe, -1);
}

TEST_F(EventLinesTest, ControlStatementsAndDefinesRunBeforeTheKeywords) {
    WriteEvent("ctl", "GFB_PUT 4 1\nDEFINE val 3\nGFC_PUT 9 $val\nLABEL end\n");
    ASSERT_TRUE(es().reader.Open("data/ev/ctl.evt"));
    // A null text makes ExecuteLine take the next line from the reader, so four calls run the four
    // lines. $val becomes 3 only because the DEFINE ran before it.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(es().ExecuteLine(nullptr, es().reader), kLineGoOn);
    EXPECT_EQ(GFB[4], 1);
    EXPECT_EQ(GFC[9], 3);
    EXPECT_EQ(es().ExecuteLine(nullptr, es().reader), kLineGoOn);  // at the end
}

TEST_F(EventLinesTest, PlayMovieFailsAndJumpsToItsLabel) {
    WriteEvent("mv", "PLAY_MOVIE op 1 0 failed\nGFB_PUT 1 1\nLABEL failed\nGFB_PUT 2 1\n");
    ASSERT_TRUE(es().reader.Open("data/ev/mv.evt"));
    while (!es().reader.AtEnd()) es().ExecuteLine(nullptr, es().reader);
    // Still 0 from SetUp, so the jump passed over the line between the failed movie and its label.
    EXPECT_EQ(GFB[1], 0);
    EXPECT_EQ(GFB[2], 1);
    EXPECT_EQ(es().movieHandle, -1);
}

TEST_F(EventLinesTest, ParseColorArgReadsWordsOrThreeNumbers) {
    // Token 0 is the command itself, so index 2 is the first colour token. Words match in any
    // case.
    TokenizeLine("PIC_FILL 0 red", " ,\t|");
    EXPECT_EQ(ParseColorArg(2), StandardColours.Red);
    TokenizeLine("PIC_FILL 0 Black", " ,\t|");
    EXPECT_EQ(ParseColorArg(2), StandardColours.Black);
    TokenizeLine("PIC_FILL 0 12 34 56", " ,\t|");
    EXPECT_EQ(ParseColorArg(2), PackColor(12, 34, 56));
    // Index 6 finds only the numbers 6 and 7. With the third component missing the result is
    // white, while a colour word in the same place needs no more tokens.
    TokenizeLine("X 1 2 3 4 5 6 7", " ,\t|");
    EXPECT_EQ(ParseColorArg(6), StandardColours.White);
    TokenizeLine("X 1 2 3 4 5 GREEN", " ,\t|");
    EXPECT_EQ(ParseColorArg(6), StandardColours.Green);
}

TEST_F(EventLinesTest, PortraitTableRowsAreClampedAndCommentsUseNoRow) {
    // Width 300 is clamped to 255 and height -4 to 0. Blank lines, the three comment forms and the
    // overlong name take up no row, so r1 lands in row 1; its commas separate fields as spaces do.
    folder_.Write("data/sc.ddb", "; rows\n\n// comment\na0 10 20 300 -4\n/ x\ntoolong 1 2 3 4\nr1,40,30,80,60\n");
    es().LoadPortraitTable();
    EXPECT_STREQ(es().portraits[0].name, "a0");
    EXPECT_EQ(es().portraits[0].x, 10);
    EXPECT_EQ(es().portraits[0].y, 20);
    EXPECT_EQ(es().portraits[0].w, 255);
    EXPECT_EQ(es().portraits[0].h, 0);
    EXPECT_STREQ(es().portraits[1].name, "r1");
    EXPECT_EQ(es().portraits[1].w, 80);
    EXPECT_STREQ(es().portraits[2].name, "");
    EXPECT_EQ(es().FindPortraitRow("a0"), 0);
    // Text after a space does not prevent a match, but a difference in case does.
    EXPECT_EQ(es().FindPortraitRow("a0 x"), 0);
    EXPECT_EQ(es().FindPortraitRow("A0"), -1);
    EXPECT_EQ(es().FindPortraitRow("r1"), 1);
    EXPECT_EQ(es().FindPortraitRow(""), 2);  // the first unused row
    EXPECT_EQ(es().FindPortraitRow(nullptr), -1);
}

TEST_F(EventLinesTest, MissingPortraitTableLeavesEveryRowEmpty) {
    es().LoadPortraitTable();
    for (const PortraitRow& row : es().portraits) EXPECT_STREQ(row.name, "");
}
