// The heroine's sprite parts and their drawing, read from the parts and the
// draw-call log.
#include "char_fixture.h"

#include "characters/character_sprite.h"
#include "core/player_sprites.h"
#include "kit/testing.h"

#include <vector>

namespace {
using kit::testing::DrawCall;

class CharacterSpriteTest : public testing_characters::CharTest {
protected:
    void SetUp() override {
        CharTest::SetUp();
        // Handle = 100000 × table + 100 × row + frame, so each picture names
        // its own place.
        PlayerSpriteHandleSet& t = PlayerSpriteHandles;
        // The row and frame counts must match the array's own, or the handles name the wrong
        // place. Example: normal[4][0] gets 100000 × 1 + 100 × 4 + 0 = 100400.
        Fill(&t.normal[0][0], 8, 4, 1);
        Fill(&t.legNormal[0][0], 8, 2, 2);
        Fill(&t.run[0][0], 8, 12, 3);
        Fill(&t.legRun[0][0], 8, 12, 4);
        Fill(&t.ko[0], 1, 18, 5);
        Fill(&t.wait0[0], 1, 3, 6);
        Fill(&t.rod[0], 1, 7, 7);
        Fill(&t.crouch[0][0], 8, 7, 8);
        Fill(&t.damage[0][0], 8, 2, 9);
        PlayerStatBlock.SpeedFactor = 1.0;
        PlayFrame = 0;
    }
    void TearDown() override {
        // The handle tables are global, so the made-up numbers must not stay for other tests.
        ResetPlayerSpriteHandles();
        CharTest::TearDown();
    }
    // Walks the two-dimensional table as one flat run, row after row; frames must stay below 100
    // so that frame and row digits do not mix.
    static void Fill(int* p, int rows, int frames, int table) {
        for (int r = 0; r < rows; ++r)
            for (int f = 0; f < frames; ++f) p[r * frames + f] = 100000 * table + 100 * r + f;
    }
    static std::vector<DrawCall> Log(int heroine, Player* who, int action, int hand, int d, int flag, int* out = nullptr) {
        kit::testing::StartDrawLog();
        // The action and pose go in by pointer and the code can be rewritten, as the idle counter
        // is, so local copies are handed over. The strength is fixed at 240, which the tests
        // compare against.
        int code = action, pose = hand;
        DrawCharacterSprite(heroine, nullptr, who, &code, &pose, d, 240, flag, out, 320, 240, 1.0);
        kit::testing::StopDrawLog();
        return kit::testing::DrawLog();
    }
};

TEST_F(CharacterSpriteTest, DirectionsOfFacings) {
    // The expected values fit a facing counted in whole turns, with eight directions and 0.0 at
    // direction 4. A quarter turn is two steps, so 0.25 gives 6. 0.4375 is 3.5 steps, halfway
    // between 7 and 0, and goes to 0.
    EXPECT_EQ(HeroineDirection(0.4375), 0);
    EXPECT_EQ(HeroineDirection(0.0), 4);
    EXPECT_EQ(HeroineDirection(-0.25), 2);
    EXPECT_EQ(HeroineDirection(0.25), 6);
    // These facings are one whole turn apart, so they must agree.
    EXPECT_EQ(HeroineDirection(-0.9), HeroineDirection(0.1));
    EXPECT_EQ(HeroineDirection(-1.0), 4);
    EXPECT_EQ(HeroineDirection(-0.5), 0);
}

TEST_F(CharacterSpriteTest, HeroineZeroMirrorsHerWestPicturesFacingEast) {
    SpritePart parts[kHeroinePartCount];
    int code = 0;
    // For d 4 heroine 0 takes row 0 and mirrors it, while heroine 1 below has a picture of her own
    // in row 4.
    ASSERT_TRUE(BuildHeroineParts(0, &code, 0, 4, parts));
    EXPECT_EQ(parts[2].image, 100000 * 1 + 0);  // normal[0][0]
    EXPECT_EQ(parts[2].mirror, 1);
    EXPECT_EQ(parts[1].image, 200000);  // leg_normal[0][0]
    EXPECT_EQ(parts[1].mirror, 1);
    EXPECT_EQ(parts[0].image, -1);  // no held item
    code = 0;
    ASSERT_TRUE(BuildHeroineParts(1, &code, 0, 4, parts));
    EXPECT_EQ(parts[2].image, 100000 + 400);  // her own east picture
    EXPECT_EQ(parts[2].mirror, 0);
    EXPECT_EQ(parts[2].pivotX, 45);
    EXPECT_EQ(parts[2].pivotY, 74);
    EXPECT_EQ(parts[1].image, 200000 + 400);
    EXPECT_EQ(parts[0].image, 700002);  // the rod behind her for d 4 … 7
    // The rod's other part stays empty: for this direction it is drawn behind the body, in
    // parts[0], and not in front.
    EXPECT_EQ(parts[3].image, -1);
}

TEST_F(CharacterSpriteTest, LongIdleCounterIsRewound) {
    SpritePart parts[kHeroinePartCount];
    // The idle flag 0x100000 must survive while the counter below it drops from 2400 to 27. The
    // picture is then wait0[1], handle 600001.
    int code = 0x100000 + 2400;
    ASSERT_TRUE(BuildHeroineParts(1, &code, 0, 6, parts));
    EXPECT_EQ(code, 0x100000 + 27);
    EXPECT_EQ(parts[2].image, 600001);
}

TEST_F(CharacterSpriteTest, RunningHeroineShowsLegsAndBodyOfTheFrame) {
    SpritePart parts[kHeroinePartCount];
    int code = 0x10000 + 7;  // length 15 div 6 = 2: index 3
    // Index 3 comes from 7 div 2, and legs and body must use the same one, each from its own
    // table, in row 2 for d 2.
    ASSERT_TRUE(BuildHeroineParts(1, &code, 0, 2, parts));
    EXPECT_EQ(parts[2].image, 300000 + 200 + 3);
    EXPECT_EQ(parts[1].image, 400000 + 200 + 3);
}

TEST_F(CharacterSpriteTest, HiddenPoseDrawsNothing) {
    // Both start at 5 so that the -1 values prove they were written even though nothing was drawn.
    int out[2] = {5, 5};
    EXPECT_TRUE(Log(1, &Heroine(), 0x99000, 0, 0, 0, out).empty());
    EXPECT_EQ(out[0], -1);
    EXPECT_EQ(out[1], -1);
}

TEST_F(CharacterSpriteTest, AtZeroHpNoHeldItemIsDrawn) {
    Player& h = Heroine();
    h.hp = 100;
    const auto alive = Log(1, &h, 0, 0, 4, 0);
    h.hp = 0;
    const auto down = Log(1, &h, 0, 0, 4, 0);
    // Counts draws from table 7, the rod, by the leading digit of the handle. The count while
    // alive guards against a pass where the rod was never drawn at all.
    auto rods = [](const std::vector<DrawCall>& log) {
        int n = 0;
        for (const DrawCall& c : log) n += c.handle / 100000 == 7;
        return n;
    };
    EXPECT_GE(rods(alive), 1);
    EXPECT_EQ(rods(down), 0);
}

TEST_F(CharacterSpriteTest, ReflectionIsAThirdOfTheAlphaAndFlipped) {
    // The last argument turns the reflection on. The strength falls from 240 to 240 / 3 = 80.
    const auto log = Log(1, nullptr, 0, 0, 4, 1);
    bool body = false;
    for (const DrawCall& c : log) {
        if (c.handle != 100400) continue;
        body = true;
        EXPECT_EQ(c.strength, 80);
        EXPECT_EQ(c.kind, "rotatedAbout");
        EXPECT_EQ(c.ints[0], 1);  // mirrored
        EXPECT_DOUBLE_EQ(c.reals[5], -3.14159265358979323846);
    }
    // Without this flag the loop would pass when the body picture, normal[4][0], was not drawn at
    // all.
    EXPECT_TRUE(body);
}

TEST_F(CharacterSpriteTest, WithoutACharacterAllFourPartsAreDrawn) {
    // The loading view's run: legs, body and the rod's two parts for d 0.
    int out[2] = {-1, -1};
    const auto log = Log(1, nullptr, 0x10000, 0, 0, 0, out);
    ASSERT_EQ(log.size(), 4u);
    for (const DrawCall& c : log) EXPECT_EQ(c.strength, 240);
    // out receives the leg picture first, legRun[0][0], and then the body picture, run[0][0].
    EXPECT_EQ(out[0], 400000);
    EXPECT_EQ(out[1], 300000);
}
}  // namespace
