/*
 * Checks how a mover's position, scale and offsets change frame by frame under move commands and
 * repeating patterns. Each test feeds an argument line through the tokenizer into the reader under
 * test, then steps the motion and compares the drawn result with worked values. A running motion
 * leaves the start in x and carries its progress in the offset until the last step snaps x to the
 * target. The command must therefore be read before the first step. Tokens and the scene frame
 * count are shared global state, so no line may be tokenized between filling and reading.
 */
#include "core/game_state.h"
#include "event/ev_mover.h"
#include "event/ev_picture.h"
#include "event/motion_patterns.h"
#include "script/script_tokens.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <vector>

namespace {
// A mover whose visibility the test decides.
class TestMover : public EvMover {
public:
    TestMover() { BeginMotion(); }
    bool IsVisible() const override { return visible; }
    void FinishMotion(bool) override { JumpToTarget(); }
    int GetBaseX() const override { return 320; }
    int GetBaseY() const override { return 240; }
    double GetBaseScale() const override { return 1.0; }
    bool visible = true;
};

// Runs the move command's argument reader on "CMD <args>" from token 1.
void Move(EvMover& m, const char* args, bool relative = false) {
    // The command name fills token 0, which is why the reader starts at token 1. The arguments are
    // x, y, scale, frames and an optional easing word.
    std::string line = std::string("PIC_MOVE ") + args;
    TokenizeLine(line.c_str(), " ");
    SetEvPictureMovePattern(m, 1, relative);
}

void Pattern(EvMover& m, const char* args) {
    std::string line = std::string("PIC_MOVEA ") + args;
    TokenizeLine(line.c_str(), " ");
    SetEvPictureMovePatternA(m, 1);
}

// During a motion x alone is still the start position, so only the sum tells where the mover
// appears.
int DrawnX(const EvMover& m) { return m.x + m.offsetX; }
}  // namespace

TEST(MotionTest, LinearMotionDrawsItsStepsThenSnaps) {
    TestMover m;
    m.x = m.targetX = 0;
    Move(m, "100 N N 10");
    std::vector<int> drawn;
    // Ten frames need eleven steps: the first draws the start at 0, the eleventh draws 100 and
    // ends the motion.
    for (int frame = 0; frame <= 10; ++frame) {
        StepEvMoverMotion(m);
        drawn.push_back(DrawnX(m));
    }
    EXPECT_EQ(drawn, (std::vector<int>{0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100}));
    EXPECT_EQ(m.x, 100);
    EXPECT_EQ(m.offsetX, 0);
    EXPECT_EQ(m.motionLength, 0);
    // One step beyond the end shows that the finished motion adds nothing more.
    StepEvMoverMotion(m);
    EXPECT_EQ(DrawnX(m), 100);
}

TEST(MotionTest, EasingsHalfWay) {
    struct Case {
        const char* word;
        int offset;
    };
    // Six steps reach frame 5 of 10. SIN gives 100 × sin 45° = 70.7, cut to 70. The short words S
    // and C match SIN and COS, and case makes no difference.
    for (const Case& c : {Case{"SIN", 70}, Case{"COS", 50}, Case{"SIN2", 99}, Case{"S", 70}, Case{"C", 50},
                          Case{"LINEARLY", 50}, Case{"sin2", 99}}) {
        TestMover m;
        m.x = m.targetX = 0;
        std::string args = std::string("100 N N 10 ") + c.word;
        Move(m, args.c_str());
        for (int frame = 0; frame <= 5; ++frame) StepEvMoverMotion(m);
        EXPECT_EQ(m.offsetX, c.offset) << c.word;
    }
}

TEST(MotionTest, ScaleMovesGeometricallyAndEndsAtLeastAtAThousandth) {
    TestMover m;
    // Half way from 1 to 4 is 4^0.5 = 2 on a geometric path; an arithmetic one would show 2.5.
    Move(m, "N N 4 10");
    for (int frame = 0; frame <= 5; ++frame) StepEvMoverMotion(m);
    EXPECT_DOUBLE_EQ(m.scale * m.scaleFactor, 2.0);

    TestMover shrink;
    // The fields are set directly, so the negative target reaches the stepping code without
    // passing the argument reader. A fractional power of a negative ratio would be NaN, which is
    // unequal even to itself.
    shrink.targetScale = -1.0;
    shrink.motionLength = 3;
    shrink.motionFrame = 0;
    for (int frame = 0; frame <= 3; ++frame) {
        StepEvMoverMotion(shrink);
        EXPECT_TRUE(shrink.scaleFactor == shrink.scaleFactor) << frame;  // never NaN
    }
    EXPECT_DOUBLE_EQ(shrink.scale, 0.001);
}

