// Event pictures drawn by state, checked on the pixels with small test
// images (drawables without alpha: black would be transparent, so none of
// them holds black).
#include "core/game_state.h"
#include "core/loading_view.h"
#include "core/menu_windows.h"
#include "event/ev_picture_draw.h"
#include "event/event_system.h"
#include "kit/draw_graph.h"
#include "kit/draw_shape.h"
#include "kit/draw_target.h"
#include "kit/mask.h"
#include "kit/mask_plane.h"
#include "support/ui_fixture.h"
#include "town/options.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {
// Puts a picture into a state, moves its fade or clock on, draws it alone on a cleared screen and
// compares single pixels, counts of lit pixels or whole frames with values worked out by hand or
// with the same kit calls made directly. The order matters: setting the state comes first, then
// starting a fade, then one UpdateEvPicture for each step, and Draw shows the position reached so
// far. A picture without a place of its own is centred on (320, 240). Mask screen, reduced effects
// and shown money are globals, so the fixture sets them before each test.
class EvPictureDrawTest : public UiDrawingTest {
protected:
    void SetUp() override {
        UiDrawingTest::SetUp();
        // A mask screen left open or a user count above 0 would send cascade pictures down the
        // masked path from the start.
        EndMaskScreen();
        MaskScreenUsers = 0;
        EffectsReduced = 0;
        // Gives the money box a figure to draw; TearDown sets it back to 0.
        MoneyShown = 1234;
        events = std::make_unique<EventSystem>();
    }
    void TearDown() override {
        // The event system goes first, while what the base fixture set up still exists.
        events.reset();
        EndMaskScreen();
        MaskScreenUsers = 0;
        MoneyShown = 0;
        UiDrawingTest::TearDown();
    }
    EvPicture& Pic(int i = 0) { return events->pictures[i]; }
    void Draw(int i = 0) {
        // Clearing first means that a lit pixel comes from this picture and not from an earlier
        // call.
        ClearDrawTarget();
        DrawEvPicture(*events, Pic(i));
    }
    // A picture of four coloured quadrants: red, green / blue, yellow.
    static int Quadrants(int w, int h) {
        const int g = Solid(w, h, {255, 0, 0});
        SetDrawTargetScreen(g);
        DrawRectShape(w / 2, 0, w, h / 2, PackColor(0, 255, 0), 1);
        DrawRectShape(0, h / 2, w / 2, h, PackColor(0, 0, 255), 1);
        DrawRectShape(w / 2, h / 2, w, h, PackColor(255, 255, 0), 1);
        // Sends drawing back to the screen; without it the next draws would land in this image.
        SetDrawTargetScreen(-2);
        return g;
    }
    // Returns a copy, so a frame can be kept while the screen is cleared and drawn again for
    // comparison.
    static std::vector<uint32_t> Frame() { return kit::BackBuffer().pixels; }
    static void ExpectDrawStateReset() {
        const kit::DrawState& s = kit::CurrentDrawState();
        EXPECT_EQ(s.mode, 0);
        EXPECT_EQ(s.strength, 255);
        // The mask plane must be off after a draw even while a cascade still holds the mask screen
        // open.
        EXPECT_FALSE(kit::detail::GetMaskPlane().inUse);
    }

    std::unique_ptr<EventSystem> events;
};
}  // namespace

