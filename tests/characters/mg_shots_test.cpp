// The enemies' shots: speeds, bursts, pellets, the seed bomb, clouds, the
// needle line, the Uni chain and the sweeping laser.
#include "mg_objects_fixture.h"

using namespace testing_characters;

namespace {
class ShotTest : public MgObjectTest {};
constexpr int kFoeCode = 15;  // an enemy owner slot with nobody in it

TEST_F(ShotTest, SlowStraightShotWaitsSeventeenFramesThenRisesToItsTopSpeed) {
    const int i = Make(15002, kFoeCode, 1.0, 10.5, 10.5, 0.75, 40.5, 10.5, 0.05);
    double x = M(i).x;
    // At age 16 the speed formula still gives 0.006 × 16 - 0.1 = -0.004, so the shot must stand
    // still and not move backwards.
    for (int age = 0; age <= 16; ++age) {
        Run(i);
        EXPECT_DOUBLE_EQ(M(i).x, x) << age;
    }
    Run(i);  // age 17: 0.006 × 17 - 0.1
    EXPECT_NEAR(M(i).x - x, 0.002, 1e-9);
    // The formula reaches 0.05 at age 25, so after 40 more updates the shot is well past the point
    // where the cap takes over.
    for (int k = 0; k < 40; ++k) Run(i);
    x = M(i).x;
    Run(i);
    EXPECT_NEAR(M(i).x - x, 0.05, 1e-9) << "held at targetZ";
}

TEST_F(ShotTest, ShotWhoseBarrierIsClearedBurstsWithoutAHit) {
    // She is half a cell ahead of a shot of power 50, close enough that unhurt hit points say
    // something.
    PlaceHeroine(11.0, 10.5);
    const int i = Make(15001, kFoeCode, 50.0, 10.5, 10.5, 0.75, 40.5, 10.5, 0.1);
    Run(i);
    ASSERT_NE(M(i).type, 0);
    M(i).barrier = 0;
    const int hp = Heroine().hp;
    Run(i);
    EXPECT_EQ(M(i).type, 0);
    EXPECT_EQ(Heroine().hp, hp);
}

TEST_F(ShotTest, BouncingShotTurnsOnceAtAWallAndBurstsAtTheNext) {
    // One wall lies ahead of the shot and one behind its start, so a single turn sends it across
    // the whole gap.
    WallColumn(14);
    WallColumn(6);
    const int i = Make(15003, kFoeCode, 1.0, 10.5, 10.5, 0.75, 40.5, 10.5, 0.2);
    int turnedAt = -1;
    for (int n = 0; n < 200 && M(i).type != 0; ++n) {
        Run(i);
        // Keeps the first update on which work3 is 1, the shot's mark that it has turned.
        if (turnedAt < 0 && M(i).work3 == 1.0) turnedAt = n;
    }
    ASSERT_GE(turnedAt, 0);
    EXPECT_EQ(M(i).type, 0);
    EXPECT_LT(M(i).x, 10.5) << "it burst on the far wall";
}

TEST_F(ShotTest, SteeredShotFollowsItsAimOnlyOnAgesSixToSeventeen) {
    const int i = Make(15021, kFoeCode, 1.0, 10.5, 10.5, 0.75, 30.5, 10.5, 0.75);
    for (int age = 0; age < 30; ++age) {
        const double before = M(i).work1;
        // The target moves every frame, so a shot that follows it must change its heading in
        // work1. Age 0 is left out of both checks below.
        M(i).targetY = 10.5 + age;  // the owner's aim wanders
        Run(i);
        if (age >= 6 && age <= 17) EXPECT_NE(M(i).work1, before) << age;
        else if (age > 0) EXPECT_DOUBLE_EQ(M(i).work1, before) << age;
    }
}

TEST_F(ShotTest, ReleasedSteeredShotBurstsIntoEighteenPellets) {
    const int i = Make(15021, kFoeCode, 5.0, 10.5, 10.5, 0.75, 30.5, 10.5, 0.75);
    Run(i, 3);
    // Clearing held is how the owner lets go of the shot; the next update bursts it.
    M(i).held = 0;
    Run(i);
    EXPECT_EQ(M(i).type, 0);
    ASSERT_EQ(CountType(15022), 18);
    for (int k = 1; k < kMgCount; ++k) {
        if (M(k).type != 15022) continue;
        // A shot of power 5.0 leaves pellets of 2.0 each. Their work2 is set in their own first
        // update, hence the Run before it is checked.
        EXPECT_DOUBLE_EQ(M(k).power, 2.0);
        Run(k);
        EXPECT_GE(M(k).work2, 0.06);
        EXPECT_LT(M(k).work2, 0.103);
    }
}

TEST_F(ShotTest, SteeredShotThatReachesItsLifetimeLeavesNoPellets) {
    const int i = Make(15021, kFoeCode, 1.0, 10.5, 10.5, 0.75, 30.5, 10.5, 0.75);
    // Still held for its whole life, the shot ends quietly after 110 updates; only the release
    // above makes pellets.
    EXPECT_EQ(RunToEnd(i), 110);
    EXPECT_EQ(CountType(15022), 0);
}

TEST_F(ShotTest, SeedBombPassesHerBeforeAgeTwentyAndExplodesOnItsSecondToLastFrame) {
    // She stands in the path at x = 11.3. Getting beyond 11.6 before age 20 therefore means the
    // bomb went through her.
    PlaceHeroine(11.3, 10.5);
    Heroine().z = 0.0;
    const int i = Make(15030, kFoeCode, 1.0, 10.5, 10.5, 0.75, 20.5, 10.5, 0.0);
    Run(i);
    const int lifetime = M(i).lifetime;
    bool passed = false;
    // Starts at 1 for the update already run, so n counts every update from age 0 and ends equal
    // to the lifetime.
    int n = 1;
    while (M(i).type != 0 && n < 1000) {
        Run(i);
        ++n;
        if (M(i).age < 20 && M(i).x > 11.6) passed = true;
    }
    EXPECT_TRUE(passed);
    EXPECT_EQ(n, lifetime) << "the explosion at age lifetime - 1 ends it";
}

TEST_F(ShotTest, PoisonCloudStopsHurtingLateButStillBurstsOnHer) {
    PlaceHeroine(10.9, 10.5);
    const int i = Make(15060, kFoeCode, 30.0, 10.5, 10.5, 0.75, 20.5, 10.5, 0.0);
    Run(i);
    M(i).x = 10.5;
    // Jumps to the late stage instead of running there, after x was put back so that she is 0.4
    // away. The burst still comes, but without damage.
    M(i).age = M(i).lifetime - 44;
    const int hp = Heroine().hp;
    Run(i);
    EXPECT_EQ(M(i).type, 0);
    EXPECT_EQ(Heroine().hp, hp);
}

// Counts the effects lying on the map, so callers clear them before an update to get the length
// drawn in that one frame.
int Segments(MgObjectTest& t, DungeonSession& s) {
    int n = 0;
    for (const MapEffect& e : s.mapEffects) n += e.type == 65110 ? 1 : 0;
    return n;
}

TEST_F(ShotTest, NeedleLineGrowsOneSegmentAFrameAndHitsFirstAtAgeEight) {
    PlaceHeroine(13.5, 10.5);
    const int i = Make(15110, kFoeCode, 20.0, 10.5, 10.5, 0.0, 40.5, 10.5, 0.5);
    const int hp = Heroine().hp;
    for (int age = 0; age <= 12; ++age) {
        ClearEffects();
        Run(i);
        // Age 0 draws nothing, age 3 draws 3 segments, and from age 10 on the line stays at its
        // full 10.
        EXPECT_EQ(Segments(*this, S()), std::min(age, 10)) << age;
        if (age < 8) EXPECT_EQ(Heroine().hp, hp) << age;
        if (age == 8) EXPECT_LT(Heroine().hp, hp);
    }
}

TEST_F(ShotTest, NeedleLineEndsOneSegmentAfterAWall) {
    WallColumn(16);
    // The probe step that meets the wall.
    double px = 10.5, py = 10.5, pz = 0.75;
    // The wall is found with the engine's own movement, walking the same line, so the expected
    // length follows the collision rules and is no fixed number.
    int wallStep = 0;
    for (int k = 1; k <= 10 && !wallStep; ++k) {
        if (MoveAndCollide(&S(), kFoeCode, 0, px, py, pz, true, true, false, 0.0, 2.5, 0.0, 0.0, 0.5) == kMoveWall)
            wallStep = k;
    }
    ASSERT_GT(wallStep, 0);
    // Below 9 the expected length is at most 9, short of the full 10, so the wall and not the
    // maximum must have ended the line.
    ASSERT_LT(wallStep, 9);
    const int i = Make(15110, kFoeCode, 1.0, 10.5, 10.5, 0.0, 40.5, 10.5, 0.5);
    Run(i);
    // At age 10 the line would have its full length if nothing stood in the way.
    M(i).age = 10;
    ClearEffects();
    Run(i);
    EXPECT_EQ(Segments(*this, S()), wallStep + 1) << wallStep;
}

TEST_F(ShotTest, UniBlastSetsOffTheUnisItCatchesTwoFramesApart) {
    PlaceHeroine(40.5, 40.5);
    TestEnemy* a = Foe(11.5, 10.5, 600);
    TestEnemy* b = Foe(10.5, 12.5, 600);
    ASSERT_TRUE(a && b);
    const int i = Make(15100, kFoeCode, 20.0, 10.5, 10.5, 0.5, 0.0, 0.0, 0.0);
    Run(i);
    EXPECT_EQ(M(i).type, 0);
    // The caught enemy is finished at once and drops nothing; its own blast is a new 15100 record
    // with the delay in targetX.
    EXPECT_EQ(a->hp, -10000000);
    EXPECT_EQ(a->dropChoice, 0);
    EXPECT_EQ(b->dropChoice, 0);
    std::vector<double> delays;
    for (const MgRecord& r : S().mgs)
        if (r.type == 15100) delays.push_back(r.targetX);
    // Sorted because the order of the records in the table does not matter here, only the two
    // delays.
    std::sort(delays.begin(), delays.end());
    EXPECT_EQ(delays, (std::vector<double>{2.0, 4.0}));
}

TEST_F(ShotTest, ChainedBlastsSetFurtherUnisOffThreeAndFiveFramesLater) {
    PlaceHeroine(40.5, 40.5);
    ASSERT_TRUE(Foe(11.5, 10.5, 600) && Foe(10.5, 12.5, 600));
    // The 2.0 is the delay of a blast already in a chain, so it goes off on the third update, age
    // 2. Its followers wait 3 and 5 frames, one more each than those of a first blast.
    const int i = Make(15100, 25 + kOwnerClassBoth, 20.0, 10.5, 10.5, 0.5, 2.0, 0.0, 0.0);
    Run(i, 3);
    std::vector<double> delays;
    for (const MgRecord& r : S().mgs)
        if (r.type == 15100) delays.push_back(r.targetX);
    std::sort(delays.begin(), delays.end());
    EXPECT_EQ(delays, (std::vector<double>{3.0, 5.0}));
}

TEST_F(ShotTest, UniBlastHurtsHerThroughHerInvulnerability) {
    PlaceHeroine(11.5, 10.5);
    // This would keep ordinary hits away for the whole test, which runs a single frame.
    Heroine().invulnerable = 100;
    const int hp = Heroine().hp;
    const int i = Make(15100, kFoeCode, 20.0, 10.5, 10.5, 0.5, 0.0, 0.0, 0.0);
    Run(i);
    EXPECT_LT(Heroine().hp, hp);
}

TEST_F(ShotTest, SweepingLaserSpawnsOneRayAFrameSweepingUpwards) {
    const int i = Make(15120, kFoeCode, 1.0, 10.5, 10.5, 4.0, 20.5, 10.5, 0.0);
    for (int age = 0; age < 3; ++age) {
        const int before = CountType(18001);
        Run(i);
        ASSERT_EQ(CountType(18001), before + 1);
    }
    double last = -100.0;
    for (const MgRecord& r : S().mgs) {
        if (r.type != 18001) continue;
        EXPECT_DOUBLE_EQ(r.targetX, 0.0);
        EXPECT_DOUBLE_EQ(r.targetZ, 15.0);
        // Relies on table order: each later ray must lie in a higher record and have a larger
        // angle.
        EXPECT_GT(r.targetY, last);
        last = r.targetY;
    }
    // The sweep starts at -0.35 of a turn and gains 0.425 of a turn over 120 frames. At age 2 that
    // is about -0.3429 turns, or -2.155 radians.
    EXPECT_NEAR(last, 2 * M_PI * (0.425 * 2 / 120.0 - 0.35), 1e-12);
}
}  // namespace
