// The floor's gate behind its boss, through the dive stage: a one-floor
// dungeon whose one enemy is its boss and which has no switch. Entering locks
// the gate for the living boss and the lock holds while it lives; its defeat
// opens the lock and sets the gate at the goal, which turns the goal into the
// way back to town once the heroine comes near.
#include "dive_fixture.h"

#include "characters/bosses.h"
#include "characters/mg_table.h"
#include "dungeon/floor_cells.h"

#include <cmath>
#include <cstdlib>

using namespace testing_dive;

namespace {
constexpr int kGateArea = 14;
constexpr int kLastFloorGate = 20011;

class BossGateDiveTest : public DiveTest {
protected:
    void SetUp() override {
        DiveTest::SetUp();
        folder_.Write("data/map/01401.mapdata",
                      "<MAP>\nx 30\ny 30\nlroom 1\nsroom_switch 0\nsroom_itembox 0\nmapchip stone\n"
                      "<ENEMY>\nRESET\nPUT 100 1 1\nBOSS\n");
        folder_.Write("data/enemydb/00100.enm", "maxhp 50\nr 20\n");
    }
    int GateRecord() {
        for (int i = 0; i < kMgCount; ++i) {
            if (S().mgs[i].type == kLastFloorGate) return i;
        }
        return -1;
    }
    // A free floor cell within city-block distance 5 of the goal, not the goal.
    bool NearGoal(int& x, int& y) {
        for (int d = 2; d <= 5; ++d) {
            for (int i = -d; i <= d; ++i) {
                x = S().goalX + i;
                y = S().goalY + d - std::abs(i);
                if (!IsCellBlocked(&S(), x, y) && GetFloorCell(&S(), x, y) >= kCellRoad &&
                    GetFloorCell(&S(), x, y) < kCellStart)
                    return true;
            }
        }
        return false;
    }
};

TEST_F(BossGateDiveTest, TheLastBossesDefeatOpensTheGateAndTheGoalLeadsHome) {
    DiveSetup setup;
    setup.area = kGateArea;
    setup.depth = 1;
    setup.name = "Gate";
    StartStage(setup);
    ASSERT_TRUE(Frame());
    ASSERT_NE(CurrentSession, nullptr);
    ASSERT_EQ(CountLivingBosses(&S()), 1);
    CharState* boss = S().characters[S().bossTable.bossSlots[0]];
    ASSERT_NE(boss, nullptr);
    EXPECT_EQ(S().switchLock, 198) << "199 at entry, one play frame counted";
    Frames(150);
    EXPECT_EQ(S().switchLock, 100) << "shut while the boss lives";
    EXPECT_LT(GateRecord(), 0);

    boss->hp = 0;
    const int slot = boss->id;
    for (int i = 0; i < 60 && S().characters[slot]; ++i) ASSERT_TRUE(Frame());
    ASSERT_EQ(S().characters[slot], nullptr) << "the boss is gone";
    EXPECT_EQ(CountLivingBosses(&S()), 0);
    EXPECT_LT(S().switchLock, 99);
    EXPECT_GE(S().switchLock, 0);
    const int gate = GateRecord();
    ASSERT_GE(gate, 0) << "the last floor's gate at the goal";
    EXPECT_DOUBLE_EQ(S().mgs[gate].x, S().goalX + 0.5);
    EXPECT_DOUBLE_EQ(S().mgs[gate].y, S().goalY + 0.5);
    Frames(S().switchLock);
    EXPECT_EQ(S().switchLock, 0);
    Frames(3);
    EXPECT_EQ(S().switchLock, 0) << "open, it stays";

    int x = 0, y = 0;
    ASSERT_TRUE(NearGoal(x, y));
    S().player->SetPosition(&S(), x + 0.5, y + 0.5, S().player->z, false);
    for (int i = 0; i < 260 && GetFloorCell(&S(), S().goalX, S().goalY) != kCellTownExit; ++i) ASSERT_TRUE(Frame());
    EXPECT_EQ(GetFloorCell(&S(), S().goalX, S().goalY), kCellTownExit);
}
}  // namespace
