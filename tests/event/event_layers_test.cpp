/*
 * Checks what event drawing leaves on the screen by rendering into the headless target and reading
 * pixels back. The fixture makes a fresh event system, publishes it in CurrentEventSystem before
 * initialising it, and sets the globals that decide what is visible. A typical test fills a choice
 * window, a message and a picture, changes one global or button, draws the overlay and then the
 * layer, and probes fixed screen regions. The globals and the input state outlive a test, so
 * teardown puts them back.
 */
#include "dungeon/session.h"
#include "event/event_globals.h"
#include "event/event_layers.h"
#include "event/event_system.h"
#include "event/message_window.h"
#include "kit/draw_shape.h"
#include "support/ui_fixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

// The height is 0 for one or two choices and 63 for five, so it measures growth beyond a
// two-choice window. State -21 must give the same full frame as state 20, and state 0 gives
// nothing to draw.
TEST(ChoiceWindowFrameTest, FullyOpenSizesAndTheOpening) {
    const struct {
        int state, count, alpha, width, height;
    } cases[] = {{20, 2, 255, 110, 0}, {20, 5, 255, 110, 63}, {-21, 5, 255, 110, 63}, {0, 5, 0, 0, 0}, {20, 1, 255, 110, 0}};
    for (const auto& c : cases) {
        const ChoiceWindowFrame f = ChoiceWindowFrameOf(c.state, c.count);
        EXPECT_EQ(f.alpha, c.alpha) << c.state << " " << c.count;
        EXPECT_EQ(f.width, c.width) << c.state << " " << c.count;
        EXPECT_EQ(f.height, c.height) << c.state << " " << c.count;
    }
    ChoiceWindowFrame before;
    // The width must grow on each of the 20 steps, while the height may stand still. The last
    // bound is 111 so that exactly 110 passes at state 20 and no earlier.
    for (int state = 1; state <= 20; ++state) {
        const ChoiceWindowFrame f = ChoiceWindowFrameOf(state, 5);
        EXPECT_GT(f.width, before.width) << state;
        EXPECT_GE(f.height, before.height) << state;
        EXPECT_LT(f.width, state < 20 ? 110 : 111) << state;
        before = f;
    }
}

class EventLayersTest : public UiDrawingTest {
protected:
    void SetUp() override {
        UiDrawingTest::SetUp();
        events_ = std::make_unique<EventSystem>();
        CurrentEventSystem = events_.get();
        InitEventSystem();
        GameArea = -10;
        GameFloor = 0;
        GameMainStopped = 1;
        EventsSuspended = 0;
        ResetMessageWindow();
    }
    // A test's DungeonSession is destroyed when its body ends, so CurrentSession must be cleared
    // here before anything else can follow it. Resetting the input also releases a BTN_A that a
    // test set by hand.
    void TearDown() override {
        ShutdownEventSystem(*events_);
        CurrentEventSystem = nullptr;
        CurrentSession = nullptr;
        GameMainStopped = 0;
        GameArea = GameFloor = 0;
        ResetInputState(GameInput);
        ResetMessageWindow();
        UiDrawingTest::TearDown();
    }
    EventSystem& es() { return *events_; }
    // A choice window fully open with two choices, a shown message and a
    // small picture at (40, 40) in picture 6.
    void ShowEverything() {
        es().choiceCount = 2;
        std::strcpy(es().choiceTexts[0], "Yes");
        std::strcpy(es().choiceTexts[1], "No");
        es().choiceState = 20;
        MessageWindow.SetMessage("hello", "", kMessageHeld, -1, false);
        MessageWindow.openAmount = 40;
        EvPicture& p = es().pictures[6];
        SetEvPictureState(p, kPicImage, Solid(20, 20, {200, 30, 30}), -1);
        // Position and target are set alike, so the picture has no distance left to travel and
        // stays under the probe at (40, 40).
        p.x = p.targetX = 40;
        p.y = p.targetY = 40;
    }
    // Any pixel that is not black counts, with the right and bottom edges excluded. This only
    // works on a target cleared to black first, as Draw does.
    static bool Lit(int x1, int y1, int x2, int y2) {
        for (int y = y1; y < y2; ++y) {
            for (int x = x1; x < x2; ++x) {
                if (!(PixelAt(x, y) == Rgb{0, 0, 0})) return true;
            }
        }
        return false;
    }
    void Draw() {
        ClearDrawTarget();
        DrawEventOverlay();
        DrawEventLayer();
    }
    bool ChoiceShown() { return Lit(250, 150, 280, 210); }
    bool MessageShown() { return Lit(88, 350, 535, 453); }
    // Needs the exact fill colour, so a darkened or half-faded picture would count as not shown.
    bool PictureShown() { return PixelAt(40, 40) == Rgb{200, 30, 30}; }