TEST_F(EvPictureDrawTest, FadeInStrengthsAndAFullFirstFadeOutFrame) {
    const int white = Solid(20, 20, {255, 255, 255});
    SetEvPictureState(Pic(), kPicImage, white);
    StartEvPictureFadeIn(Pic(), 10);
    std::vector<int> seen;
    for (int n = 0; n <= 12; ++n) {
        // Drawn before the update, so the first value belongs to position 0 and the eleventh to
        // position 10; the last two show that the fade then holds.
        Draw();
        seen.push_back(PixelAt(320, 240).r);
        UpdateEvPicture(Pic());
    }
    // The strengths asked for: trunc(255 × position / 10).
    std::vector<int> expected;
    for (int strength : {0, 25, 51, 76, 102, 127, 153, 178, 204, 229, 255, 255, 255}) {
        ClearDrawTarget();
        SetBlendMode(1, strength);
        // The expected greys are drawn through the kit too, so its rounding while blending is the
        // same on both sides.
        DrawGraphRotated(320, 240, 1.0, 0.0, white, 1, 0);
        expected.push_back(PixelAt(320, 240).r);
    }
    // The reference draws leave the blend at full strength in mode 1; it is put back before the
    // picture is drawn again.
    SetBlendMode(0, 255);
    EXPECT_EQ(seen, expected);
    StartEvPictureFadeOut(Pic(), 10);
    Draw();  // 255 × 11 / 10, held to 255 by the kit
    EXPECT_EQ(PixelAt(320, 240), (Rgb{255, 255, 255}));
    // The fade-out counts down from 11, so the first update brings it to 10 / 10: two full frames
    // come before the first weaker one.
    UpdateEvPicture(Pic());
    Draw();
    EXPECT_EQ(PixelAt(320, 240).r, 255);  // 10 / 10
    UpdateEvPicture(Pic());
    Draw();
    EXPECT_EQ(PixelAt(320, 240).r, 229);  // 9 / 10
}

TEST_F(EvPictureDrawTest, CrossFadeDrawsTheOldImageOverTheNew) {
    const int red = Solid(20, 20, {255, 0, 1}), blue = Solid(20, 20, {1, 0, 255});
    SetEvPictureState(Pic(), kPicImage, red);
    Draw();
    EXPECT_EQ(PixelAt(320, 240), (Rgb{255, 0, 1}));  // no previous image: drawn once
    // The last argument asks for a change over 10 steps, during which the former image is kept.
    SetEvPictureState(Pic(), kPicImage, blue, 10);
    for (int i = 0; i < 5; ++i) UpdateEvPicture(Pic());
    Draw();
    // New at 127, then old at 128 over it: old about half, new under it.
    const Rgb c = PixelAt(320, 240);
    // Over black the new blue gives 255 × 127 / 255 = 127. The old image at 128 then leaves about
    // half of that, 63, and adds its own red of 128.
    EXPECT_NEAR(c.r, 128, 2);
    EXPECT_NEAR(c.b, 63, 2);
    for (int i = 0; i < 5; ++i) UpdateEvPicture(Pic());
    Draw();
    // After ten steps the old image must be gone entirely, hence an exact comparison.
    EXPECT_EQ(PixelAt(320, 240), (Rgb{1, 0, 255}));
}

TEST_F(EvPictureDrawTest, FlipsTurnAndMirror) {
    const int q = Quadrants(20, 20);
    struct Case {
        int flipH, flipV;
        Rgb topLeft, topRight;
    };
    const Rgb red{255, 0, 0}, green{0, 255, 0}, blue{0, 0, 255}, yellow{255, 255, 0};
    // The two upper corners suffice: the four cases give four different pairs.
    for (const Case& c : {Case{0, 0, red, green}, Case{1, 0, green, red}, Case{0, 1, blue, yellow},
                          Case{1, 1, yellow, blue}}) {
        SetEvPictureState(Pic(), kPicImage, q);
        Pic().content.flipH = static_cast<uint8_t>(c.flipH);
        Pic().content.flipV = static_cast<uint8_t>(c.flipV);
        Draw();
        // The 20 × 20 image covers 310 to 329 across and 230 to 249 down, so both points lie well
        // inside their quadrants.
        EXPECT_EQ(PixelAt(312, 232), c.topLeft) << c.flipH << c.flipV;
        EXPECT_EQ(PixelAt(327, 232), c.topRight) << c.flipH << c.flipV;
    }
    // A quarter turn and a scale of 2 (rotation in turns, clockwise).
    Pic().content.flipH = Pic().content.flipV = 0;
    Pic().rotation = 0.25;
    Pic().scale = 2.0;
    Draw();
    // Doubled, the image covers 300 to 339 across. The clockwise quarter turn brings the red upper
    // left to the upper right and the blue lower left to the upper left.
    EXPECT_EQ(PixelAt(320 + 15, 240 - 15), red);
    EXPECT_EQ(PixelAt(320 - 15, 240 - 15), blue);
    ExpectDrawStateReset();
}

