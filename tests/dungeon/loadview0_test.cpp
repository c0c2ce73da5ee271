// The title's loading view: a frame at every Step, the plain bar, the ring,
// the running figure, the caption and the nonlinear voice.
#include "../core/services_test_helpers.h"
#include "core/sound_loading.h"
#include "core/sound_objects.h"
#include "core/system_state.h"
#include "dungeon/loading_views.h"
#include "kit/sound.h"
#include "loading_views_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace {
// Five distinct colours, so that one pixel tells which figure picture was drawn.
constexpr Rgb kFigure[5] = {{200, 40, 40}, {40, 200, 40}, {40, 40, 200}, {200, 200, 40}, {40, 200, 200}};
constexpr Rgb kCaption{220, 120, 20};
constexpr Rgb kRingLight{180, 180, 180}, kRingDark{70, 70, 70};

class TitleViewTest : public LoadingViewsTest {
protected:
    // A full-mode view whose pictures are solid test pictures (the files
    // are missing in the test folder).
    void StartFull(LOADVIEW0& view) {
        // Start comes first, and the test pictures then take the place of its handles. The view
        // owns them from here on and deletes them in its destructor.
        view.Start(1, 1);
        for (int i = 0; i < 5; ++i) view.figureImages[i] = Solid(44, 44, kFigure[i]);
        view.captionImage = Solid(120, 16, kCaption);
    }
    // One tick is 16000 microseconds of the virtual clock.
    static void AdvanceTicks(int ticks) { kit::testing::AdvanceClock(static_cast<uint64_t>(ticks) * 16000); }
    // A point in the middle of ring segment i.
    static Rgb RingSegment(int i) {
        // The ring has 215 segments of equal angle, and the -0.25 turn puts segment 0 at the top.
        // With y growing downwards they run clockwise: segment 0 is read at pixel (320, 162).
        const double a = 2 * std::numbers::pi * ((i + 0.5) / 215 - 0.25);
        return PixelAt(static_cast<int>(320 + 67 * std::cos(a)), static_cast<int>(229 + 67 * std::sin(a)));
    }
};
}  // namespace

TEST_F(TitleViewTest, EveryStepPresentsOneFrameAndMovesTheCounter) {
    for (int interval : {1, 2}) {
        FrameTiming.DrawInterval = interval;
        LOADVIEW0 view;
        view.Start(0, 1);
        for (int i = 1; i <= 30; ++i) {
            const int before = kit::testing::PresentCount();
            ASSERT_TRUE(view.Step());  // no clock advance: there is no pacing
            EXPECT_EQ(kit::testing::PresentCount(), before + 1);
            // The counter follows the draw interval while `steps` counts calls: at interval 2, 30
            // Steps give a counter of 60 but 30 steps.
            EXPECT_EQ(view.counter, i * interval);
        }
        EXPECT_EQ(view.steps, 30);
    }
}

TEST_F(TitleViewTest, PlainBarGrowsToItsFullLengthAtThreeHundredTwentySteps) {
    struct Case {
        int steps, lastLit;
    };
    // The bar gains 100 pixels over 320 steps, starting at x 270. 160 steps light 50 pixels, up to
    // 319; from 320 on it stays at 369.
    for (const Case c : {Case{0, 269}, Case{160, 319}, Case{320, 369}, Case{900, 369}}) {
        LOADVIEW0 view;
        view.Start(0, 1);
        view.steps = c.steps;
        ASSERT_TRUE(view.Step());
        for (int x = 270; x < 372; ++x) EXPECT_EQ(PixelAt(x, 380) == kWhite, x <= c.lastLit) << c.steps << " x " << x;
        // The outline (268, 378)–(373, 383) around it.
        EXPECT_EQ(CountColour(268, 378, 373, 379, kWhite), 105);
        EXPECT_EQ(CountColour(268, 382, 373, 383, kWhite), 105);
        EXPECT_EQ(PixelAt(268, 380), kWhite);
        EXPECT_EQ(PixelAt(372, 380), kWhite);
        EXPECT_EQ(PixelAt(373, 380), kBlack);
        EXPECT_EQ(view.steps, c.steps + 1);
    }
}