    std::unique_ptr<EventSystem> events_;
};

TEST_F(EventLayersTest, HoldingAOnTheWorldMapHidesOnlyTheWindows) {
    ShowEverything();
    Draw();
    EXPECT_TRUE(ChoiceShown());
    EXPECT_TRUE(MessageShown());
    EXPECT_TRUE(PictureShown());
    // The button goes straight into the state without an input update, so it stays held for the
    // rest of the test.
    GameInput.ButtonsNow |= BTN_A;
    EXPECT_TRUE(EventWindowsHiddenByA());
    Draw();
    EXPECT_FALSE(ChoiceShown());
    EXPECT_FALSE(MessageShown());
    EXPECT_TRUE(PictureShown());
}

TEST_F(EventLayersTest, HoldingAInTheRunningDungeonHidesNothing) {
    ShowEverything();
    GameInput.ButtonsNow |= BTN_A;
    auto sessionBox = std::make_unique<DungeonSession>();  // large: on the heap
    DungeonSession& session = *sessionBox;
    CurrentSession = &session;
    GameMainStopped = 0;
    EXPECT_FALSE(EventWindowsHiddenByA());
    Draw();
    EXPECT_TRUE(ChoiceShown());
    EXPECT_TRUE(MessageShown());
    GameMainStopped = 1;  // an event holds the dungeon: A hides them
    EXPECT_TRUE(EventWindowsHiddenByA());
    GameFloor = 20000;  // a facility menu: never hidden
    EXPECT_FALSE(EventWindowsHiddenByA());
}

TEST_F(EventLayersTest, NoCursorLineWhileAWaitIsPending) {
    // Each pending wait is set back to 0 before the next one is tried, so every -1 has a single
    // cause.
    es().choiceCursor = 1;
    EXPECT_EQ(ShownChoiceCursor(es()), 1);
    es().waitButton = 1;
    EXPECT_EQ(ShownChoiceCursor(es()), -1);
    es().waitButton = 0;
    es().waitFrames = 3;
    EXPECT_EQ(ShownChoiceCursor(es()), -1);
    es().waitFrames = 0;
    es().waitForFloor = 1;
    EXPECT_EQ(ShownChoiceCursor(es()), -1);
    es().waitForFloor = 0;
    es().handlingAllowed = 0;
    EXPECT_EQ(ShownChoiceCursor(es()), -1);
}

TEST_F(EventLayersTest, FacilityMenusAndSuspendedEventsShowOnlyTheMessage) {
    ShowEverything();
    for (int mode = 0; mode < 2; ++mode) {
        // Each pass also resets the other pass's global, so the two reasons for hiding are tested
        // apart.
        GameFloor = mode == 0 ? 23000 : 0;
        EventsSuspended = mode == 1 ? 1 : 0;
        Draw();
        EXPECT_FALSE(PictureShown()) << mode;
        EXPECT_FALSE(ChoiceShown()) << mode;
        EXPECT_TRUE(MessageShown()) << mode;
    }
}

TEST_F(EventLayersTest, DarknessAskedByAnUpperPictureShowsOnTheNextOverlay) {
    EvPicture& p = es().pictures[7];
    SetEvPictureState(p, kPicBackground, Solid(640, 480, {0, 0, 0}), -1);
    // A fade of two frames and one update leave the picture half in, so some darkness is asked for
    // but not the full amount.
    StartEvPictureFadeIn(p, 2);
    UpdateEvPicture(p);  // half way in
    ClearDrawTarget();
    DrawEventLayer();
    const int darkness = es().overlayDarkness;
    EXPECT_GT(darkness, 0);
    // On white, the darkening can be read straight from the red channel: 255 minus the darkness,
    // give or take 2 for rounding. The overlay must also use the request up, leaving it at 0.
    DrawRectShape(0, 0, 640, 480, StandardColours.White, 1);
    DrawEventOverlay();
    EXPECT_EQ(es().overlayDarkness, 0);
    const Rgb c = PixelAt(10, 10);
    EXPECT_LT(c.r, 255);
    EXPECT_NEAR(c.r, 255 - darkness, 2);
}

}  // namespace
