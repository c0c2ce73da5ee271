#include "core/frame_timing.h"

#include "kit/testing.h"
#include "kit/timing.h"

#include <gtest/gtest.h>

namespace {
class PacingTest : public ::testing::Test {
protected:
    void SetUp() override {
        kit::testing::UseVirtualClock(true);
        InitFrameTiming();
        FrameTiming.LastFrameStamp = GetTickMicros(0);
        FrameTiming.LastMeasureStamp = GetTickMicros(0);
    }
    void TearDown() override { kit::testing::UseVirtualClock(false); }

    // One frame whose work took `micros`; returns how long the pacing waited.
    uint64_t FrameTaking(uint64_t micros) {
        kit::testing::AdvanceClock(micros);
        const uint64_t before = GetTickMicros(0);
        UpdateFrameTiming(true);
        return GetTickMicros(0) - before;
    }
};
}  // namespace

TEST_F(PacingTest, ShortFrameWaitsWholeMillisecondsAndCarriesTheRest) {
    EXPECT_EQ(FrameTaking(10300), 5000u);
    EXPECT_EQ(FrameTiming.WaitRemainder, 700);
    // The next frame's budget is 16.7 ms.
    EXPECT_EQ(FrameTaking(10300), 6000u);
    EXPECT_EQ(FrameTiming.WaitRemainder, 400);
}

TEST_F(PacingTest, LateFrameWaitsNothingAndResetsTheCarry) {
    FrameTaking(10300);
    EXPECT_EQ(FrameTaking(20000), 0u);
    EXPECT_EQ(FrameTiming.WaitRemainder, 0);
    EXPECT_EQ(FrameTaking(0), 16000u);
}

TEST_F(PacingTest, SixHundredTwentyFiveFramesTakeTenSeconds) {
    const uint64_t start = GetTickMicros(0);
    for (int i = 0; i < 625; ++i) UpdateFrameTiming(true);
    EXPECT_EQ(GetTickMicros(0) - start, 10000000u);
    EXPECT_STREQ(FrameTiming.FrameRateText, "62.5");
}

TEST_F(PacingTest, FrameRateIsMeasuredEveryTwentyFrames) {
    for (int i = 0; i < 19; ++i) FrameTaking(0);
    EXPECT_EQ(FrameTiming.FramesPerSecond, 0.0f);
    FrameTaking(0);
    // Measured before the twentieth frame's own wait: 19 frames of 16 ms.
    EXPECT_FLOAT_EQ(FrameTiming.FramesPerSecond, static_cast<float>(20000000.0 / (19 * 16000.0)));
    // A clock that did not move gives no figure rather than a division by zero.
    kit::testing::UseVirtualClock(true);
    InitFrameTiming();
    for (int i = 0; i < 20; ++i) UpdateFrameTiming(false);
    EXPECT_EQ(FrameTiming.FramesPerSecond, 0.0f);
}

TEST_F(PacingTest, FrameSkipTwoDrawsEveryOtherFrame) {
    FrameTiming.FrameSkip = 2;
    int drawn = 0;
    for (int i = 0; i < 10; ++i) {
        DecideDrawSkip();
        drawn += FrameTiming.DrawSkip == 0;
        UpdateFrameTiming(false);
    }
    EXPECT_EQ(drawn, 5);
    EXPECT_EQ(FrameTiming.DrawInterval, 2);
}
