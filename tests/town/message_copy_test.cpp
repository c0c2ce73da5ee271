// A screen opening over the game keeps the game's message and gives it back.
#include "town/message_copy.h"

#include "event/message_window.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {
// Takes the one global message window through the life of a screen laid over it: it is put in an
// unusual state, cloned, reset and overwritten, then restored from the clone. The first test
// compares the restored fields with the values they had; the second forces the clone to fail and
// hands the resulting null to the restore.
class MessageCopyTest : public ::testing::Test {
protected:
    void SetUp() override { ResetMessageWindow(); }
    void TearDown() override {
        // The switch is global, so left on it would make the copies of later tests fail too.
        testing_hooks::FailMessageCopyAllocation = false;
        ResetMessageWindow();
    }
    // A typed message half shown, with a speaker and the window moved.
    static void TypeHalfAMessage() {
        MessageWindow.SetSpeaker(3, "Pomu", 0x123456);
        MessageWindow.SetMessage("first line", "", kMessageTyped, 0, false);
        MessageWindow.SetMessage("second", "page", kMessageTyped, 0, false);
        // These fields are set by hand to values a reset is unlikely to leave, so one that the
        // copy missed would show.
        MessageWindow.typedCount = 4;
        MessageWindow.typingClock = 5000;
        MessageWindow.messageTimer = 10007;
        MessageWindow.openAmount = 40;
        MessageWindow.x = 300;
        MessageWindow.targetY = 380;
        MessageWindow.motionFrame = 6;
    }
};

TEST_F(MessageCopyTest, AHalfTypedMessageComesBackAsItWas) {
    TypeHalfAMessage();
    // A plain copy by value serves as the reference, independent of the clone being tested.
    const MsgContainer before = MessageWindow;
    std::unique_ptr<MsgContainer> copy = CloneMessageWindow();
    ASSERT_NE(copy, nullptr);
    ResetMessageWindow();
    // Another text in another mode goes in between, so that the old state cannot pass the checks
    // by simply never having been overwritten.
    MessageWindow.SetMessage("options", "text", kMessageHeld, -1, false);
    RestoreMessageWindow(copy.get());
    // The clone is destroyed before the checks, which proves that the window needs nothing from it
    // after the restore.
    copy.reset();
    EXPECT_EQ(MessageWindow.typedCount, 4);
    EXPECT_EQ(MessageWindow.typingClock, 5000);
    EXPECT_EQ(MessageWindow.messageTimer, 10007);
    EXPECT_EQ(MessageWindow.openAmount, 40);
    EXPECT_EQ(MessageWindow.blipSet, before.blipSet);
    EXPECT_EQ(MessageWindow.speakerSide, before.speakerSide);
    EXPECT_EQ(MessageWindow.x, 300);
    EXPECT_EQ(MessageWindow.targetY, 380);
    EXPECT_EQ(MessageWindow.motionFrame, 6);
    for (int p = 0; p < kMessagePageCount; ++p) {
        EXPECT_EQ(MessageWindow.pages[p].used, before.pages[p].used) << p;
        EXPECT_STREQ(MessageWindow.pages[p].line1, before.pages[p].line1) << p;
        EXPECT_STREQ(MessageWindow.pages[p].line2, before.pages[p].line2) << p;
    }
    for (int s = 0; s < 2; ++s) {
        EXPECT_STREQ(MessageWindow.speakers[s].name, before.speakers[s].name) << s;
        EXPECT_EQ(MessageWindow.speakers[s].state, before.speakers[s].state) << s;
    }
}

TEST_F(MessageCopyTest, WithTheAllocationFailingNothingIsRestored) {
    TypeHalfAMessage();
    testing_hooks::FailMessageCopyAllocation = true;
    std::unique_ptr<MsgContainer> copy = CloneMessageWindow();
    EXPECT_EQ(copy, nullptr);
    ResetMessageWindow();
    // A null copy leaves the window untouched: it stays closed and empty, as the reset left it.
    RestoreMessageWindow(copy.get());
    EXPECT_EQ(MessageWindow.messageTimer, kMessageClosed);
    EXPECT_EQ(MessageWindow.pages[0].used, 0);
}
}  // namespace
