/*
 * Checks what a dungeon session sets up, resets and frees. The fixture builds a fresh session for
 * each test, and the checks read both its fields and the globals it writes, such as
 * PlayerStatBlock and EvalListenerSlots. Sight links several tests: the fourth sight range goes
 * into PlayerStatBlock as infl, and infl2 is 1.35 times that. Where a default is checked, a test
 * often stores another value first, so that a pass shows a write and not a leftover.
 */
#include "session_fixture.h"

#include "characters/char_state.h"
#include "characters/player_stats.h"
#include "dungeon/dungeon_info.h"
#include "kit/frame.h"
#include "items/equipment.h"
#include "script/eval.h"

#include <algorithm>

using namespace testing_dungeon;
using testing_items::ItemSpec;
using testing_items::PutItem;

namespace {
class SessionLifeTest : public SessionTest {};

// An enemy kind's data that counts its deletions.
int g_deletedDbs = 0;
class CountingDb : public EnemyDB {
public:
    // The override makes the compiler confirm that EnemyDB has a virtual destructor, so a delete
    // through the cache's base pointer is counted here.
    ~CountingDb() override { ++g_deletedDbs; }
    Enemy* CreateEnemy(DungeonSession*, int) override { return nullptr; }
};
}  // namespace

// Nothing runs beyond the fixture's SetUp. Her stats point at the shared PlayerStatBlock, which is
// why later tests can read her sight from that global.
TEST_F(SessionLifeTest, ConstructionMakesTheHeroine) {
    EXPECT_EQ(DungeonFrameCounter, -100);
    ASSERT_NE(S().player, nullptr);
    EXPECT_EQ(S().characters[0], S().player);
    EXPECT_EQ(S().player->id, 0);
    EXPECT_EQ(S().player->stats, &PlayerStatBlock);
    EXPECT_EQ(S().campMenu, nullptr);
    EXPECT_EQ(S().storeStock, nullptr);
    EXPECT_EQ(PlayFrame, 0);
    EXPECT_EQ(DungeonMoney, 0);
    EXPECT_EQ(PlayerMarkerColours[0], PackColor(240, 240, 100));
}

TEST_F(SessionLifeTest, FloorResetSetsTheFloorDefaults) {
    S().wall_height = 0.0;
    S().next_is_floor = 0;
    S().floor20anim = 3;
    S().hole_floor = 7;
    S().ResetFloorState();
    EXPECT_EQ(S().wall_height, 1.0);
    EXPECT_EQ(S().next_is_floor, 1);
    EXPECT_EQ(S().floor20anim, 14);
    EXPECT_EQ(S().hole_floor, 0);
    EXPECT_EQ(S().darkness, 0);
    EXPECT_EQ(S().width, 0);
    EXPECT_EQ(S().floorNameColour, PackColor(190, 200, 230));
    EXPECT_EQ(S().floorNameWidth, 80);
    const int expected[4] = {8, 10, 5, 6};
    EXPECT_TRUE(std::equal(std::begin(expected), std::end(expected), S().sightRanges));
    EXPECT_DOUBLE_EQ(PlayerStatBlock.infl, 6.0);
    EXPECT_DOUBLE_EQ(PlayerStatBlock.infl2, 8.1);
    // Exactly one slot must hold the map: zero would mean it was not registered, two that it was
    // registered twice.
    EXPECT_TRUE(std::count(std::begin(EvalListenerSlots), std::end(EvalListenerSlots), &S().map) == 1);
    EXPECT_EQ(S().bossTable.bossSlots[0], -1);
    EXPECT_EQ(S().floorEnemies[0].countMin, 1);
}

TEST_F(SessionLifeTest, DarknessLevels) {
    struct Case {
        int level;
        int ranges[4];
    };
    const Case cases[] = {
        {2, {3, 4, 3, 3}}, {1, {6, 8, 4, 5}}, {-1, {16, 20, 12, 15}}, {0, {8, 10, 5, 6}}};
    for (const Case& c : cases) {
        S().ApplyDarknessLevel(c.level);
        EXPECT_TRUE(std::equal(std::begin(c.ranges), std::end(c.ranges), S().sightRanges)) << c.level;
        EXPECT_DOUBLE_EQ(PlayerStatBlock.infl, c.ranges[3]);
        EXPECT_DOUBLE_EQ(PlayerStatBlock.infl2, c.ranges[3] * 1.35);
    }
    // Level 2 goes in again because the loop ended on level 0. Its range of 3 can be told from the
    // default 6 when level 5 must leave the ranges alone.
    S().ApplyDarknessLevel(2);
    EXPECT_DOUBLE_EQ(PlayerStatBlock.infl2, 4.05);
    EXPECT_DOUBLE_EQ(PlayerStatBlock.inflangledev, 1.25);
    // Level 5 keeps the ranges but still recomputes her sight.
    PlayerStatBlock.infl = PlayerStatBlock.infl2 = PlayerStatBlock.inflangledev = 0.0;
    S().ApplyDarknessLevel(5);
    EXPECT_EQ(S().sightRanges[0], 3);
    EXPECT_DOUBLE_EQ(PlayerStatBlock.infl, 3.0);
    EXPECT_DOUBLE_EQ(PlayerStatBlock.infl2, 4.05);
    EXPECT_DOUBLE_EQ(PlayerStatBlock.inflangledev, 1.25);
    // Without a session: 6.
    DungeonSession::ApplyDarknessLevel(nullptr, 2);
    EXPECT_DOUBLE_EQ(PlayerStatBlock.infl, 6.0);
    EXPECT_DOUBLE_EQ(PlayerStatBlock.inflangledev, 2.45);
}

