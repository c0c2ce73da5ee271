/*
 * Tests the picture record itself: its states, fades, captions and item panel, and its share in
 * the one global mask screen. Setting a state either continues the picture or resets it, and each
 * update then advances its motion, fade and animation by one frame. A mask transition counts as
 * one user of the mask screen, which exists while at least one user is left. The later tests
 * follow that count through copies, assignments, swaps, resets and the ends of transitions, since
 * a use lost or returned twice would free the screen too early or keep it for good.
 */
#include "core/graphic_tables.h"
#include "core/loading_view.h"
#include "event/event_globals.h"
#include "event/event_system.h"
#include "items/item_handle.h"
#include "kit/graph.h"
#include "kit/mask.h"
#include "kit/mask_plane.h"
#include "support/headless.h"
#include "town/options.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {
// Starts and ends each test with no mask screen, no users, effects on and an empty item table.
// These are globals, so a test that fails half way would otherwise upset the ones after it.
class PictureTest : public HeadlessKitTest {
protected:
    void SetUp() override {
        HeadlessKitTest::SetUp();
        EndMaskScreen();
        MaskScreenUsers = 0;
        EffectsReduced = 0;
        EventFileName[0] = '\0';
        ClearItemTable();
    }
    void TearDown() override {
        ClearItemTable();
        EndMaskScreen();
        MaskScreenUsers = 0;
        EffectsReduced = 0;
        HeadlessKitTest::TearDown();
    }
    // What BeginMaskTransition does for a known word with effects on.
    static void BeginTransition(EvPicture& p, int kind) {
        p.transition.kind = kind;
        p.transition.endRequested = 0;
        // This call is what counts the record as a user of the mask screen. Setting the kind alone
        // does not.
        p.transition.TakeMaskScreen();
        p.transition.frame = 0;
        p.transition.speed = 2;
    }
    static bool MaskScreenExists() { return kit::detail::GetMaskPlane().exists; }
    static int Image() {
        // The 30 × 20 size is checked by the graph size test below. Each call makes a new handle,
        // so two images can be told apart although they look the same.
        const int g = CreateDrawableScreen(30, 20, 0);
        FillGraphColor(g, 10, 20, 30);
        return g;
    }
    // Updates until hidden; the number of updates.
    static int UpdatesUntilHidden(EvPicture& p, int limit = 1000) {
        int n = 0;
        while (p.state != kPicHidden && n < limit) {
            UpdateEvPicture(p);
            ++n;
        }
        return n;
    }
};
}  // namespace

TEST_F(PictureTest, FadeOutRestartContinuesAtTheSameShare) {
    EvPicture p;
    SetEvPictureState(p, kPicFill, 0xFF0000);
    StartEvPictureFadeOut(p, 10);
    for (int i = 0; i < 5; ++i) UpdateEvPicture(p);
    EXPECT_EQ(p.fadePosition, 5);
    // The restart keeps the share already faded, not the frame number: 5 of 10 becomes 10 of 20,
    // so the picture doesn't jump in brightness.
    StartEvPictureFadeOut(p, 20);
    EXPECT_EQ(p.fadePosition, 10);
    EXPECT_EQ(p.fadeLength, 20);
    EXPECT_TRUE(p.fadingOut);
}

TEST_F(PictureTest, FadeOutDrawsEachShareThenHides) {
    EvPicture p;
    SetEvPictureState(p, kPicFill, 0);
    // Four frames give four visible shares. The first update still shows the picture in full, and
    // the fifth hides it.
    StartEvPictureFadeOut(p, 4);
    std::vector<double> shares;
    while (p.state != kPicHidden) {
        UpdateEvPicture(p);
        // The last update hides the picture, so no share is taken from it.
        if (p.state != kPicHidden) shares.push_back(EvPictureFadeFraction(p));
    }
    EXPECT_EQ(shares, (std::vector<double>{1.0, 0.75, 0.5, 0.25}));
    // A fade-in counts up and is cleared by the drawing at its end.
    SetEvPictureState(p, kPicFill, 0);
    // A fade-in starts from nothing and reaches 1/2 and 2/2 with its two updates.
    StartEvPictureFadeIn(p, 2);
    EXPECT_EQ(EvPictureFadeFraction(p), 0.0);
    UpdateEvPicture(p);
    EXPECT_EQ(EvPictureFadeFraction(p), 0.5);
    UpdateEvPicture(p);
    EXPECT_EQ(EvPictureFadeFraction(p), 1.0);
    EXPECT_FALSE(p.fadingIn);
}

