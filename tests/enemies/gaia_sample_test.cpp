// The sixth sample dungeon, the Gaia's arena: its name file agrees with its
// source and reads as a Japanese name, the family's sample enemy files give
// usable values, and its one floor builds as an open hall with the Gaia as
// boss and its bodies parked.
#include "dungeon/floor_build_fixture.h"
#include "dungeon/floor_cells.h"
#include "enemies/gaia.h"
#include "kit/text_codec.h"
#include "support/temp_game_folder.h"
#include "town/world_map.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {
using testing_dungeon::FloorBuildTest;

TEST(GaiaSampleTest, TheNameFileAgreesWithItsSourceAndNamesTheArena) {
    const std::string sjis = TempGameFolder::Read(GAMEDATA_DIR "/data/wmap/0006.dgn");
    const std::string utf8 = TempGameFolder::Read(FIXTURE_DIR "/enemies/0006.dgn.utf8");
    ASSERT_FALSE(sjis.empty());
    EXPECT_EQ(sjis, kit::Utf8ToShiftJis(utf8));
}

class GaiaArenaTest : public FloorBuildTest {};

TEST_F(GaiaArenaTest, TheDungeonReadsAndItsFloorIsAnOpenHallWithTheGaia) {
    UseSampleData();
    DungeonInfo d;
    ASSERT_TRUE(LoadDungeonInfo(6, d));
    EXPECT_STREQ(d.name, "大地の眠る広間");  // the literal is Shift-JIS already
    EXPECT_EQ(d.depth, 1);
    for (int id : {7000, 7040, 7080}) {
        std::unique_ptr<EnemyDB> db(CreateEnemyDb(id, nullptr));
        ASSERT_NE(db, nullptr) << id;
        EXPECT_GE(db->maxhp, 1);
        if (id < 7080) {
            EXPECT_DOUBLE_EQ(db->infl, 255.0) << "parked far away, updated every frame";
            EXPECT_EQ(db->ignorewall, 1);
            EXPECT_EQ(db->ignorecs, 1);
        }
    }
    std::unique_ptr<EnemyDB> head(CreateEnemyDb(7000, nullptr)), body(CreateEnemyDb(7040, nullptr));
    EXPECT_GE(body->maxhp, head->maxhp) << "a body never runs out before the pool";
    EnterDungeon(6, 1, "Arena");
    ASSERT_TRUE(Build(1, 46));
    ENK_Gaia* g = nullptr;
    int bodies = 0;
    for (int slot = kFirstEnemySlot; slot < kSessionCharacterCount; ++slot) {
        if (auto* e = dynamic_cast<ENK_Gaia*>(S().characters[slot])) g = e;
        if (auto* b = dynamic_cast<ENK_GaiaBody*>(S().characters[slot])) bodies += b->z < 0.0 && b->x == -18.0;
    }
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(bodies, 14) << "parked under the floor";
    bool boss = false;
    for (int slot : S().bossTable.bossSlots) boss |= slot == g->id;
    EXPECT_TRUE(boss);
    int open = 0;
    for (int x = 6; x < 34; ++x) {
        for (int y = 6; y < 34; ++y) open += IsCellBlocked(&S(), x, y) ? 0 : 1;
    }
    EXPECT_GE(open, 26 * 26) << "an open hall of about 30 x 30";
    EXPECT_FALSE(IsCellBlocked(&S(), static_cast<int>(g->centre[0]), static_cast<int>(g->centre[1])));
}
}  // namespace
