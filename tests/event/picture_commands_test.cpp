/*
 * Runs the picture script commands as a script would, from a text line to the state of the picture
 * records. Images are drawn in memory and placed in the picture cache under a name, and the
 * commands then find them there without image files. Most checks read the records right after the
 * command, with no frame update between, so they see what the command itself stored. The effects
 * setting, item table, sound pool and work screens are global, which is why tests that change them
 * must put them back.
 */
#include "core/game_state.h"
#include "core/graphic_tables.h"
#include "core/sound_objects.h"
#include "event/event_system.h"
#include "event/mask_transition_run.h"
#include "event/stage_commands.h"
#include "event_fixture.h"
#include "items/item_fixture.h"
#include "kit/frame.h"
#include "kit/graph.h"
#include "script/script_tokens.h"
#include "town/options.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace {

// Surrounds each test with a fresh effects setting and an empty item table. The base fixture is
// set up first and torn down last, so the event system exists while this class does its own part.
class PictureCommandsTest : public EventTest {
protected:
    void SetUp() override {
        EventTest::SetUp();
        EffectsReduced = 0;
        testing_items::ClearItemState();
    }
    void TearDown() override {
        EffectsReduced = 0;
        testing_items::ClearItemState();
        EventTest::TearDown();
    }
    // An image of that size cached under the name.
    int Cache(const char* name, int width = 30, int height = 20) {
        // The handle is returned so that a test can tell which image a picture holds. The name
        // must be the one the command looks up, including any folder prefix it adds.
        const int g = CreateDrawableScreen(width, height, 0);
        FillGraphColor(g, 10, 20, 30);
        EXPECT_NE(es().pictureCache.Insert(g, name), -1);
        return g;
    }
    int Run(int16_t (*command)(EventSystem&, ScriptReader&), const char* line) {
        // Splits at commas and tabs as well as spaces, then lets the command read the tokens
        // through the event system's own reader. Each call replaces the tokens of the one before.
        TokenizeLine(line, " ,\t");
        return command(es(), es().reader);
    }
    EvPicture& Pic(int i) { return es().pictures[i]; }
};

TEST_F(PictureCommandsTest, PictureIndexesAndPositions) {
    const int g = Cache("n");
    // A negative index changes no picture, while 12 is held to the last one, 11.
    Run(CmdPic, "PIC -1 n");
    for (const EvPicture& p : es().pictures) EXPECT_EQ(p.state, kPicHidden);
    Run(CmdPic, "PIC 12 n");
    EXPECT_EQ(Pic(11).state, kPicImage);
    EXPECT_EQ(Pic(11).content.image, g);
    // A given coordinate goes to both the position and the target, so the picture stands there
    // without moving.
    Run(CmdPic, "PIC 3 n 100");
    EXPECT_EQ(Pic(3).x, 100);
    EXPECT_EQ(Pic(3).targetX, 100);
    EXPECT_EQ(Pic(3).y, 240);
    Run(CmdPic, "PIC 4 n");  // no coordinates: where the state change put it
    EXPECT_EQ(Pic(4).x, 320);
    // N keeps the coordinate of a shown picture, and an expression is worked out: 10+5 gives 15. D
    // in the next command goes back to the base point.
    Run(CmdPic, "PIC 3 n N 10+5");
    EXPECT_EQ(Pic(3).x, 100);
    EXPECT_EQ(Pic(3).y, 15);
    Run(CmdPic, "PIC 3 n D D");
    EXPECT_EQ(Pic(3).x, 320);
    EXPECT_EQ(Pic(3).y, 240);
    Run(CmdPic, "PIC 5 missing");
    EXPECT_EQ(Pic(5).state, kPicHidden);
}

TEST_F(PictureCommandsTest, BackgroundsCaptionsFillsAndPanels) {
    Cache("b\\room", 640, 480);
    // The background command looks for its name under the b folder, so "room" finds the image
    // cached as "b\room".
    Run(CmdPicBackground, "PIC_B 0 room");
    EXPECT_EQ(Pic(0).state, kPicBackground);
    Run(CmdPicTelop, "PIC_TELOP 4 Hello 10 20 red");
    EXPECT_EQ(Pic(4).state, kPicCaption);
    EXPECT_STREQ(Pic(4).content.caption, "Hello");
    EXPECT_EQ(Pic(4).content.colour, StandardColours.Red);
    EXPECT_EQ(Pic(4).targetY, 20);
    // Without a colour argument the caption is white.
    Run(CmdPicWindowTelop, "PIC_IWINTELOP 5 Plate");
    EXPECT_EQ(Pic(5).state, kPicPlateCaption);
    EXPECT_EQ(Pic(5).content.colour, StandardColours.White);
    Run(CmdPicTelop, "PIC_TELOP 6");  // no text: nothing
    EXPECT_EQ(Pic(6).state, kPicHidden);
    Run(CmdPicFill, "PIC_FILL 6 12 34 56");
    EXPECT_EQ(Pic(6).state, kPicFill);
    EXPECT_EQ(Pic(6).content.colour, PackColor(12, 34, 56));
    Run(CmdPicMoney, "PIC_MONEY 7");
    EXPECT_EQ(Pic(7).state, kPicMoneyBox);
}

