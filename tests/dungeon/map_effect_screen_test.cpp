// Screen-wide and scene effects, types 3000 … 4999, and one-frame records
// on frames that are not drawn.
#include "characters/char_state.h"
#include "characters/mg_record.h"
#include "dungeon/map_effect_fixture.h"

namespace {
using namespace testing_effects;

class ScreenEffectsTest : public MapEffectTest {};

TEST_F(ScreenEffectsTest, TheStrongerShakeOfTheFrameWins) {
    // cos((0 · 90 + 0 · 20)°) = 1: the candidates are the x amplitudes.
    Put(300, 3010, 6.0, 0.0, 0.0, 10, 0);
    Put(301, 3010, -9.0, 0.0, 0.0, 10, 0);
    Put(302, 3010, 4.0, 0.0, 0.0, 10, 0);
    DrawMapEffect(session_.get(), -1);
    // Strength is compared by size without the sign, and the sign is kept: -9 beats 6, and the
    // later 4 does not replace it.
    EXPECT_EQ(ShakeRequestX, -9);
    EXPECT_EQ(S().mapEffects[300].endFlag, 0);
    // The parameter is the length, so at age 10 the record ends.
    S().mapEffects[300].age = 10;
    DrawMapEffect(session_.get(), 300);
    EXPECT_EQ(S().mapEffects[300].endFlag, 1);
    EffectsReduced = 1;
    // The request keeps the strongest value so far, so the old -9 would hide the 6 expected next.
    ShakeRequestX = 0;
    Put(303, 3010, 6.0, 0.0, 0.0, 10, 0);
    DrawMapEffect(session_.get(), 303);
    EXPECT_EQ(ShakeRequestX, 6);
    // With reduced effects the shake is still requested once, then the record ends at age 0
    // instead of running its ten frames.
    EXPECT_EQ(S().mapEffects[303].endFlag, 1);
}

TEST_F(ScreenEffectsTest, FlashHoldsThenFallsThenEnds) {
    // For this type x carries the strength and the parameter the number of frames held.
    Put(300, 3000, 200.0, 0.0, 0.0, 10, 0);
    for (int age = 0; age <= 9; ++age) {
        S().mapEffects[300].age = age;
        const auto log = DrawLogged(300);
        ASSERT_EQ(log.size(), 1u);
        EXPECT_EQ(log[0].kind, "rect");
        EXPECT_EQ(log[0].strength, 200) << age;
        EXPECT_EQ(log[0].blendMode, 1);
        EXPECT_EQ(log[0].colour, PackColor(255, 255, 255));
    }
    S().mapEffects[300].age = 11;
    // The fall takes as long as the hold: at age 11, 9 of 10 frames are left, and 200 × 9 / 10 is
    // 180.
    EXPECT_EQ(DrawLogged(300)[0].strength, 180);
    S().mapEffects[300].age = 19;
    EXPECT_EQ(S().mapEffects[300].endFlag, 0);
    S().mapEffects[300].age = 20;
    EXPECT_TRUE(DrawLogged(300).empty());
    EXPECT_EQ(S().mapEffects[300].endFlag, 1);
    // Reduced: one frame.
    EffectsReduced = 1;
    // The last digit changes the colour: 3000 is white and 3004 is pink. The flash is drawn once
    // and ended in the same call.
    Put(301, 3004, 200.0, 0.0, 0.0, 10, 0);
    const auto reduced = DrawLogged(301);
    ASSERT_EQ(reduced.size(), 1u);
    EXPECT_EQ(reduced[0].colour, PackColor(255, 0, 180));
    EXPECT_EQ(S().mapEffects[301].endFlag, 1);
    ExpectStateReset();
}

TEST_F(ScreenEffectsTest, TimerShowsAtMost5959) {
    // At 60 frames a second 216000 frames are 60:00, one second more than four digits are allowed
    // to show, so the timer stops at 59:59.
    Put(300, 3560, 320.0, 240.0, 1.0, 216000, 0);
    auto log = DrawLogged(300);
    // Four digits come first, then the separator made from DigitsSmall[10].
    ASSERT_EQ(log.size(), 6u);
    EXPECT_EQ(log[0].handle, DigitsMedium[5]);
    EXPECT_EQ(log[1].handle, DigitsMedium[9]);
    EXPECT_EQ(log[2].handle, DigitsMedium[5]);
    EXPECT_EQ(log[3].handle, DigitsMedium[9]);
    EXPECT_EQ(log[4].handle, DigitsSmall[10]);
    EXPECT_EQ(S().mapEffects[300].endFlag, 1);
    Put(300, 3560, 320.0, 240.0, 1.0, 60 * 83, 0);  // 1:23
    log = DrawLogged(300);
    EXPECT_EQ(log[0].handle, DigitsMedium[0]);
    EXPECT_EQ(log[1].handle, DigitsMedium[1]);
    EXPECT_EQ(log[2].handle, DigitsMedium[2]);
    EXPECT_EQ(log[3].handle, DigitsMedium[3]);
    // Negative time is held at zero, so no digit index goes below 0.
    Put(300, 3560, 320.0, 240.0, 1.0, -500, 0);
    EXPECT_EQ(DrawLogged(300)[0].handle, DigitsMedium[0]);
}

TEST_F(ScreenEffectsTest, FadeReducedRestoresFullAndEnds) {
    FieldFadeLevel = 90;
    EffectsReduced = 1;
    Put(300, 3020, 0.0, -255.0, 255.0, 30, 0);
    DrawMapEffect(session_.get(), 300);
    // Ending the fade early must not leave the field dark, so the level goes from 90 straight to
    // full.
    EXPECT_EQ(FieldFadeLevel, 255);
    EXPECT_EQ(S().mapEffects[300].endFlag, 1);
    EffectsReduced = 0;
    Put(301, 3020, 0.0, -255.0, 255.0, 30, 10);
    DrawMapEffect(session_.get(), 301);
    // The level starts at 255 and changes by -255 over 30 frames: 255 - 255 × 10 / 30 is 170.
    EXPECT_EQ(FieldFadeLevel, 170);
    S().mapEffects[301].age = 30;
    DrawMapEffect(session_.get(), 301);
    // Once the fade has run out, the level returns to full instead of staying at the dark end.
    EXPECT_EQ(FieldFadeLevel, 255);
    EXPECT_EQ(S().mapEffects[301].endFlag, 1);
}

TEST_F(ScreenEffectsTest, ForestLightWaitsInDarknessAndBehindTheMenu) {
    CharState* heroine = S().characters[0];
    ASSERT_NE(heroine, nullptr);
    Put(300, 3701, 0.0, 0.0, 0.0, 0, 0);
    // While this timer runs the light is not drawn, but its record must survive the updates so
    // that it can come back.
    heroine->statusTimers[5] = 10;
    for (int frame = 0; frame < 5; ++frame) {
        EXPECT_TRUE(DrawLogged(300).empty());
        UpdateMapEffects(session_.get());
    }
    EXPECT_EQ(S().mapEffects[300].type, 3701);
    heroine->statusTimers[5] = -1;
    SystemMenuOpen = 1;
    EXPECT_TRUE(DrawLogged(300).empty());
    SystemMenuOpen = 0;
    // One step below full is already enough to hide the light.
    FieldFadeLevel = 254;
    EXPECT_TRUE(DrawLogged(300).empty());
    FieldFadeLevel = 255;
    const auto log = DrawLogged(300);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].kind, "stretched");
    // Five updates have passed since placing. The picture changes every two frames, so 5 / 2 is 2
    // and the first picture is due again.
    EXPECT_EQ(log[0].handle, ForestLightImages[(5 / 2) % 2]);
    EXPECT_EQ(S().mapEffects[300].endFlag, 0);
}

