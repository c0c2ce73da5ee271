// Mask transitions checked on the drawn pixels: a white fill drawn through
// the mask of each frame, with test masks that wipe from one side.
#include "core/game_state.h"
#include "core/loading_view.h"
#include "core/transition_masks.h"
#include "event/ev_picture_draw.h"
#include "event/event_globals.h"
#include "event/event_system.h"
#include "event/mask_transition_run.h"
#include "event/transition_mask_loading.h"
#include "kit/draw_state.h"
#include "kit/folders.h"
#include "kit/frame.h"
#include "kit/mask.h"
#include "kit/mask_plane.h"
#include "kit/surface.h"
#include "script/script_tokens.h"
#include "support/headless.h"
#include "support/transition_mask_files.h"
#include "town/options.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {
constexpr uint32_t kWhite = 0xFFFFFF;

class MaskTransitionTest : public HeadlessKitTest {
protected:
    void SetUp() override {
        HeadlessKitTest::SetUp();
        kit::SetGameFolder(SharedTransitionMaskFolder());
        EndMaskScreen();
        MaskScreenUsers = 0;
        EffectsReduced = 0;
        EventFileName[0] = '\0';
        ReleaseTransitionMasks();
        events = std::make_unique<EventSystem>();
        SetDrawTargetScreen(-2);
        SetBlendMode(0, 255);
    }
    void TearDown() override {
        events.reset();
        ReleaseTransitionMasks();
        EndMaskScreen();
        MaskScreenUsers = 0;
        EffectsReduced = 0;
        HeadlessKitTest::TearDown();
    }

    // Shows picture i as a white fill and starts the command's transition.
    bool Start(int i, const char* line) {
        EvPicture& p = events->pictures[i];
        SetEvPictureState(p, kPicFill, static_cast<int>(kWhite));
        TokenizeLine(line, " ,\t|");
        LoadTransitionMaskSet(MaskKindForWord(ScriptTokens[3]), MaskVariantForLetter(ScriptTokens[4]));
        const bool started = BeginMaskTransition(p.transition);
        if (started) {
            p.SettleMaskTransition(true);
            events->masksInUse = 1;
        }
        return started;
    }
    // One frame as the runner and the layers do it: update, then draw.
    void Frame(int i) {
        UpdateEvPicture(events->pictures[i]);
        Draw(i);
    }
    void Draw(int i) {
        ClearDrawTarget();
        DrawEvPicture(*events, events->pictures[i]);
    }
    // Updates and draws until the record's frame is f.
    void RunTo(int i, int f) {
        while (events->pictures[i].transition.frame < f) UpdateEvPicture(events->pictures[i]);
        Draw(i);
    }
    // Runs until the draw requests the end; the frame it did so at.
    int FrameOfEndRequest(int i, int limit = 200) {
        for (int n = 0; n < limit; ++n) {
            Frame(i);
            if (events->pictures[i].transition.endRequested) return events->pictures[i].transition.frame;
        }
        return -1;
    }
    static bool Lit(int x, int y) { return (kit::BackBuffer().At(x, y) & 0xFFFFFF) != 0; }
    // Lit pixels of row y in [x1, x2).
    static int LitInRow(int y, int x1, int x2) {
        int n = 0;
        for (int x = x1; x < x2; ++x) n += Lit(x, y);
        return n;
    }
    static int LitInColumn(int x, int y1, int y2) {
        int n = 0;
        for (int y = y1; y < y2; ++y) n += Lit(x, y);
        return n;
    }
    static int LitInRect(int x1, int y1, int x2, int y2) {
        int n = 0;
        for (int y = y1; y < y2; ++y) n += LitInRow(y, x1, x2);
        return n;
    }
    static bool MaskScreenExists() { return kit::detail::GetMaskPlane().exists; }
    static bool MaskUseOn() { return kit::detail::GetMaskPlane().inUse; }

    std::unique_ptr<EventSystem> events;
};
}  // namespace

