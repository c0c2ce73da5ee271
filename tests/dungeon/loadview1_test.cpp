// The prologue view: its pictures, the slide, the tile wipe through the mask
// screen, the plain fade and its one use of the mask screen.
#include "dungeon/loading_views.h"
#include "kit/mask_plane.h"
#include "loading_views_fixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {
constexpr Rgb kMorine{230, 60, 60}, kKeira{60, 60, 230}, kBack{250, 250, 250}, kScene{20, 140, 20};

class PrologueViewTest : public LoadingViewsTest {
protected:
    void WriteHeroines() const {
        for (int i = 0; i < 3; ++i) {
            WritePicture("graphic/O_load/1_mor_" + std::to_string(i) + ".png", 64, 80, kMorine);
            WritePicture("graphic/O_load/1_kei_" + std::to_string(i) + ".png", 64, 80, kKeira);
        }
    }
    // Masks 0 … 9 pass everywhere, mask 10 blocks everywhere.
    void WriteWipeMasks() const {
        for (int k = 0; k < 11; ++k) {
            char name[64];
            std::snprintf(name, sizeof name, "graphic/O_load/1_mask_%04d.png", k);
            WriteMask(name, 84, k == 10);
        }
    }
    // Steps a fading view (drawn over the scene's frame) so that it draws at count c.
    static void DrawFadingAt(LOADVIEW1& view, int c) {
        FillScreen(kScene);
        view.counter = c + 1;
        ASSERT_TRUE(view.Step());
        ASSERT_EQ(view.counter, c);
    }
};
}  // namespace

TEST_F(PrologueViewTest, StartLoadsTheHeroinesWalkingFigure) {
    WriteHeroines();
    struct Case {
        int heroine;
        Rgb colour;
    };
    for (const Case c : {Case{0, kMorine}, Case{5, kKeira}, Case{1, kKeira}}) {
        LOADVIEW1 view;
        view.Start(c.heroine, 1);
        EXPECT_EQ(view.counter, 0);
        for (int h : view.heroineImages) EXPECT_FALSE(Deleted(h));
        view.counter = 40;  // the slide is over: x = 0
        ASSERT_TRUE(StepDue(view));
        EXPECT_EQ(PixelAt(291 + 32, 390 + 40), c.colour) << c.heroine;
    }
}

TEST_F(PrologueViewTest, SlideComesInFromTheLeftOverTheCapturedScreen) {
    struct Case {
        int c, x;
    };
    for (const Case c : {Case{-5, -640}, Case{0, -640}, Case{15, -187}, Case{30, 0}, Case{31, 0}, Case{200, 0}})
        EXPECT_EQ(LOADVIEW1::SlideOffset(c.c), c.x) << c.c;
    FillGraphColor(WorkScreen, 200, 100, 50);
    LOADVIEW1 view;
    view.Start(0, 1);
    view.backImage = Solid(160, 480, kBack);
    view.counter = 14;
    ASSERT_TRUE(StepDue(view));
    ASSERT_EQ(view.counter, 15);
    EXPECT_EQ(PixelAt(452, 100), kBack);
    EXPECT_EQ(PixelAt(453, 100), (Rgb{200, 100, 50}));
    EXPECT_EQ(PixelAt(639, 100), (Rgb{200, 100, 50}));
}

TEST_F(PrologueViewTest, EndEntersTheMaskScreenOnceAndLoadsElevenMasksWithAStepAfterEach) {
    WriteWipeMasks();
    LOADVIEW1 view;
    view.Start(0, 1);
    FrameTiming.WaitRemainder = -12000;  // every Step finds a frame due
    const int presents = kit::testing::PresentCount();
    view.End();
    EXPECT_EQ(view.anim, 11);
    EXPECT_EQ(kit::testing::PresentCount() - presents, 11);
    EXPECT_EQ(view.counter, -1);
    EXPECT_EQ(MaskScreenUsers, 1);
    EXPECT_TRUE(kit::detail::GetMaskPlane().exists);
    for (int m : view.wipeMasks) EXPECT_NE(m, -1);
    const int firstMask = view.wipeMasks[0];
    view.End();  // a second End neither counts in again nor reloads
    EXPECT_EQ(MaskScreenUsers, 1);
    EXPECT_EQ(view.wipeMasks[0], firstMask);
    EXPECT_EQ(view.anim, 11);
}