TEST(MotionTest, NoMotionNeverSnaps) {
    TestMover m;
    // The target differs from the base x of 320, so an unwanted snap would show as 100. The 70000
    // steps exceed 65536, enough for a 16-bit counter to pass through its whole range.
    m.targetX = 100;
    for (int frame = 0; frame < 70000; ++frame) {
        StepEvMoverMotion(m);
        ASSERT_EQ(DrawnX(m), 320) << frame;
    }
}

TEST(MotionTest, ScaleArgumentsTakeTheWholePartAbsolutelyAndAddRelatively) {
    TestMover m;
    // An absolute 0.5 is cut to 0 and then raised to the floor of 0.001. With zero frames the
    // scale takes its target at once.
    Move(m, "N N 0.5 0");
    EXPECT_DOUBLE_EQ(m.targetScale, 0.001);
    EXPECT_DOUBLE_EQ(m.scale, 0.001);
    TestMover r;
    // A relative scale keeps its fraction and is added to the current one: 1.0 + 0.5 = 1.5.
    Move(r, "0 0 0.5 0", true);
    EXPECT_DOUBLE_EQ(r.targetScale, 1.5);
    EXPECT_DOUBLE_EQ(r.scale, 1.5);
}

TEST(MotionTest, NAndDArguments) {
    EvPicture hidden;
    // The targets differ from the base values, so the results tell which source was used: a hidden
    // picture answers N with the base, a visible one with its target.
    hidden.targetX = 10;
    hidden.targetY = 20;
    hidden.targetScale = 3.0;
    EXPECT_EQ(EvalEvPictureArgX(hidden, "N", false), 320);
    EXPECT_EQ(EvalEvPictureArgY(hidden, "n", false), 240);
    EXPECT_DOUBLE_EQ(EvalEvPictureArgScale(hidden, "N"), 1.0);
    TestMover shown;
    shown.targetX = 10;
    shown.targetY = 20;
    shown.targetScale = 3.0;
    EXPECT_EQ(EvalEvPictureArgX(shown, "N", false), 10);
    EXPECT_EQ(EvalEvPictureArgX(shown, "", false), 10);
    // With the flag set, an empty argument no longer means the target of 10.
    EXPECT_EQ(EvalEvPictureArgX(shown, "", true), 320);
    EXPECT_EQ(EvalEvPictureArgY(shown, "d", false), 240);
    EXPECT_DOUBLE_EQ(EvalEvPictureArgScale(shown, ""), 3.0);
    EXPECT_EQ(EvalEvPictureArgX(shown, "100+5", false), 105);
}

TEST(MotionTest, RelativeMoveWithoutFramesShiftsBothEndsOfARunningMotion) {
    TestMover m;
    m.x = m.targetX = 0;
    Move(m, "100 N N 10");
    // Five steps draw frames 0 to 4, so the next one is frame 5.
    for (int frame = 0; frame < 5; ++frame) StepEvMoverMotion(m);
    Move(m, "7 -3 0 -1", true);
    EXPECT_EQ(m.x, 7);
    EXPECT_EQ(m.targetX, 107);
    EXPECT_EQ(m.y, 237);
    EXPECT_EQ(m.targetY, 237);
    EXPECT_EQ(m.motionLength, 10);  // the motion goes on
    // Frame 5 of 10 is half of the unchanged distance of 100, now counted from 7: 7 + 50 = 57.
    StepEvMoverMotion(m);
    EXPECT_EQ(DrawnX(m), 57);
}