TEST_F(MaskTransitionTest, SquaresInRevealColumnByColumnAndStay) {
    ASSERT_TRUE(Start(0, "PIC_MASKFADE 0 2 SQUAREI"));
    const MaskTransition& r = events->pictures[0].transition;
    EXPECT_EQ(r.kind, kMaskSquareIn);
    EXPECT_EQ(r.speed, 2);
    EXPECT_FALSE(r.vertical);
    EXPECT_FALSE(r.reversed);
    EXPECT_EQ(MaskScreenUsers, 1);
    EXPECT_FALSE(MaskUseOn());  // not through the mask until it is drawn
    RunTo(0, 10);
    // Column k runs images 1 … 11 from frame 2k: column 0 is done, column 5
    // shows image 1, column 6 has not started.
    for (int y : {0, 239, 479}) {
        EXPECT_EQ(LitInRow(y, 0, 40), 40);
        EXPECT_EQ(LitInRow(y, 200, 240), TestMaskPassCount(1, 11));
        EXPECT_EQ(LitInRow(y, 240, 280), 0);
        EXPECT_EQ(LitInRow(y, 600, 640), 0);
    }
    EXPECT_EQ(LitInRow(100, 160, 200), TestMaskPassCount(3, 11));
    EXPECT_FALSE(MaskUseOn());  // the drawing turns it off again
    EXPECT_EQ(FrameOfEndRequest(0), 40);
    EXPECT_EQ(LitInRect(0, 0, 640, 480), 640 * 480);
    UpdateEvPicture(events->pictures[0]);
    EXPECT_EQ(events->pictures[0].state, kPicFill);
    EXPECT_EQ(r.kind, kMaskNone);
    EXPECT_EQ(MaskScreenUsers, 0);
    EXPECT_FALSE(MaskScreenExists());
    // No event pending: the masks went with it.
    EXPECT_EQ(TransitionMaskSets.square[0], -1);
}

TEST_F(MaskTransitionTest, SquaresOutRunTheImagesBackwardsAndHide) {
    ASSERT_TRUE(Start(0, "PIC_MASKFADE 0 2 SQUAREO"));
    std::vector<int> shown;
    for (int f = 0; f <= 11; ++f) {
        RunTo(0, f);
        shown.push_back(LitInRow(10, 0, 40));
    }
    std::vector<int> expected;
    for (int image = 10; image >= 0; --image) expected.push_back(TestMaskPassCount(image, 11));
    expected.push_back(0);
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(FrameOfEndRequest(0), 40);
    UpdateEvPicture(events->pictures[0]);
    EXPECT_EQ(events->pictures[0].state, kPicHidden);
    EXPECT_EQ(MaskScreenUsers, 0);
}

TEST_F(MaskTransitionTest, EndFrames) {
    struct Case {
        const char* line;
        int end;
    };
    // A speed above the strip's frames per image ends with the first strip.
    for (const Case& c : {Case{"PIC_MASKFADE 0 1 CHECKI", 41}, Case{"PIC_MASKFADE 0 12 SQUAREI", 10},
                          Case{"PIC_MASKFADE 0 1 SQUAREI", 25}, Case{"PIC_MASKFADE 0 3 DAIAI", 117},
                          Case{"PIC_MASKFADE 0 1 CIRCLEI T", 27}, Case{"PIC_MASKFADE 0 2 DOORI", 86}}) {
        ResetEvPicture(events->pictures[0]);
        ASSERT_TRUE(Start(0, c.line)) << c.line;
        EXPECT_EQ(FrameOfEndRequest(0, 400), c.end) << c.line;
    }
}

