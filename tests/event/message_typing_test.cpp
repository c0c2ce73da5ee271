#include "core/game_state.h"
#include "core/sound_objects.h"
#include "event/message_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
class MessageTypingTest : public ::testing::Test {
protected:
    void SetUp() override {
        TextSpeedStep = 1;
        SceneFrameCount = 0;
        SeVolume = 128;
        w.Reset();
        for (StSound& s : MessageBlipPool) s.requestCount = 0;
    }
    void TearDown() override { TextSpeedStep = 1; }
    // A typed event message as the message command shows it.
    void Typed(const char* line1, const char* line2 = "", int face = 0) {
        w.SetMessage(line1, line2, 10000, face, true);
    }
    // One frame of a window that is shown but not drawn.
    void Frame() {
        w.Update();
        w.AdvanceText();
        ++SceneFrameCount;
    }
    // The typed count after each of `frames` frames.
    std::vector<int> TypedCounts(int frames) {
        std::vector<int> out;
        for (int i = 0; i < frames; ++i) {
            Frame();
            out.push_back(w.typedCount);
        }
        return out;
    }
    // The frame (1-based) at which the typed count first reaches n.
    int FrameReaching(int n, int limit = 1000) {
        for (int frame = 1; frame <= limit; ++frame) {
            Frame();
            if (w.typedCount >= n) return frame;
        }
        return -1;
    }
    MsgContainer w;
};
}  // namespace

TEST_F(MessageTypingTest, FirstCharacterAfterTenStepsThenOneAFrame) {
    Typed("あいうえお", "かき");
    const auto counts = TypedCounts(17);
    EXPECT_EQ(counts, (std::vector<int>{0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, -1}));
    EXPECT_EQ(w.pendingQueuedLines, 0);
}

TEST_F(MessageTypingTest, WaitsHoldTheText) {
    Typed("あW3い");
    EXPECT_EQ(FrameReaching(1), 10);
    EXPECT_EQ(FrameReaching(2), 41 - 10);  // one character's time plus 30 steps
    w.Reset();
    Typed("あw3い");
    EXPECT_EQ(FrameReaching(2), 14);
    w.Reset();
    Typed("あW0い");
    EXPECT_EQ(FrameReaching(2), 111);
    // A wait with a non-digit adds no time.
    w.Reset();
    Typed("あWaい");
    EXPECT_EQ(FrameReaching(2), 11);
}

TEST_F(MessageTypingTest, MarksQueueLinesOnce) {
    Typed("あM2い", "M0う");
    EXPECT_EQ(FrameReaching(1), 10);
    EXPECT_EQ(w.pendingQueuedLines, 0);
    Frame();  // the mark and い are due
    EXPECT_EQ(w.pendingQueuedLines, 2);
    EXPECT_EQ(w.typedCount, 3);
    Frame();
    EXPECT_EQ(w.pendingQueuedLines, 34);  // "M0" adds 32, once
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_EQ(w.pendingQueuedLines, 34);
    EXPECT_LT(w.typedCount, 0);
}

TEST_F(MessageTypingTest, FasterTypingRevealsMoreAStep) {
    Typed("あいうえおかきく");
    w.typingCost = 512;
    const auto counts = TypedCounts(13);
    EXPECT_EQ(counts, (std::vector<int>{0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 4, 6, 8}));
    w.Reset();
    Typed("あいうえおかきく", "けこ");
    w.typingCost = 0;  // all at once
    EXPECT_EQ(TypedCounts(10), (std::vector<int>{0, 0, 0, 0, 0, 0, 0, 0, 0, -1}));
}

TEST_F(MessageTypingTest, FullWidthSpaceTakesNoTime) {
    Typed("あ\x81\x40い");
    EXPECT_EQ(FrameReaching(1), 10);
    Frame();
    EXPECT_EQ(w.typedCount, 3);  // the space and い together
}

