// The floor view: the iris star, the black screen, the field's fade-in, the
// fades after End and the prism's glow.
#include "dungeon/loading_views.h"
#include "dungeon/session.h"
#include "loading_views_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {
constexpr Rgb kCaptured{30, 160, 90};

class FloorViewTest : public LoadingViewsTest {
protected:
    // The prism swings and bobs within this box at the bottom right.
    static constexpr int kPrismLeft = 370, kPrismTop = 180, kPrismRight = 550, kPrismBottom = 470;

    // The brightness of everything the prism added over a black screen.
    static long PrismLight() {
        // The box holds 180 × 290 = 52,200 pixels of at most 765 each, about 40 million in all,
        // which fits even a 32-bit long.
        long sum = 0;
        for (int y = kPrismTop; y < kPrismBottom; ++y)
            for (int x = kPrismLeft; x < kPrismRight; ++x) {
                const Rgb p = PixelAt(x, y);
                sum += p.r + p.g + p.b;
            }
        return sum;
    }
    // Steps a view without frames of its own over a white scene frame so
    // that it draws at count c; returns the red level left at (50, 50).
    static int CoverOverWhiteAt(LOADVIEW2& view, int c) {
        FillScreen(kWhite);
        // Step counts a running view up and a view after End down, so the count is set one short
        // of c on the side it comes from: 65536 for 65537, -1 for -2. So c must not be 0 or -1,
        // because the starting count would then lie on the other side and Step would move away
        // from c.
        view.counter = c >= 0 ? c - 1 : c + 1;
        EXPECT_TRUE(view.Step());
        EXPECT_EQ(view.counter, c);
        // The point lies outside the prism's box, so the prism's light cannot reach it. A black
        // cover of strength s over white leaves red 255 - s here.
        return PixelAt(50, 50).r;
    }
};
}  // namespace

TEST_F(FloorViewTest, PlainModeShowsThePrismAtOnceIrisModeFadesItIn) {
    // Indexed by count, entry 0 unused. The prism's look changes from count to count, so the two
    // modes are compared at equal counts.
    long plain[41] = {}, iris[41] = {};
    for (int mode = 0; mode < 2; ++mode) {
        LOADVIEW2 view;
        view.Start(mode, 1);
        for (int c = 1; c <= 40; ++c) {
            ASSERT_TRUE(StepDue(view));
            ASSERT_EQ(view.counter, c);
            (mode == 0 ? plain : iris)[c] = PrismLight();
        }
    }
    EXPECT_GT(plain[1], 0);
    // These bounds fit a strength of c / 40 in iris mode: 1/40 of the plain light at count 1,
    // under the limit of 1/20, and 20/40 at count 20, between 1/3 and 2/3.
    EXPECT_LT(iris[1] * 20, plain[1]);
    EXPECT_GT(iris[20] * 3, plain[20]);
    EXPECT_LT(iris[20] * 3, plain[20] * 2);
    EXPECT_LT(iris[39], plain[39]);
    EXPECT_EQ(iris[40], plain[40]);  // same animation count, full strength
}

TEST_F(FloorViewTest, StarCoversNothingAtZeroAndTheWholeScreenAt199) {
    FillGraphColor(WorkScreen, kCaptured.r, kCaptured.g, kCaptured.b);
    LOADVIEW2 view;
    view.irisX = 100;
    view.irisY = 100;
    view.Start(1, 0);
    FrameTiming.DrawInterval = 0;  // draws at count 0 itself
    FillScreen(kBlack);
    ASSERT_TRUE(view.Step());
    ASSERT_EQ(view.counter, 0);
    EXPECT_EQ(CountColour(0, 0, 300, 300, kCaptured), Area(0, 0, 300, 300));
    FrameTiming.DrawInterval = 1;
    ASSERT_TRUE(view.Step());  // r = 2: a few pixels about the centre
    // Pixels that no longer show the captured colour are the star's, so the difference is its
    // area.
    const int covered = Area(0, 0, 300, 300) - CountColour(0, 0, 300, 300, kCaptured);
    EXPECT_GT(covered, 0);
    EXPECT_LT(covered, 40);
    EXPECT_EQ(PixelAt(100, 99), kBlack);
    // The star's corners lie some 244,000 pixels away at 199, 200 000 its radius.
    for (int c : {199, 200, 500}) {
        for (int center : {0, 1}) {
            LOADVIEW2 big;
            // From this centre near the bottom left corner the star has to reach some 785 pixels,
            // to the top right corner. The other pass keeps the default centre.
            if (center) big.irisX = 10, big.irisY = 470;
            big.Start(1, 1);
            // The count jumps straight to the case. The star's size must therefore follow from the
            // count alone, not from earlier frames.
            big.counter = c - 1;
            ASSERT_TRUE(StepDue(big));
            ASSERT_EQ(big.counter, c);
            EXPECT_EQ(CountColour(0, 0, 640, 480, kCaptured), 0) << c;
            // The prism is drawn over the cover, so black is checked above and left of its box,
            // while the captured colour must be gone from the whole screen.
            EXPECT_EQ(CountColour(0, 0, 640, kPrismTop, kBlack), Area(0, 0, 640, kPrismTop)) << c;
            EXPECT_EQ(CountColour(0, 0, kPrismLeft, 480, kBlack), Area(0, 0, kPrismLeft, 480)) << c;
        }
    }
}

