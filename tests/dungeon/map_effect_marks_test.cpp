// The renderer's frame and the field marks, types 1 … 16.
#include "characters/char_state.h"
#include "dungeon/map_effect_fixture.h"

namespace {
using namespace testing_effects;

class FieldMarksTest : public MapEffectTest {};

TEST_F(FieldMarksTest, BoxOpeningDrawsAtAge139AndEndsAt140) {
    // The last frame of the course; one frame later the record ends undrawn.
    Put(300, 6, kCameraX, kCameraY, 0.0, 0, 139);
    const auto last = DrawLogged(300);
    ASSERT_EQ(last.size(), 1u);
    EXPECT_EQ(last[0].kind, "rotated");
    EXPECT_EQ(last[0].blendMode, 1);
    // In integer arithmetic 139 × 1024 / 140 is 1016, so a strength of 8 remains.
    EXPECT_EQ(last[0].strength, 1024 - 139 * 1024 / 140);
    // Pictures advance every three frames, and 139 / 3 is 46. The opening frames run straight
    // through, then the last ones repeat: (46 - 4) % 3 is 0, which picks picture 1.
    EXPECT_EQ(last[0].handle, ItemboxImages[0][(46 - 4) % 3 + 2 - 1]);
    EXPECT_EQ(S().mapEffects[300].endFlag, 0);
    S().mapEffects[300].age = 140;
    EXPECT_TRUE(DrawLogged(300).empty());
    EXPECT_EQ(S().mapEffects[300].endFlag, 1);
    ExpectStateReset();
}

TEST_F(FieldMarksTest, WarpColumnAtAge32DrawsOnlyRingNine) {
    Put(300, 2, kCameraX, kCameraY, 0.0, 0, 32);
    const auto log = DrawLogged(300);
    // Ring nine is the last to finish, so its single call is all that remains one frame before the
    // end at 33.
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].kind, "quad");
    EXPECT_EQ(log[0].strength, 17);
    EXPECT_EQ(log[0].blendMode, 2);
    EXPECT_EQ(log[0].tint[0], 80);
    EXPECT_EQ(log[0].handle, WorpCircleImages[0]);
    EXPECT_EQ(S().mapEffects[300].endFlag, 0);
    S().mapEffects[300].age = 33;
    EXPECT_TRUE(DrawLogged(300).empty());
    EXPECT_EQ(S().mapEffects[300].endFlag, 1);
    // At age 0 only ring 0 shows, at full strength.
    Put(301, 2, kCameraX, kCameraY, 0.0, 0, 0);
    const auto first = DrawLogged(301);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].strength, 255);
}

TEST_F(FieldMarksTest, TheyEndUndrawnWhenTheirCourseIsOver) {
    struct Case {
        int type, parameter, age;
    };
    // Each parameter and age pair lies at or past the end of its type. Type 11 ends at 18, for
    // example, and type 14 with two outlines ends at 4 × 1 + 40 = 44, because its second outline
    // starts four frames after the first.
    for (const Case c : {Case{3, 0, 0}, Case{11, 0, 18}, Case{1, 0, 0}, Case{4, 0, 0}, Case{5, -3, 0},
                         Case{8, 0, 0}, Case{9, 0, 0}, Case{10, -1, 0}, Case{12, 0, 290}, Case{13, 0, 0},
                         Case{15, -3, 0}, Case{15, -1, 0}, Case{16, 0, 0}, Case{14, 2, 44}}) {
        Put(300, c.type, kCameraX, kCameraY, 0.0, c.parameter, c.age);
        EXPECT_TRUE(DrawLogged(300).empty()) << c.type;
        EXPECT_EQ(S().mapEffects[300].endFlag, 1) << c.type;
        ExpectStateReset();
    }
}

TEST_F(FieldMarksTest, ShrinkingCurtainAt17StillDraws) {
    Put(300, 11, kCameraX, kCameraY, 0.0, 0, 17);
    const auto log = DrawLogged(300);
    // The curtain's 22 triangles; the kit takes those that share an edge in pairs.
    int triangles = 0;
    // A merged pair is logged as one quadShape and counts as two, so the total holds however the
    // kit groups the triangles.
    for (const DrawCall& c : log) triangles += c.kind == "quadShape" ? 2 : 1;
    EXPECT_EQ(triangles, 22);
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log[0].strength, 231);
    // Age 17 is the last drawn frame; the same type at 18 is among the ended cases above.
    EXPECT_EQ(S().mapEffects[300].endFlag, 0);
}