TEST_F(EvPictureDrawTest, BackgroundIsOpaqueAndRaisesTheOverlayDarkness) {
    const int g = Solid(640, 480, {10, 20, 30});
    SetEvPictureState(Pic(), kPicBackground, g, 10);
    for (int i = 0; i < 3; ++i) UpdateEvPicture(Pic());
    Draw();
    // Three of ten steps: 255 × 3 / 10 = 76.5, cut to 76.
    EXPECT_EQ(events->overlayDarkness, 76);
    // The picture asks for 76 again but finds 100, so the darkness is raised to the larger value
    // and never lowered by a draw.
    events->overlayDarkness = 100;
    Draw();
    EXPECT_EQ(events->overlayDarkness, 100);
    events->overlayDarkness = 0;
    StartEvPictureFadeOut(Pic(), 10);  // first frame asks for 280: held to 255
    Draw();
    EXPECT_EQ(events->overlayDarkness, 255);
    EXPECT_EQ(PixelAt(0, 0), (Rgb{10, 20, 30}));
}

TEST_F(EvPictureDrawTest, FillCaptionAndPlateCaption) {
    // For a fill the third argument is a packed colour where image states take a handle.
    SetEvPictureState(Pic(), kPicFill, static_cast<int>(PackColor(200, 100, 50)));
    Pic().scale = 0.5;
    Draw();
    // Half of 640 × 480 is 320 × 240, centred, so the fill starts at (160, 120); the pixel at 159
    // is the first one outside.
    EXPECT_EQ(LitIn(0, 0, 640, 480), 320 * 240);
    EXPECT_EQ(PixelAt(160, 120), (Rgb{200, 100, 50}));
    EXPECT_EQ(PixelAt(159, 120), (Rgb{0, 0, 0}));

    // The caption at scale 2 starts 4 left of and 10 above (X, Y).
    const uint32_t colour = PackColor(255, 200, 0);
    SetEvPictureCaption(Pic(1), kPicCaption, colour, "AB");
    Pic(1).x = 100;
    Pic(1).y = 50;
    Pic(1).scale = 2.0;
    Draw(1);
    const auto drawn = Frame();
    ClearDrawTarget();
    // Mode 1 at 255 copies how the caption is drawn at rest, so that the two frames can match
    // pixel for pixel.
    SetBlendMode(1, 255);
    DrawStringScaledWithFont(96, 40, 2.0, 2.0, "AB", colour, MenuFont, 0, 0);
    SetBlendMode(0, 255);
    EXPECT_EQ(drawn, Frame());
    // Guards the comparison above, which two empty frames would also pass.
    EXPECT_GT(LitIn(96, 40, 200, 100), 20);

    SetEvPictureCaption(Pic(2), kPicPlateCaption, colour, "Plate");
    Draw(2);
    const auto plate = Frame();
    ClearDrawTarget();
    DrawLabelPlate("Plate", 5, 320, 240, static_cast<int>(colour), 1.0);
    EXPECT_EQ(plate, Frame());
    ExpectDrawStateReset();
}

TEST_F(EvPictureDrawTest, SmallWindowOpensAroundTheImage) {
    const int note = Solid(40, 30, {90, 140, 190});
    SetEvPictureState(Pic(), kPicSmallWindow, note, 40, 30, 300, 200, 1);
    Draw();
    // At rest: k = 1, the frame's corner piece at (X − fw/2 − 59, Y − h/2 − 54)
    // with fw = 205, h = 125, and the image at full strength with no flash.
    EXPECT_EQ(PixelAt(320, 206), (Rgb{90, 140, 190}));
    // The image is 40 × 30 around (320, 206), so this is its first pixel: 320 - 20 = 300 and 206 -
    // 15 = 191.
    EXPECT_EQ(PixelAt(300, 191), (Rgb{90, 140, 190}));
    // Two neighbours left of the image have the same colour, so it ends exactly at 300 whatever
    // the window shows there.
    EXPECT_EQ(PixelAt(299, 206), PixelAt(298, 206));  // no image beyond its width
    // Whole-number halves give 102 and 62, so the corner piece starts at (159, 90), and the point
    // tested lies 5 pixels inside it, at (164, 95).
    EXPECT_EQ(PixelAt(320 - 102 - 59 + 5, 206 - 62 - 54 + 5), PieceColour(0));
    // Half-way through a fade-in the image flashes: brighter than its own
    // alpha draw alone.
    StartEvPictureFadeIn(Pic(), 10);
    for (int i = 0; i < 5; ++i) UpdateEvPicture(Pic());
    Draw();
    const Rgb flashed = PixelAt(320, 206);
    // Blue 190 at half strength over black would give about 95; the bound of 120 lies clearly
    // above that.
    EXPECT_GT(flashed.b, 120);
    ExpectDrawStateReset();
}

