// The heroine on an open room floor (40 × 40 cells of code 101) with her
// stat block rebuilt, the buttons scripted frame by frame.
#pragma once

#include "char_fixture.h"
#include "characters/player.h"
#include "core/input_state.h"

namespace testing_characters {
class PlayerTest : public CharTest {
protected:
    void SetUp() override {
        CharTest::SetUp();
        MakeFloor(40, 40, 101);
        NOWCHARACTER = MORINE;
        LockOnShiftOnly = 0;
        GameInput = InputState{};
        ButtonHoldCounters = HoldCounters{};
        FieldCamera = FieldCameraRecord{};
        Place(10.5, 10.5);
    }
    void TearDown() override {
        GameInput = InputState{};
        ButtonHoldCounters = HoldCounters{};
        NOWCHARACTER = MORINE;
        CharTest::TearDown();
    }
    // A fresh heroine of `heroine` at (x, y), as the session's constructor and
    // the floor entry leave her.
    void Place(double x, double y, int heroine = MORINE) {
        NOWCHARACTER = static_cast<int8_t>(heroine);
        RecalcPlayerStats(PlayerStatBlock, &S(), false);
        Player& h = Heroine();
        h.x = x;
        h.y = y;
        h.Reset(nullptr);
        h.Speed = 0.0;
        h.BodyFacing = h.MoveAngle = h.facing = 0.25;
        std::fill(std::begin(h.DirState), std::end(h.DirState), 0);
        h.FirstDir = h.SecondDir = -1;
        h.hyper = 0;
        h.ownMgCount = 0;
        h.prevX = x;
        h.prevY = y;
        h.hp = 1000;
        h.invulnerable = 0;
        List(&h);
    }
    // The buttons of this frame, as UpdateInput would leave them.
    void Buttons(uint32_t bits) {
        GameInput.ButtonsPrevious = GameInput.ButtonsNow;
        GameInput.ButtonsNow = bits;
        StepHold(ButtonHoldCounters.LShift, bits & BTN_LSHIFT);
        StepHold(ButtonHoldCounters.X, bits & BTN_X);
    }
    // One frame of the heroine with these buttons.
    void Frame(uint32_t bits) {
        Buttons(bits);
        Heroine().Update(&S());
        ++PlayFrame;
    }
    static void StepHold(int& c, bool down) {
        if (down) c = c < 0 ? 1 : c + 1;
        else c = c > 0 ? -c : 0;
    }
};
}  // namespace testing_characters