TEST_F(PictureTest, FinishMotionCutsAFadeOutShort) {
    EvPicture keep;
    SetEvPictureState(keep, kPicFill, 0);
    StartEvPictureFadeOut(keep, 30);
    UpdateEvPicture(keep);
    // With true, the next update still shows the picture in full and the one after it hides it.
    // With false, as in the second half, the first update already hides it.
    keep.FinishMotion(true);
    UpdateEvPicture(keep);
    ASSERT_NE(keep.state, kPicHidden);
    EXPECT_EQ(EvPictureFadeFraction(keep), 1.0);
    UpdateEvPicture(keep);
    EXPECT_EQ(keep.state, kPicHidden);

    EvPicture cut;
    SetEvPictureState(cut, kPicFill, 0);
    StartEvPictureFadeOut(cut, 30);
    cut.FinishMotion(false);
    UpdateEvPicture(cut);
    EXPECT_EQ(cut.state, kPicHidden);
}

TEST_F(PictureTest, MissingStatesHide) {
    for (int state : {0, 10, 50, 127, 256}) {
        EvPicture p;
        // The picture is shown first, since a new record is hidden already and would pass without
        // the call doing anything.
        SetEvPictureState(p, kPicFill, 0);
        SetEvPictureState(p, state, 1, 2, 3, 4, 5, 6);
        EXPECT_EQ(p.state, kPicHidden) << state;
    }
}

TEST_F(PictureTest, TheSameStateAgainKeepsPositionFadeAndMotion) {
    const int image = Image();
    EvPicture p;
    SetEvPictureState(p, kPicImage, image);
    p.x = 100;
    p.targetX = 200;
    p.motionLength = 20;
    p.motionFrame = 3;
    StartEvPictureFadeIn(p, 10);
    // One update moves both counters on, the motion from 3 to 4 and the fade from 0 to 1. Showing
    // the same image again must leave them there.
    UpdateEvPicture(p);
    SetEvPictureState(p, kPicImage, image);
    EXPECT_EQ(p.x, 100);
    EXPECT_EQ(p.targetX, 200);
    EXPECT_EQ(p.motionLength, 20);
    EXPECT_EQ(p.motionFrame, 4);
    EXPECT_TRUE(p.fadingIn);
    EXPECT_EQ(p.fadePosition, 1);
    // States with a set-up position take it at every showing.
    SetEvPictureState(p, kPicMoneyBox);
    EXPECT_EQ(p.x, 515);
    EXPECT_EQ(p.y, 326);
    // Another state starts from a reset picture: the set-up position.
    SetEvPictureState(p, kPicFill, 0);
    EXPECT_EQ(p.x, 320);
    EXPECT_EQ(p.motionLength, kEvIdle16);
    EXPECT_FALSE(p.fadingIn);
    // A running fade-out is taken back by showing the same state again.
    StartEvPictureFadeOut(p, 10);
    SetEvPictureState(p, kPicFill, 0);
    EXPECT_FALSE(p.fadingOut);
    EXPECT_TRUE(p.fadingIn);
    EXPECT_EQ(p.fadeLength, 1);
}

TEST_F(PictureTest, ImageFadeKeepsThePreviousImageOnlyOverAShownOne) {
    const int first = Image(), second = Image();
    EvPicture p;
    SetEvPictureState(p, kPicImage, first, 10);
    EXPECT_EQ(p.content.image, first);
    EXPECT_EQ(p.content.previousImage, -1);  // hidden before: nothing to cross-fade from
    EXPECT_EQ(p.content.transparent, 1);
    // The image is replaced while shown and a fade is asked for, so the old handle is kept to fade
    // from. A fade of 0 below drops it again.
    SetEvPictureState(p, kPicImage, second, 10);
    EXPECT_EQ(p.content.previousImage, first);
    EXPECT_EQ(p.content.image, second);
    EXPECT_TRUE(p.fadingIn);
    SetEvPictureState(p, kPicImage, first, 0);
    EXPECT_EQ(p.content.previousImage, -1);
    int w = 0, h = 0;
    EXPECT_EQ(GetEvPictureGraphSize(p, &w, &h), 0);
    EXPECT_EQ(w, 30);
    EXPECT_EQ(h, 20);
    // The animation strip keeps the image it is cut from.
    p.state = kPicAnimation;
    SetEvPictureState(p, kPicAnimation, 4, 3, 10, 10, 2, 0);
    EXPECT_EQ(p.content.image, first);
    EXPECT_EQ(p.content.frameCount, 4);
    UpdateEvPicture(p);
    EXPECT_EQ(p.content.animClock, 1);
    p.FinishMotion(true);
    EXPECT_EQ(p.content.animClock, 2384);
}

