/*
 * Checks the state of the message window without drawing it: which page a message takes, how the
 * timer and the opening run, how speakers change and how the window moves. Tests call SetMessage
 * or SetSpeaker, let time pass with Update, and read the fields of the container directly.
 * TextSpeedStep sets how much one Update advances. A movement command must be split by
 * TokenizeLine before the pattern function is called, since that function takes its values from
 * the current tokens.
 */
#include "core/game_state.h"
#include "event/message_window.h"
#include "script/script_tokens.h"
#include "event/motion_patterns.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {
class MessageWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        TextSpeedStep = 1;
        SceneFrameCount = 0;
        w.Reset();
    }
    // The step is global, and two tests raise it, so it is put back for whatever runs next.
    void TearDown() override { TextSpeedStep = 1; }
    // Updates until the scroll ends; the number of updates.
    int UpdatesUntilScrolled() {
        int n = 0;
        // The limit turns a scroll that never ends into a failed count instead of a hang.
        while (w.pages[1].used && n < 1000) {
            w.Update();
            ++n;
        }
        return n;
    }
    MsgContainer w;
};
}  // namespace

TEST_F(MessageWindowTest, ClosedWindowUsesPageZeroAndASecondMessageScrollsIn) {
    for (int step : {1, 3, 127}) {
        // Each pass needs a closed window again. SetUp also puts the step back to 1, so the step
        // under test is set after it.
        SetUp();
        TextSpeedStep = step;
        EXPECT_EQ(w.SetMessage("first", "line", -1, -1, false), 0);
        EXPECT_STREQ(w.pages[0].line1, "first");
        EXPECT_FALSE(w.pages[1].used);
        w.Update();
        EXPECT_EQ(w.SetMessage("second", "", -1, -1, false), 1);
        EXPECT_STREQ(w.pages[0].line1, "first");
        EXPECT_STREQ(w.pages[1].line1, "second");
        const int frames = UpdatesUntilScrolled();
        // The scroll needs 22 steps. At 3 a frame that is 7.33, so 8 updates, and a step of 127
        // covers it in one.
        EXPECT_EQ(frames, step == 1 ? 22 : step == 3 ? 8 : 1) << step;
        EXPECT_STREQ(w.pages[0].line1, "second");
        EXPECT_FALSE(w.pages[1].used);
    }
}

TEST_F(MessageWindowTest, TimedMessagesCloseAndHeldOnesStay) {
    w.SetMessage("notice", "", 100, -1, false);
    int updates = 0;
    while (w.messageTimer != 0 && updates < 1000) {
        w.Update();
        ++updates;
    }
    EXPECT_EQ(updates, 100);
    // Once the timer is 0 the window shuts one step at a time, from 40 down to 0.
    for (int i = 0; i < 40; ++i) w.Update();
    EXPECT_EQ(w.openAmount, 0);
    EXPECT_FALSE(w.pages[0].used);  // cleared once closed

    w.SetMessage("held", "", -1, -1, false);
    for (int i = 0; i < 500; ++i) w.Update();
    EXPECT_EQ(w.messageTimer, -1);
    EXPECT_EQ(w.openAmount, 40);
    // A normal message over a held one keeps it held.
    w.SetMessage("still held", "", 60, -1, false);
    EXPECT_EQ(w.messageTimer, -1);
    EXPECT_STREQ(w.pages[1].line1, "still held");
}

TEST_F(MessageWindowTest, NoInterruptRefusesWhileATypedMessageWaits) {
    w.SetMessage("typed", "", 10000, 0, true);
    w.Update();
    // A full copy from before the call, to show that a refused message returns -1 and leaves the
    // pages, timer and typing clock alone.
    const MsgContainer before = w;
    EXPECT_EQ(w.SetMessage("other", "", -1, -1, true), -1);
    EXPECT_EQ(std::memcmp(&before.pages, &w.pages, sizeof w.pages), 0);
    EXPECT_EQ(w.messageTimer, before.messageTimer);
    EXPECT_EQ(w.typingClock, before.typingClock);
    // Without noInterrupt it goes in.
    EXPECT_EQ(w.SetMessage("other", "", -1, -1, false), 1);
}

TEST_F(MessageWindowTest, PlainMessagesSendTheSpeakersAway) {
    w.SetSpeaker(3, "Morine", 0xFFFFFF);
    for (int i = 0; i < 30; ++i) w.Update();
    // Marks slot 1 as having no plate. Only a plate that is showing may be sent away, so this -1
    // must survive the plain message.
    w.speakers[1].state = -1;
    w.SetMessage("plain", "", -1, -1, false);
    EXPECT_EQ(w.speakers[0].state, -25);
    EXPECT_EQ(w.speakers[1].state, -1);
    EXPECT_EQ(w.blipSet, 0);
    EXPECT_FALSE(w.pages[0].hasSpeaker);
    // The plate leaves over 24 steps and its name goes with it.
    for (int i = 0; i < 23; ++i) w.Update();
    EXPECT_STREQ(w.speakers[0].name, "Morine :");
    w.Update();
    EXPECT_EQ(w.speakers[0].state, -1);
    EXPECT_STREQ(w.speakers[0].name, "");
}