TEST_F(MaskTransitionTest, DiamondsOutShowTheSameImagesThenHide) {
    ASSERT_TRUE(Start(0, "PIC_MASKFADE 0 1 DAIAI"));
    ASSERT_TRUE(Start(1, "PIC_MASKFADE 1 1 DAIAO"));
    for (int f : {0, 20, 38}) {
        RunTo(0, f);
        RunTo(1, f);
        Draw(0);
        const int in = LitInRow(5, 0, 640);
        Draw(1);
        EXPECT_EQ(LitInRow(5, 0, 640), in) << f;
        EXPECT_EQ(LitInRow(5, 0, 40), TestMaskPassCount(f, 39)) << f;
    }
    EXPECT_EQ(FrameOfEndRequest(1), 39);
    EXPECT_EQ(LitInRect(0, 0, 640, 480), 640 * 480);  // image 39, all dark
    UpdateEvPicture(events->pictures[1]);
    EXPECT_EQ(events->pictures[1].state, kPicHidden);
    EXPECT_EQ(MaskScreenUsers, 1);
}

TEST_F(MaskTransitionTest, CheckerboardOddCellsRunBehind) {
    // Variant "B" (reversed and vertical) is the set that wipes from the bottom.
    ASSERT_TRUE(Start(0, "PIC_MASKFADE 0 1 CHECKI B"));
    RunTo(0, 30);
    EXPECT_EQ(LitInColumn(10, 0, 40), TestMaskPassCount(20, 20));  // even cell: image 20
    EXPECT_EQ(LitInColumn(50, 0, 40), TestMaskPassCount(10, 20));  // odd cell: 20 behind
    EXPECT_TRUE(Lit(50, 39));
    EXPECT_FALSE(Lit(50, 0));
    ResetEvPicture(events->pictures[0]);
    ASSERT_TRUE(Start(0, "PIC_MASKFADE 0 1 CHECKO"));
    RunTo(0, 5);
    EXPECT_EQ(LitInRow(0, 0, 40), TestMaskPassCount(15, 20));
    EXPECT_EQ(LitInRow(0, 40, 80), TestMaskPassCount(20, 20));
    EXPECT_TRUE(Lit(0, 0));  // variant 0 wipes from the left
}

TEST_F(MaskTransitionTest, DoorsMeetInTheMiddleOrOpenFromIt) {
    ASSERT_TRUE(Start(0, "PIC_MASKFADE 0 2 DOORI"));
    RunTo(0, 4);
    // Strip 0 (x 0 … 7 and 632 … 639) at image 3, strip 1 at image 2, strip
    // 2 at image 1, strip 3 not started; mirrored about the centre.
    EXPECT_EQ(LitInRow(0, 0, 8), 8);
    EXPECT_EQ(LitInRow(0, 632, 640), 8);
    EXPECT_EQ(LitInRow(0, 8, 16), 8);
    EXPECT_EQ(LitInRow(0, 24, 32), 0);
    EXPECT_EQ(LitInRow(0, 608, 616), 0);
    EXPECT_EQ(LitInRow(0, 312, 328), 0);
    ResetEvPicture(events->pictures[0]);
    ASSERT_TRUE(Start(0, "PIC_MASKFADE 0 2 DOORI B"));  // vertical, from the middle
    RunTo(0, 20);
    EXPECT_GT(LitInColumn(0, 232, 248), 0);
    EXPECT_EQ(LitInColumn(0, 0, 8), 0);
    EXPECT_EQ(LitInColumn(0, 472, 480), 0);
}

TEST_F(MaskTransitionTest, ReversedAndVerticalStripsStartAtTheFarSide) {
    ASSERT_TRUE(Start(0, "PIC_MASKFADE 0 1 SQUAREI R"));
    RunTo(0, 11);
    EXPECT_EQ(LitInRow(0, 600, 640), 40);
    EXPECT_EQ(LitInRow(0, 0, 40), 0);
    ResetEvPicture(events->pictures[0]);
    ASSERT_TRUE(Start(0, "PIC_MASKFADE 0 1 CIRCLEI T"));
    RunTo(0, 9);
    EXPECT_EQ(LitInRect(0, 0, 640, 24), 640 * 24);  // the first row is done
    EXPECT_EQ(LitInRect(0, 24 * 10, 640, 480), 0);  // rows 10 on have not started
    // Reversed circles: 27 columns from x = 616 leftwards, the last one at -8.
    ResetEvPicture(events->pictures[0]);
    ASSERT_TRUE(Start(0, "PIC_MASKFADE 0 1 CIRCLEI R"));
    RunTo(0, 34);
    EXPECT_EQ(LitInRect(0, 0, 640, 480), 640 * 480);
}

