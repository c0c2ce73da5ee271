// The element-coloured blocks, types 100 … 1298.
#include "characters/mg_record.h"
#include "dungeon/map_effect_fixture.h"

namespace {
using namespace testing_effects;

class ElementBlocksTest : public MapEffectTest {};

TEST_F(ElementBlocksTest, DarkRingIsSubtractiveInElementTwoAndEndsAt18) {
    Put(300, 1012, kCameraX, kCameraY, 0.0, 40, 5);
    const auto log = DrawLogged(300);
    ASSERT_FALSE(log.empty());
    for (const DrawCall& c : log) {
        EXPECT_EQ(c.blendMode, 3);
        EXPECT_EQ(c.tint[0], 240);
        EXPECT_EQ(c.tint[1], 100);
        EXPECT_EQ(c.tint[2], 0);
        // At age 5 the formula gives 13/18 × 800, about 577, so the cap of 255 applies; the fall
        // only becomes visible from age 13.
        EXPECT_EQ(c.strength, static_cast<int>((1 - 5 / 18.0) * 800 > 255 ? 255 : (1 - 5 / 18.0) * 800));
    }
    Put(301, 1002, kCameraX, kCameraY, 0.0, 40, 5);
    const auto light = DrawLogged(301);
    // Checked before indexing, and it ties the two types together: 1002 and 1012 make the same
    // number of calls and differ in blending.
    ASSERT_EQ(light.size(), log.size());  // the same ring, added
    EXPECT_EQ(light[0].blendMode, 2);
    S().mapEffects[300].age = 17;
    EXPECT_FALSE(DrawLogged(300).empty());
    // The parameter of 40 does not lengthen the life: the ring still draws at 17 and is gone at
    // 18.
    S().mapEffects[300].age = 18;
    EXPECT_TRUE(DrawLogged(300).empty());
    EXPECT_EQ(S().mapEffects[300].endFlag, 1);
    ExpectStateReset();
}

TEST_F(ElementBlocksTest, UnitsNineDrawsNothingAndLivesOn) {
    // A last digit of 9 selects no drawing. The record must not be ended either, so the flag is
    // checked along with the empty log.
    for (const int type : {109, 129, 139, 409, 709, 819, 1009, 1299}) {
        Put(300, type, kCameraX, kCameraY, 0.0, 30, 3);
        const auto log = DrawLogged(300);
        if (type == 709) {
            EXPECT_FALSE(log.empty());  // the slanted hit is its own type
            continue;
        }
        EXPECT_TRUE(log.empty()) << type;
        EXPECT_EQ(S().mapEffects[300].endFlag, 0) << type;
    }
}

TEST_F(ElementBlocksTest, GlowStreamWaitsWhileTheFieldFades) {
    Put(300, 400, kCameraX, kCameraY, 0.0, 5, 0);
    // Below 255 the stream draws nothing, yet it must not be ended for that reason.
    FieldFadeLevel = 200;
    for (int age = 0; age < 100; age += 10) {
        S().mapEffects[300].age = age;
        EXPECT_TRUE(DrawLogged(300).empty());
        EXPECT_EQ(S().mapEffects[300].endFlag, 0);
    }
    FieldFadeLevel = 255;
    S().mapEffects[300].age = 20;
    const auto log = DrawLogged(300);
    // Glows start ten frames apart, so at age 20 the third has just begun.
    EXPECT_EQ(log.size(), 3u);  // glows 0, 1 and 2 are running
    EXPECT_EQ(log[0].blendMode, 2);
    EXPECT_EQ(log[0].strength, 255);  // (60 - 20) × 512 / 60 clamped
    EXPECT_EQ(log[2].tint[0], 170);   // element 0
    // The parameter of 5 makes glow 4 the last. It starts at 40 and runs 60 frames, so at 101
    // nothing is left.
    S().mapEffects[300].age = 4 * 10 + 61;
    EXPECT_TRUE(DrawLogged(300).empty());
    EXPECT_EQ(S().mapEffects[300].endFlag, 1);
}

TEST_F(ElementBlocksTest, LengthZeroEndsInTheFirstFrame) {
    for (const int type : {700, 100, 120, 160, 200, 220, 260, 320, 1020, 1200, 1220, 1240}) {
        // Parameter and age are both 0, so the course is over before anything is drawn. The record
        // has to be ended in that same call and the draw state left neutral.
        Put(300, type, kCameraX, kCameraY, 0.0, 0, 0);
        EXPECT_TRUE(DrawLogged(300).empty()) << type;
        EXPECT_EQ(S().mapEffects[300].endFlag, 1) << type;
        ExpectStateReset();
    }
}

TEST_F(ElementBlocksTest, FixedLengths) {
    struct Case {
        int type, length;
    };
    for (const Case c : {Case{300, 25}, Case{361, 22}, Case{370, 22}, Case{380, 40}, Case{505, 4}, Case{600, 40},
                         Case{625, 24}, Case{642, 12}, Case{709, 10}, Case{760, 40}, Case{1003, 18}}) {
        // The parameter stays 5 while the lengths run from 4 to 40, which shows that these lengths
        // belong to the type. Age length - 1 is the last drawn frame, and age length ends the
        // record.
        Put(300, c.type, kCameraX, kCameraY, 2.0, 5, c.length - 1);
        EXPECT_FALSE(DrawLogged(300).empty()) << c.type;
        EXPECT_EQ(S().mapEffects[300].endFlag, 0) << c.type;
        S().mapEffects[300].age = c.length;
        EXPECT_TRUE(DrawLogged(300).empty()) << c.type;
        EXPECT_EQ(S().mapEffects[300].endFlag, 1) << c.type;
    }
}

TEST_F(ElementBlocksTest, HitBurstMultipliesThenAddsSparks) {
    Put(300, 703, kCameraX, kCameraY, 0.0, 20, 2);
    const auto log = DrawLogged(300);
    // An assertion rather than an expectation, since the lines below index up to call 8.
    ASSERT_EQ(log.size(), 24u);
    EXPECT_EQ(log[0].blendMode, 11);
    EXPECT_EQ(log[0].tint[0], 230);
    EXPECT_EQ(log[0].tint[1], 50);
    EXPECT_EQ(log[8].blendMode, 2);
    EXPECT_EQ(log[8].tint[0], 170);  // MapElementIndexA(2) = 0: element colour 0
}

TEST_F(ElementBlocksTest, MagicObjectMarksNeedALiveObjectInRange) {
    // Here the parameter is an index into the session's mgs. Zero, negative values, 128 and beyond
    // must end the record without drawing.
    for (const int index : {0, -1, 128, 100000}) {
        Put(300, 1260, kCameraX, kCameraY, 0.0, index, 0);
        EXPECT_TRUE(DrawLogged(300).empty()) << index;
        EXPECT_EQ(S().mapEffects[300].endFlag, 1);
    }
    S().mgs[5].type = 4000;
    // Age 3 lies within the lifetime of 20, so the object counts as running.
    S().mgs[5].age = 3;
    S().mgs[5].lifetime = 20;
    Put(300, 1281, kCameraX, kCameraY, 0.0, 5, 0);
    EXPECT_EQ(DrawLogged(300).size(), 7u);
    // Drawn and ended in the same call: the mark lasts one frame and has to be placed again for
    // the next.
    EXPECT_EQ(S().mapEffects[300].endFlag, 1);
    EXPECT_TRUE(IsOneFrameEffectType(1281));
    EXPECT_FALSE(IsOneFrameEffectType(1289));
    EXPECT_FALSE(IsOneFrameEffectType(1000));
}

TEST_F(ElementBlocksTest, CountsAreHeldTo512) {
    Put(300, 303, kCameraX, kCameraY, 0.0, 100000, 0);
    // The parameter drives the number of pictures, so without a cap two billion would stall the
    // frame. Only the upper bound is checked, not an exact count.
    EXPECT_LE(DrawLogged(300).size(), 512u);
    Put(300, 803, kCameraX, kCameraY, 0.0, 2000000000, 0);
    EXPECT_LE(DrawLogged(300).size(), 512u);
}
}  // namespace
