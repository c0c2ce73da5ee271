// What the heroine's items release: the bomb cake, tear shots, the drain
// burst and its orbs, rainbow strikes, and the item-use objects.
#include "characters/bosses.h"
#include "characters/weapons.h"
#include "core/input_state.h"
#include "event/event_globals.h"
#include "mg_objects_fixture.h"

#include <cstring>

using namespace testing_characters;

namespace {
// Each test spawns one item object with Make, steps it with Run or RunToEnd, and checks its
// record, the enemies, the heroine or the effects left on the map. A type of 0 means the object
// has ended. Tests that compare a damage number set exactDamage first, and some write age, barrier
// or the work fields by hand to reach a late stage without playing through the earlier ones.
class ItemObjectTest : public MgObjectTest {};

TEST_F(ItemObjectTest, BombCakeBouncesThriceRestsAndExplodesHundredThirtyFramesLater) {
    const int i = Make(8000, 0, 1.0, 10.5, 10.5, 1.15, 14.5, 10.5, 0.4);
    int third = -1, n = 0;
    while (M(i).type != 0 && n < 1000) {
        Run(i);
        ++n;
        // The cake uses targetX as its bounce count once it is running, although it was spawned
        // with 14.5 there. It can therefore be read as a count only after a Run.
        if (third < 0 && M(i).targetX >= 3.0) third = n;
    }
    ASSERT_GT(third, 0);
    EXPECT_EQ(n - third, 129) << "the bounce's frame is the first of the 130";
}

TEST_F(ItemObjectTest, BombCakeOffAWallKeepsFourTenthsOfItsHorizontalSpeed) {
    WallColumn(11);
    const int i = Make(8000, 0, 1.0, 10.5, 10.5, 0.75, 14.5, 10.5, 0.75);
    double before = 0.0;
    for (int n = 0; n < 20 && std::fabs(M(i).direction) < 0.25; ++n) {
        // Angles are in turns: work2 is the pitch and work3 the speed, so this product is the
        // horizontal part. The loop ends on the frame that flips direction from about 0 to 0.5,
        // which leaves before holding the speed just ahead of the wall.
        before = M(i).work3 * std::cos(2 * M_PI * M(i).work2);
        Run(i);
    }
    const double after = M(i).work3 * std::cos(2 * M_PI * M(i).work2);
    EXPECT_NEAR(std::fabs(M(i).direction), 0.5, 1e-9);
    EXPECT_NEAR(after, 0.4 * before, 1e-6);
}

TEST_F(ItemObjectTest, EnemyBulletNearACakeSetsItOffNextFrameButHerOwnDoNot) {
    const int i = Make(8000, 0, 1.0, 10.5, 10.5, 0.0, 10.5, 10.5, 0.0);
    Run(i);
    // Owner 0 is the heroine, so this overlap must leave the cake alone; the later call with 15
    // stands for an enemy. The result shows only after the cake's own next Run.
    CollideWithBarrierMgs(&S(), 0, M(i).x, M(i).y, M(i).z, 1.0, 0.3);
    Run(i);
    EXPECT_NE(M(i).type, 0);
    CollideWithBarrierMgs(&S(), 15, M(i).x + 0.3, M(i).y, M(i).z, 1.0, 0.3);
    Run(i);
    EXPECT_EQ(M(i).type, 0);
}

TEST_F(ItemObjectTest, CakeExplosionHandsEnemiesSixHundredAndHurtsHerToo) {
    g_testEnemyKind.exactDamage = true;
    TestEnemy* e = Foe(11.5, 10.5);
    ASSERT_TRUE(e);
    PlaceHeroine(9.5, 10.5);
    const int hp = Heroine().hp;
    const int i = Make(8000, 0, 1.0, 10.5, 10.5, 0.75, 12.5, 10.5, 0.75);
    RunToEnd(i, 100);
    EXPECT_EQ(e->hitsTaken, 1);
    EXPECT_EQ(e->lastDamage, 600);
    EXPECT_EQ(e->lastInflict, StatusInflictRecordAt(6));
    EXPECT_LT(Heroine().hp, hp);
}

TEST_F(ItemObjectTest, TearShotPassesThroughCharactersAndEndsOnAWall) {
    g_testEnemyKind.exactDamage = true;
    WallColumn(22);
    TestEnemy* a = Foe(13.5, 10.5);
    TestEnemy* b = Foe(16.5, 10.5);
    ASSERT_TRUE(a && b);
    const int i = Make(5004, 0, 1.0, 10.5, 10.5, 0.75, 30.5, 10.5, 0.75);
    const int n = RunToEnd(i);
    // Ending in under 20 frames shows that the wall at 22 stopped the shot, since in the open it
    // may last the full twenty.
    EXPECT_LT(n, 20);
    EXPECT_EQ(a->hitsTaken, 1);
    EXPECT_EQ(b->hitsTaken, 1);
    EXPECT_EQ(a->lastDamage, 10);
}

TEST_F(ItemObjectTest, TearShotInTheOpenEndsAfterTwentyFrames) {
    const int i = Make(5004, 0, 1.0, 5.5, 10.5, 0.75, 6.5, 10.5, 0.75);
    M(i).targetX = 5.6;  // barely moving: nothing to meet
    EXPECT_LE(RunToEnd(i), 20);
}

TEST_F(ItemObjectTest, DrainBurstSendsALifeOrbThatHealsItsOwner) {
    g_testEnemyKind.exactDamage = true;
    TestEnemy* e = Foe(14.5, 10.5);
    ASSERT_TRUE(e);
    PlaceHeroine(10.5, 10.5);
    Heroine().hp = 500;
    const int i = Make(5016, 0, 50.0, 12.5, 10.5, 0.75, 17.0, 0.0, 0.0);
    Run(i);
    EXPECT_EQ(M(i).type, 0);
    EXPECT_EQ(e->lastDamage, 50);
    const int orb = FirstOf(5017);
    ASSERT_GT(orb, 0);
    // The burst's 50 goes whole to the enemy while the orb carries 20, two fifths of it. The burst
    // has already ended, so it is the orb's arrival that lifts her hp from 500 to 520.
    EXPECT_DOUBLE_EQ(M(orb).power, 20.0);
    RunToEnd(orb, 450);
    EXPECT_EQ(Heroine().hp, 520);
}

TEST_F(ItemObjectTest, LifeOrbWhoseOwnerSlotEmptiesEnds) {
    const int orb = Make(5017, 15, 20.0, 12.5, 10.5, 0.75, 10.5, 10.5, 0.75);
    Run(orb);
    EXPECT_EQ(M(orb).type, 0);
}

TEST_F(ItemObjectTest, RainbowStrikeOnABossHandsNothingAndKeepsItsDrop) {
    g_testEnemyKind.exactDamage = true;
    TestEnemy* boss = Foe(10.5, 10.5);
    ASSERT_TRUE(boss);
    // Being listed in bossSlots is what makes this enemy a boss to the strike. The hit is still
    // delivered, but with 0 damage and with dropChoice left at -1, where an ordinary enemy gets 0.
    S().bossTable.bossSlots[0] = boss->id;
    const int i = Make(5070, 0, 1.0, 10.5, 10.5, 24.0, 10.5, 10.5, 0.0);
    Run(i);
    EXPECT_EQ(boss->hitsTaken, 1);
    EXPECT_EQ(boss->lastDamage, 0);
    EXPECT_EQ(boss->dropChoice, -1);
}

TEST_F(ItemObjectTest, RainbowStrikeOnAnOrdinaryEnemyHandsItsPowerAndDropsNothing) {
    g_testEnemyKind.exactDamage = true;
    TestEnemy* e = Foe(10.5, 10.5);
    ASSERT_TRUE(e);
    const int i = Make(5070, 0, 2.0, 10.5, 10.5, 24.0, 10.5, 10.5, 0.0);
    Run(i);
    EXPECT_EQ(e->lastDamage, 980);
    EXPECT_EQ(e->dropChoice, 0);
    EXPECT_NE(M(i).type, 0);
    EXPECT_TRUE(FindEffect(10140));
}

TEST_F(ItemObjectTest, RainbowStrikeOffTheCameraSquareIsRemovedUndrawn) {
    const int i = Make(5070, 0, 1.0, 30.5, 10.5, 24.0, 28.0, 10.5, 0.0);
    Run(i);
    EXPECT_EQ(M(i).type, 0);
    // Effect 10140 appears when a strike goes ahead, so finding none shows that the removal came
    // before any drawing.
    EXPECT_FALSE(FindEffect(10140));
}

TEST_F(ItemObjectTest, StunBombThrownWhileHerStateIsNegativeExplodesAtOnce) {
    Heroine().state = -5;
    const int i = Make(8002, 0, 1.0, 10.5, 10.5, 1.15, 14.5, 10.5, 0.4);
    Run(i);
    EXPECT_EQ(M(i).type, 0);
}

TEST_F(ItemObjectTest, StunBombMissesHerLookingAwayAndHitsAnEnemyBehindAWallOnce) {
    g_testEnemyKind.exactDamage = true;
    WallColumn(14);
    TestEnemy* e = Foe(16.5, 10.5);
    ASSERT_TRUE(e);
    PlaceHeroine(8.5, 10.5);
    // Facing is in turns, so 0.5 looks toward lower x while the bomb lies at higher x. The
    // companion case uses 0.1, which is 36 degrees off the bomb's direction and still counts as
    // facing it.
    Heroine().BodyFacing = 0.5;  // away from the bomb
    const int i = Make(8002, 0, 3.0, 10.5, 10.5, 0.0, 10.5, 10.5, 0.0);
    Run(i);
    // One Run lets the bomb start up; zeroing barrier by hand then makes the next update explode
    // it without waiting out its flight.
    M(i).barrier = 0;
    const int hp = Heroine().hp;
    Run(i);
    EXPECT_EQ(M(i).type, 0);
    EXPECT_EQ(Heroine().hp, hp);
    EXPECT_EQ(e->hitsTaken, 1);
    EXPECT_EQ(e->lastDamage, 6);
    EXPECT_EQ(e->lastInflict, StatusInflictRecordAt(41));
}

TEST_F(ItemObjectTest, StunBombHitsHerWhenSheFacesIt) {
    PlaceHeroine(8.5, 10.5);
    Heroine().BodyFacing = 0.1;
    const int i = Make(8002, 0, 3.0, 10.5, 10.5, 0.0, 10.5, 10.5, 0.0);
    Run(i);
    M(i).barrier = 0;
    const int hp = Heroine().hp;
    Run(i);
    EXPECT_LT(Heroine().hp, hp);
}

TEST_F(ItemObjectTest, LauncherReleasesTearShotsOnItsFiveAges) {
    const int i = Make(8004, 0, 1.0, 10.5, 10.5, 1.15, 20.5, 10.5, 1.15);
    std::vector<int> ages;
    for (int age = 0; age < 170; ++age) {
        // A release is seen as a rise in the number of live shots across one Run. The first Run
        // handles age 0, so the loop variable matches the launcher's age at the start of the
        // frame.
        const int before = CountType(5004);
        Run(i);
        if (CountType(5004) > before) ages.push_back(age);
    }
    EXPECT_EQ(ages, (std::vector<int>{0, 25, 42, 62, 90}));
}

TEST_F(ItemObjectTest, MissileIntoAWallHurtsNobody) {
    g_testEnemyKind.exactDamage = true;
    WallColumn(14);
    // The foe stands two cells to the side of the missile's path, near the wall, so a hit on it
    // would have to come from a blast there.
    TestEnemy* e = Foe(13.5, 12.5);
    ASSERT_TRUE(e);
    const int i = Make(8006, 0, 1.0, 10.5, 10.5, 0.75, 20.5, 10.5, 0.75);
    RunToEnd(i, 600);
    EXPECT_EQ(e->hitsTaken, 0);
}

TEST_F(ItemObjectTest, HomingMissileBrakesWhileTurningHardAndSpeedsUpAgain) {
    TestEnemy* e = Foe(14.5, 14.5);
    ASSERT_TRUE(e);
    const int i = Make(8008, 0, 1.0, 10.5, 10.5, 0.75, 20.5, 10.5, 0.75);
    Run(i);
    M(i).work3 = 0.3;
    double lowest = 1.0;
    for (int n = 0; n < 20; ++n) {
        Run(i);
        lowest = std::min(lowest, M(i).work3);
    }
    // Braking holds the speed at no less than 0.01, and the frame's gain of 0.0049 comes on top,
    // so the lowest value seen is 0.0149.
    EXPECT_NEAR(lowest, 0.01 + 0.0049, 1e-9);
    RemoveAllEnemies(&S());
    M(i).x = 20.5, M(i).y = 40.5, M(i).z = 0.75;
    M(i).work1 = M(i).work2 = 0.0;
    M(i).work3 = 0.1;
    Run(i);
    EXPECT_NEAR(M(i).work3, 0.1049, 1e-12);
    for (int n = 0; n < 45; ++n) Run(i);
    ASSERT_EQ(M(i).type, 8008);
    EXPECT_GE(M(i).work3, 0.3);
    // The gain stops once the speed has reached 0.3, not exactly at it: 0.1 + 41 × 0.0049 =
    // 0.3009, and the frames left over add nothing. The overshoot is thus always less than one
    // gain.
    EXPECT_LT(M(i).work3, 0.3 + 0.0049);
}

TEST_F(ItemObjectTest, CreeperAtHerFeetBurnsEveryFiveFramesForHundredEighty) {
    TestEnemy* e = Foe(11.0, 10.5);
    ASSERT_TRUE(e);
    const int i = Make(8010, 0, 1.0, 10.5, 10.5, 1.15, 10.5, 10.5, 0.4);
    int air = 0;
    while (M(i).z > 0.0 && air < 20) {
        Run(i);
        ++air;
    }
    EXPECT_LT(air, 10) << "straight down it lands at once";
    EXPECT_GE(e->hitsTaken, 1) << "it burns on landing";
    int n = 0, burns = 0;
    while (M(i).type != 0 && n < 400) {
        UpdateAllEnemies(&S());  // the victim's recent hits cool down
        const int hits = e->hitsTaken;
        // Old effects are cleared before each Run so that finding 22020 afterwards means a burn in
        // this very frame.
        ClearEffects();
        Run(i);
        ++n;
        const bool burnt = FindEffect(22020) != nullptr;
        burns += burnt;
        EXPECT_EQ(burnt, n % 5 == 0) << n;
        if (e->hitsTaken > hits) EXPECT_EQ(n % 5, 0) << n;
    }
    EXPECT_EQ(n, 179) << "the landing frame was the first of its 180";
    // The burn on landing came before this loop. Of the 179 frames counted here, those from 5 to
    // 175 that divide by 5 make 35.
    EXPECT_EQ(burns, 35);
}

TEST_F(ItemObjectTest, TrapHurtsHerOnlyFromAgeSixteen) {
    PlaceHeroine(10.5, 10.5);
    const int i = Make(8012, 0, 1.0, 10.5, 10.5, 0.0, 10.5, 10.5, 0.0);
    const int hp = Heroine().hp;
    // The first Run handles age 0, so sixteen of them cover ages 0 to 15 and the next one is age
    // 16.
    Run(i, 16);
    EXPECT_EQ(Heroine().hp, hp);
    Run(i);
    EXPECT_LT(Heroine().hp, hp);
}

TEST_F(ItemObjectTest, BarrageCountsDownThenFiresAndSendsOneStrikeToEachEnemyAtTheEnd) {
    const int i = Make(8070, 0, 1.0, 30.5, 30.5, 0.0, 30.5, 30.5, 0.0);
    std::vector<int> digits;
    for (int age = 0; age < 1200; ++age) {
        // Clearing the effects every frame keeps a number that stays on the map from being
        // collected twice. The 1200 frames must yield 20 down to 1.
        ClearEffects();
        Run(i);
        for (const MapEffect& e : S().mapEffects)
            if (e.type == 3550) digits.push_back(e.parameter);
        ASSERT_EQ(CountType(5070), 0) << age;
    }
    ASSERT_EQ(digits.size(), 20u);
    EXPECT_EQ(digits.front(), 20);
    EXPECT_EQ(digits.back(), 1);
    Run(i);
    EXPECT_EQ(CountType(5070), 2) << "two sky bolts, no enemy lives";
    TestEnemy* a = Foe(20.5, 20.5);
    TestEnemy* b = Foe(40.5, 40.5);
    ASSERT_TRUE(a && b);
    // The foes were added after the first two bolts had been counted, and the age now jumps to the
    // last frame, so the rise of two is one strike for each foe.
    M(i).age = M(i).lifetime - 1;
    const int before = CountType(5070);
    Run(i);
    EXPECT_EQ(CountType(5070), before + 2);
    EXPECT_EQ(M(i).type, 0);
}

TEST_F(ItemObjectTest, WarpCircleStartsTheReturnEventOnZ) {
    PlaceHeroine(10.8, 10.5);
    std::strcpy(EventFileName, "000000");
    GameInput.ButtonsPrevious = 0;
    GameInput.ButtonsNow = BTN_Z;
    const int i = Make(9000, 0, 1.0, 10.5, 10.5, 0.0, 10.5, 10.5, 0.0);
    Run(i);
    EXPECT_STREQ(EventFileName, "020000");
    EXPECT_EQ(eventframe, -1);
    // Z still reads as freshly pressed because ButtonsPrevious stays 0, so only the event already
    // named here can keep the circle from starting its own again.
    std::strcpy(EventFileName, "020500");
    eventframe = 5;
    Run(i);
    EXPECT_STREQ(EventFileName, "020500");
    EXPECT_EQ(eventframe, 5);
    GameInput.ButtonsNow = 0;
}

TEST_F(ItemObjectTest, BirdCarriesHerAwayForThirtyNineFrames) {
    const int i = Make(9002, 0, 1.0, 10.5, 10.5, 0.75, 10.5, 10.5, 0.75);
    for (int t = 1; t <= 38; ++t) {
        Run(i);
        // Sideways she moves evenly, 4 cells in 39 frames, while her height grows with the square
        // of the time up to 6. At t = 13 that gives x = 11.833 and z = 1.417.
        EXPECT_NEAR(Heroine().x, 10.5 + 4.0 * t / 39.0, 1e-12);
        EXPECT_NEAR(Heroine().z, 0.75 + 6.0 * (t / 39.0) * (t / 39.0), 1e-12);
        EXPECT_EQ(Heroine().state, -3500);
    }
    Run(i);
    EXPECT_EQ(M(i).type, 0);
    EXPECT_EQ(Heroine().state, -3501);
}

TEST_F(ItemObjectTest, FairyLeavesAfterRestingOnlyWithMoreThanFortySpent) {
    for (double spent : {40.0, 41.0}) {
        const int i = Make(9004, 0, 1.0, 10.5, 10.5, 0.75, 10.5, 10.5, 0.75);
        Run(i);
        M(i).work1 = spent;
        // Jumping to 30119 lets two Runs cross the end of the rest. With exactly 40 spent the
        // fairy goes back to age 201, since the limit itself is not enough to leave.
        M(i).age = 30119;
        Run(i, 2);
        if (spent > 40.0) EXPECT_EQ(M(i).type, 0);
        else EXPECT_EQ(M(i).age, 201);
        // The fairy that stayed must be removed by hand, or it would still be active during the
        // second pass.
        RemoveMg(&S(), i);
    }
}

TEST_F(ItemObjectTest, FairyWhoseOwnerSlotEmptiesEnds) {
    const int i = Make(9004, 15, 1.0, 10.5, 10.5, 0.75, 10.5, 10.5, 0.75);
    Run(i);
    EXPECT_EQ(M(i).type, 0);
}
}  // namespace