TEST_F(MaskTransitionTest, UnknownWordStartsNothing) {
    EXPECT_FALSE(Start(0, "PIC_MASKFADE 0 2 STAR"));
    EXPECT_EQ(events->pictures[0].transition.kind, kMaskNone);
    EXPECT_FALSE(Start(0, "PIC_MASKFADE 0 2"));
    EXPECT_EQ(MaskScreenUsers, 0);
    EXPECT_FALSE(MaskScreenExists());
    // A running transition is left as it is.
    ASSERT_TRUE(Start(0, "PIC_MASKFADE 0 2 DAIAI"));
    RunTo(0, 3);
    TokenizeLine("PIC_MASKFADE 0 2 STAR", " ");
    EXPECT_FALSE(BeginMaskTransition(events->pictures[0].transition));
    EXPECT_EQ(events->pictures[0].transition.kind, kMaskDiamondIn);
    EXPECT_EQ(events->pictures[0].transition.frame, 3);
    EXPECT_EQ(MaskScreenUsers, 1);
}

TEST_F(MaskTransitionTest, ReducedEffectsStoreTheKindAndDrawNoMask) {
    EffectsReduced = 1;
    EXPECT_FALSE(Start(0, "PIC_MASKFADE 0 2 CIRCLEO"));
    const EvPicture& p = events->pictures[0];
    EXPECT_EQ(p.transition.kind, kMaskCircleOut);
    EXPECT_FALSE(p.transition.HoldsMaskScreen());
    EXPECT_EQ(MaskScreenUsers, 0);
    EXPECT_EQ(TransitionMaskSets.circle[0], -1);  // nothing loaded either
    Frame(0);
    EXPECT_EQ(LitInRect(0, 0, 640, 480), 640 * 480);
    EXPECT_FALSE(MaskScreenExists());
    EXPECT_FALSE(DrawMaskTransition(events->pictures[0].transition));
}

TEST_F(MaskTransitionTest, TwoTransitionsShareOneMaskScreen) {
    // A marker in the plane tells whether the kit's mask screen was started
    // again (starting clears it) or ended (the plane goes).
    auto marked = [] { return MaskScreenExists() && kit::detail::GetMaskPlane().cells[0] == 1; };
    ASSERT_TRUE(Start(0, "PIC_MASKFADE 0 1 SQUAREI"));
    EXPECT_EQ(MaskScreenUsers, 1);
    ASSERT_TRUE(MaskScreenExists());
    ClearMaskScreen(1);
    ASSERT_TRUE(Start(1, "PIC_MASKFADE 1 12 SQUAREI"));
    EXPECT_EQ(MaskScreenUsers, 2);
    EXPECT_TRUE(marked());
    // A second start on a running record takes no second use.
    TokenizeLine("PIC_MASKFADE 1 12 CIRCLEI", " ");
    ASSERT_TRUE(BeginMaskTransition(events->pictures[1].transition));
    EXPECT_EQ(MaskScreenUsers, 2);
    TokenizeLine("PIC_MASKFADE 1 12 SQUAREI", " ");
    ASSERT_TRUE(BeginMaskTransition(events->pictures[1].transition));
    EventFileName[0] = 'x';  // an event is pending: the masks stay loaded
    EXPECT_EQ(FrameOfEndRequest(1), 10);
    ClearMaskScreen(1);
    UpdateEvPicture(events->pictures[1]);
    EXPECT_EQ(MaskScreenUsers, 1);
    EXPECT_TRUE(marked());
    EXPECT_NE(TransitionMaskSets.square[0], -1);
    EXPECT_EQ(FrameOfEndRequest(0), 25);
    UpdateEvPicture(events->pictures[0]);
    EXPECT_EQ(MaskScreenUsers, 0);
    EXPECT_FALSE(MaskScreenExists());
    EventFileName[0] = '\0';
}

