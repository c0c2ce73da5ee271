/*
 * Steps orb, gate and spark objects one frame at a time and checks the state they leave in their
 * records, the heroine and the floor cells. A taken orb (20000) gives way to a 20001 record, which
 * takes the focus, loads the cut-in pictures and later switches the heroine's hyper on. The gate
 * types 20010 and 20011 wait for the switch lock and for her approach before writing exit codes
 * into the cells around them. Ages count from 0, so the number of steps before each check matters:
 * the step for age n is the one numbered n + 1.
 */
#include "spell_fixture.h"

#include "core/graphic_tables.h"
#include "dungeon/floor_cells.h"
#include "kit/graph.h"

#include <string>

using namespace testing_characters;

namespace {
class OrbGateTest : public SpellTest {};

TEST_F(OrbGateTest, OrbInHyperOrBesideAnotherIsGone) {
    Player& h = Heroine();
    // The flag is set before the orb exists, and the orb's first step already frees it.
    h.hyper = 1;
    const int a = Make(20000, 10, 20.5, 20.5, 1.0, 22.5, 20.5, 6.0);
    Step(a);
    EXPECT_EQ(R(a).type, 0);
    h.hyper = 0;
    const int b = Make(20000, 10, 20.5, 20.5, 1.0, 22.5, 20.5, 6.0);
    Step(b);
    EXPECT_EQ(R(b).type, 20000);
    EXPECT_EQ(R(b).lifetime, 2000);
    // The orb in b is still live, so the newcomer c is the one that goes on its first step.
    const int c = Make(20000, 10, 20.5, 20.5, 1.0, 22.5, 20.5, 6.0);
    Step(c);
    EXPECT_EQ(R(c).type, 0);
}

TEST_F(OrbGateTest, OrbIsTakenOnlyAfterItsFirstGoal) {
    Player& h = Heroine();
    // With a boss alive the orb lives 1200 frames; the test above, which sets no boss, gets 2000.
    S().bossAlive = 1;
    const int i = Make(20000, 10, h.x, h.y, h.z, h.x + 3, h.y, 6.0);
    Step(i);
    EXPECT_EQ(R(i).lifetime, 1200);
    R(i).x = h.x;  // on her, but before its first goal
    R(i).y = h.y;
    R(i).z = h.z;
    Step(i);
    EXPECT_EQ(R(i).type, 20000);
    // Moving the goal onto the orb makes it count as reached on the next step, without flying
    // there.
    R(i).targetX = R(i).x;
    R(i).targetY = R(i).y;
    R(i).targetZ = R(i).z;
    Step(i);  // reached: a new goal, work2 1.0
    EXPECT_EQ(R(i).work2, 1.0);
    R(i).x = h.x;
    R(i).y = h.y;
    R(i).z = h.z;
    Step(i);
    EXPECT_EQ(R(i).type, 0);
    const int start = Find(20001);
    ASSERT_GT(start, 0);
    EXPECT_EQ(S().focusedMg, start);
    EXPECT_EQ(R(start).ownerCode, 0);
    // These 49 steps cover ages 0 to 48 and must leave hyper off. The 77 set afterwards shows that
    // the step which turns it on also resets the counter.
    for (int age = 0; age < 49; ++age) Step(start);
    EXPECT_EQ(h.hyper, 0);
    h.HyperCounter = 77;
    Step(start);  // age 49
    EXPECT_EQ(h.hyper, 1);
    EXPECT_EQ(h.HyperCounter, 0);
    EXPECT_EQ(R(start).type, 0);
}

// A 1 × 1 picture.
const unsigned char kPng[] = {
    0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00,
    0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00, 0x00, 0x1F, 0x15, 0xC4, 0x89, 0x00, 0x00, 0x00,
    0x0D, 0x49, 0x44, 0x41, 0x54, 0x78, 0xDA, 0x63, 0x64, 0x60, 0xF8, 0x5F, 0x0F, 0x00, 0x02, 0x87, 0x01, 0x80,
    0xEB, 0x47, 0xBA, 0x92, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};

TEST_F(OrbGateTest, CutinsLoadAndTwoStartsLeakNothing) {
    // A handle of -1 stands for no picture, so the checks below can tell a failed load from a
    // successful one.
    CutinImage = CutinWImage = -1;
    const int missing = Make(20001, 0, 30.5, 30.5, 1.0, 30.5, 30.5, 1.0);
    Steps(missing, 25);
    EXPECT_EQ(CutinImage, -1);
    EXPECT_EQ(CutinWImage, -1);
    // Removed well before age 49, so this record never switches hyper on.
    RemoveMg(&S(), missing);
    const std::string bytes(reinterpret_cast<const char*>(kPng), sizeof kPng);
    // The file names begin with the number of the current heroine, so they are built from the
    // global and not fixed.
    const std::string n = std::to_string(static_cast<int>(NOWCHARACTER));
    game_.Write("graphic/F_face/" + n + "_cutin_w.jpg", bytes);
    // Both files hold the same PNG bytes, even the one named .jpg, and both are expected to load.
    game_.Write("graphic/F_face/" + n + "_cutin.png", bytes);
    const int first = Make(20001, 0, 30.5, 30.5, 1.0, 30.5, 30.5, 1.0);
    Steps(first, 25);
    const int w1 = CutinWImage, c1 = CutinImage;
    EXPECT_NE(w1, -1);
    EXPECT_NE(c1, -1);
    const int second = Make(20001, 0, 30.5, 30.5, 1.0, 30.5, 30.5, 1.0);
    Steps(second, 25);
    EXPECT_NE(CutinWImage, -1);
    int w = 0, hgt = 0;
    // A freed handle number may be handed out again. So either the second load got the same number
    // back, or the old number must no longer answer a size query.
    EXPECT_TRUE(w1 == CutinWImage || QueryGraphSize(w1, &w, &hgt) == -1);  // the first pair was deleted
    EXPECT_TRUE(c1 == CutinImage || QueryGraphSize(c1, &w, &hgt) == -1);
    EXPECT_EQ(QueryGraphSize(CutinWImage, &w, &hgt), 0);
    EXPECT_EQ(w, 1);
    Heroine().EndHyperMode();
}

TEST_F(OrbGateTest, GateWaitsArmsAndOpensTheExit) {
    Player& h = Heroine();
    // She starts 15 + 15 = 30 cells away by city-block distance, too far to arm the gate.
    h.x = 45.5;
    h.y = 45.5;
    S().switchLock = 1;
    const int i = Make(20010, 0, 30.5, 30.5, 0.0, 0, 0, 0);
    Steps(i, 30);
    // Thirty steps under the lock leave the age at 1: the gate's clock is held, not merely
    // ignored.
    EXPECT_EQ(R(i).age, 1);
    S().switchLock = 0;
    // Unlocked but with her far off, the age keeps going back and stays below 21, and work1 stays
    // 0.
    Steps(i, 60);
    EXPECT_EQ(R(i).work1, 0.0);
    EXPECT_LT(R(i).age, 21);
    h.x = 33.5;
    h.y = 32.5;  // 5 cells, city-block
    while (R(i).age % 20 != 0) Step(i);
    // The distance is looked at on ages divisible by 20, which is why the loop above stops there;
    // this step arms the gate.
    Step(i);
    EXPECT_EQ(R(i).work1, 1.0);
    // One wall goes in each ring: (31, 31) touches the centre diagonally, (32, 30) lies two cells
    // straight out. Blocked cells must keep their own code.
    Wall(31, 31);
    Wall(32, 30);
    while (R(i).age < 200) Step(i);
    Step(i);
    // Of the 25 cells in this 5 × 5 square, one is the centre, 8 form the inner ring and 12 the
    // outer one. The remaining 4 corners get neither code.
    int inner = 0, outer = 0;
    for (int j = -2; j <= 2; ++j) {
        for (int k = -2; k <= 2; ++k) {
            const int code = GetFloorCell(&S(), 30 + k, 30 + j);
            inner += code == 101 ? 1 : 0;
            outer += code == 102 ? 1 : 0;
        }
    }
    EXPECT_EQ(inner, 7);   // eight minus the blocked one
    EXPECT_EQ(outer, 11);  // twelve minus the blocked one
    EXPECT_EQ(GetFloorCell(&S(), 30, 30), 121);
    while (R(i).type != 0 && R(i).age < 500) Step(i);
    EXPECT_EQ(R(i).type, 0);

    // The second gate type writes 122 at its centre where the first wrote 121. With no walls
    // around it, all 12 outer cells open.
    const int last = Make(20011, 0, 10.5, 10.5, 0.0, 0, 0, 0);
    h.x = 10.5;
    h.y = 10.5;
    while (R(last).age <= 200) Step(last);
    EXPECT_EQ(GetFloorCell(&S(), 10, 10), 122);
    int outerOpen = 0;
    for (int j = -2; j <= 2; ++j)
        for (int k = -2; k <= 2; ++k) outerOpen += GetFloorCell(&S(), 10 + k, 10 + j) == 102 ? 1 : 0;
    EXPECT_EQ(outerOpen, 12);

    // Owner code 1 instead of 0 is enough to have the gate freed on its first step.
    const int foreign = Make(20010, 1, 20.5, 20.5, 0.0, 0, 0, 0);
    Step(foreign);
    EXPECT_EQ(R(foreign).type, 0);
}

TEST_F(OrbGateTest, SparkLifetimeAndFlungSpread) {
    Foe(10, 30.5, 31.5, 0.0);
    const int plain = Make(20021, 10 - 65536, 0.0, 3.0, 0.0, 0.1, 0.0, 0.2);
    Step(plain);
    EXPECT_EQ(R(plain).lifetime, 17);
    // The spread varies from spark to spark, so 200 are tried. With 0.15 as the first coordinate,
    // targetX must stay between -0.05 and 0.25, and work1 is that value as an angle: 0.1 gives
    // about 0.628.
    for (int k = 0; k < 200; ++k) {
        const int i = Make(20022, 10 - 65536, 0.15, 5.0, 0.0, 0.1, 0.0, 0.2);
        Steps(i, 6);
        EXPECT_LE(std::fabs(R(i).targetX - 0.1), 0.15 + 1e-12);
        EXPECT_NEAR(R(i).work1, 2 * M_PI * R(i).targetX, 1e-12);
        RemoveMg(&S(), i);
        ++PlayFrame;
    }
}
}  // namespace