TEST_F(EvPictureDrawTest, AnimationStripShowsItsCells) {
    // Four 10 × 10 cells across, each its own colour.
    const int strip = Solid(40, 10, {200, 0, 0});
    SetDrawTargetScreen(strip);
    DrawRectShape(10, 0, 20, 10, PackColor(0, 200, 0), 1);
    DrawRectShape(20, 0, 30, 10, PackColor(0, 0, 200), 1);
    DrawRectShape(30, 0, 40, 10, PackColor(200, 200, 200), 1);
    SetDrawTargetScreen(-2);
    const Rgb cells[4] = {{200, 0, 0}, {0, 200, 0}, {0, 0, 200}, {200, 200, 200}};
    // The image state supplies the handle; the animation call then adds the layout alone: 4
    // frames, 5 ticks each, cells of 10 × 10, 4 to a row.
    SetEvPictureState(Pic(), kPicImage, strip);
    Pic().state = kPicAnimation;
    SetEvPictureState(Pic(), kPicAnimation, 4, 5, 10, 10, 4, 0);
    for (int clock = 0; clock < 25; ++clock) {
        Pic().content.animClock = clock;
        Draw();
        // The clock is set directly. Clock 7 gives 7 / 5 = 1, the second cell, and from 20 on 20 /
        // 5 % 4 = 0 starts the strip again.
        EXPECT_EQ(PixelAt(320, 240), cells[(clock / 5) % 4]) << clock;
        EXPECT_EQ(PixelAt(315, 235), cells[(clock / 5) % 4]) << clock;  // the cell's top-left at (X − 5, Y − 5)
    }
    // No cells per row counts as one row of all frames.
    Pic().content.cellsPerRow = 0;
    Pic().content.animClock = 7;
    Draw();
    EXPECT_EQ(PixelAt(320, 240), cells[1]);
    // No frames shows cell 0.
    Pic().content.frameCount = 0;
    // The clock is still 7, so cell 0 comes from the missing frame count and not from the time.
    Draw();
    EXPECT_EQ(PixelAt(320, 240), cells[0]);
}

TEST_F(EvPictureDrawTest, MoneyBoxSlidesInFromTheRight) {
    SetEvPictureState(Pic(), kPicMoneyBox);
    StartEvPictureFadeIn(Pic(), 10);
    for (int i = 0; i < 5; ++i) UpdateEvPicture(Pic());
    Draw();
    const auto drawn = Frame();
    ClearDrawTarget();
    // Half-way in, the box stands 130 right of 515, at x = 645, and is drawn with a factor of 0.5.
    DrawMoneyBox(515 + 130, 326, 0.5);
    SetBlendMode(0, 255);
    EXPECT_EQ(drawn, Frame());
    EXPECT_GT(LitIn(0, 0, 640, 480), 0);
}

TEST_F(EvPictureDrawTest, CascadeFollowerWithoutAMaskScreen) {
    const int g = Solid(20, 20, {50, 60, 70});
    SetEvPictureState(Pic(), kPicImage, g);
    Pic().cascadeFollower = 1;
    Draw();
    EXPECT_EQ(PixelAt(320, 240), (Rgb{50, 60, 70}));
    // Without a mask screen this flag alone decides: 0 draws the picture plainly, 1 leaves it out.
    Pic().cascadeHides = 1;
    Draw();
    EXPECT_EQ(LitIn(0, 0, 640, 480), 0);
    // With a mask screen in use it is drawn through it.
    EnterMaskScreen();
    // Filled with 1 the mask lets nothing through, and filled with 0 it lets the picture through.
    // cascadeHides is still 1, so with a mask screen open the mask takes its place.
    ClearMaskScreen(1);
    DrawRectShape(0, 0, 1, 1, 0, 1);
    Draw();
    EXPECT_EQ(LitIn(0, 0, 640, 480), 0);
    ClearMaskScreen(0);
    Draw();
    EXPECT_EQ(PixelAt(320, 240), (Rgb{50, 60, 70}));
    ExpectDrawStateReset();
    // Pairs with the EnterMaskScreen above and comes last, so the state check also runs with the
    // mask screen still open.
    LeaveMaskScreen();
}