TEST_F(FloorViewTest, FieldFadesInFromBlackOverThirtyCounts) {
    DungeonSession session;
    LOADVIEW2 view;
    view.Start(1, 0);
    view.fieldSession = &session;
    FillScreen(kWhite);
    // With a session attached, the first Step leaves count 0 for kFieldFadeCount, where the cover
    // is still fully black: the white frame reads 0.
    ASSERT_TRUE(view.Step());
    EXPECT_EQ(view.counter, LOADVIEW2::kFieldFadeCount);
    EXPECT_EQ(PixelAt(50, 50).r, 0);
    struct Case {
        int c, red;
    };
    // n counts after 65536 the cover has strength 255 · (30 - n) / 30, rounded down: n = 1 gives
    // 246, n = 15 gives 127, n = 29 gives 8. From n = 30 on it is gone and the frame stays white.
    for (const Case k : {Case{65537, 255 - 246}, Case{65551, 255 - 127}, Case{65565, 255 - 8}, Case{65566, 255},
                         Case{65600, 255}})
        EXPECT_NEAR(CoverOverWhiteAt(view, k.c), k.red, 1) << k.c;
    // In plain mode a session draws nothing behind the prism.
    LOADVIEW2 plain;
    plain.Start(0, 0);
    plain.fieldSession = &session;
    EXPECT_EQ(CoverOverWhiteAt(plain, 5), 255);
}

TEST_F(FloorViewTest, AfterEndTheCoverFadesOrOnlyThePrismWithAField) {
    DungeonSession session;
    struct Case {
        bool iris, field;
        int c, red;  // the red level left over white at (50, 50)
    };
    // Without a field the iris cover fades as 255 · (40 + c) / 40: 242 at -2, 121 at -21, 0 at
    // -40. Plain mode starts at about half and ends 20 counts earlier, as 255 · (20 + c) / 40: 114
    // at -2, 6 at -19, 0 at -20.
    for (const Case k : {Case{true, false, -2, 255 - 242}, Case{true, false, -21, 255 - 121},
                         Case{true, false, -40, 255}, Case{true, true, -2, 255}, Case{false, false, -2, 255 - 114},
                         Case{false, false, -19, 255 - 6}, Case{false, false, -20, 255}, Case{false, false, -35, 255}}) {
        LOADVIEW2 view;
        view.Start(k.iris, 1);
        // Attached after Start, because Start clears fieldSession.
        if (k.field) view.fieldSession = &session;
        view.End();
        EXPECT_FALSE(view.ownFrames);
        EXPECT_NEAR(CoverOverWhiteAt(view, k.c), k.red, 1) << k.iris << k.field << " " << k.c;
    }
}

TEST_F(FloorViewTest, TheFirstFadeFramesOfEachModeWithDrawIntervalOne) {
    for (int iris : {0, 1}) {
        LOADVIEW2 view;
        view.Start(iris, 1);
        view.End();
        FillScreen(kWhite);
        ASSERT_TRUE(view.Step());
        EXPECT_EQ(view.counter, -2);
        EXPECT_NEAR(PixelAt(50, 50).r, 255 - (iris ? 242 : 114), 1);
        // The Step above drew -2 and counts as the first frame. The loop runs on to -41, which
        // makes 40.
        int frames = 1;
        while (view.counter > -41) {
            ASSERT_TRUE(view.Step());
            ++frames;
        }
        EXPECT_EQ(frames, 40);
    }
}

TEST_F(FloorViewTest, WhenTheGlowIsAtItsLowestOnlyTheThinPassShows) {
    struct Case {
        int anim;
        bool greyExpected;
    };
    // P = (1 + sin(2πt/160)) / 2: 0 at t = 120, 1 at t = 40.
    for (const Case k : {Case{120, false}, Case{40, true}}) {
        LOADVIEW2 view;
        // Plain mode shows the prism at full strength from count 1. In iris mode it would still be
        // too faint here to give pure white pixels.
        view.Start(0, 1);
        // One less than the case, since Step advances anim before it draws.
        view.anim = k.anim - 1;
        ASSERT_TRUE(StepDue(view));
        int white = 0, grey = 0;
        for (int y = kPrismTop; y < kPrismBottom; ++y)
            for (int x = kPrismLeft; x < kPrismRight; ++x) {
                const Rgb p = PixelAt(x, y);
                if (p == kWhite) ++white;
                else if (!(p == kBlack)) ++grey;
            }
        EXPECT_GT(white, 200) << k.anim;
        EXPECT_EQ(grey > 0, k.greyExpected) << k.anim;
    }
}

// A view that was never started rests at -41, the same count at which a finished fade stops. Step
// still returns true, so a caller can step it without checking first.
TEST_F(FloorViewTest, IdleViewDrawsNothing) {
    LOADVIEW2 view;
    FillScreen(kWhite);
    const int presents = kit::testing::PresentCount();
    EXPECT_TRUE(StepDue(view));
    EXPECT_EQ(view.counter, -41);
    EXPECT_EQ(CountColour(0, 0, 640, 480, kWhite), 640 * 480);
    EXPECT_EQ(kit::testing::PresentCount(), presents);
}

TEST_F(FloorViewTest, AForgottenSessionIsNeverDrawn) {
    DungeonSession session, other;
    auto* view = new LOADVIEW2();
    FloorLoadingView = view;
    view->Start(1, 1);
    view->fieldSession = &session;
    // The view lets go of its session only if it is the one passed in. The end of another session
    // must not blank a field that is still shown.
    ForgetFloorViewSession(&other);
    EXPECT_EQ(view->fieldSession, &session);
    ForgetFloorViewSession(&session);
    EXPECT_EQ(view->fieldSession, nullptr);
    view->fieldSession = &session;
    view->Start(0, 1);
    EXPECT_EQ(view->fieldSession, nullptr);
    // Cleared before the delete, or the call below would reach the freed view through this
    // pointer.
    FloorLoadingView = nullptr;
    delete view;
    ForgetFloorViewSession(&session);  // no view: nothing happens
}
