// The collision step of every mover, the recent-hit records and area hits.
#include "char_fixture.h"
#include "characters/mg_contact.h"
#include "characters/mg_motion.h"
#include "recording_character.h"

#include <random>

using namespace testing_characters;

namespace {
// Moves bodies and objects across small floors made of cell codes and checks the code
// MoveAndCollide returns together with the position it leaves. The later tests cover what a touch
// or an area blow writes on its victim: a recent-hit record that refuses the same object until it
// has aged. SetUp lays a 40 by 40 floor of this code, and tests change single cells before they
// move anything.
constexpr int kRoom = 101;

class MgMotionTest : public CharTest {
protected:
    void SetUp() override {
        CharTest::SetUp();
        MakeFloor(40, 40, kRoom);
    }
    // A body (the heroine's) or an object (owner 0, no record) moved once.
    int Move(bool body, double& x, double& y, double dx, double dy, double z = 0.75) {
        // x and y are the caller's own variables and are rewritten by the move, so tests set them
        // again between calls. z is a copy, so a change in height is lost here.
        return MoveAndCollide(&S(), body ? kHeroineBodyCode : 0, -1, x, y, z, false, true, false, 0.0, dx, dy, 0.0,
                              0.5);
    }
    RecordingCharacter* AddRecording(int id, double x, double y) {
        auto* c = new RecordingCharacter;
        c->id = id;
        c->stats = &enemyStats_;
        // hp and position are set after InitBase so that it cannot overwrite them. The character
        // must then be put in the table and listed before a test uses it.
        c->InitBase();
        c->hp = c->maxHp = 100;
        c->x = x;
        c->y = y;
        S().characters[id] = c;
        List(c);
        return c;
    }
};

TEST_F(MgMotionTest, LongMotionsAreCutIntoSubSteps) {
    double x = 10.5, y = 10.5;
    EXPECT_EQ(Move(true, x, y, 10.0, 0.0), kMoveFree);
    EXPECT_DOUBLE_EQ(x, 16.5);  // at most 6 cells a call
    x = 10.5;
    EXPECT_EQ(Move(true, x, y, 5.0, 0.0), kMoveFree);
    EXPECT_DOUBLE_EQ(x, 15.5);
}

TEST_F(MgMotionTest, AOneWayCutAloneIsNoCollision) {
    SetCellCode(10, 10, 5);
    double x = 10.5, y = 10.5;
    EXPECT_EQ(Move(true, x, y, 0.1, 0.0), kMoveFree);
    // The body has not moved although the result is kMoveFree, so that result must not be read as
    // proof that the whole step was made.
    EXPECT_DOUBLE_EQ(x, 10.5);
}

TEST_F(MgMotionTest, WellsAndDoorsStopBodiesNotObjects) {
    for (const int code : {15, 19, 90, 99}) {
        SetCellCode(11, 10, code);
        double x = 10.7, y = 10.5;
        EXPECT_EQ(Move(false, x, y, 0.6, 0.0), kMoveFree) << code;
        EXPECT_DOUBLE_EQ(x, 11.3);
        x = 10.7;
        // The step would end at 10.9, still in the starting cell but nearer than 0.23 to the edge
        // at 11, so the body is set back to 10.77.
        EXPECT_EQ(Move(true, x, y, 0.2, 0.0), kMoveWall) << code;
        EXPECT_DOUBLE_EQ(x, 11.0 - 0.23);  // stopped 0.23 short
    }
}

TEST_F(MgMotionTest, CellObstaclesStopObjectsAndPushBodiesOut) {
    SetCellCode(10, 10, 40);
    double x = 10.1, y = 10.5;
    EXPECT_EQ(Move(false, x, y, 0.2, 0.0), kMoveWall);
    // An object keeps the place it reached, 0.2 from the cell's centre, and only reports the hit.
    // A body making the same step is pushed out to 0.42 from the centre.
    EXPECT_DOUBLE_EQ(x, 10.3);
    x = 10.1;
    EXPECT_EQ(Move(true, x, y, 0.2, 0.0), kMoveWall);
    EXPECT_NEAR(std::hypot(x - 10.5, y - 10.5), 0.42, 1e-12);
}

TEST_F(MgMotionTest, NoHitWallLetsObjectsThroughButNotBodies) {
    SetCellCode(11, 10, 0);
    S().no_hit_wall = 1;
    double x = 10.7, y = 10.5;
    EXPECT_EQ(Move(false, x, y, 0.6, 0.0), kMoveFree);
    EXPECT_DOUBLE_EQ(x, 11.3);
    x = 10.7;
    EXPECT_EQ(Move(true, x, y, 0.2, 0.0), kMoveWall);
    EXPECT_DOUBLE_EQ(x, 10.77);
}

TEST_F(MgMotionTest, ObjectsPassOverLowWallsWhenWallsAreLimited) {
    SetCellCode(11, 10, 0);
    double x = 10.7, y = 10.5, z = 2.2;  // above 0.1 / 2 + 2
    EXPECT_EQ(MoveAndCollide(&S(), 0, -1, x, y, z, false, false, false, 0.2, 0.6, 0.0, 0.0, 0.5), kMoveFree);
    EXPECT_DOUBLE_EQ(x, 11.3);
    double bz = -0.5;
    x = 10.5;
    // The way ahead is open here, so the negative height alone brings this result.
    EXPECT_EQ(MoveAndCollide(&S(), 0, -1, x, y, bz, false, true, false, 0.0, 0.1, 0.0, 0.0, 0.5), kMoveBelowFloor);
}

TEST_F(MgMotionTest, AContactMarksOnceUntilTheRecordAges) {
    TestCharacter* enemy = Add(10, 12.5, 10.5);
    const int mg = SpawnMg(&S(), 2000, 0, 1.0, 12.0, 10.5, 0.2, 0, 0, 0);
    ASSERT_GT(mg, 0);
    auto touch = [&] {
        double x = 12.0, y = 10.5, z = 0.2;
        return MoveAndCollide(&S(), 0, mg, x, y, z, false, true, false, 0.5, 0.01, 0.0, 0.0, 0.5);
    };
    EXPECT_EQ(touch(), 10);
    // A contact writes 0, which does not mean free: the next touch is refused. Aging turns it into
    // 3, then 2, then 1, and at 1 the same object may touch again.
    EXPECT_EQ(enemy->recentHits[0].cooldown, 0);
    EXPECT_EQ(touch(), kMoveFree);
    for (const int expected : {3, 2, 1}) {
        enemy->UpdateStatusEffects(&S(), 0);
        EXPECT_EQ(enemy->recentHits[0].cooldown, expected);
        EXPECT_EQ(touch(), expected == 1 ? 10 : kMoveFree);
    }
}

TEST_F(MgMotionTest, RecentHitRecords) {
    RecentHit r[kRecentHitCount];
    EXPECT_TRUE(CharState::RecordHit(r, 5, 2000, 0, 4));
    EXPECT_FALSE(CharState::RecordHit(r, 5, 2000, 0, 4));  // still cooling down
    EXPECT_TRUE(CharState::RecordHit(r, 5, 2001, 0, 4));   // another type is another hit
    EXPECT_EQ(r[1].mgType, 2001);
    // With every record at the maximum none can be given up, so even a hit not seen before is
    // refused. Lowering two of them to 254 and 200 makes room.
    for (RecentHit& h : r) h = RecentHit{kMaxRecentHitCooldown, 1, 1, 1};
    EXPECT_FALSE(CharState::RecordHit(r, 9, 9, 9, 2));
    r[3].cooldown = 254;
    r[4].cooldown = 200;
    EXPECT_TRUE(CharState::RecordHit(r, 9, 9, 9, 2));
    EXPECT_EQ(r[4].mgIndex, 9);  // the smallest cooldown gives way
}

TEST_F(MgMotionTest, AreaHitsRecordTheCooldownPlusOne) {
    RecordingCharacter* enemy = AddRecording(10, 12.5, 10.5);
    const int mg = SpawnMg(&S(), 2000, 0, 1.0, 12.0, 10.5, 0.2, 0, 0, 0);
    EXPECT_TRUE(HitCharactersInArea(&S(), mg, -1, false, 50, 0, 5, nullptr, -65535, 12.5, 10.5, 0.1, 1.0, 1.0, 1.0,
                                    0.5, 0.1, -100, 0.0));
    ASSERT_EQ(enemy->hits.size(), 1u);
    EXPECT_EQ(enemy->hits[0].damage, 50);
    EXPECT_EQ(enemy->hits[0].cooldown, 5);
    // The victim is told 5 but the record holds 6. A record at 1 no longer refuses, as the contact
    // test shows, so 6 needs five agings to get there.
    EXPECT_EQ(enemy->recentHits[0].cooldown, 6);
    // The same object again is refused while the record cools down.
    EXPECT_FALSE(HitCharactersInArea(&S(), mg, -1, false, 50, 0, 5, nullptr, -65535, 12.5, 10.5, 0.1, 1.0, 1.0,
                                     1.0, 0.5, 0.1, -100, 0.0));
    // A long cooldown (a peel's 3120) is kept whole; a huge one is held at the
    // largest the record takes, not wrapped to a contact mark.
    const int mg2 = SpawnMg(&S(), 2001, 0, 1.0, 12.0, 10.5, 0.2, 0, 0, 0);
    HitCharactersInArea(&S(), mg2, -1, false, 50, 0, 3120, nullptr, -65535, 12.5, 10.5, 0.1, 1.0, 1.0, 1.0, 0.5, 0.1,
                        -100, 0.0);
    EXPECT_EQ(enemy->recentHits[1].cooldown, 3121);
    const int mg3 = SpawnMg(&S(), 2002, 0, 1.0, 12.0, 10.5, 0.2, 0, 0, 0);
    HitCharactersInArea(&S(), mg3, -1, false, 50, 0, 1 << 20, nullptr, -65535, 12.5, 10.5, 0.1, 1.0, 1.0, 1.0, 0.5,
                        0.1, -100, 0.0);
    EXPECT_EQ(enemy->recentHits[2].cooldown, kMaxRecentHitCooldown);
}

TEST_F(MgMotionTest, APrimaryTargetOutsideTheRadiusTakesTheWholeBlow) {
    RecordingCharacter* far = AddRecording(10, 20.5, 10.5);
    const int mg = SpawnMg(&S(), 2000, 0, 1.0, 12.0, 10.5, 0.2, 0, 0, 0);
    // The 10 after mg names the primary target. It stands 8.5 cells from the centre, yet takes the
    // full 40 and the full impact, with no falloff for distance.
    EXPECT_TRUE(HitCharactersInArea(&S(), mg, 10, false, 40, 0, 1, nullptr, -65535, 12.0, 10.5, 0.1, 1.0, 1.0, 0.5,
                                    1.0, 0.1, -100, 0.0));
    ASSERT_EQ(far->hits.size(), 1u);
    EXPECT_EQ(far->hits[0].damage, 40);
    EXPECT_DOUBLE_EQ(far->hits[0].impact, 1.0);
}

TEST_F(MgMotionTest, FalloffScalesTheBlowWithDistance) {
    RecordingCharacter* near = AddRecording(10, 12.5, 10.5);
    RecordingCharacter* mid = AddRecording(11, 13.9, 10.5);
    const int mg = SpawnMg(&S(), 2000, 0, 1.0, 12.0, 10.5, 0.2, 0, 0, 0);
    HitCharactersInArea(&S(), mg, -1, false, 100, 0, 1, nullptr, -65535, 12.5, 10.5, 0.1, 1.0, 2.0, 1.0, 1.0, 0.1,
                        -100, 0.0);
    ASSERT_EQ(near->hits.size(), 1u);
    ASSERT_EQ(mid->hits.size(), 1u);
    // At the centre the sine used below would already be past its peak: sin(1.2 × π/2) is about
    // 0.951. The expected 100 therefore needs the blow to be held at full strength there.
    EXPECT_EQ(near->hits[0].damage, 100);
    // d = 1.4 - 0.1 = 1.3: sin((1.2 - 0.65) × π/2) of the blow.
    EXPECT_EQ(mid->hits[0].damage, static_cast<int>(100 * std::sin(0.55 * 3.14159265358979323846 / 2)));
}

TEST_F(MgMotionTest, AngleAndDistanceOfEmptySlotsAreZero) {
    Add(10, 13.5, 10.5);
    // A bad index gives 0 instead of failing, and 0 is also a real angle, so a caller cannot tell
    // the two apart from the result.
    EXPECT_EQ(GetAngleToCharacter(&S(), -1, 0, 0), 0.0);
    EXPECT_EQ(GetDistanceToCharacter(&S(), 300, 0, 0), 0.0);
    // Angles are in turns, so straight toward higher y is 0.25. The distance below is a 3-4-5
    // triangle.
    EXPECT_DOUBLE_EQ(GetAngleToCharacter(&S(), 10, 13.5, 9.5), 0.25);
    EXPECT_DOUBLE_EQ(GetDistanceToCharacter(&S(), 10, 10.5, 6.5), 5.0);
}

TEST_F(MgMotionTest, BulletRingsSpawnTwelveBothSidesShots) {
    SpawnBulletRing(10, &S(), 3, 2.0, 15.5, 15.5);
    int n = 0;
    for (const MgRecord& r : S().mgs) {
        if (r.type != 22003) continue;
        ++n;
        EXPECT_EQ(r.ownerCode, 10 + 0x30000);
        EXPECT_NEAR(std::hypot(r.targetX - 15.5, r.targetY - 15.5), 1.3, 1e-9);
        // The aim height spreads 1.1 to either side of 0.5, from -0.6 to 1.6, so some shots may
        // aim below the floor.
        EXPECT_GE(r.targetZ, 0.5 - 1.1);
        EXPECT_LE(r.targetZ, 1.6);
    }
    EXPECT_EQ(n, 12);
}

TEST_F(MgMotionTest, BounceStepsNeverDivideByZero) {
    // These are all straight up or straight down, where the cosine is zero or nearly so. A step
    // that divides by it without a guard would give an infinite or NaN speed.
    for (const double a : {0.25, 1.25, -0.75, -0.25, 0.75}) {
        double angle = a, speed = 0.3;
        StepMgBounce(angle, speed, 0.05);
        EXPECT_TRUE(std::isfinite(angle) && std::isfinite(speed)) << a;
    }
    double angle = 0.0, speed = 0.2;
    StepMgBounce(angle, speed, 0.05);
    EXPECT_NEAR(speed * std::cos(2 * 3.14159265358979323846 * angle), 0.2, 1e-6);  // the horizontal part is kept
    EXPECT_LT(angle, 0.0);
}

TEST_F(MgMotionTest, RemovingOutsideTheTableDoesNothing) {
    // Slot 0 is marked so that an index wrongly wrapped or clamped to the start of the table would
    // be noticed.
    S().mgs[0].type = 7;
    RemoveMg(&S(), 128);
    RemoveMg(&S(), -1);
    EXPECT_EQ(S().mgs[0].type, 7);
}

// Random bodies on random floors never end in a blocked cell they did not
// start in, and never become NaN.
TEST_F(MgMotionTest, RandomBodyMovesStayOutOfBlockedCells) {
    // The fixed seed makes a failing floor and move come up again on the next run.
    std::mt19937 rng(7);
    const int codes[] = {101, 101, 101, 101, 0, 15, 90, 40, 150, 20000};
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    // Flooring sends -0.5 to cell -1, where a plain cast would give 0 and hide a step over the
    // floor's edge.
    auto cellOf = [](double v) { return static_cast<int>(std::floor(v + 1024.0)) - 1024; };
    for (int floorNo = 0; floorNo < 100; ++floorNo) {
        MakeFloor(12, 12, kRoom);
        for (int x = 0; x < 12; ++x)
            for (int y = 0; y < 12; ++y) SetCellCode(x, y, codes[rng() % std::size(codes)]);
        for (int i = 0; i < 1000; ++i) {
            double x = 12.0 * unit(rng), y = 12.0 * unit(rng), z = 0.75;
            const int sx = cellOf(x), sy = cellOf(y);
            const double dx = 4.0 * unit(rng) - 2.0, dy = 4.0 * unit(rng) - 2.0;
            MoveAndCollide(&S(), kHeroineBodyCode, -1, x, y, z, false, true, false, 0.0, dx, dy, 0.0, 0.5);
            ASSERT_TRUE(std::isfinite(x) && std::isfinite(y));
            const int ex = cellOf(x), ey = cellOf(y);
            // Starts are drawn without looking at the cell, so a body may begin in a blocked one;
            // only a change of cell is judged.
            if (ex == sx && ey == sy) continue;
            ASSERT_FALSE(IsCellBlocked(&S(), ex, ey))
                << "floor " << floorNo << " from " << sx << "," << sy << " to " << x << "," << y;
        }
    }
}
}  // namespace