TEST_F(TitleViewTest, EndWithoutAFullStartOnlyReportsTheSteps) {
    SysState.DebugLog1 = 0;
    LOADVIEW0 idle;
    idle.End();
    EXPECT_EQ(SysState.DebugLog1, 0);
    // A view that was never started keeps its initial counter of -41, whereas Start sets it to 0,
    // as the 7 after seven Steps below shows.
    EXPECT_EQ(idle.counter, -41);
    EXPECT_FALSE(idle.fullMode);

    LOADVIEW0 view;
    view.Start(0, 1);
    for (int i = 0; i < 7; ++i) ASSERT_TRUE(view.Step());
    view.End();
    EXPECT_EQ(SysState.DebugLog1, 7);
    EXPECT_EQ(view.counter, 7);
    EXPECT_EQ(view.circleImage, -1);
    for (int h : view.figureImages) EXPECT_EQ(h, -1);
}

TEST_F(TitleViewTest, TheDestructorDeletesTheSevenPictures) {
    std::vector<int> handles;
    {
        LOADVIEW0 view;
        StartFull(view);
        // StartFull leaves the circle picture out, so it is added here to make up the seven.
        view.circleImage = Solid(150, 150, kWhite);
        for (int i = 0; i < 3; ++i) ASSERT_TRUE(view.Step());
        // The handles are copied out because the view is gone by the time they are checked.
        handles = {view.circleImage, view.captionImage};
        for (int h : view.figureImages) handles.push_back(h);
        for (int h : handles) ASSERT_FALSE(Deleted(h));
        // Cleared just before the scope ends, so the 3 read afterwards can only come from the
        // destructor.
        SysState.DebugLog1 = 0;
    }
    for (int h : handles) EXPECT_TRUE(Deleted(h));
    EXPECT_EQ(SysState.DebugLog1, 3);  // as End
}

TEST_F(TitleViewTest, FigureCyclesWithTheClockWhateverTheNumberOfSteps) {
    LOADVIEW0 view;
    StartFull(view);
    // (ticks since Start, Steps to make then); the frame is {0, 1, 2, 1} by
    // 15-tick quarters.
    struct Case {
        int ticks, steps;
    };
    int elapsed = 0;
    // The tick picks the quarter: 75 / 15 = 5, and 5 % 4 = 1 gives frame 1. The uneven numbers of
    // Steps show that they have no influence.
    for (const Case c : {Case{0, 1}, Case{14, 5}, Case{15, 1}, Case{29, 20}, Case{30, 2}, Case{45, 1}, Case{59, 9},
                         Case{60, 1}, Case{75, 30}, Case{105, 3}, Case{135, 1}}) {
        AdvanceTicks(c.ticks - elapsed);
        elapsed = c.ticks;
        for (int s = 0; s < c.steps; ++s) ASSERT_TRUE(view.Step());
        const int frame = (int[]){0, 1, 2, 1}[(c.ticks / 15) % 4];
        EXPECT_EQ(PixelAt(320, 231), kFigure[frame]) << "tick " << c.ticks;
        EXPECT_EQ(PixelAt(320, 370), kBlack);
    }
    // The Steps above add up to 74. A full ring of 215 would switch to the finished figure and
    // spoil the comparison.
    EXPECT_LT(view.steps, 215);
}