TEST_F(ScreenEffectsTest, DialClampsTheShownNumber) {
    for (const int p : {-7, 0, 150, 2000000000}) {
        Put(300, 3550, 0.0, 0.0, 0.0, p, 12);
        const auto log = DrawLogged(300);
        // -7 shows as 0, and both 150 and two billion show as 99.
        const int shown = std::clamp(p, 0, 99);
        const int digitCalls = shown >= 10 ? 2 : 1;
        ASSERT_GE(log.size(), static_cast<size_t>(digitCalls));
        // The units digit is drawn last, and a tens digit is drawn only from 10 upwards.
        EXPECT_EQ(log.back().handle, DigitsMedium[shown % 10]) << p;
        EXPECT_EQ(log.front().blendMode, 11);
        EXPECT_EQ(log.front().strength, 140);
    }
    S().mapEffects[300].age = 65;
    EXPECT_TRUE(DrawLogged(300).empty());
    EXPECT_EQ(S().mapEffects[300].endFlag, 1);
}

TEST_F(ScreenEffectsTest, GlowBeamsNeedTheirObjectAndHoldTheirPoints) {
    // No object has been set up yet, so the beam has nothing to follow and ends at once.
    Put(300, 3400, 0.0, 0.0, 0.0, 0, 0);
    EXPECT_TRUE(DrawLogged(300).empty());
    EXPECT_EQ(S().mapEffects[300].endFlag, 1);
    MgRecord& m = S().mgs[3];
    m.type = 4000;
    m.x = kCameraX;
    m.y = kCameraY;
    m.z = 0.5;
    // With x and y at zero, targetZ alone sets the beam's length in the cases below.
    m.targetX = 0.0;
    m.targetY = 0.0;
    m.targetZ = 2.5;  // three points, two passes each
    Put(300, 3400, 0.0, 0.0, 0.0, 3, 0);
    EXPECT_EQ(DrawLogged(300).size(), 6u);
    m.targetZ = 1e9;
    Put(300, 3401, 0.0, 0.0, 0.0, 3, 0);
    // The number of points is capped, or a length of a billion would stall the frame: 128 points
    // in two passes make 256 calls.
    EXPECT_EQ(DrawLogged(300).size(), 256u);
    // A beam of no length has no points: nothing is drawn and the record ends.
    m.targetZ = 0.0;
    Put(300, 3421, 0.0, 0.0, 0.0, 3, 0);
    EXPECT_TRUE(DrawLogged(300).empty());
    EXPECT_EQ(S().mapEffects[300].endFlag, 1);
}