TEST_F(PictureCommandsTest, ItemPanelRefusesHandlesPastTheTable) {
    testing_items::PutItem(2, {.id = 100});
    // A handle is slot × 64 plus charges. Slot 2 holds the only item, so 128 names it and 192 = 3
    // × 64 is the first handle past the table. A missing handle is refused too.
    for (const char* line : {"PIC_BIGIWIN 1 -1", "PIC_BIGIWIN 1 192", "PIC_BIGIWIN 1 2000000", "PIC_BIGIWIN 1"}) {
        Run(CmdPicBigItemWindow, line);
        EXPECT_EQ(Pic(1).state, kPicHidden) << line;
    }
    Run(CmdPicBigItemWindow, "PIC_BIGIWIN 1 128 3 D 50");
    EXPECT_EQ(Pic(1).state, kPicItemPanel);
    EXPECT_EQ(Pic(1).content.count, 3);
    EXPECT_EQ(Pic(1).targetY, 50);
}

TEST_F(PictureCommandsTest, SmallWindowTakesTheImageSizeAndRequestsTheMenuSound) {
    Cache("note", 80, 60);
    // The request count belongs to the global pool, so it is cleared before the command and again
    // after the check.
    SoundEffectPool[4].requestCount = 0;
    // A width of 0 takes the image's 80; the height of 100 is used as given, though the image is
    // only 60 high.
    Run(CmdPicSmallWindow, "PIC_SWIN 2 note 0 100");
    EXPECT_EQ(Pic(2).state, kPicSmallWindow);
    EXPECT_EQ(Pic(2).content.imageWidth, 80);
    EXPECT_EQ(Pic(2).content.frameWidth, 80);
    EXPECT_EQ(Pic(2).content.frameHeight, 100);
    EXPECT_EQ(SoundEffectPool[4].requestCount, 1);
    SoundEffectPool[4].requestCount = 0;
}

TEST_F(PictureCommandsTest, FadesOverRangesOfPictures) {
    Cache("n");
    for (int i = 0; i < 7; ++i) Run(CmdPic, ("PIC " + std::to_string(i) + " n").c_str());
    // A range whose first index is above its last touches nothing; 2 to 5 below includes both
    // ends.
    Run(CmdPicFadeOut, "PIC_FADEOUT 5 2 30");
    for (int i = 0; i < 7; ++i) EXPECT_EQ(Pic(i).fadingOut, 0) << i;
    Run(CmdPicFadeOut, "PIC_FADEOUT 2 5 30");
    for (int i = 0; i < 7; ++i) EXPECT_EQ(Pic(i).fadingOut, i >= 2 && i <= 5 ? 1 : 0) << i;
    // With two numbers the second is the length, not the end of a range. Zero frames hide the
    // picture at once, with no update needed.
    Run(CmdPicFadeOut, "PIC_FADEOUT 6 0");
    EXPECT_EQ(Pic(6).state, kPicHidden);
    Run(CmdPicFadeIn, "PIC_FADEIN 0 12");
    EXPECT_EQ(Pic(0).fadingIn, 1);
    EXPECT_EQ(Pic(0).fadeLength, 12);
    // This also hides pictures 2 to 5, which are still in their 30-frame fades.
    Run(CmdPicFadeOutAll, "PIC_FADEOUT_ALL 0");
    for (const EvPicture& p : es().pictures) EXPECT_EQ(p.state, kPicHidden);
}

TEST_F(PictureCommandsTest, ReplaceCrossFadesThroughASecondPicture) {
    const int first = Cache("first");
    const int next = Cache("next");
    Run(CmdPic, "PIC 0 first");
    // The old image moves to picture 1 and fades out there while picture 0 fades in the new one.
    // Both take 20 frames, so the two fades run side by side.
    Run(CmdPicReplace, "PIC_REPLACE 0 1 next 20");
    EXPECT_EQ(Pic(1).content.image, first);
    EXPECT_EQ(Pic(1).fadingOut, 1);
    EXPECT_EQ(Pic(1).fadeLength, 20);
    EXPECT_EQ(Pic(0).content.image, next);
    EXPECT_EQ(Pic(0).fadingIn, 1);
    EXPECT_EQ(Pic(0).fadeLength, 20);
    // Here one picture does the whole cross-fade and keeps the image it leaves in previousImage.
    Run(CmdPicRp, "PIC_RP 0 first 15");
    EXPECT_EQ(Pic(0).content.image, first);
    EXPECT_EQ(Pic(0).content.previousImage, next);
}