TEST_F(TitleViewTest, RingFillsOneSegmentPerStepAndBlinksEveryTwelveTicks) {
    LOADVIEW0 view;
    StartFull(view);
    // Each Step draws the segments of the Steps before it.
    for (int i = 0; i < 100; ++i) ASSERT_TRUE(view.Step());
    // Step draws before it counts itself, so 100 Steps light segments 0 to 98.
    for (int i = 0; i < 99; ++i) ASSERT_EQ(RingSegment(i), kRingLight) << i;
    for (int i = 99; i < 215; ++i) ASSERT_EQ(RingSegment(i), kBlack) << i;
    struct Case {
        int ticks;
        Rgb colour;
    };
    int elapsed = 0;
    // No time passed during the 100 Steps, so the ticks still count from Start. The ring is dark
    // for ticks 12 to 23, light from 24 and dark again at 36.
    for (const Case c : {Case{11, kRingLight}, Case{12, kRingDark}, Case{23, kRingDark}, Case{24, kRingLight},
                         Case{36, kRingDark}}) {
        AdvanceTicks(c.ticks - elapsed);
        elapsed = c.ticks;
        ASSERT_TRUE(view.Step());
        EXPECT_EQ(RingSegment(50), c.colour) << "tick " << c.ticks;
    }
    // The 215th Step leaves the ring open at the top.
    view.steps = 214;
    ASSERT_TRUE(view.Step());
    EXPECT_NE(RingSegment(213), kBlack);
    EXPECT_EQ(RingSegment(214), kBlack);
}

TEST_F(TitleViewTest, NonlinearVoiceOnlyAtTheStepThatCompletesTheRing) {
    folder_.Write("sound/vo/1nonlinear.ogg", FixtureBytes("kit/effect_tone.ogg"));
    InitVoiceSlots();
    LOADVIEW0 view;
    StartFull(view);
    std::vector<int> loadedAt;
    // A changed handle in slot 1 is the sign that the voice was loaded at that Step.
    int slot = VoiceSlots[1];
    for (int step = 1; step <= 300; ++step) {
        ASSERT_TRUE(view.Step());
        if (VoiceSlots[1] != slot) loadedAt.push_back(step);
        slot = VoiceSlots[1];
    }
    // Step 216 is the first to begin with 215 steps counted, when the ring is full. Running on to
    // 300 shows that the voice is not loaded again.
    EXPECT_EQ(loadedAt, (std::vector<int>{216}));
    EXPECT_NE(VoiceSlots[1], -1);
    ReleaseSoundTable();
}

TEST_F(TitleViewTest, FullRingShowsTheFinishedFigureAndThenTheCaption) {
    LOADVIEW0 view;
    StartFull(view);
    // Sets the ring full directly. The counter still begins at 0, so the finished figure can be
    // followed from its first frame.
    view.steps = 215;
    ASSERT_TRUE(view.Step());  // counter 1: frame 3, no caption
    EXPECT_EQ(PixelAt(320, 231), kFigure[3]);
    EXPECT_EQ(PixelAt(320, 370), kBlack);
    for (int i = 0; i < 215; ++i) ASSERT_EQ(RingSegment(i), kRingLight) << i;
    // Step raises the counter before it draws, so 37 is drawn as 38, the last count with frame 3.
    view.counter = 37;
    ASSERT_TRUE(view.Step());  // 38
    EXPECT_EQ(PixelAt(320, 231), kFigure[3]);
    ASSERT_TRUE(view.Step());  // 39: frame 4 and the caption at scale 2
    EXPECT_EQ(PixelAt(320, 231), kFigure[4]);
    EXPECT_EQ(PixelAt(320, 370), kCaption);
    // At scale 2 the 120 by 16 caption covers 240 by 32 pixels around (320, 370), from x 200 to
    // 440 and y 354 to 386. These points lie just inside two corners, and x 199 just outside.
    EXPECT_EQ(PixelAt(201, 355), kCaption);
    EXPECT_EQ(PixelAt(439, 385), kCaption);
    EXPECT_EQ(PixelAt(199, 370), kBlack);
}

TEST_F(TitleViewTest, ClosingTheWindowStopsTheLoad) {
    LOADVIEW0 view;
    view.Start(0, 1);
    kit::testing::RequestClose();
    // The false return is how the caller learns that it must give up loading.
    EXPECT_FALSE(view.Step());
}