TEST_F(MessageTypingTest, SingleByteBeforeADoubleByteCharacterIsAUnitAlone) {
    Typed("aあいう");
    EXPECT_EQ(TypedCounts(14), (std::vector<int>{0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4, -1}));
    // Pairs of single-byte text are one unit each.
    w.Reset();
    Typed("abcd", "ef");
    EXPECT_EQ(TypedCounts(13), (std::vector<int>{0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, -1}));
    // A lead byte at the end of the line ends it; an odd line ends too.
    w.Reset();
    Typed("ab\x82", "abc");
    EXPECT_EQ(TypedCounts(12), (std::vector<int>{0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, -1}));
}

TEST_F(MessageTypingTest, BlipsForEachNewCharacter) {
    w.SetSpeaker(3, "A", 0);
    Typed("あいう");
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_EQ(w.blipKind, 2 * 16 + 0);  // size 0 asks for kind 2
    int requests = 0;
    for (int k = 0; k < 4; ++k) requests += MessageBlipPool[12 + k].requestCount;
    EXPECT_EQ(requests, 0);
    Frame();
    for (int k = 0; k < 4; ++k) requests += MessageBlipPool[12 + k].requestCount;
    EXPECT_EQ(requests, 1);
    // No blip set: no request and no pool index.
    w.SetSpeaker(-1, "B", 0);
    Typed("かき");
    for (StSound& s : MessageBlipPool) s.requestCount = 0;
    for (int i = 0; i < 15; ++i) Frame();
    for (const StSound& s : MessageBlipPool) EXPECT_EQ(s.requestCount, 0);
}

TEST_F(MessageTypingTest, ConfirmRevealsThenCloses) {
    Typed("あいうえおかきくけこさしすせそたちつてと");
    // Frame: the runner's step, then the window's update and typing.
    auto step = [&](bool advance, bool reveal) {
        const bool closed = w.StepTyping(advance, reveal, false, true);
        Frame();
        return closed;
    };
    EXPECT_FALSE(step(true, true));  // confirm before the text is complete
    for (int frame = 2; frame < 19; ++frame) EXPECT_FALSE(step(false, true)) << frame;
    EXPECT_GE(w.typedCount, 0);
    EXPECT_FALSE(step(false, true));  // the 19th frame: all of it at once
    EXPECT_LT(w.typedCount, 0);
    EXPECT_EQ(w.pendingQueuedLines, 32);
    EXPECT_TRUE(w.StepTyping(true, true, false, true));
    EXPECT_EQ(w.messageTimer, 2);
    EXPECT_EQ(w.typedCount, -2);
    w.Update();
    EXPECT_EQ(w.messageTimer, 1);
    w.Update();
    EXPECT_EQ(w.messageTimer, 0);
}

TEST_F(MessageTypingTest, SkipClosesFromTheThirdFrame) {
    Typed("あいう");
    EXPECT_FALSE(w.StepTyping(false, false, true, true));
    EXPECT_FALSE(w.StepTyping(false, false, true, true));
    EXPECT_TRUE(w.StepTyping(false, false, true, true));
    // Without handleKeys the skip key does nothing.
    Typed("あいう");
    w.messageTimer = 10000;
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(w.StepTyping(false, false, true, false));
}

TEST_F(MessageTypingTest, ClosesByItselfWithoutKeys) {
    Typed("あ");
    int completed = -1;
    for (int frame = 1; frame < 300; ++frame) {
        if (w.StepTyping(false, false, false, false)) {
            // The typed count passed -80: 80 whole frames after the one that
            // completed the text.
            EXPECT_EQ(frame - completed, 81);
            return;
        }
        Frame();
        if (completed < 0 && w.typedCount < 0) completed = frame;
    }
    FAIL() << "never closed";
}

TEST_F(MessageTypingTest, AutoCloseAfterItsFrames) {
    Typed("あいう");
    w.autoClose = 90;
    for (int frame = 1; frame < 90; ++frame) {
        ASSERT_FALSE(w.StepTyping(false, false, false, true)) << frame;
        Frame();
    }
    EXPECT_TRUE(w.StepTyping(false, false, false, true));
}
