/*
 * Runs loading views on a clock that moves only when a test advances it, and checks when they
 * draw, present, fade out and stop. A view's counter carries its state: Start sets 0, due frames
 * count up, End sets -1, and due frames then count down to -41, where the view is idle. The last
 * tests cover the user count that shares one mask screen.
 */
#include "core/frame_timing.h"
#include "core/loading_view.h"
#include "kit/mask.h"
#include "kit/mask_plane.h"
#include "kit/testing.h"
#include "kit/timing.h"
#include "support/headless.h"
#include "town/options.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
// A self-pacing view with its own frames that counts what it draws.
class CountingView final : public LOADDRAWER {
public:
    bool Step() override {
        return RunLoadViewFrame(*this, true, false, [this] { ++draws; });
    }
    void Start(int, int) override { counter = 0; }
    void End() override { counter = -1; }
    int draws = 0;
};

class LoadingViewTest : public HeadlessKitTest {
protected:
    void SetUp() override {
        HeadlessKitTest::SetUp();
        InitFrameTiming();
        // Both stamps start at the present clock, so the first wait is measured from the start of
        // the test.
        FrameTiming.LastFrameStamp = GetTickMicros(0);
        FrameTiming.LastMeasureStamp = GetTickMicros(0);
    }
};
}  // namespace

TEST_F(LoadingViewTest, IdleViewDrawsNothing) {
    CountingView view;
    const int presents = kit::testing::PresentCount();
    // Far more than one frame's wait, so it is the idle counter and not the pacing that keeps the
    // view from drawing.
    kit::testing::AdvanceClock(100000);
    EXPECT_TRUE(view.Step());
    EXPECT_EQ(view.counter, -41);
    EXPECT_EQ(view.draws, 0);
    EXPECT_EQ(kit::testing::PresentCount(), presents);
}

TEST_F(LoadingViewTest, PresentsEveryTwelveMillisecondsPlusTheCarry) {
    FrameTiming.WaitRemainder = 500;
    CountingView view;
    view.Start(0, 0);
    const int presents = kit::testing::PresentCount();
    std::vector<int> presentedAt;
    for (int ms = 1; ms <= 60; ++ms) {
        kit::testing::AdvanceClock(1000);
        const int before = kit::testing::PresentCount();
        ASSERT_TRUE(view.Step());
        if (kit::testing::PresentCount() != before) presentedAt.push_back(ms);
    }
    // 12.5 ms after each frame: the first call at or past it presents.
    EXPECT_EQ(presentedAt, (std::vector<int>{13, 26, 39, 52}));
    EXPECT_EQ(kit::testing::PresentCount() - presents, 4);
    EXPECT_EQ(view.counter, 4);
    EXPECT_EQ(view.draws, 4);
    EXPECT_EQ(FrameTiming.WaitRemainder, 500);
}

TEST_F(LoadingViewTest, FrameSkipTwoCountsByTwoAndPresentsEveryOtherDueFrame) {
    FrameTiming.FrameSkip = 2;
    FrameTiming.DrawInterval = 2;
    CountingView view;
    view.Start(0, 0);
    const int presents = kit::testing::PresentCount();
    for (int ms = 1; ms <= 240; ++ms) {
        kit::testing::AdvanceClock(1000);
        ASSERT_TRUE(view.Step());
    }
    // Ten due frames in 240 ms are 24 ms apart. Each adds 2 to the counter, and every second one
    // is drawn and presented.
    EXPECT_EQ(view.counter, 20);  // ten due frames
    EXPECT_EQ(kit::testing::PresentCount() - presents, 5);
    EXPECT_EQ(view.draws, 5);
}

TEST_F(LoadingViewTest, FadeOutCountsDownToFinished) {
    CountingView view;
    view.Start(0, 0);
    view.End();
    int frames = 0;
    // The limit of 100 ends the loop if the counter ever stops falling. From -1 to -41 takes 40
    // due frames.
    while (view.counter > -41 && frames < 100) {
        kit::testing::AdvanceClock(12000);
        ASSERT_TRUE(view.Step());
        ++frames;
    }
    EXPECT_EQ(frames, 40);
    kit::testing::AdvanceClock(12000);
    EXPECT_TRUE(view.Step());
    EXPECT_EQ(view.counter, -41);
}

TEST_F(LoadingViewTest, ClosingTheWindowStopsTheLoad) {
    CountingView view;
    view.Start(0, 0);
    kit::testing::RequestClose();
    kit::testing::AdvanceClock(13000);
    EXPECT_FALSE(view.Step());
    // Without a view there is nothing to stop, so the result is true even with the close request
    // pending.
    EXPECT_TRUE(StepLoadView(nullptr));
}

TEST_F(LoadingViewTest, TwoUsersStartAndEndTheMaskScreenOnce) {
    EffectsReduced = 0;
    MaskScreenUsers = 0;
    auto& plane = kit::detail::GetMaskPlane();
    EnterMaskScreen();
    ASSERT_TRUE(plane.exists);
    ClearMaskScreen(1);  // a second start would clear it again
    EnterMaskScreen();
    EXPECT_EQ(MaskScreenUsers, 2);
    EXPECT_EQ(plane.cells[0], 1);
    LeaveMaskScreen();
    EXPECT_TRUE(plane.exists);
    LeaveMaskScreen();
    EXPECT_FALSE(plane.exists);
    EXPECT_EQ(MaskScreenUsers, 0);
    // A release at 0 neither counts below 0 nor ends the screen again.
    StartMaskScreen();
    // StartMaskScreen was called directly and counted no user, so this release finds 0 and must
    // leave the plane in place. The test then ends it itself.
    LeaveMaskScreen();
    EXPECT_EQ(MaskScreenUsers, 0);
    EXPECT_TRUE(plane.exists);
    EndMaskScreen();
}

TEST_F(LoadingViewTest, ReducedEffectsLeaveTheMaskScreenAlone) {
    EffectsReduced = 1;
    MaskScreenUsers = 0;
    EnterMaskScreen();
    EXPECT_EQ(MaskScreenUsers, 0);
    EXPECT_FALSE(kit::detail::GetMaskPlane().exists);
    // The setting is global and would otherwise reach later tests.
    EffectsReduced = 0;
}
