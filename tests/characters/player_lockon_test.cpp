// The heroine's lock-on and her small operations.
#include "player_fixture.h"

#include "items/item_fixture.h"

using namespace testing_characters;

namespace {
// Steps the heroine's target search one frame at a time with chosen buttons and reads back her
// target, the age of the lock and the sound requests; the later tests call single operations on
// her instead. SetUp puts her at the centre of cell 10, 10 with an item usable, so a lock test
// adds an enemy and then calls LockFrame, which feeds the buttons before AcquireTarget runs. Her
// state carries over from one LockFrame to the next, so the number and order of the calls matter.
class PlayerLockOnTest : public PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        S().sightRanges[3] = 6;
        Place(10.5, 10.5);
        Heroine().ItemUsable = 1;
        // Angles count in whole turns and y grows downward, so an enemy at 10.5, 12.5 stands
        // straight ahead.
        Heroine().facing = 0.25;  // looking down the screen
    }
    // One frame of the lock-on with these buttons.
    void LockFrame(uint32_t bits) {
        Buttons(bits);
        Heroine().AcquireTarget(&S(), false);
    }
};

TEST_F(PlayerLockOnTest, ANewLockRequestsItsSoundOnce) {
    TestCharacter* e = Add(10, 10.5, 12.5);
    LockFrame(0);
    EXPECT_EQ(Heroine().target, e);
    EXPECT_EQ(Heroine().LockOnFrames, 1);
    EXPECT_EQ(Requests("lockon"), 1);
    LockFrame(0);
    EXPECT_EQ(Heroine().LockOnFrames, 2);
    // The count runs on from the first frame, so a second 1 means that keeping the lock asked for
    // no sound.
    EXPECT_EQ(Requests("lockon"), 1);
}

TEST_F(PlayerLockOnTest, AShortShiftTapDropsTheLock) {
    Add(10, 10.5, 12.5);
    // The limit lies between 14 and 15 held frames: up to 14 the release drops the lock, from 15
    // on it stays.
    for (int tap = 1; tap <= 15; ++tap) {
        LockFrame(0);
        ASSERT_NE(Heroine().target, nullptr);
        for (int i = 0; i < tap; ++i) LockFrame(BTN_LSHIFT);
        LockFrame(0);  // the release frame
        if (tap <= 14) {
            EXPECT_EQ(Heroine().target, nullptr) << tap;
        } else {
            EXPECT_NE(Heroine().target, nullptr) << tap;
        }
        // After a drop, this idle frame and the one opening the next round are the time she has to
        // find the enemy again, which the ASSERT requires.
        LockFrame(0);
    }
}

TEST_F(PlayerLockOnTest, ShiftOnlyLocksWhileHeld) {
    LockOnShiftOnly = 1;
    Add(10, 10.5, 12.5);
    LockFrame(0);
    EXPECT_EQ(Heroine().target, nullptr);
    LockFrame(BTN_LSHIFT);
    ASSERT_NE(Heroine().target, nullptr);
    // The lock outlives the released button by five frames and is gone on the sixth.
    for (int i = 1; i <= 5; ++i) {
        LockFrame(0);
        EXPECT_NE(Heroine().target, nullptr) << i;
    }
    LockFrame(0);
    EXPECT_EQ(Heroine().target, nullptr);
    LockOnShiftOnly = 0;
}

TEST_F(PlayerLockOnTest, NoLockWithoutAToolAndACandidateWithoutBodyIsSkipped) {
    TestCharacter* near = Add(10, 10.5, 11.5);
    TestCharacter* far = Add(11, 10.5, 13.0);
    Heroine().ItemUsable = 0;
    LockFrame(0);
    EXPECT_EQ(Heroine().target, nullptr);
    Heroine().ItemUsable = 1;
    // Both candidates stand ahead of her, 1.0 and 2.5 away. A radius of 0 takes the nearer one out
    // of the choice without ending the search.
    near->radius = 0.0;
    LockFrame(0);
    EXPECT_EQ(Heroine().target, far);
    Heroine().ItemUsable = 0;
    LockFrame(0);
    EXPECT_EQ(Heroine().target, nullptr);  // the lock drops with the tool
}

TEST_F(PlayerLockOnTest, DistressLevels) {
    Player& h = Heroine();
    // Hunger, low hp and poison all feed the level. At fullness 150, hp falling from 800 to 100
    // turns 2 into 4, and fullness 5 makes it 5; poison alone lifts a 0 to 2.
    struct Case {
        int fullness, hp;
        bool poisoned;
        int level;
    } cases[] = {{150, 800, false, 2}, {150, 100, false, 4}, {5, 100, false, 5}, {500, 800, true, 2},
                 {500, 800, false, 0}, {50, 400, false, 3}};
    for (const Case& c : cases) {
        h.Fullness = c.fullness;
        h.hp = c.hp;
        h.statusTimers[kStatusPoison] = c.poisoned ? PlayFrame + kStatusStartOffset : kStatusOff;
        EXPECT_EQ(h.GetDistressLevel(), c.level) << c.fullness << " " << c.hp;
    }
}

TEST_F(PlayerLockOnTest, FullnessGaugesAndVelocity) {
    Player& h = Heroine();
    h.Fullness = 500;
    h.hyper = 1;
    h.ChangeFullness(-100);
    EXPECT_EQ(h.Fullness, 500);
    // Only the loss is ignored under hyper. The gain counts and is held at the maximum: 500 + 900
    // gives 1000, not 1400.
    h.ChangeFullness(900);
    EXPECT_EQ(h.Fullness, 1000);
    h.hyper = 0;
    h.ChangeFullness(-100);
    EXPECT_EQ(h.Fullness, 900);
    h.ShownHp = 990;
    h.hp = 1000;
    h.ShownFullness = 0;
    EaseGaugeDisplay(h);
    EXPECT_EQ(h.ShownHp, 995);
    EXPECT_EQ(h.ShownFullness, 3);
    EaseGaugeDisplay(h);
    EaseGaugeDisplay(h);
    EXPECT_EQ(h.ShownHp, 1000);
    h.Speed = 0.1;
    h.facing = 0.0;
    // Both start at 1, so the zeros expected below must have been written by the call.
    double dx = 1, dy = 1;
    EXPECT_TRUE(h.GetVelocity(dx, dy));
    EXPECT_NEAR(dx, 0.1, 1e-12);
    EXPECT_EQ(dy, 0.0);
    h.state = -1010;
    EXPECT_FALSE(h.GetVelocity(dx, dy));
    EXPECT_EQ(dx, 0.0);
    EXPECT_EQ(dy, 0.0);
    EXPECT_FALSE(h.CanAct());
}

TEST_F(PlayerLockOnTest, DeployedMinesAreReleased) {
    Player& h = Heroine();
    const int mine = h.SpawnOwnedMg(&S(), 25010, 0, true, 1.0, h.x, h.y, h.z, 0, 0, 0);
    const int magic = SpawnMg(&S(), 2000005, 0, 1.0, h.x, h.y, h.z, 0, 0, 0);
    // Ten frames are left before the release, which must lengthen them to 60.
    S().mgs[mine].lifetime = 10;
    h.ReleaseDeployedMgs(&S());
    EXPECT_EQ(S().mgs[mine].lifetime, 60);
    EXPECT_EQ(S().mgs[mine].power, -1.0);
    EXPECT_EQ(S().mgs[mine].followOwner, 0);
    EXPECT_EQ(h.ownMgCount, 0);
    // The magic did not come from SpawnOwnedMg, yet its power must read -1 as well.
    EXPECT_EQ(S().mgs[magic].power, -1.0);
}
}  // namespace