TEST_F(PictureCommandsTest, AnimationCellsFromTheImageSize) {
    Cache("strip", 400, 100);
    Run(CmdPic, "PIC 0 strip");
    // The two zeros leave the cell size to the image: 400 / 4 frames = 100 wide, the full 100
    // high, and 400 / 100 = 4 cells in a row.
    Run(CmdPicAnimate, "PIC_ANIMATE 0 4 5 0 0");
    const EvPicture& p = Pic(0);
    EXPECT_EQ(p.state, kPicAnimation);
    EXPECT_EQ(p.content.cellWidth, 100);
    EXPECT_EQ(p.content.cellHeight, 100);
    EXPECT_EQ(p.content.frameCount, 4);
    EXPECT_EQ(p.content.frameLength, 5);
    EXPECT_EQ(p.content.cellsPerRow, 4);
    Run(CmdPicAnimate, "PIC_ANIMATE 1 4 5 0 0");  // a hidden picture: nothing
    EXPECT_EQ(Pic(1).state, kPicHidden);
}

TEST_F(PictureCommandsTest, MaskFadeWithReducedEffectsIsAThirtyFrameFade) {
    Cache("n");
    Run(CmdPic, "PIC 0 n");
    EffectsReduced = 1;
    // With effects reduced, an outward mask turns into a fade-out and an inward one into a
    // fade-in. The length is 30 frames whatever speed the command gives.
    Run(CmdPicMaskFade, "PIC_MASKFADE 0 2 CIRCLEO");
    EXPECT_EQ(Pic(0).fadingOut, 1);
    EXPECT_EQ(Pic(0).fadeLength, 30);
    Run(CmdPic, "PIC 1 n");
    Run(CmdPicMaskFade, "PIC_MASKFADE 1 2 CIRCLEI");
    EXPECT_EQ(Pic(1).fadingIn, 1);
    EXPECT_EQ(Pic(1).fadeLength, 30);
    EXPECT_EQ(Pic(1).fadePosition, 0);
    Run(CmdPicMaskFade, "PIC_MASKFADE 2 2 CIRCLEI");  // hidden: nothing
    EXPECT_EQ(Pic(2).transition.kind, 0);
}

TEST_F(PictureCommandsTest, SkippingEndsAMoveAtItsTarget) {
    Cache("n");
    Run(CmdPic, "PIC 0 n");
    // The command only records the motion. No update runs here, so the picture still stands at the
    // base x of 320.
    Run(CmdPicMove, "PIC_MOVE 0 100 50 1 60");
    EXPECT_EQ(Pic(0).x, 320);
    // While skipping, the command jumps to the new target itself, though 60 frames were asked for
    // and another move was pending.
    es().skipping = 1;
    Run(CmdPicMove, "PIC_MOVE 0 10 20 1 60");
    EXPECT_EQ(Pic(0).x, 10);
    EXPECT_EQ(Pic(0).y, 20);
}

TEST_F(PictureCommandsTest, FlipsSwapsCopiesAndRides) {
    const int a = Cache("a");
    const int b = Cache("b");
    Run(CmdPic, "PIC 0 a");
    Run(CmdPic, "PIC 1 b");
    Run(CmdPicFlip, "PIC_FLIP 0 xy");
    EXPECT_EQ(Pic(0).content.flipH, 1);
    EXPECT_EQ(Pic(0).content.flipV, 1);
    // Each flip command sets both axes afresh: the empty first argument clears the horizontal flip
    // that the previous command had set.
    Run(CmdPicFlip, "PIC_FLIP 0 '' Y");
    EXPECT_EQ(Pic(0).content.flipH, 0);
    EXPECT_EQ(Pic(0).content.flipV, 1);
    Run(CmdPicSwap, "PIC_SWAP 0 1");
    EXPECT_EQ(Pic(0).content.image, b);
    EXPECT_EQ(Pic(1).content.image, a);
    Run(CmdPicCopy, "PIC_COPY 1 2");
    EXPECT_EQ(Pic(2).content.image, a);
    EXPECT_EQ(Pic(1).content.image, a);
    // Unlike a copy, a ride takes the picture away from its source, so picture 2 ends up hidden.
    Run(CmdPicRide, "PIC_RIDE 2 3");
    EXPECT_EQ(Pic(3).content.image, a);
    EXPECT_EQ(Pic(2).state, kPicHidden);
}