TEST_F(PictureTest, GraphSizeIsMinusOneForAFill) {
    EvPicture p;
    SetEvPictureState(p, kPicFill, 0x00FF00);
    // The odd starting values show that a failed query leaves the caller's variables untouched.
    int w = 7, h = 8;
    EXPECT_EQ(GetEvPictureGraphSize(p, &w, &h), -1);
    EXPECT_EQ(w, 7);
    EXPECT_EQ(h, 8);
}

TEST_F(PictureTest, ItemPanelHidesForAHandleNamingNoLoadedItem) {
    ItemTable[2].id = 2500;
    // With a divisor of 4, the 7 charges in the handle make one whole use, so they are rounded
    // down to 4 and the handle 135 becomes 132.
    ItemTable[2].maxCharges = 40;
    ItemTable[2].chargeDivisor = 4;
    ItemCount = 3;
    EvPicture p;
    SetEvPictureState(p, kPicItemPanel, 2 * 64 + 7, 3);
    EXPECT_EQ(p.state, kPicItemPanel);
    EXPECT_EQ(p.content.item, 2 * 64 + 4);  // charges rounded to whole uses
    EXPECT_EQ(p.content.count, 3);
    EXPECT_EQ(p.x, 264);
    // Slot 3 is the first one past ItemCount and slot 900 lies far beyond it. Negative handles
    // must be caught as well, before they are turned into a slot.
    for (int handle : {900 * 64, 3 * 64, -1, -64}) {
        SetEvPictureState(p, kPicItemPanel, handle, 1);
        EXPECT_EQ(p.state, kPicHidden) << handle;
    }
}

TEST_F(PictureTest, CaptionsAndEffects) {
    EvPicture p;
    // The limit falls between bytes 74 and 75. Keeping byte 74 would leave half a character at the
    // end, so the caption stops after the 74 bytes before it.
    std::string longText(120, 'a');
    longText[74] = static_cast<char>(0x82);  // a double-byte character across the limit
    longText[75] = static_cast<char>(0xA0);
    SetEvPictureCaption(p, kPicPlateCaption, 0x123456, longText.c_str());
    EXPECT_EQ(p.state, kPicPlateCaption);
    EXPECT_EQ(p.content.colour, 0x123456u);
    EXPECT_EQ(std::strlen(p.content.caption), 74u);
    SetEvPictureEffect(p, kPicHeart, 100, 120, 1.5, 1);
    EXPECT_EQ(p.state, kPicHeart);
    EXPECT_EQ(p.x, 100);
    EXPECT_EQ(p.targetY, 120);
    EXPECT_DOUBLE_EQ(p.targetScale, 1.5);
    EXPECT_EQ(p.content.flipH, 1);
}

TEST_F(PictureTest, LongFadesStayLong) {
    EvPicture p;
    SetEvPictureState(p, kPicFill, 0);
    // As a signed 16-bit number 40000 would be negative and the fade would be over at the first
    // update. It is held at 32767.
    StartEvPictureFadeOut(p, 40000);
    UpdateEvPicture(p);
    EXPECT_NE(p.state, kPicHidden);
    EXPECT_EQ(p.fadeLength, 32767);
}

TEST_F(PictureTest, CopiesCountTheirOwnMaskScreenUse) {
    auto original = std::make_unique<EvPicture>();
    SetEvPictureState(*original, kPicFill, 0);
    BeginTransition(*original, kMaskSquareIn);
    EXPECT_EQ(MaskScreenUsers, 1);
    ASSERT_TRUE(MaskScreenExists());
    ClearMaskScreen(1);  // a restart of the screen would clear this
    // The copy joins the screen as a second user without restarting it, so the 1 written to the
    // cells above is still there.
    EvPicture copy = *original;
    EXPECT_EQ(MaskScreenUsers, 2);
    EXPECT_EQ(copy.transition.kind, kMaskSquareIn);
    EXPECT_EQ(kit::detail::GetMaskPlane().cells[0], 1);
    // The reset returns only the copy's use. The original still needs the screen, so it must stay.
    ResetEvPicture(copy);
    EXPECT_EQ(MaskScreenUsers, 1);
    EXPECT_TRUE(MaskScreenExists());
    // The end request is acted on by the next update, which also returns the last use and so
    // removes the screen.
    original->transition.endRequested = 1;
    UpdateEvPicture(*original);
    EXPECT_EQ(MaskScreenUsers, 0);
    EXPECT_FALSE(MaskScreenExists());
    EXPECT_EQ(original->state, kPicFill);  // an in-kind leaves the picture shown
    EXPECT_EQ(original->transition.kind, kMaskNone);
}

