/*
 * Checks how the menu cursor moves, repeats, clamps, wraps and scrolls. Frame() stands in for the
 * input update by shifting the button bits, so a press is a bit that is set now and was clear in
 * the previous frame. The repeat counter, the button state and the sound requests are globals,
 * which is why the fixture resets them on both sides of a test.
 */
#include "core/game_state.h"
#include "core/input_state.h"
#include "core/menu_cursor.h"
#include "core/sound_objects.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
class MenuCursorTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetInputState(GameInput);
        MenuRepeatHorizontal = -1;
        SeVolume = 128;
        ClearSounds();
    }
    void TearDown() override {
        ResetInputState(GameInput);
        MenuRepeatHorizontal = -1;
        ClearSounds();
    }
    static void ClearSounds() {
        for (StSound& s : SoundEffectPool) s.requestCount = 0;
    }
    // One frame with these buttons down (the previous frame's become "previous").
    static void Frame(uint32_t buttons) {
        GameInput.ButtonsPrevious = GameInput.ButtonsNow;
        GameInput.ButtonsNow = buttons;
    }
    // A step is heard as a request on the select sound, so this count tells a real move from a
    // clamped one.
    static int Selects() { return SoundEffectPool[kSeSysSelect].requestCount; }
};
}  // namespace

TEST_F(MenuCursorTest, HorizontalStepsClampsAndWraps) {
    struct Case {
        int value;
        uint32_t key;
        bool wrap;
        int expected;
        int selects;
    };
    const Case cases[] = {
        {20, BTN_RIGHT, false, 20, 0},  // clamped: true, but no sound
        {20, BTN_RIGHT, true, 0, 1},
        {0, BTN_LEFT, true, 20, 1},
        {0, BTN_LEFT, false, 0, 0},
        {7, BTN_RIGHT, false, 8, 1},
        {7, BTN_LEFT, true, 6, 1},
    };
    for (const Case& c : cases) {
        // Runs again for each case, so that the key is a new press and the sound count starts from
        // 0.
        SetUp();
        Frame(c.key);
        int value = c.value;
        EXPECT_TRUE(MoveMenuCursorHorizontal(&value, 0, 20, -1, 1, c.wrap, false)) << c.value;
        EXPECT_EQ(value, c.expected) << c.value;
        EXPECT_EQ(Selects(), c.selects) << c.value;
    }
}

TEST_F(MenuCursorTest, HeldRightStepsOnFramesZeroFourteenTwentyTwentySix) {
    int value = 0;
    std::vector<int> steps;
    for (int frame = 0; frame < 30; ++frame) {
        Frame(BTN_RIGHT);
        if (MoveMenuCursorHorizontal(&value, 0, 100, -1, 1, false, false)) steps.push_back(frame);
    }
    // The first repeat comes 14 frames after the press and later ones 6 frames apart, which makes
    // four steps in 30 frames.
    EXPECT_EQ(steps, (std::vector<int>{0, 14, 20, 26}));
    EXPECT_EQ(value, 4);
}

TEST_F(MenuCursorTest, ZAndShiftStepOnlyOnNewPresses) {
    int value = 5;
    Frame(BTN_Z);
    EXPECT_TRUE(MoveMenuCursorHorizontal(&value, 0, 20, -1, 1, false, true));
    EXPECT_EQ(value, 6);
    // Thirty frames are well past the 14 after which a held arrow key repeats, so Z is shown not
    // to repeat.
    for (int frame = 0; frame < 30; ++frame) {
        Frame(BTN_Z);
        EXPECT_FALSE(MoveMenuCursorHorizontal(&value, 0, 20, -1, 1, false, true)) << frame;
    }
    Frame(BTN_LSHIFT);
    EXPECT_TRUE(MoveMenuCursorHorizontal(&value, 0, 20, -1, 1, false, true));
    EXPECT_EQ(value, 5);
    Frame(BTN_LSHIFT);
    EXPECT_FALSE(MoveMenuCursorHorizontal(&value, 0, 20, -1, 1, false, true));
    // Left and Right do nothing in this form.
    Frame(BTN_RIGHT);
    EXPECT_FALSE(MoveMenuCursorHorizontal(&value, 0, 20, -1, 1, false, true));
    EXPECT_EQ(value, 5);
}

TEST_F(MenuCursorTest, ZeroDeltaAndEmptyRangeGiveFalse) {
    int value = 3;
    Frame(BTN_RIGHT);
    EXPECT_FALSE(MoveMenuCursorHorizontal(&value, 0, 20, -1, 0, false, false));
    // A frame without buttons makes the next Right a new press; otherwise the false result could
    // come from the key being held.
    Frame(0);
    Frame(BTN_RIGHT);
    EXPECT_FALSE(MoveMenuCursorHorizontal(&value, 5, 4, -1, 1, false, false));
    EXPECT_EQ(value, 3);
    EXPECT_EQ(Selects(), 0);
    Frame(0);
    EXPECT_FALSE(MoveMenuCursorHorizontal(&value, 0, 20, -1, 1, false, false));
}

TEST_F(MenuCursorTest, LongWrappingStepsStayInRange) {
    int value = 2;
    Frame(BTN_RIGHT);
    EXPECT_TRUE(MoveMenuCursorHorizontal(&value, 0, 4, -1, 12, true, false));
    // The range 0 to 4 has five values and 14 mod 5 is 4. Taking the length off once would leave
    // 9, still outside.
    EXPECT_EQ(value, 4);  // 14 goes round to 4
    Frame(0);
    Frame(BTN_LEFT);
    // 4 − 2147483647 still fits in an int but lies far below the range, so the wrap must also cope
    // with large negative values.
    EXPECT_TRUE(MoveMenuCursorHorizontal(&value, 0, 4, -2147483647, 1, true, false));
    EXPECT_GE(value, 0);
    EXPECT_LE(value, 4);
}

TEST_F(MenuCursorTest, ScrollFollowsTheCursor) {
    struct Case {
        int first, cursor, lines, expected;
    };
    // Below the window, the first line becomes cursor − lines + 1: 14 − 12 + 1 = 3. Above it, the
    // cursor becomes the first line, 5 to 2. A cursor inside changes nothing, and a negative one
    // gives 0.
    const Case cases[] = {{0, 14, 12, 3}, {5, 2, 12, 2}, {3, 5, 12, 3}, {0, -4, 12, 0}, {0, 2000000000, 12, 1999999989}};
    for (const Case& c : cases) {
        int first = c.first;
        ClampScrollToCursor(&first, &c.cursor, c.lines);
        EXPECT_EQ(first, c.expected) << c.first << " " << c.cursor;
    }
}