TEST_F(PrologueViewTest, WipeStagesStepRowByRowAndStopAtTheLastMask) {
    struct Case {
        int c, j, i, stage;
    };
    for (const Case c : {Case{-1, 0, 0, 1}, Case{-1, 0, 4, 0}, Case{-1, 1, 0, -2}, Case{-1, 1, 11, 0},
                         Case{-12, 4, 5, 7}, Case{-30, 4, 5, 25}, Case{-30, 3, 5, 26}})
        EXPECT_EQ(LOADVIEW1::WipeStage(c.c, c.j, c.i), c.stage) << c.c << " " << c.j << " " << c.i;
    WriteWipeMasks();
    LOADVIEW1 view;
    view.Start(0, 1);
    view.End();
    view.backImage = Solid(160, 480, kBack);
    // Tile (row 4, column 5) lies at (84·5 + 2c − 236, 42·(8 − 5) + 4c + 28).
    DrawFadingAt(view, -12);  // stage 7: a passing mask, the view shows
    EXPECT_EQ(PixelAt(200, 150), kBack);
    DrawFadingAt(view, -30);  // stage 25: mask 10 blocks, the scene shows
    EXPECT_EQ(PixelAt(150, 70), kScene);
    EXPECT_FALSE(kit::detail::GetMaskPlane().inUse);
}

TEST_F(PrologueViewTest, ReducedEffectsFadeWithAlphaAndLeaveTheMaskScreenAlone) {
    WriteWipeMasks();
    EffectsReduced = 1;
    LOADVIEW1 view;
    view.Start(0, 1);
    view.backImage = Solid(160, 480, kWhite);
    view.End();
    for (int m : view.wipeMasks) EXPECT_EQ(m, -1);
    EXPECT_EQ(MaskScreenUsers, 0);
    EXPECT_FALSE(kit::detail::GetMaskPlane().exists);
    FillScreen(kBlack);
    ASSERT_TRUE(view.Step());  // the first fade frame, at -2
    EXPECT_EQ(view.counter, -2);
    const Rgb p = PixelAt(100, 300);
    EXPECT_NEAR(p.r, 242, 1);
    DrawFadingAt(view, -40);
    EXPECT_EQ(PixelAt(100, 300), kScene);
}

TEST_F(PrologueViewTest, AfterEndFortyDrawnSceneFramesFinishTheView) {
    LOADVIEW1 view;
    view.Start(0, 1);
    view.End();
    int frames = 0;
    const int presents = kit::testing::PresentCount();
    while (view.counter > -41 && frames < 100) {
        ASSERT_TRUE(view.Step());  // drawn over the scene's frames: always due
        ++frames;
    }
    EXPECT_EQ(frames, 40);
    EXPECT_EQ(kit::testing::PresentCount(), presents);
    EXPECT_TRUE(view.Step());
    EXPECT_EQ(view.counter, -41);
}

TEST_F(PrologueViewTest, TheDestructorReleasesOnlyTheUseItsEndTook) {
    WriteWipeMasks();
    auto& plane = kit::detail::GetMaskPlane();
    // A transition holds the mask screen throughout.
    EnterMaskScreen();
    ASSERT_EQ(MaskScreenUsers, 1);
    {
        LOADVIEW1 view;  // deleted before End
        view.Start(0, 1);
    }
    EXPECT_EQ(MaskScreenUsers, 1);
    {
        EffectsReduced = 1;
        LOADVIEW1 view;  // End with effects reduced takes no use
        view.Start(0, 1);
        view.End();
        EffectsReduced = 0;
    }
    EXPECT_EQ(MaskScreenUsers, 1);
    EXPECT_TRUE(plane.exists);
    {
        LOADVIEW1 view;
        view.Start(0, 1);
        view.End();
        EXPECT_EQ(MaskScreenUsers, 2);
    }
    EXPECT_EQ(MaskScreenUsers, 1);
    EXPECT_TRUE(plane.exists);
    LeaveMaskScreen();
    EXPECT_FALSE(plane.exists);
    {
        LOADVIEW1 view;  // with a count of 0 nothing changes
        view.Start(0, 1);
    }
    EXPECT_EQ(MaskScreenUsers, 0);
}

TEST_F(PrologueViewTest, ClosingTheWindowStopsTheLoad) {
    LOADVIEW1 view;
    view.Start(0, 1);
    kit::testing::RequestClose();
    EXPECT_FALSE(StepDue(view));
}