TEST_F(PictureTest, EveryWayOfLeavingAHoldingRecordGivesItsUseBack) {
    EventSystem events;
    // Reset mid-transition.
    SetEvPictureState(events.pictures[0], kPicFill, 0);
    BeginTransition(events.pictures[0], kMaskCircleIn);
    ResetEvPicture(events.pictures[0]);
    EXPECT_EQ(MaskScreenUsers, 0);
    EXPECT_FALSE(MaskScreenExists());
    // Overwritten, by a picture without and with a transition (swap).
    const int kOutKinds[3] = {kMaskDiamondOut, kMaskSquareOut, kMaskCircleOut};
    for (int i = 0; i < 3; ++i) {
        SetEvPictureState(events.pictures[i], kPicFill, i);
        BeginTransition(events.pictures[i], kOutKinds[i]);
    }
    EXPECT_EQ(MaskScreenUsers, 3);
    // Copying a holder over a plain picture adds a use, 3 to 4. Copying a plain picture over a
    // holder returns one, 4 to 3.
    events.pictures[3] = events.pictures[0];
    EXPECT_EQ(MaskScreenUsers, 4);
    events.pictures[0] = events.pictures[5];
    EXPECT_EQ(MaskScreenUsers, 3);
    // The swap goes through a temporary record, so uses are taken and returned on the way, but the
    // total has to come out at 3 again.
    std::swap(events.pictures[1], events.pictures[2]);
    EXPECT_EQ(MaskScreenUsers, 3);
    // An out-kind ends by hiding its picture.
    events.pictures[1].transition.endRequested = 1;
    UpdateEvPicture(events.pictures[1]);
    EXPECT_EQ(events.pictures[1].state, kPicHidden);
    EXPECT_EQ(MaskScreenUsers, 2);
    // A fade-out to nothing, then a destroyed copy.
    StartEvPictureFadeOut(events.pictures[2], 0);
    EXPECT_EQ(MaskScreenUsers, 1);
    {
        // The temporary counts as a user while it lives, and its destructor returns the use at the
        // closing brace.
        EvPicture temporary = events.pictures[3];
        EXPECT_EQ(MaskScreenUsers, 2);
    }
    EXPECT_EQ(MaskScreenUsers, 1);
    // A fade-in under an out-kind ends it at once.
    StartEvPictureFadeIn(events.pictures[3], 5);
    EXPECT_EQ(events.pictures[3].transition.kind, kMaskNone);
    EXPECT_EQ(MaskScreenUsers, 0);
    EXPECT_FALSE(MaskScreenExists());
}

TEST_F(PictureTest, ARecordThatNeverTookAUseGivesNothingBack) {
    EnterMaskScreen();  // a loading view holds the screen
    EvPicture p;
    SetEvPictureState(p, kPicFill, 0);
    EffectsReduced = 1;
    // The kind is set without taking the screen, so the one use counted belongs to the loading
    // view. Ending this transition must not return it, or the screen would vanish under that view.
    p.transition.kind = kMaskSquareOut;  // stored, as the command does while effects are reduced
    p.FinishMotion(false);
    UpdateEvPicture(p);
    EXPECT_EQ(p.state, kPicHidden);
    EXPECT_EQ(MaskScreenUsers, 1);
    EXPECT_TRUE(MaskScreenExists());
    LeaveMaskScreen();
}

TEST_F(PictureTest, SettlingATransitionWithTheFade) {
    EventSystem events;
    EvPicture& p = events.pictures[0];
    SetEvPictureState(p, kPicFill, 0);
    StartEvPictureFadeOut(p, 20);
    BeginTransition(p, kMaskSquareIn);
    // A picture can't fade out while an inward mask reveals it, so the fade is turned into a
    // one-frame fade-in and the mask keeps running.
    p.SettleMaskTransition(true);  // the mask reveals the picture instead
    EXPECT_FALSE(p.fadingOut);
    EXPECT_TRUE(p.fadingIn);
    EXPECT_EQ(p.fadeLength, 1);
    EXPECT_EQ(p.transition.kind, kMaskSquareIn);
    UpdateEvPicture(p);
    EXPECT_EQ(p.transition.frame, 1);
    // An out-kind under a fade-out that just started keeps going.
    EvPicture& q = events.pictures[1];
    SetEvPictureState(q, kPicFill, 0);
    BeginTransition(q, kMaskSquareOut);
    // An outward mask and a fade-out both lead to a hidden picture, so they may run together. The
    // two users counted here are p and q.
    StartEvPictureFadeOut(q, 10);
    EXPECT_EQ(q.transition.kind, kMaskSquareOut);
    EXPECT_EQ(MaskScreenUsers, 2);
    // Fading everything out at once ends both transitions.
    FadeOutAllEvPictures(events, 0);
    EXPECT_EQ(p.state, kPicHidden);
    EXPECT_EQ(q.state, kPicHidden);
    EXPECT_EQ(MaskScreenUsers, 0);
    EXPECT_FALSE(MaskScreenExists());
}