TEST_F(ScreenEffectsTest, FallingDigitEndsBelowTheScreen) {
    Put(300, 4003, 100.0, 100.0, 0.0, 5, 4);
    auto log = DrawLogged(300);
    ASSERT_EQ(log.size(), 1u);
    // The last digit of the type, 3, picks the digit picture.
    EXPECT_EQ(log[0].handle, DigitsLarge[3]);
    EXPECT_EQ(log[0].reals[0], 135.0);
    EXPECT_EQ(log[0].reals[1], 162.0);
    // The digit is gone 40 frames after the parameter's 5, at age 45.
    S().mapEffects[300].age = 5 + 40;
    EXPECT_TRUE(DrawLogged(300).empty());
    EXPECT_EQ(S().mapEffects[300].endFlag, 1);
}

TEST_F(ScreenEffectsTest, HyperCutInWaitsWhileTheMenuIsOpen) {
    SystemMenuOpen = 1;
    // Age 80 is already past the end at 75, yet the record stays while the menu is open, so the
    // menu check has to come before the end check.
    Put(300, 3505, 0.0, 0.0, 0.0, 0, 80);
    EXPECT_TRUE(DrawLogged(300).empty());
    EXPECT_EQ(S().mapEffects[300].endFlag, 0);
    SystemMenuOpen = 0;
    S().mapEffects[300].age = 10;
    EXPECT_EQ(DrawLogged(300).size(), 3u);
    S().mapEffects[300].age = 75;
    EXPECT_TRUE(DrawLogged(300).empty());
    EXPECT_EQ(S().mapEffects[300].endFlag, 1);
}

// With every second frame drawn, a one-frame record placed again every
// frame by its object is drawn once per drawn frame.
TEST_F(ScreenEffectsTest, OneFrameRecordsOfAnUndrawnFrameAreEnded) {
    int drawnTimers = 0;
    for (int frame = 0; frame < 8; ++frame) {
        // Frames 0, 2, 4 and 6 are drawn; the odd ones are only updated.
        const bool drawn = frame % 2 == 0;
        // The object places its timer for this frame.
        PlaceMapEffect(session_.get(), 3, 3560, 320, 240, 1.0, 600, 0, false);
        if (drawn) {
            kit::testing::StartDrawLog();
            DrawMapEffect(session_.get(), -1);
            kit::testing::StopDrawLog();
            const auto& log = kit::testing::DrawLog();
            // One timer draws DigitsSmall[10] twice, so the count is halved. A timer left over
            // from the undrawn frame would raise it to 4 and the result to 2.
            drawnTimers = static_cast<int>(std::count_if(log.begin(), log.end(), [](const DrawCall& c) {
                return c.handle == DigitsSmall[10];
            })) / 2;
            EXPECT_EQ(drawnTimers, 1) << frame;
        }
        // Must be set before the update. Drawing is what normally ends a one-frame record; after
        // an undrawn frame the update has to do it, or the record would still be there beside the
        // next one.
        FrameTiming.DrawSkipPrevious = drawn ? 0 : 1;
        UpdateMapEffects(session_.get());
    }
    // With every frame drawn nothing is ended early.
    FrameTiming.DrawSkipPrevious = 0;
    // Type 3550 runs for many frames, so it must outlive both a drawn and an undrawn frame.
    const int slot = PlaceMapEffect(session_.get(), 3, 3550, 0, 0, 0, 5, 0, false);
    UpdateMapEffects(session_.get());
    EXPECT_EQ(S().mapEffects[slot].type, 3550);
    FrameTiming.DrawSkipPrevious = 1;
    UpdateMapEffects(session_.get());
    EXPECT_EQ(S().mapEffects[slot].type, 3550);  // not a one-frame type
    EXPECT_TRUE(IsOneFrameEffectType(3560));
    EXPECT_TRUE(IsOneFrameEffectType(3421));
    EXPECT_FALSE(IsOneFrameEffectType(3422));
}
}  // namespace