TEST(MotionTest, HopCountsHopsAndEndlessHopsSurviveAJump) {
    TestMover m;
    Pattern(m, "2 HOP");
    int lowest = 0, frames = 0;
    // The bound of 100 keeps a count that fails to run down from hanging the test. Two hops take
    // 30 steps, 15 each, and up is negative y.
    while (m.patternCount != 0 && frames < 100) {
        StepEvMoverMotion(m);
        lowest = std::min(lowest, m.offsetY);
        ++frames;
    }
    EXPECT_EQ(frames, 30);
    EXPECT_EQ(lowest, -35);
    StepEvMoverMotion(m);
    EXPECT_EQ(m.offsetY, 0);

    TestMover endless;
    // A negative count repeats without end, so a jump to the target leaves it running; only a new
    // pattern command stops it. The counted pattern below is ended by the same jump.
    Pattern(endless, "-1 HOP");
    for (int frame = 0; frame < 100; ++frame) StepEvMoverMotion(endless);
    endless.JumpToTarget();
    EXPECT_EQ(endless.pattern, kPatternHop);
    EXPECT_EQ(endless.patternCount, -1);
    Pattern(endless, "");
    EXPECT_EQ(endless.patternCount, 0);
    StepEvMoverMotion(endless);
    EXPECT_EQ(endless.offsetY, 0);

    TestMover counted;
    Pattern(counted, "3 HOP");
    counted.JumpToTarget();
    EXPECT_EQ(counted.patternCount, 0);
    EXPECT_EQ(counted.pattern, kPatternNone);
}

TEST(MotionTest, BlinkVanishesForThirtyFrames) {
    TestMover m;
    Pattern(m, "1 BLINK");
    for (int frame = 0; frame < 70; ++frame) {
        StepEvMoverMotion(m);
        // The step advances the clock before drawing, so the first pass is seen at clock 1.
        const int clock = frame + 1;
        if (clock >= 30 && clock < 60) {
            EXPECT_EQ(m.scaleFactor, 0.0) << clock;
        } else {
            EXPECT_EQ(m.scaleFactor, 1.0) << clock;
        }
    }
    EXPECT_EQ(m.patternCount, 0);
}

TEST(MotionTest, PatternWordsAndUnknownWords) {
    TestMover m;
    Pattern(m, "5 S");
    EXPECT_EQ(m.pattern, kPatternScary);
    Pattern(m, "5 SCARY2");
    EXPECT_EQ(m.pattern, kPatternScary2);
    Pattern(m, "5 c");
    EXPECT_EQ(m.pattern, kPatternCar);
    // An unknown word clears the pattern but still stores its count of 5.
    Pattern(m, "5 WOBBLE");
    EXPECT_EQ(m.pattern, kPatternNone);
    for (int frame = 0; frame < 20; ++frame) StepEvMoverMotion(m);
    EXPECT_EQ(m.patternCount, 5);  // the clock runs, the count never does
    EXPECT_EQ(m.patternClock, 20);
    EXPECT_EQ(m.offsetX, 0);
    EXPECT_EQ(m.offsetY, 0);
    // Cut to 16 bits, 99999 would become -31073, and a negative count means endless.
    Pattern(m, "99999 FLY");
    EXPECT_EQ(m.patternCount, 32767);  // held, not wrapped to a negative count
}

TEST(MotionTest, EveryPatternStaysSmallForAThousandFrames) {
    for (const char* word : {"HOP", "SCARY", "FLY", "CAR", "SCARY2", "ANGER", "LOVELY", "BLINK"}) {
        TestMover m;
        std::string args = std::string("-1 ") + word;
        Pattern(m, args.c_str());
        for (int frame = 0; frame < 1000; ++frame) {
            // The global frame count moves along with the steps and is put back to 0 after the
            // loops, so later tests don't inherit it.
            SceneFrameCount = frame;
            StepEvMoverMotion(m);
            ASSERT_LE(std::abs(m.offsetX), 40) << word;
            ASSERT_LE(std::abs(m.offsetY), 40) << word;
            ASSERT_LE(m.scaleFactor, 1.5) << word;
            // The limit is 16 degrees in radians, about 0.279, with a small allowance for
            // rounding.
            ASSERT_LE(std::abs(m.rotation), 2.0 * 3.1416 * 16 / 360 + 1e-9) << word;
        }
    }
    SceneFrameCount = 0;
}

TEST(MotionTest, FrameCountsAreHeldToTheSignedRange) {
    TestMover m;
    // As a signed 16-bit number 40000 would turn into -25536, so the length is held at 32767
    // instead.
    Move(m, "0 0 1 40000");
    EXPECT_EQ(m.motionLength, 32767);
    Move(m, "99999999999 0 1 0");
    EXPECT_EQ(m.targetX, INT_MAX);
}
