// The floor's small objects and service objects: light keeper, peel, stick,
// landing sound, mines, lumps, blast, boss focus, weapon trigger, watchers
// and the corner pickups.
#include "characters/mg_service.h"
#include "core/sound_objects.h"
#include "event/event_globals.h"
#include "items/item_fixture.h"
#include "mg_objects_fixture.h"

#include <cstring>

using namespace testing_characters;

namespace {
class ServiceTest : public MgObjectTest {};

TEST_F(ServiceTest, LightKeeperLightsTheFloorOnItsFirstUpdateAndEvery32FramesAndStays) {
    const int i = Make(20070, 0, 1.0, 10.5, 10.5, 0.0, 10.5, 10.5, 0.0);
    // Emptied before each update, so a value above 0 can only come from the update just run.
    std::fill(std::begin(S().sightRanges), std::end(S().sightRanges), 0);
    Run(i);
    EXPECT_GT(S().sightRanges[3], 0);
    for (int n = 1; n < 400; ++n) {
        std::fill(std::begin(S().sightRanges), std::end(S().sightRanges), 0);
        Run(i);
        // From 1 to 399 this holds at 32, 64 and so on up to 384; on the other frames the ranges
        // must stay empty.
        EXPECT_EQ(S().sightRanges[3] > 0, n % 32 == 0) << n;
    }
    EXPECT_EQ(M(i).type, 20070);
}

TEST_F(ServiceTest, PeelTripsOnlyWhileOnTheFloorAndOncePerCharacter) {
    g_testEnemyKind.exactDamage = true;
    TestEnemy* e = Foe(10.5, 10.5);
    ASSERT_TRUE(e);
    const int i = Make(20071, 0, 1.0, 10.5, 10.5, 0.6, 10.5, 10.5, 0.6);
    // The enemy stands right under the falling peel. The update that brings it to the floor is
    // left out of the check, since a hit is allowed from then on.
    while (M(i).z > 0.0) {
        Run(i);
        if (M(i).z > 0.0) EXPECT_EQ(e->hitsTaken, 0);
    }
    Run(i, 3);
    EXPECT_EQ(e->hitsTaken, 1);
    // Once per 3120 frames: with her frame step cooling the record down, the
    // peel never trips the same character again in its 1200 frames.
    while (M(i).type == 20071) {
        // Put back on the peel each frame, so that the missing second hit cannot be explained by
        // her having moved away.
        e->SetPosition(&S(), M(i).x, M(i).y, 0.0, false);  // she keeps standing on it
        e->UpdateStatusEffects(&S(), 0);
        Run(i);
    }
    EXPECT_EQ(e->hitsTaken, 1);
}

TEST_F(ServiceTest, StickLosesSpeedAtEachBounceAndRestsAfterFour) {
    const int i = Make(20101, 0, 1.0, 10.5, 10.5, 0.5, 0.0, 0.05, 0.0);
    Run(i);
    // In this object work2 holds the speed along the ground, targetZ the vertical speed and
    // targetX the number of bounces so far.
    double ground = M(i).work2;
    double bounces = 0.0;
    for (int n = 0; n < 500 && M(i).targetX < 4.0; ++n) {
        // Each update takes 0.008 off the vertical speed before the bounce turns it round. A fall
        // at -0.1 becomes -0.108 and rebounds at 0.0864; the ground speed drops to 0.7 of itself
        // each time.
        const double height = M(i).targetZ - 0.008;
        Run(i);
        if (M(i).targetX > bounces) {
            bounces = M(i).targetX;
            EXPECT_NEAR(M(i).targetZ, -0.8 * height, 1e-12);
            EXPECT_NEAR(M(i).work2, 0.7 * ground, 1e-12);
            ground = M(i).work2;
        }
    }
    // The loop also ends after 500 updates, so this makes sure that four bounces really happened.
    EXPECT_EQ(bounces, 4.0);
    const double x = M(i).x;
    Run(i, 10);
    EXPECT_EQ(M(i).x, x);
    EXPECT_EQ(M(i).z, 0.0);
}

TEST_F(ServiceTest, LandingSoundPlaysFootstepsTwoAndThreeOrNothing) {
    // The objects are put in the table only for this test. They are deleted and nulled further
    // down so that no later test sees them.
    SoundObjectTable[2] = new StActiveSound("sound\\se\\", "step2", &SeVolume);
    SoundObjectTable[3] = new StActiveSound("sound\\se\\", "step3", &SeVolume);
    const int i = Make(20100, 0, 1.0, 10.5, 10.5, 0.0, 10.5, 10.5, 0.0);
    Run(i);
    EXPECT_EQ(SoundObjectTable[2]->requestCount, 1);
    EXPECT_EQ(SoundObjectTable[3]->requestCount, 0);
    // The first footstep is asked for at age 0, the second by age 3, and the fifth update frees
    // the record.
    Run(i, 3);
    EXPECT_EQ(SoundObjectTable[3]->requestCount, 1);
    Run(i);
    EXPECT_EQ(M(i).type, 0);
    for (int k : {2, 3}) {
        delete SoundObjectTable[k];
        SoundObjectTable[k] = nullptr;
    }
    // Both table entries are null now: the object must do without its sounds and still take the
    // same five updates.
    const int j = Make(20100, 0, 1.0, 10.5, 10.5, 0.0, 10.5, 10.5, 0.0);
    EXPECT_EQ(RunToEnd(j), 5);
}

TEST_F(ServiceTest, PlacedMineOfTheSecondHeroineChargesFiftyAndAlertsThreeTimes) {
    // The heroine number is a global, so it is set back to 0 at the end of the test.
    NOWCHARACTER = 1;
    PlayerStatBlock.BasicAttackFactorB = 1.0;
    StSound* alert = SoundEffectNamed("redmsalert");
    const int i = Make(6020, 0, 1.0, 10.5, 10.5, 0.0, 12.5, 10.5, 0.0);
    std::vector<int> alerts;
    int castAt = -1;
    for (int age = 0; age < 170 && M(i).type != 0; ++age) {
        // Reset before each update, so a request is booked to the age that made it.
        alert->requestCount = 0;
        Run(i);
        if (alert->requestCount > 0) alerts.push_back(age);
        if (castAt < 0 && CountType(2020) > 0) castAt = age;
    }
    // The alerts come 25 frames apart. The last one, at 57, falls after the cast at age 50, so the
    // cast does not cut the series short.
    EXPECT_EQ(alerts, (std::vector<int>{7, 32, 57}));
    EXPECT_EQ(castAt, 50);
    NOWCHARACTER = 0;
}

TEST_F(ServiceTest, SixLumpsGrowInSizeAndStrengthThenTheCycleRepeats) {
    // The counter is shared by all lumps and outlives each record; starting at 0 fixes which size
    // comes first.
    RockLumpCounter = 0;
    for (int k = 0; k < 7; ++k) {
        const int i = Make(22001, 15, 1.0, 10.5, 10.5, 0.0, 12.5, 10.5, 0.0);
        Run(i);
        // The size runs from 4/9 × 0.8, about 0.356, to the full 0.8 at k = 5, and the strength
        // factor from 9/14 to 1. The seventh lump, k = 6, must match the first again.
        EXPECT_NEAR(M(i).work1, (k % 6 + 4) / 9.0 * 0.8, 1e-12);
        EXPECT_NEAR(M(i).work2, (k % 6 + 9) / 14.0, 1e-12);
        RemoveMg(&S(), i);
    }
}

TEST_F(ServiceTest, LumpWithABrokenBarrierExplodesNextFrameHurtingNobody) {
    // She stands 0.1 from a lump of power 50, so unchanged hit points cannot be put down to
    // distance.
    PlaceHeroine(10.6, 10.5);
    const int i = Make(22001, 15, 50.0, 10.5, 10.5, 0.0, 12.5, 10.5, 0.0);
    Run(i);
    M(i).barrier = 0;
    const int hp = Heroine().hp;
    Run(i);
    EXPECT_EQ(M(i).type, 0);
    EXPECT_EQ(Heroine().hp, hp);
}

TEST_F(ServiceTest, GroundBlastHitsOnAgeLifetimeQuarterLessTwo) {
    PlaceHeroine(10.5, 10.5);
    const int hp = Heroine().hp;
    const int i = Make(22020, 15, 30.0, 10.5, 10.5, 0.0, 10.0, 0.0, 0.0);
    for (int age = 0; age < 8; ++age) {
        Run(i);
        // In this loop the right-hand side is false throughout, so ages 0 to 7 must leave her
        // unhurt. The ninth update, age 8, is the one that hits.
        EXPECT_EQ(Heroine().hp < hp, age >= 8) << age;
    }
    Run(i);
    EXPECT_LT(Heroine().hp, hp);
}

TEST_F(ServiceTest, BossFocusHoldsTheFloorSixtyFiveFramesWithTheCameraGliding) {
    FieldCamera.centreX = 20.0;
    const int i = Make(23999, 15, 1.0, 10.0, 10.0, 0.0, 10.5, 10.5, 0.0);
    Run(i);
    EXPECT_EQ(S().focusedMg, i);
    // The first update covers a tenth of the gap to the record's own x: 20 - 0.1 × (20 - 10) = 19.
    // Gliding to the target at 10.5 would give 19.05.
    EXPECT_NEAR(FieldCamera.centreX, 19.0, 1e-12);
    // With the first update these make 64, ages 0 to 63, that keep the focus; the sixty-fifth
    // gives it back and frees the record.
    for (int age = 1; age < 64; ++age) {
        Run(i);
        EXPECT_EQ(S().focusedMg, i);
    }
    Run(i);
    EXPECT_EQ(S().focusedMg, -1);
    EXPECT_EQ(M(i).type, 0);
}

// Adds a known item and event state around each test. Items, gear slots and the event name are
// globals, so they are cleared both before and after.
class TriggerTest : public ServiceTest {
protected:
    void SetUp() override {
        ServiceTest::SetUp();
        testing_items::ClearItemState();
        Heroine().stats = &PlayerStatBlock;
        // A neutral event name and frame, so that a trigger which fires shows up as a change in
        // both.
        std::strcpy(EventFileName, "000000");
        eventframe = 0;
    }
    void TearDown() override {
        testing_items::ClearItemState();
        ServiceTest::TearDown();
    }
};

TEST_F(TriggerTest, WeaponTriggerFiresOnlyWithTheWeaponInAGearSlotAndHerBeside) {
    testing_items::PutItem(0, {1});
    const ItemHandle weapon = testing_items::PutItem(3, {3223});
    PlaceHeroine(20.5, 20.5);
    const int i = Make(24900, 0, 1.0, 10.5, 10.5, 0.0, 0.0, 0.0, 0.0);
    Run(i, 5);
    // Until now the weapon was only carried, not worn. The 70 updates that follow are more than
    // the 61 needed to fire, so only her distance holds the trigger back.
    GearSlots[1] = weapon;
    Run(i, 70);
    EXPECT_STREQ(EventFileName, "000000") << "she is not beside it";
    // She is 0.4 and 0.3 off the trigger, which is a distance of 0.5.
    PlaceHeroine(10.9, 10.2);
    int n = 0;
    while (M(i).type != 0 && n < 100) {
        Run(i);
        ++n;
    }
    EXPECT_STREQ(EventFileName, "000448");
    EXPECT_EQ(eventframe, -1);
    // The wait starts when both conditions hold: the 75 updates run before she came near do not
    // shorten it.
    EXPECT_EQ(n, 61);
}

TEST_F(TriggerTest, WeaponTriggerWithoutTheWeaponNeverFiresOnAnEmptyGearSlot) {
    testing_items::PutItem(0, {1});
    // She stands right on the trigger for longer than the 61 updates it takes, so the missing
    // weapon is the only reason left for it not to fire.
    PlaceHeroine(10.5, 10.5);
    const int i = Make(24900, 0, 1.0, 10.5, 10.5, 0.0, 0.0, 0.0, 0.0);
    Run(i, 100);
    EXPECT_STREQ(EventFileName, "000000");
    EXPECT_NE(M(i).type, 0);
}

TEST_F(ServiceTest, EnemyWatcherSpawnsOneEnemyWhenItsCellChanges) {
    const int i = Make(24902, 15, 1.0, 10.5, 10.5, 100.0, 20.5, 20.5, 0.0);
    Run(i, 100);
    EXPECT_NE(M(i).type, 0) << "an unchanged cell keeps it";
    SetFloorCell(&S(), 10, 10, kCellLargeRoomFloor);
    // The watcher need not look at its cell on every frame, so it gets up to 32 updates to notice
    // the change.
    for (int n = 0; n < 32 && M(i).type != 0; ++n) Run(i);
    EXPECT_EQ(M(i).type, 0);
    int enemies = 0;
    // Counting starts at slot 10, where enemies stand. The one found must be at the target x, not
    // at the watched cell.
    for (int k = 10; k < kSessionCharacterCount; ++k) {
        if (!S().characters[k]) continue;
        ++enemies;
        EXPECT_DOUBLE_EQ(S().characters[k]->x, 20.5);
    }
    EXPECT_EQ(enemies, 1);
}

TEST_F(ServiceTest, CodeWatcherWritesItsCode) {
    // The code to write travels in the z coordinate and loses its fraction: 121.7 gives 121. The
    // target (20.5, 22.5) names cell (20, 22).
    const int i = Make(24903, 15, 1.0, 10.5, 10.5, 121.7, 20.5, 22.5, 0.0);
    Run(i, 10);
    SetFloorCell(&S(), 10, 10, kCellLargeRoomFloor);
    for (int n = 0; n < 32 && M(i).type != 0; ++n) Run(i);
    EXPECT_EQ(M(i).type, 0);
    EXPECT_EQ(GetFloorCell(&S(), 20, 22), 121);
}

TEST_F(ServiceTest, CornerPickupsFollowTheBitsAndClearTakenCorners) {
    GameFloor = 3;
    GFC[70] = 5;  // corners (-4, -4) and (4, 4)
    GFC[72] = 2;
    GameRank = 1;
    const int i = Make(24925, 15, 1.0, 20.5, 20.5, 0.0, 0.0, 0.0, 0.0);
    Run(i);
    // The index is row times grid size plus column. The object in cell 20 has its corners at 16
    // and 24, so bits 0 and 2 of the 5 fill (16, 16) and (24, 24), while column 16 of row 24 stays
    // empty.
    EXPECT_EQ(S().floorObjects[16 * kFloorGridSize + 16], 102);
    EXPECT_EQ(S().floorObjects[24 * kFloorGridSize + 24], 102);
    EXPECT_EQ(S().floorObjects[24 * kFloorGridSize + 16], 0);
    EXPECT_EQ(S().switchLock, -1);
    EXPECT_EQ(GFC[70], 5);
    EXPECT_EQ(GFC[72], 1);
    // Emptying the cell stands for a pickup being taken: the next update drops bit 2, turning 5
    // into 1.
    S().floorObjects[24 * kFloorGridSize + 24] = 0;
    Run(i);
    EXPECT_EQ(GFC[70], 1);
    EXPECT_EQ(M(i).age, 6) << "held at 5, then aged";
    GameFloor = 0;
}

TEST_F(ServiceTest, CornerPickupsOnAnEvenFloorCountTheBossTime) {
    GameFloor = 4;
    Timer1 = 10;
    TestEnemy* boss = Foe(30.5, 20.5);
    ASSERT_TRUE(boss);
    // The boss table holds character ids, so the enemy made above counts as a living boss.
    S().bossTable.bossSlots[0] = boss->id;
    const int i = Make(24925, 15, 1.0, 20.5, 20.5, 0.0, 0.0, 0.0, 0.0);
    Run(i, 5);
    // One is added per update while the boss lives: 10 + 5.
    EXPECT_EQ(Timer1, 15);
    GameFloor = 0;
}

TEST_F(ServiceTest, CornerPickupsAtTheFloorCornerReadNoCellOutsideTheGrid) {
    GameFloor = 3;
    GFC[70] = 15;
    // From cell 0 the first corner lies at (-4, -4), whose index would be negative. It must be
    // treated as empty, which clears bit 0 of the 15.
    const int i = Make(24925, 15, 1.0, 0.5, 0.5, 0.0, 0.0, 0.0, 0.0);
    Run(i, 3);
    EXPECT_EQ(GFC[70] & 1, 0) << "the corner outside the floor holds nothing";
    GameFloor = 0;
}
}  // namespace