TEST_F(PictureCommandsTest, SpecialMarksStartFromTheBaseOrTheImage) {
    Cache("n");
    // A hidden picture has no image to sit on, so the offsets count from the base point: 320 + 10
    // and 240 + 5.
    Run(CmdPicSpecial, "PIC_SP 0 H 10 5");
    EXPECT_EQ(Pic(0).state, kPicHeart);
    EXPECT_EQ(Pic(0).targetX, 330);
    EXPECT_EQ(Pic(0).targetY, 245);
    Run(CmdPic, "PIC 1 n 100 100");
    Run(CmdPicFlip, "PIC_FLIP 1 X");
    // On a mirrored image the x offset changes sign: 100 - 10 = 90.
    Run(CmdPicSpecial, "PIC_SP 1 syu 10");
    EXPECT_EQ(Pic(1).state, kPicSyutyusen);
    EXPECT_EQ(Pic(1).targetX, 90);
    Run(CmdPicSpecial, "PIC_SP 2 nothing");
    EXPECT_EQ(Pic(2).state, kPicHidden);
    Run(CmdPicMoney, "PIC_MONEY 3");
    Run(CmdPicSpecial, "PIC_SP 3 SWEAT2");  // neither hidden nor an image
    EXPECT_EQ(Pic(3).state, kPicMoneyBox);
}

TEST_F(PictureCommandsTest, SpecialMarkOffsetsStopAtTheIntRange) {
    constexpr int kMax = std::numeric_limits<int>::max(), kMin = std::numeric_limits<int>::min();
    Cache("n");
    // 320 + 2147483647 passes the int range and is held at the maximum. 240 added to the minimum
    // still fits, so that sum is exact.
    Run(CmdPicSpecial, "PIC_SP 0 H 2147483647 -2147483648");  // from the base point (320, 240)
    EXPECT_EQ(Pic(0).targetX, kMax);
    EXPECT_EQ(Pic(0).targetY, kMin + 240);
    Run(CmdPic, "PIC 1 n 100 -100");
    Run(CmdPicFlip, "PIC_FLIP 1 X");
    // Negating the smallest int gives 2147483648, one more than an int can hold, so the sum has to
    // be formed in a wider type or checked before it is stored.
    Run(CmdPicSpecial, "PIC_SP 1 H -2147483648 -2147483648");  // the mirror turns the x offset round
    EXPECT_EQ(Pic(1).targetX, kMax);
    EXPECT_EQ(Pic(1).targetY, kMin);
}

TEST_F(PictureCommandsTest, SavedScreenShowsAsBackground) {
    WorkScreen = MakeDrawableScreen(640, 480);
    WorkScreenAlpha = MakeDrawableScreen(640, 480);
    // With no picture number the screen is only saved and no picture is shown.
    Run(CmdSaveScreen, "SAVE_SCREEN");
    EXPECT_EQ(Pic(0).state, kPicHidden);
    Run(CmdSaveScreen, "SAVE_SCREEN 2");
    EXPECT_EQ(Pic(2).state, kPicBackground);
    EXPECT_EQ(Pic(2).content.image, WorkScreen);
    Run(CmdSaveScreen, "SAVE_SCREEN 3 BLUR");
    EXPECT_EQ(Pic(3).content.image, WorkScreenAlpha);
    // The pictures refer to these screens by handle. The globals go back to -1 so that later tests
    // don't use deleted ones.
    DeleteGraphHandle(WorkScreen);
    DeleteGraphHandle(WorkScreenAlpha);
    WorkScreen = WorkScreenAlpha = -1;
}

}  // namespace

namespace {

TEST_F(PictureCommandsTest, CascadeFollowsTheLowestMaskedPictureBelow) {
    Cache("n");
    Run(CmdPic, "PIC 0 n");
    Run(CmdPicMaskFade, "PIC_MASKFADE 0 2 CIRCLEO");
    EXPECT_EQ(Pic(0).transition.kind, kMaskCircleOut);
    EXPECT_EQ(es().masksInUse, 1);
    Run(CmdPic, "PIC 2 n");
    Run(CmdPic, "PIC 4 n");
    // Pictures 2 and 4 are shown and have the masked picture 0 below them, so both become
    // followers.
    Run(CmdPicMaskCascade, "PIC_MASKCASCADE 2 4");
    for (int i : {2, 4}) {
        EXPECT_EQ(Pic(i).cascadeFollower, 1) << i;
        EXPECT_EQ(Pic(i).cascadeHides, 1) << i;
    }
    EXPECT_EQ(Pic(3).cascadeFollower, 0);  // hidden pictures are left alone
    Run(CmdPic, "PIC 5 n");
    Run(CmdPicMaskCascade, "PIC_MASKCASCADE 0 5");  // nothing below picture 0
    EXPECT_EQ(Pic(5).cascadeFollower, 0);
    // A new transition drops every cascade.
    Run(CmdPicMaskFade, "PIC_MASKFADE 5 2 SQUAREI");
    EXPECT_EQ(Pic(2).cascadeFollower, 0);
    // Ends the transitions still running, as the mask screen they use is global and would carry
    // over into the next test.
    EndMaskTransitions(es());
}

}  // namespace