TEST_F(MessageWindowTest, SpeakersTakeTurnsBetweenTheTwoSlots) {
    w.SetSpeaker(2, "Morine", 0x00FF00);
    EXPECT_STREQ(w.speakers[0].name, "Morine :");
    EXPECT_EQ(w.speakers[0].state, 0);
    EXPECT_EQ(w.speakers[0].colour, 0x00FF00);
    EXPECT_EQ(w.blipSet, 2);
    // speakerSide names the slot the next speaker will take, so it points away from the one just
    // set.
    EXPECT_EQ(w.speakerSide, 1);  // slot 0 was set last
    w.Update();
    w.SetSpeaker(18, "Keira", 0x0000FF);  // no such blip set: the set stays
    EXPECT_STREQ(w.speakers[1].name, "Keira :");
    EXPECT_EQ(w.speakers[1].state, 0);
    EXPECT_EQ(w.speakers[0].state, -25);
    EXPECT_EQ(w.blipSet, 2);
    EXPECT_EQ(w.speakerSide, 0);
    w.SetSpeaker(-1, "", 0);
    // Unlike 18, which is ignored, -1 is accepted and switches the blips off.
    EXPECT_EQ(w.blipSet, -1);
    // A long name is cut to 17 bytes before " :".
    w.SetSpeaker(0, "ABCDEFGHIJKLMNOPQRSTUVWXYZ", 0);
    EXPECT_STREQ(w.speakers[1].name, "ABCDEFGHIJKLMNOPQ :");
    // A typed message with a speaker sits lower.
    w.SetMessage("a", "", 10000, 0, true);
    EXPECT_TRUE(w.pages[0].hasSpeaker);
}

TEST_F(MessageWindowTest, ResetMotionSlidesBackWhileOpen) {
    TokenizeLine("MSG_MOVE 100 300 1 0", " ");
    SetEvPictureMovePattern(w, 1, false);
    EXPECT_EQ(w.x, 100);
    w.ResetMotion();  // closed: at once
    EXPECT_EQ(w.x, 320);
    EXPECT_EQ(w.y, 402);

    w.SetMessage("open", "", -1, -1, false);
    for (int i = 0; i < 40; ++i) w.Update();
    TokenizeLine("MSG_MOVE 100 300 1 0", " ");
    SetEvPictureMovePattern(w, 1, false);
    // Gives the window a pattern, so that the patternCount of 0 below shows ResetMotion dropped
    // it.
    TokenizeLine("MSG_MOVEA -1 SCARY", " ");
    SetEvPictureMovePatternA(w, 1);
    w.ResetMotion();
    // An open window does not jump: x stays at 100 and only the target changes, to be reached over
    // 15 steps.
    EXPECT_EQ(w.x, 100);
    EXPECT_EQ(w.targetX, 320);
    EXPECT_EQ(w.targetY, 402);
    EXPECT_EQ(w.motionLength, 15);
    EXPECT_EQ(w.ease, kEaseSin);
    EXPECT_EQ(w.patternCount, 0);
    // Runs 16 updates, one more than the motion's length, so the slide has ended.
    for (int i = 0; i <= 15; ++i) w.Update();
    EXPECT_EQ(w.x, 320);
    EXPECT_EQ(w.y, 402);
}

TEST_F(MessageWindowTest, FlushRequestFinishesTheScrollAtOnce) {
    w.SetMessage("one", "", -1, -1, false);
    // The request works once: SetMessage uses it up and sets it back to 0. It still returns 1,
    // though the text has already moved to page 0.
    w.flushRequest = 1;
    EXPECT_EQ(w.SetMessage("two", "", -1, -1, false), 1);
    EXPECT_FALSE(w.pages[1].used);
    EXPECT_STREQ(w.pages[0].line1, "two");
    EXPECT_EQ(w.openAmount, 40);
    // The clock stands at 10, where the first character of a typed message is due, so no lead-in
    // is left.
    EXPECT_EQ(w.typingClock, 10);
    EXPECT_EQ(w.flushRequest, 0);
}

TEST_F(MessageWindowTest, InstantStepOpensAndClosesInOneFrame) {
    // One step is larger than the whole opening of 40, so the amount must stop at 40 and at 0
    // rather than overshoot.
    TextSpeedStep = 127;
    w.SetMessage("x", "", 1, -1, false);
    w.Update();
    EXPECT_EQ(w.openAmount, 0);  // the timer ran out this very frame
    w.SetMessage("x", "", -1, -1, false);
    w.Update();
    EXPECT_EQ(w.openAmount, 40);
    w.messageTimer = 0;
    w.Update();
    EXPECT_EQ(w.openAmount, 0);
}

TEST_F(MessageWindowTest, LinesAreCutOnACharacterBoundary) {
    std::string longLine(150, 'a');
    // These two bytes form one Shift-JIS character at 98 and 99. Cutting between them would leave
    // a lone lead byte, so the line ends before it, at 98 bytes.
    longLine[98] = static_cast<char>(0x82);
    longLine[99] = static_cast<char>(0xA0);
    w.SetMessage(longLine.c_str(), longLine.c_str(), -1, -1, false);
    EXPECT_EQ(std::strlen(w.pages[0].line1), 98u);
    // Null lines count as empty ones. The first message is held, so this one goes to page 1.
    w.SetMessage(nullptr, nullptr, -1, -1, false);
    EXPECT_STREQ(w.pages[1].line1, "");
}