TEST_F(MaskTransitionTest, EndMaskTransitionsEndsEveryTransition) {
    ASSERT_TRUE(Start(0, "PIC_MASKFADE 0 1 SQUAREO"));
    ASSERT_TRUE(Start(5, "PIC_MASKFADE 5 1 CHECKI R"));
    EffectsReduced = 1;
    EXPECT_FALSE(Start(7, "PIC_MASKFADE 7 1 DAIAI"));  // stored, never counted
    EffectsReduced = 0;
    ASSERT_EQ(MaskScreenUsers, 2);
    EndMaskTransitions(*events);
    for (const EvPicture& p : events->pictures) {
        EXPECT_EQ(p.transition.kind, kMaskNone);
        EXPECT_EQ(p.transition.frame, -1);
        EXPECT_EQ(p.transition.speed, -1);
        EXPECT_FALSE(p.transition.HoldsMaskScreen());
    }
    EXPECT_EQ(MaskScreenUsers, 0);
    EXPECT_FALSE(MaskScreenExists());
    EXPECT_EQ(events->masksInUse, 0);
    EXPECT_EQ(TransitionMaskSets.square[0], -1);
    EXPECT_EQ(TransitionMaskSets.check[2][0], -1);
    // The pictures themselves stay.
    EXPECT_EQ(events->pictures[0].state, kPicFill);
}

TEST_F(MaskTransitionTest, MaskWordsAndSets) {
    struct Word {
        const char* token;
        int kind;
    };
    for (const Word& w : {Word{"SQUAREI", 1}, Word{"squareo", 2}, Word{"S", 1}, Word{"C", 3}, Word{"D", 5},
                          Word{"CIRCLEO", 4}, Word{"DAIAO", 6}, Word{"DOOR", 7}, Word{"DOORO", 8}, Word{"CH", 9},
                          Word{"CHECKO", 10}, Word{"", 0}, Word{"SQUAREIX", 0}, Word{"X", 0}}) {
        EXPECT_EQ(MaskKindForWord(w.token), w.kind) << w.token;
    }
    for (const char* t : {"B", "b", "Bx"}) EXPECT_EQ(MaskVariantForLetter(t), 3);
    EXPECT_EQ(MaskVariantForLetter("r"), 2);
    EXPECT_EQ(MaskVariantForLetter("T"), 1);
    EXPECT_EQ(MaskVariantForLetter(""), 0);
    EXPECT_EQ(MaskVariantForLetter("L"), 0);

    LoadTransitionMaskSet(kMaskCheckOut, 2);
    for (int h : TransitionMaskSets.check[2]) EXPECT_NE(h, -1);
    EXPECT_EQ(TransitionMaskSets.check[0][0], -1);
    const int first = TransitionMaskSets.check[2][0];
    LoadTransitionMaskSet(kMaskCheckIn, 2);  // loaded already: kept
    EXPECT_EQ(TransitionMaskSets.check[2][0], first);
    LoadTransitionMaskSet(kMaskDoorOut, 0);
    for (int h : TransitionMaskSets.door) EXPECT_NE(h, -1);
    LoadTransitionMaskSet(0, 0);
    LoadTransitionMaskSet(11, 0);
    EXPECT_EQ(TransitionMaskSets.square[0], -1);
}

TEST_F(MaskTransitionTest, UnloadedMaskKeepsTheTimingAndTheEnd) {
    // No masks loaded: the plane keeps what it held (all pass after the
    // start), and the transition still ends on time.
    EvPicture& p = events->pictures[0];
    SetEvPictureState(p, kPicFill, static_cast<int>(kWhite));
    TokenizeLine("PIC_MASKFADE 0 2 SQUAREI", " ");
    ASSERT_TRUE(BeginMaskTransition(p.transition));
    RunTo(0, 1);
    EXPECT_EQ(LitInRect(0, 0, 640, 480), 640 * 480);
    EXPECT_EQ(FrameOfEndRequest(0), 40);
}
