// The heroine's walking, running, braking, wall slides and the camera.
#include "player_fixture.h"

#include "characters/mg_motion.h"
#include "core/angle.h"

using namespace testing_characters;

namespace {
// Plays whole frames with chosen buttons and checks the heroine's speed, position, state and wall
// contact, and the camera that goes with her. Speed, facing, button state and camera carry over
// between calls of Frame, so a test that starts anew part way uses Place and clears GameInput. The
// exact distances follow from her acceleration and top speed, 0.02 and 0.1 in the first test.
class PlayerWalkTest : public PlayerTest {};

TEST_F(PlayerWalkTest, RunningRightFromRestAndStopping) {
    Player& h = Heroine();
    const double speeds[] = {0.02, 0.04, 0.06, 0.08, 0.1};
    for (const double s : speeds) {
        Frame(BTN_RIGHT);
        EXPECT_NEAR(h.Speed, s, 1e-12);
    }
    // Five frames have already run, so this makes twenty with the button down.
    for (int i = 5; i < 20; ++i) Frame(BTN_RIGHT);
    int frames = 0;
    // The limit of 50 ends the loop even if she should not come to rest.
    while (h.Speed > 0.0 && frames < 50) {
        Frame(0);
        ++frames;
    }
    EXPECT_EQ(frames, 7);
    // Speeding up adds 0.04 + 0.06 + 0.08 + 0.1, fifteen frames at 0.1 add 1.5, and braking by
    // 0.016 a frame adds 0.264: together 2.044. The very first 0.02 went into y.
    EXPECT_NEAR(h.x - 10.5, 2.044, 1e-9);
    EXPECT_NEAR(h.y - 10.5, 0.02, 1e-9);  // the first step follows her old facing
    EXPECT_EQ(h.state, 1);
}

TEST_F(PlayerWalkTest, HeroineOneTopsOutLower) {
    Place(10.5, 10.5, KEIRA);
    Player& h = Heroine();
    // Twelve frames at 0.007 make 0.084. The thirteenth would give 0.091 and is held at 0.087.
    for (int i = 0; i < 12; ++i) Frame(BTN_RIGHT);
    EXPECT_LT(h.Speed, 0.087);
    Frame(BTN_RIGHT);
    EXPECT_NEAR(h.Speed, 0.087, 1e-12);
}

TEST_F(PlayerWalkTest, ATapOfTheOppositeDirectionBrakes) {
    Player& h = Heroine();
    for (int i = 0; i < 10; ++i) Frame(BTN_RIGHT);
    Frame(BTN_LEFT);
    EXPECT_EQ(h.state, 100);
    // Braking ends in a turnaround at 0.8 of the top speed.
    int n = 0;
    while (h.state == 100 && n++ < 20) Frame(BTN_LEFT);
    EXPECT_EQ(h.state, 1);
    // Compared as a turn, because -0.5 and 0.5 are the same direction.
    EXPECT_NEAR(std::fabs(TurnDifference(h.facing, -0.5)), 0.0, 1e-9);
}

TEST_F(PlayerWalkTest, APerpendicularDirectionPreventsTheTurnaround) {
    Player& h = Heroine();
    for (int i = 0; i < 10; ++i) Frame(BTN_RIGHT | BTN_UP);
    // With up still held the direction changes from -0.125 to -0.375, a quarter turn and not a
    // reversal.
    Frame(BTN_LEFT | BTN_UP);
    EXPECT_NE(h.state, 100);
}

TEST_F(PlayerWalkTest, DirectionTable) {
    struct Case {
        uint32_t bits;
        double angle;
    } cases[] = {{BTN_LEFT | BTN_RIGHT, -0.5}, {BTN_LEFT | BTN_UP, -0.375}, {BTN_LEFT | BTN_DOWN, 0.375},
                 {BTN_UP | BTN_RIGHT, -0.125}, {BTN_RIGHT | BTN_DOWN, 0.125}, {BTN_DOWN, 0.25}, {BTN_UP, -0.25}};
    for (const Case& c : cases) {
        Place(10.5, 10.5);
        // Cleared so that buttons of the previous case do not count as held in this one. With left
        // and right together, left wins.
        GameInput = InputState{};
        Frame(c.bits);
        EXPECT_DOUBLE_EQ(Heroine().MoveAngle, c.angle) << c.bits;
    }
}

TEST_F(PlayerWalkTest, ConfusedLeftMovesRight) {
    Player& h = Heroine();
    h.StartStatus(kStatusConfuse);
    for (int i = 0; i < 5; ++i) Frame(BTN_LEFT);
    EXPECT_DOUBLE_EQ(h.MoveAngle, 0.0);
    EXPECT_GT(h.x, 10.5);
}

TEST_F(PlayerWalkTest, ShiftHeldKeepsHalfSpeed) {
    Player& h = Heroine();
    for (int i = 0; i < 30; ++i) Frame(BTN_RIGHT | BTN_LSHIFT);
    EXPECT_NEAR(h.Speed, 0.05, 1e-12);
    // The mask takes off the frame count in the low twelve bits and leaves the pose.
    EXPECT_EQ(h.actionCode & ~0xFFF, 0x5000);
}

TEST_F(PlayerWalkTest, IntoAWallSheStopsShort) {
    Player& h = Heroine();
    // Here x runs over the rows: column 13 is closed from top to bottom.
    for (int x = 0; x < 40; ++x) SetCellCode(13, x, 0);
    for (int i = 0; i < 60; ++i) Frame(BTN_RIGHT);
    EXPECT_NEAR(h.x, 13.0 - 0.23, 1e-12);
    // The extra step is tried on copies, so it tests the contact without using her own position.
    double x = h.x, y = h.y, z = h.z;
    EXPECT_EQ(MoveAndCollide(&S(), kHeroineBodyCode, -1, x, y, z, false, true, false, 0.0, 0.1, 0.0, 0.0, 0.5),
              kMoveWall);
}

TEST_F(PlayerWalkTest, GrazingACornerSlidesTowardTheRowCentre) {
    Player& h = Heroine();
    // A wall cell north-east of her: running right she grazes its corner,
    // which pushes her to 0.23 below it, and the open cell ahead lets her
    // slide 0.015 on toward her row's centre.
    SetCellCode(11, 9, 0);
    // At 10.1 she is only 0.1 below the wall cell's lower edge, less than the 0.23 she has to
    // keep.
    Place(10.5, 10.1);
    int frames = 0;
    do {
        // Runs until the first contact, as later frames would slide her further. The count of 20
        // ends it if none comes.
        Frame(BTN_RIGHT);
    } while (h.contact == kMoveFree && ++frames < 20);
    ASSERT_EQ(h.contact, kMoveWall);
    EXPECT_NEAR(h.y, 10.23 + 0.015, 1e-12);
}

TEST_F(PlayerWalkTest, TheCameraLeadsAndSettles) {
    Player& h = Heroine();
    Frame(BTN_RIGHT);
    EXPECT_NEAR(FieldCamera.LeadX, 0.12, 1e-12);  // 0.1 of the way to 1.2 ahead
    Frame(BTN_RIGHT);
    // Each frame covers a tenth of what remains: 0.1 * (1.2 - 0.12) = 0.108.
    EXPECT_NEAR(FieldCamera.LeadX, 0.12 + 0.108, 1e-12);
    Place(10.5, 10.5);
    GameInput = InputState{};
    FieldCamera.FollowRate = 0.03;
    Frame(0);
    EXPECT_NEAR(FieldCamera.FollowRate, 0.028, 1e-12);
    // The rate falls by 0.002 a frame, so it reaches 0.02 after five frames and must stay there
    // for the rest.
    for (int i = 0; i < 20; ++i) Frame(0);
    EXPECT_NEAR(FieldCamera.FollowRate, 0.02, 1e-12);
    (void)h;
}

TEST_F(PlayerWalkTest, AFocusKeepsHerStepsOffTheCamera) {
    FieldCamera.centreX = 10.5;
    FieldCamera.focusFrames = 100;
    // The focus lies on the camera's own centre, so any shift would have to come from her steps.
    // Ten frames use up ten of the hundred.
    FieldCamera.focusX = 10.5;
    FieldCamera.focusY = FieldCamera.centreY;
    for (int i = 0; i < 10; ++i) Frame(BTN_RIGHT);
    EXPECT_NEAR(FieldCamera.centreX, 10.5, 1e-12);
    EXPECT_EQ(FieldCamera.focusFrames, 90);
}
}  // namespace
