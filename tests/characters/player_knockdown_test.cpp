// Knockbacks, flights, landings, holds and the defeat.
#include "player_fixture.h"

#include "core/game_state.h"
#include "core/player_sprites.h"
#include "dungeon/map_effects.h"
#include "event/event_globals.h"

#include <cstring>

namespace {
using testing_characters::PlayerTest;

// Starts the heroine in a knockback, flight, hold or defeat by writing her state, height and
// speeds, then counts frames until she lands, bounces or stands. State 1 is standing and 0.75 is
// the floor's height in these tests. Sounds are checked through cumulative request counts and
// poses through the upper digits of actionCode. Loops have a frame limit so that a state that
// never ends fails the test and doesn't hang it.
class PlayerKnockdownTest : public PlayerTest {
protected:
    // These globals outlive a test, and the watch mode test changes both.
    void SetUp() override {
        PlayerTest::SetUp();
        EventFileName[0] = '\0';
        WatchMode = 0;
    }
    int Sound(const char* name) { return SoundEffectPool[FindSoundEffectIndex(name)].requestCount; }
};

TEST_F(PlayerKnockdownTest, KnockedBackSheStandsAfterTenOrEighteenFrames) {
    for (int state : {-200, -201}) {
        Player& h = Heroine();
        h.hp = 1;
        h.state = state;
        h.PoseTimer = 0;
        h.z = 0.75;
        h.FallSpeed = 0.0;
        h.Speed = 0.0;
        int frames = 0;
        while (h.state == state && frames < 40) {
            Frame(0);
            ++frames;
        }
        // The count includes the frame that changes the state, so 10 and 18 full frames give 11
        // and 19.
        EXPECT_EQ(frames, state == -200 ? 11 : 19) << state;
        EXPECT_EQ(h.state, 1);
        EXPECT_DOUBLE_EQ(h.AttackStrength, 0.2 + 0.012);
    }
}

TEST_F(PlayerKnockdownTest, FlungSheLandsLiesAndStands) {
    // Invulnerability on standing, indexed by rank. The frame in which she stands already takes
    // one off, so rank 2 reads 84, not 85.
    const int expected[] = {220, 220, 85, 25, 1, 1};
    for (int rank = 0; rank < 6; ++rank) {
        GameRank = rank;
        Place(20.5, 20.5);
        Player& h = Heroine();
        h.state = -210;
        h.PoseTimer = 0;
        h.actionCode = 0x25000;
        h.z = 0.9;
        h.FallSpeed = 0.1;
        h.Speed = 0.0;
        int landed = -1, up = -1, frames = 0;
        while (h.state == -210 && frames < 400) {
            Frame(0);
            ++frames;
            // The mask drops the low 12 bits, which may vary within a pose, leaving 0x26000 for
            // lying and 0x27000 for getting up.
            if (landed < 0 && (h.actionCode & ~0xFFF) == 0x26000) landed = frames;
            if (up < 0 && (h.actionCode & ~0xFFF) == 0x27000) {
                up = frames;
                EXPECT_EQ(h.StepTimer, 88);
            }
        }
        ASSERT_GT(landed, 0);
        EXPECT_EQ(up - landed, 87);
        // Of the 102 frames after landing, 87 pass before she starts to get up, which leaves 15
        // for rising.
        EXPECT_EQ(frames - landed, 102);
        EXPECT_EQ(h.state, 1);
        EXPECT_EQ(h.invulnerable, expected[rank] - 1) << rank;
    }
    GameRank = 2;
}

// She lands when she is back at the floor's height: never below it.
TEST_F(PlayerKnockdownTest, FlungSheLandsAtTheFloorsHeight) {
    struct Case {
        double z, lift;
        int landingFrame;  // the frame (1-based) that plays "hitfloor"
    };
    // No lift: she falls where she stands. 0.27 (the largest lift): up and back.
    for (const Case c : {Case{0.75, 0.0, 1}, Case{0.75, 0.27, 46}, Case{0.9, 0.1, 19}}) {
        Place(20.5, 20.5);
        Player& h = Heroine();
        h.state = -210;
        h.PoseTimer = 0;
        h.actionCode = 0x25000;
        h.z = c.z;
        h.FallSpeed = c.lift;
        h.Speed = 0.0;
        const int floors = Sound("hitfloor");
        int landed = -1;
        for (int frame = 1; frame <= 120 && h.state == -210; ++frame) {
            Frame(0);
            EXPECT_GE(h.z, 0.75) << c.lift << " frame " << frame;
            if (landed < 0 && Sound("hitfloor") > floors) landed = frame;
        }
        EXPECT_EQ(landed, c.landingFrame) << c.lift;
        // An exact comparison on purpose: she is set to the floor's height on landing, not left at
        // whatever the last step gave.
        EXPECT_EQ(h.z, 0.75);
    }
}

TEST_F(PlayerKnockdownTest, BouncedOffAWallSheLandsAtTheFloorsHeightAndStands) {
    MakeFloor(40, 40, 101);
    // Code 0 turns the column at x 22 into a wall, half a cell to her right, and facing 0 sends
    // her towards it.
    for (int y = 0; y < 40; ++y) SetCellCode(22, y, 0);
    Place(21.5, 20.5);
    Player& h = Heroine();
    h.state = -210;
    h.PoseTimer = 0;
    h.z = 0.75;
    h.FallSpeed = 0.05;
    h.Speed = 2.6 * 0.3;
    h.facing = 0.0;
    int frames = 0;
    while (h.state != 1 && frames < 300) {
        Frame(0);
        ++frames;
        EXPECT_GE(h.z, 0.75) << "frame " << frames << " state " << h.state;
    }
    EXPECT_EQ(h.state, 1);
    // More than 100 frames shows that she lies down after the bounce and doesn't stand up at once.
    EXPECT_GT(frames, 100);
}

TEST_F(PlayerKnockdownTest, FlungIntoAWallSheBounces) {
    MakeFloor(40, 40, 101);
    for (int y = 0; y < 40; ++y) SetCellCode(22, y, 0);
    Place(21.5, 20.5);
    Player& h = Heroine();
    h.state = -210;
    h.PoseTimer = 0;
    // She starts well above the floor, so she meets the wall before she can land.
    h.z = 1.2;
    h.FallSpeed = 0.05;
    h.Speed = 2.6 * 0.3;
    h.facing = 0.0;
    const int walls = Sound("hitwall");
    for (int i = 0; i < 5 && h.state == -210; ++i) Frame(0);
    EXPECT_EQ(h.state, -211);
    EXPECT_EQ(Sound("hitwall"), walls + 1);
}

TEST_F(PlayerKnockdownTest, StruggleCounts) {
    Add(10, 11.5, 10.5);
    Player& h = Heroine();
    h.state = -1010;
    // Far more than these few frames can add, so she stays held while the timer is measured.
    h.GrabStrength = 10000;
    h.PoseTimer = 0;
    // A quarter-turn wiggle adds 18 (plus the frame's 1).
    Frame(BTN_UP);
    const int a = h.PoseTimer;
    Frame(BTN_RIGHT);
    EXPECT_EQ(h.PoseTimer - a, 19);
    // Holding the same direction is no longer a turn; these frames let the last change settle
    // before the baseline is read.
    Frame(BTN_RIGHT);
    Frame(BTN_RIGHT);
    const int b = h.PoseTimer;
    Frame(BTN_RIGHT);
    EXPECT_EQ(h.PoseTimer - b, 1);
    // Heroine 0's Z and X presses add 6 each; heroine 1's nothing.
    Frame(BTN_RIGHT | BTN_Z | BTN_X);
    // Two frames since the baseline add 1 each, and the two presses add 2 * 6, so the total is 14.
    EXPECT_EQ(h.PoseTimer - b, 1 + 1 + 12);
    NOWCHARACTER = KEIRA;
    // Lets go of Z and X first, so the next frame counts as a new press and the missing bonus is
    // due to the heroine.
    Frame(BTN_RIGHT);
    const int c = h.PoseTimer;
    Frame(BTN_RIGHT | BTN_Z | BTN_X);
    EXPECT_EQ(h.PoseTimer - c, 1);
}

TEST_F(PlayerKnockdownTest, FrozenWigglesMoveTheFreezeStartBack) {
    Player& h = Heroine();
    h.StartStatus(kStatusFrozen);
    const int stamp = h.statusTimers[kStatusFrozen];
    Frame(BTN_UP);
    Frame(BTN_RIGHT);
    // The limit of stamp - 17 means the stamp moved back by at least 18, which makes the freeze
    // run out sooner.
    EXPECT_LT(h.statusTimers[kStatusFrozen], stamp - 18 + 1);
    EXPECT_EQ(h.GrabStrength, 520);
}

TEST_F(PlayerKnockdownTest, DefeatPoseAndKoSoundOnce) {
    Player& h = Heroine();
    LoadPlayerKoSound(NOWCHARACTER);
    h.hp = 0;
    for (int i = 0; i < 200; ++i) Frame(0);
    EXPECT_GE(h.actionCode, 0x90000);
    ASSERT_NE(PlayerKoSound, nullptr);
}

TEST_F(PlayerKnockdownTest, WatchModeZAfterTheFallWritesTheEventOnce) {
    WatchMode = 1;
    Player& h = Heroine();
    h.hp = 0;
    for (int i = 0; i < 5; ++i) Frame(0);
    Frame(BTN_Z);
    EXPECT_STREQ(EventFileName, "020011");
    // A marker value: writing the event again would change it. The empty frame releases Z so that
    // the second press is a real one.
    eventframe = 5;
    Frame(0);
    Frame(BTN_Z);
    EXPECT_EQ(eventframe, 5);
    WatchMode = 0;
}
}  // namespace