TEST_F(EvPictureDrawTest, ClearedOrResetImagesDrawNothing) {
    events->pictureCache.Init(kPictureCacheSize);
    const int g = Solid(20, 20, {50, 60, 70});
    events->pictureCache.Insert(g, "sample_figure");
    // Three pictures in different states now use one image: this one by its cache name, the other
    // two by the handle itself.
    SetEvPictureState(Pic(0), kPicImage, events->pictureCache.Find("sample_figure"));
    SetEvPictureState(Pic(1), kPicSmallWindow, g, 20, 20, 100, 100, 1);
    SetEvPictureState(Pic(2), kPicImage, g);
    Pic(2).state = kPicAnimation;
    SetEvPictureState(Pic(2), kPicAnimation, 2, 5, 10, 20, 2, 0);
    // Deletes the one cached image while the pictures still keep its handle, so the draws below
    // meet a handle that is no longer valid.
    EXPECT_EQ(events->pictureCache.ClearFrom(DeleteGraphHandle, 0), 1);
    for (int i : {0, 2}) {
        Draw(i);
        EXPECT_EQ(LitIn(0, 0, 640, 480), 0) << i;
    }
    Draw(1);  // the window frame, without its image
    EXPECT_EQ(CountColour(0, 0, 640, 480, {50, 60, 70}), 0);
    // A reset picture's handle reads 0, which is never a handle.
    ResetEvPicture(Pic(3));
    // The state is set by hand, without SetEvPictureState, so that the picture is shown while it
    // has no image.
    Pic(3).state = kPicImage;
    Draw(3);
    EXPECT_EQ(LitIn(0, 0, 640, 480), 0);
    ResetEvPicture(Pic(3));
    Draw(3);  // hidden: nothing
    EXPECT_EQ(LitIn(0, 0, 640, 480), 0);
}

TEST_F(EvPictureDrawTest, EveryStateLeavesTheBlendAndMaskReset) {
    const int g = Solid(20, 20, {50, 60, 70});
    // The effect states take their images from these globals and not from the picture, so they
    // need something to draw.
    PicSwitchImage = Solid(8, 8, {200, 200, 255});
    PicHeartImage = Solid(8, 8, {255, 100, 150});
    for (int& h : SyutyusenImages) h = Solid(64, 48, {40, 40, 40});
    for (int state : {1, 2, 3, 4, 5, 6, 7, 8, 9, 128, 129, 130, 131, 132}) {
        // Starts each state from an empty picture, so nothing of the previous one carries over.
        ResetEvPicture(Pic());
        if (state >= 128) {
            SetEvPictureEffect(Pic(), state, 300, 200, 1.5, 1);
        } else if (state == kPicCaption || state == kPicPlateCaption) {
            SetEvPictureCaption(Pic(), state, 0xFFFFFF, "x");
        } else if (state == kPicItemPanel) {
            Pic().state = kPicItemPanel;  // an item the table does not hold
            Pic().content.item = 5;
        } else if (state == kPicAnimation) {
            SetEvPictureState(Pic(), kPicImage, g);
            Pic().state = kPicAnimation;
            SetEvPictureState(Pic(), kPicAnimation, 2, 3, 10, 20, 2, 0);
        } else {
            SetEvPictureState(Pic(), state, g, 20, 20, 100, 100, 1);
        }
        StartEvPictureFadeOut(Pic(), 4);
        // Makes the draw state dirty on purpose. Had it been at its defaults before, the check
        // would also pass for a state that resets nothing.
        SetBlendMode(2, 17);
        Draw();
        ExpectDrawStateReset();
        // And through a mask screen held by a cascade.
        EnterMaskScreen();
        // Repeats the check on the path through the mask, which switches the mask plane on as well
        // and so has more to put back.
        Pic().cascadeFollower = 1;
        Draw();
        ExpectDrawStateReset();
        LeaveMaskScreen();
    }
}