TEST_F(FieldMarksTest, UnlistedTypesDrawNothingAndKeepTheirRecord) {
    // The renderer leaves types it does not know alone: no drawing, no end flag, and the type
    // unchanged. The list includes gaps between the drawn ranges and a negative value.
    for (const int type : {17, 99, 1299, 2999, 5000, 9999, -4}) {
        Put(300, type, kCameraX, kCameraY, 0.0, 10, 3);
        EXPECT_TRUE(DrawLogged(300).empty()) << type;
        EXPECT_EQ(S().mapEffects[300].endFlag, 0) << type;
        EXPECT_EQ(S().mapEffects[300].type, type);
    }
}

TEST_F(FieldMarksTest, OverlayCallVisitsOnlyTheOverlayAndSkipsDelayedRecords) {
    // Slots 5 and 299 lie just outside what the -1 call visits, 300 and 399 are its two ends, and
    // 350 is still waiting for its delay.
    Put(5, 6, kCameraX, kCameraY, 0.0, 0, 10);
    Put(299, 6, kCameraX, kCameraY, 0.0, 0, 10);
    Put(300, 6, kCameraX, kCameraY, 0.0, 0, 10);
    Put(350, 6, kCameraX, kCameraY, 0.0, 0, 10, 5);
    Put(399, 7, kCameraX, kCameraY, 0.0, 0, 10);
    const auto log = DrawLogged(-1);
    ASSERT_EQ(log.size(), 2u);
    // Both records are at age 10, which is picture 3; types 6 and 7 differ in the set they take it
    // from.
    EXPECT_EQ(log[0].handle, ItemboxImages[0][3]);
    EXPECT_EQ(log[1].handle, ItemboxImages[1][3]);
    // Naming a slot reaches records below 300 as well, but a delay still holds, and indices such
    // as 400 and -2 are ignored.
    EXPECT_EQ(DrawLogged(5).size(), 1u);
    EXPECT_TRUE(DrawLogged(350).empty());
    EXPECT_TRUE(DrawLogged(400).empty());
    EXPECT_TRUE(DrawLogged(-2).empty());
    ExpectStateReset();
}

TEST_F(FieldMarksTest, HexagonsFollowTheHeroine) {
    CharState* heroine = S().characters[0];
    ASSERT_NE(heroine, nullptr);
    // She stands one cell to one side of the camera and the record three cells to the other, so
    // the two possible centres cannot be confused.
    heroine->x = kCameraX + 1.0;
    heroine->y = kCameraY;
    heroine->z = 0.0;
    Put(300, 14, kCameraX - 3.0, kCameraY, 0.0, 3, 4);  // outlines 0 and 1 run
    const auto log = DrawLogged(300);
    // Two running outlines of six lines each.
    ASSERT_EQ(log.size(), 12u);
    EXPECT_EQ(CountKind(log, "line"), 12);
    EXPECT_EQ(log[0].tint[1], 255);
    EXPECT_EQ(log[0].tint[0], 40);
    // The first outline is 4 of its 40 frames old, so it has 36/40 of 250 left, which is 225. The
    // second has just begun and is at full strength, as call 6 shows.
    EXPECT_EQ(log[0].strength, static_cast<int>(36 / 40.0 * 250));
    EXPECT_EQ(log[6].strength, 250);
    // Round her, not round the record: her screen point lies right of the centre.
    FieldView.Project(0, 660 + 64, 575, 0.0);
    int minX = 10000, maxX = -10000;
    // Entries 0 and 2 are the x values of a line's two ends; together they give the full width of
    // the hexagons.
    for (const DrawCall& c : log) {
        minX = std::min({minX, c.ints[0], c.ints[2]});
        maxX = std::max({maxX, c.ints[0], c.ints[2]});
    }
    // The tolerance of 4 pixels allows for whole-pixel line ends.
    EXPECT_NEAR((minX + maxX) / 2.0, FieldView.slots[0].x, 4.0);
    // With three outlines the last starts at 8 and runs 40 frames, so 48 is the first age with
    // nothing left.
    S().mapEffects[300].age = 4 * 2 + 40;
    EXPECT_TRUE(DrawLogged(300).empty());
    EXPECT_EQ(S().mapEffects[300].endFlag, 1);
}

TEST_F(FieldMarksTest, BubbleStreamWithLengthZeroParameter) {
    // p = 0: its life is (v mod 3) / 2, at most one frame.
    Put(300, 15, kCameraX, kCameraY, 0.0, 0, 0);
    DrawLogged(300);
    // For remainders 0, 1 and 2 the life comes out as 0, 0 and 1, so the record may or may not
    // have ended after this draw. Both are accepted; what must hold is the neutral draw state.
    EXPECT_LE(S().mapEffects[300].endFlag, 1);
    ExpectStateReset();
}
}  // namespace
