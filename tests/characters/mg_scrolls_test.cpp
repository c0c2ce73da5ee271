/*
 * Steps scroll records through their wind-up and checks the frame on which they release and what
 * they place. Own makes a record for the heroine, while Make takes an explicit owner code, which
 * lets the same scroll be tried for an enemy. Results are read back from the object table with
 * Count and Find, from the map effects with Effects and from the sound requests. The first step is
 * age 0, so a release at age 22 happens on the twenty-third step.
 */
#include "spell_fixture.h"

#include "core/sound_names.h"

using namespace testing_characters;

namespace {
class ScrollTest : public SpellTest {};

TEST_F(ScrollTest, FireballScrollReleasesAtAge22TowardHerAim) {
    Player& h = Heroine();
    const int i = Own(2000, h.x + 5, h.y, h.z);
    Step(i);
    EXPECT_EQ(R(i).lifetime, 86);
    EXPECT_GE(h.AnimCounter, 0x1000);
    // Ages 1 to 21 pass here without a ball; the next step is age 22.
    Steps(i, 21);
    EXPECT_EQ(Count(4000), 0);
    h.MoveAngle = 0.25;  // she aims elsewhere on the frame of the release
    Step(i);
    const int ball = Find(4000);
    ASSERT_GT(ball, 0);
    // The target comes from her aim at the moment of release, not from the point given when the
    // scroll was made.
    EXPECT_NEAR(R(ball).targetX, h.GetAimX(0.0), 1e-9);
    EXPECT_NEAR(R(ball).targetY, h.GetAimY(0.0), 1e-9);
    EXPECT_EQ(R(i).usePending, 0);
    EXPECT_EQ(R(i).held, 0);
    const int up = Own(2010, h.x + 5, h.y, h.z);
    Step(up);
    EXPECT_EQ(R(up).lifetime, 60);
}

TEST_F(ScrollTest, EnemyScrollPaysNothingAndRaisesNoPose) {
    Player& h = Heroine();
    Foe(10, 35.5, 30.5);
    h.AnimCounter = 0;
    const int i = Make(2000, 10, 35.5, 30.5, 0.5, 30.5, 30.5, 0.5);
    // Twenty-three steps reach age 22, the same release frame as hers. The ball appears, but her
    // animation counter stays untouched.
    Steps(i, 23);
    EXPECT_EQ(h.AnimCounter, 0);
    EXPECT_EQ(Count(4000), 1);
}

TEST_F(ScrollTest, PrologueTrailOnlyOnDrawnFrames) {
    // Ages 0 and 2 would be due for a trail effect, so the zero count on them comes from the
    // skipped drawing.
    FrameTiming.DrawSkipPrevious = 1;
    const int i = Own(2000, 40, 30.5, 0.5);
    for (int k = 0; k < 4; ++k) {
        Step(i);
        EXPECT_EQ(Effects(21000), 0) << k << " " << int(FrameTiming.DrawSkipPrevious);
    }
    FrameTiming.DrawSkipPrevious = 0;
    Step(i);  // age 4
    EXPECT_EQ(Effects(21000), 1);
    Step(i);  // odd ages place none
    EXPECT_EQ(Effects(21000), 1);
}

TEST_F(ScrollTest, QuakeChainPlacesTwelveQuakesAndGoes) {
    // The whole chain is laid in a single step: the record frees itself and leaves 12 others
    // behind.
    const int i = Own(2328, 45, 30.5, 0);
    Step(i);
    EXPECT_EQ(R(i).type, 0);
    EXPECT_EQ(Count(18000), 12);
}

TEST_F(ScrollTest, ThunderBladesFanAboutTheAim) {
    Player& h = Heroine();
    const int i = Own(2230, h.x + 5, h.y, h.z);
    std::vector<double> turns;
    for (int age = 0; age <= 26; ++age) {
        const int before = Count(4249);
        Step(i);
        if (Count(4249) > before) {
            int blade = -1;
            for (int k = 1; k < kMgCount; ++k) {
                if (R(k).type == 4249 && R(k).age == 0) blade = k;
            }
            ASSERT_GT(blade, 0);
            // The direction is kept as a fraction of a full turn, with 0 along +x; 0.22 is about
            // 79 degrees to either side.
            turns.push_back(std::atan2(R(blade).targetY - R(blade).y, R(blade).targetX - R(blade).x) / (2 * M_PI));
            // The use stays pending through the first two blades and ends with the third, at age
            // 26.
            EXPECT_EQ(R(i).usePending, age == 26 ? 0 : 1) << age;
        }
    }
    ASSERT_EQ(turns.size(), 3u);
    EXPECT_NEAR(turns[0], -0.22, 1e-6);
    EXPECT_NEAR(turns[1], 0.0, 1e-6);
    EXPECT_NEAR(turns[2], 0.22, 1e-6);
}

TEST_F(ScrollTest, TargetedBurstScatter) {
    Player& h = Heroine();
    for (int distance : {1, 5}) {
        // The scatter grows with distance, but less than in proportion: five times the range gives
        // 1.98, not 5 × 0.594 = 2.97.
        const double limit = distance == 1 ? 0.594 : 1.98;
        for (int k = 0; k < 200; ++k) {
            const int i = Make(2120, 0x10000, h.x, h.y, 0.0, h.x + distance, h.y, 0.0);
            R(i).held = 0;
            R(i).followOwner = 0;
            Step(i);
            EXPECT_LE(std::hypot(R(i).targetX - (h.x + distance), R(i).targetY - h.y), limit + 1e-9);
            RemoveMg(&S(), i);
        }
    }
}

TEST_F(ScrollTest, WhiteRayFiresAtAge95AndStopsAtTheFirstWall) {
    Player& h = Heroine();
    // The wall spans every row, so the ray cannot pass beside it on its way to a target 10 cells
    // off.
    for (int y = 0; y < 60; ++y) Wall(36, y);
    const int i = Own(2400, h.x + 10, h.y, h.z);
    for (int age = 0; age < 95; ++age) Step(i);
    // Cleared after ages 0 to 94, so the one request counted below belongs to age 95.
    ClearRequests();
    Step(i);
    EXPECT_EQ(Requests("mg_whitearrowshot"), 1);
    // The record's target has been pulled back from the aimed point to just before the wall column
    // at x = 36.
    EXPECT_LT(R(i).targetX, 36.0);
    EXPECT_GT(R(i).targetX, 34.0);
}
}  // namespace
