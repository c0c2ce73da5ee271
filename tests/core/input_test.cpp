/*
 * Drives the input layer with scripted keys and pad bits and checks the held, pressed and
 * hold-counter state that comes out. Each test sets the scripted devices, runs a frame and then
 * reads the globals GameInput and ButtonHoldCounters, so a device change shows only after the next
 * Frame().
 */
#include "core/input_state.h"

#include "kit/input.h"
#include "kit/testing.h"

#include <gtest/gtest.h>

namespace {
class InputTest : public ::testing::Test {
protected:
    void SetUp() override {
        kit::testing::UseScriptedInput(true);
        InitInput();
        // The counters are a global of their own, so a count left by an earlier test would
        // otherwise run on into this one.
        ButtonHoldCounters = HoldCounters{};
        UpdateInput(GameInput);
    }
    void TearDown() override { kit::testing::UseScriptedInput(false); }
    void Frame() { UpdateInput(GameInput); }
};
}  // namespace

TEST_F(InputTest, XHoldCounterCountsAndReportsTheRelease) {
    std::vector<int> seen;
    for (int i = 0; i < 3; ++i) {
        kit::testing::SetKey(KEY_X, true);
        Frame();
        seen.push_back(ButtonHoldCounters.X);
    }
    kit::testing::SetKey(KEY_X, false);
    Frame();
    seen.push_back(ButtonHoldCounters.X);
    Frame();
    seen.push_back(ButtonHoldCounters.X);
    // A held key counts 1, 2, 3; the first frame after the release gives the length negated, -3,
    // and the next gives 0.
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, -3, 0}));
}

TEST_F(InputTest, HeldAcrossAResetIsHeldButNotPressed) {
    kit::testing::SetKey(KEY_Z, true);
    Frame();
    EXPECT_TRUE(IsButtonPressedNow(0, BTN_Z, GameInput));
    ResetInputState(GameInput);  // a scene switch
    Frame();
    EXPECT_TRUE(GameInput.ButtonsNow & BTN_Z);
    EXPECT_TRUE(IsButtonHeld(0, BTN_Z));
    EXPECT_FALSE(IsButtonPressedNow(0, BTN_Z, GameInput));
}

TEST_F(InputTest, KeyAndPadBitCountOnce) {
    kit::testing::SetPadBits(1, PadButtonBit(1));  // pad button 1 is Z by default
    Frame();
    EXPECT_TRUE(IsButtonPressedNow(0, BTN_Z, GameInput));
    kit::testing::SetKey(KEY_Z, true);
    Frame();
    EXPECT_EQ(GameInput.ButtonsNow & BTN_Z, static_cast<uint32_t>(BTN_Z));
    EXPECT_FALSE(IsButtonPressedNow(0, BTN_Z, GameInput));
    EXPECT_FALSE(IsButtonPressedNow(1, BTN_Z, GameInput));  // one player only
}

TEST_F(InputTest, PadEntryReadsOnlyItsOwnPad) {
    // The entry numbers pads from 0 and SetPadBits from 1, so pad 1 here is the one scripted as 2.
    GameInput.Assignment.pads[4] = PadAssignment{PadButtonBit(1), 1};  // Z on the second pad
    kit::testing::SetPadBits(1, PadButtonBit(1));
    Frame();
    EXPECT_FALSE(GameInput.ButtonsNow & BTN_Z);
    kit::testing::SetPadBits(2, PadButtonBit(1));
    Frame();
    EXPECT_TRUE(GameInput.ButtonsNow & BTN_Z);
}

TEST_F(InputTest, HoldTo60DuringAPress) {
    kit::testing::SetKey(KEY_X, true);
    Frame();
    SetButton20HoldTo60();
    Frame();
    // The call lifts the running count from 1 to 60 and the next frame adds one. Once X is up, the
    // same call leaves 0.
    EXPECT_EQ(ButtonHoldCounters.X, 61);
    kit::testing::SetKey(KEY_X, false);
    Frame();
    SetButton20HoldTo60();
    EXPECT_EQ(ButtonHoldCounters.X, 0);
}

TEST_F(InputTest, DefaultAssignmentAndBadEntriesFromOutside) {
    ButtonAssignment a;
    SetDefaultKeyConfig(a);
    EXPECT_EQ(a.keys[0], KEY_UP);
    EXPECT_EQ(a.keys[10], KEY_ESCAPE);
    EXPECT_EQ(a.keys[11], KEY_Q);
    EXPECT_EQ(a.pads[10].mask, PadButtonBit(9));  // Esc on Start
    EXPECT_EQ(a.pads[11].mask, PadButtonBit(7));  // Q on Back
    a.keys[3] = 300;
    a.keys[4] = -1;
    a.pads[5].pad = 4;
    a.pads[5].mask = 0;
    // Each bad field goes back to its own default; the index picks which one.
    SanitizeAssignment(a);
    EXPECT_EQ(a.keys[3], KEY_RIGHT);
    EXPECT_EQ(a.keys[4], KEY_Z);
    EXPECT_EQ(a.pads[5].pad, 0);
    EXPECT_EQ(a.pads[5].mask, static_cast<uint32_t>(BTN_X));
}
