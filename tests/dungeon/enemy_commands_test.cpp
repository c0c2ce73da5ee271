// The floor files' enemy commands with a real enemy kind: "PUT" retried with
// smaller spreads and ended at a full table or a refused kind, "BOSS" placing
// the newest enemy near the heroine, "RESETDB" keeping the kinds in use, and
// the map-forming script's "ENEMY"/"BOSSENEMY" tries.
#include "floor_build_fixture.h"

#include "characters/bosses.h"
#include "characters/enemy.h"
#include "characters/enemy_db.h"
#include "characters/enemy_spawn.h"
#include "dungeon/floor_build.h"
#include "dungeon/floor_cells.h"
#include "dungeon/floor_keys.h"
#include "script/script_reader.h"
#include "support/test_enemy.h"

#include <cmath>
#include <cstdlib>
#include <string>

using namespace testing_dungeon;

namespace {

class EnemyCommandsTest : public FloorBuildTest {
protected:
    void SetUp() override {
        FloorBuildTest::SetUp();
        S().ResetFloorState();
        g_testEnemyKind = TestEnemyKind{};
        SetEnemyDbFactory(TestEnemyFactory);
        SetFixedRandomSeed(3);
        SeedRandomFrom(3);
    }
    void TearDown() override {
        RemoveAllEnemies(&S());
        FreeEnemyDbCache(&S());
        SetEnemyDbFactory(nullptr);
        g_testEnemyKind = TestEnemyKind{};
        FloorBuildTest::TearDown();
    }
    // A 40 × 40 floor open only within city-block distance 5 of the heroine
    // at its centre.
    void DiamondFloor() {
        S().map.width = S().map.height = 40;
        S().width = S().height = 40;
        for (int x = 0; x < 40; ++x) {
            for (int y = 0; y < 40; ++y)
                S().cells[x * kFloorGridSize + y] = std::abs(x - 20) + std::abs(y - 20) <= 5 ? kCellRoad : 0;
        }
        CharState& h = *S().characters[0];
        h.x = h.y = 20.5;
    }
    // A 40 × 40 floor open everywhere, the heroine near its lower left.
    void OpenFloor() {
        S().map.width = S().map.height = 40;
        S().width = S().height = 40;
        for (int x = 0; x < 40; ++x) {
            for (int y = 0; y < 40; ++y) S().cells[x * kFloorGridSize + y] = kCellRoad;
        }
        CharState& h = *S().characters[0];
        h.x = 5.5;
        h.y = 30.5;
    }
    void Enemies(const std::string& text) {
        game_.Write("data/map/enemies.mapdata", text);
        ReadEnemyKeys(S(), "enemies", nullptr, false);
    }
    int Count() {
        int n = 0;
        for (int slot = kFirstEnemySlot; slot < kSessionCharacterCount; ++slot) n += S().characters[slot] ? 1 : 0;
        return n;
    }
};

TEST_F(EnemyCommandsTest, PutRetriesWithSmallerSpreads) {
    DiamondFloor();
    Enemies("<ENEMY>\nPUT 100 1 1\n");
    ASSERT_EQ(Count(), 1) << "spread 9 finds no cell that far; a smaller one does";
    const CharState* e = S().characters[kFirstEnemySlot];
    const double d = std::fabs(e->x - 20.5) + std::fabs(e->y - 20.5);
    EXPECT_GT(d, 1.0);
    EXPECT_LE(d, 6.0);
}

// A kind that cannot be set up ends the line at its first member, however
// large the file's counts, whether the line names it or draws it from the
// floor's table; no smaller spread is tried for it.
TEST_F(EnemyCommandsTest, PutEndsAtAKindThatCannotBeSetUp) {
    OpenFloor();
    g_testEnemyKind.refuseSetup = true;
    for (const char* text : {"<ENEMY>\nPUT 100 2000000000 2000000000\n", "<ENEMY>\n100 1\nPUT 0 1 300\n"}) {
        g_testEnemyKind.enemiesCreated = 0;
        Enemies(text);
        EXPECT_EQ(g_testEnemyKind.enemiesCreated, 1) << text;
        EXPECT_EQ(Count(), 0) << text;
    }
}

// A line stops at a full table: "PUT 100 1 300" makes one enemy in each of
// the 290 enemy slots, and the next line makes none.
TEST_F(EnemyCommandsTest, PutFillsTheTableAndStops) {
    OpenFloor();
    Enemies("<ENEMY>\nPUT 100 1 300\nPUT 100 1 300\n");
    EXPECT_EQ(Count(), kSessionCharacterCount - kFirstEnemySlot);
    EXPECT_EQ(g_testEnemyKind.enemiesCreated, kSessionCharacterCount - kFirstEnemySlot);
}

TEST_F(EnemyCommandsTest, BossMakesTheNewestEnemyTheBossNearTheHeroine) {
    OpenFloor();
    Enemies("<ENEMY>\nPUT 100 1 1\nPUT 120 1 1\nBOSS\n");
    ASSERT_EQ(Count(), 2);
    const int slot = S().bossTable.bossSlots[0];
    ASSERT_GE(slot, kFirstEnemySlot);
    const CharState* boss = S().characters[slot];
    ASSERT_NE(boss, nullptr);
    EXPECT_EQ(boss->stats->ownerId, 120) << "the newest enemy, placed again with its own ID";
    // d = min(40 / 4, 10): her column, 10 rows towards the inside; that cell
    // is 10 from her, beyond spread 9, so the first try takes it.
    EXPECT_DOUBLE_EQ(boss->x, 5.5);
    EXPECT_DOUBLE_EQ(boss->y, 20.5);
    EXPECT_EQ(CountLivingBosses(&S()), 1);
}

// "RESETDB" after a "PUT": the kind whose enemy stands on the floor stays
// cached (its enemy reads it, "BOSS" among the first), the unused one goes.
TEST_F(EnemyCommandsTest, ResetDbKeepsTheKindsOfEnemiesOnTheFloor) {
    OpenFloor();
    Enemies("<ENEMY>\nNDB 120\nPUT 100 1 1\nRESETDB\nBOSS\nPUT 100 1 1\n");
    ASSERT_EQ(Count(), 2);
    const EnemyDB* kept = S().enemyDbCache[0];
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->ownerId, 100) << "closed up at the front";
    for (int i = 1; i < kEnemyDbCacheSize; ++i) EXPECT_EQ(S().enemyDbCache[i], nullptr) << "entry " << i;
    const int slot = S().bossTable.bossSlots[0];
    ASSERT_GE(slot, kFirstEnemySlot);
    EXPECT_EQ(S().characters[slot]->stats, kept);
    for (int s = kFirstEnemySlot; s < kSessionCharacterCount; ++s) {
        if (const auto* e = dynamic_cast<const Enemy*>(S().characters[s])) {
            EXPECT_EQ(e->enemyDb, kept);
        }
    }
    // With no enemy left, it frees every kind.
    RemoveAllEnemies(&S());
    Enemies("<ENEMY>\nRESETDB\n");
    for (int i = 0; i < kEnemyDbCacheSize; ++i) EXPECT_EQ(S().enemyDbCache[i], nullptr) << "entry " << i;
}