TEST_F(SessionLifeTest, StatBlockTakesTheSessionsSight) {
    S().sightRanges[3] = 15;
    S().mp_reducerate = 0.5;
    InitPlayerStatBlock(PlayerStatBlock, &S());
    EXPECT_DOUBLE_EQ(PlayerStatBlock.infl, 15.0);
    EXPECT_DOUBLE_EQ(PlayerStatBlock.infl2, 15.0 * 1.35);
    EXPECT_DOUBLE_EQ(PlayerStatBlock.HungerRate, 0.5);
    InitPlayerStatBlock(PlayerStatBlock, nullptr);
    EXPECT_DOUBLE_EQ(PlayerStatBlock.infl, 6.0);
    EXPECT_DOUBLE_EQ(PlayerStatBlock.HungerRate, 1.0);
}

TEST_F(SessionLifeTest, TeardownWritesTheResultAndFreesEverything) {
    S().ResetFloorState();
    GameFloor = 4;
    CurrentDungeon.depth = 9;
    S().player->state = -10010;
    S().storeStock = new ItemSlot[kStoreStockSize];
    g_deletedDbs = 0;
    S().enemyDbCache[0] = new CountingDb;
    S().enemyDbCache[29] = new CountingDb;
    ASSERT_TRUE(std::count(std::begin(EvalListenerSlots), std::end(EvalListenerSlots), &S().map) == 1);
    // The address is taken while the session lives; afterwards it is compared with the slots but
    // not followed.
    const evalListener* map = &S().map;
    session_.reset();
    CurrentSession = nullptr;
    // The depth must take the floor before GameFloor is overwritten with her state: 4 replaces 9,
    // then -10010 replaces 4. In the other order the depth would become -10010.
    EXPECT_EQ(CurrentDungeon.depth, 4);
    EXPECT_EQ(GameFloor, -10010);
    EXPECT_EQ(g_deletedDbs, 2);
    EXPECT_EQ(std::count(std::begin(EvalListenerSlots), std::end(EvalListenerSlots), map), 0);
}

TEST_F(SessionLifeTest, FreeEnemyDbCacheDeletesThroughTheKind) {
    g_deletedDbs = 0;
    S().enemyDbCache[3] = new CountingDb;
    FreeEnemyDbCache(&S());
    EXPECT_EQ(g_deletedDbs, 1);
    // The slot must be emptied as well, or the session's own teardown would delete the same object
    // again.
    EXPECT_EQ(S().enemyDbCache[3], nullptr);
    S().floorEnemies[0] = {100, 5, 2, 3};
    S().bossTable.bossSlots[2] = 12;
    ResetEnemyState(&S());
    EXPECT_EQ(S().floorEnemies[0].enemyId, 0);
    EXPECT_EQ(S().floorEnemies[0].weight, 0);
    EXPECT_EQ(S().floorEnemies[0].countMax, 1);
    EXPECT_EQ(S().bossTable.bossSlots[2], -1);
    EXPECT_EQ(EnemyMapDotColours[0], PackColor(0, 40, 255));
    EXPECT_EQ(EnemyMapDotColours[1], PackColor(255, 70, 0));
}

TEST_F(SessionLifeTest, HeroineIsAliveRule) {
    Player& p = *S().player;
    p.hp = 1;
    EXPECT_TRUE(p.IsAlive());
    p.Downed = 1;
    EXPECT_FALSE(p.IsAlive());
    // Watch mode outranks Downed. Both are cleared before hp drops to 0, so the last result rests
    // on hp alone.
    WatchMode = 1;
    EXPECT_TRUE(p.IsAlive());
    WatchMode = 0;
    p.Downed = 0;
    p.hp = 0;
    EXPECT_FALSE(p.IsAlive());
}