TEST_F(EnemyCommandsTest, MapfEnemiesAreDroppedAfterNineFailedTries) {
    MAP& m = S().map;
    m.width = m.height = 30;
    S().width = S().height = 30;
    for (int x = 0; x < 30; ++x) {
        for (int y = 0; y < 30; ++y) S().cells[x * kFloorGridSize + y] = kCellRoad;
    }
    m.phase = kBuildDonePhase;
    m.blockPhase = kBuildDonePhase;
    m.mapfActive = 1;
    auto run = [&](const std::string& text) {
        game_.Write("data/map/lines.mapf", text);
        ScriptReader reader;
        ASSERT_TRUE(reader.Open("data/map/lines.mapf"));
        MapVariableScope answering(m);
        for (int i = 0; i < 100 && m.RunMapfLine(&S(), nullptr, &reader) != -1; ++i) {
        }
    };
    g_testEnemyKind.refuseSetup = true;
    run("SEEK 10 10\nENEMY 100 1\n");
    EXPECT_EQ(g_testEnemyKind.enemiesCreated, 9);
    EXPECT_EQ(Count(), 0);
    g_testEnemyKind.enemiesCreated = 0;
    run("SEEK 10 10\nENEMY 100 2000000000\n");
    EXPECT_EQ(g_testEnemyKind.enemiesCreated, 9) << "each try ends at its refused first member";
    EXPECT_EQ(Count(), 0);
    g_testEnemyKind.refuseSetup = false;
    run("SEEK 10 10\nBOSSENEMY 100 2\n");
    EXPECT_EQ(Count(), 2);
    EXPECT_GE(S().bossTable.bossSlots[0], kFirstEnemySlot);
    EXPECT_EQ(S().bossTable.bossSlots[1], -1);
}
}  // namespace
