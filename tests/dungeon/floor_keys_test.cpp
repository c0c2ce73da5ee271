// Passes 2 and 3 of the floor file: the floor keys and the enemy section.
#include "session_fixture.h"

#include "characters/char_state.h"
#include "characters/enemy_db.h"
#include "core/graphic_tables.h"
#include "dungeon/floor_keys.h"
#include "event/event_globals.h"
#include "items/item_table.h"
#include "kit/folders.h"
#include "kit/graph.h"
#include "support/test_character.h"

#include <algorithm>
#include <filesystem>
#include <string>

using namespace testing_dungeon;
using testing_items::ItemSpec;
using testing_items::PutItem;

namespace {

// Writes a floor file into the temporary game folder and reads it straight back through one pass.
// Nothing is reset between two calls in a test, so a later Keys or Enemies call works on the state
// the earlier one left.
class FloorKeysTest : public SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        S().ResetFloorState();
    }
    // Reads `text` as the floor file "keys" in pass 2.
    void Keys(const std::string& text) {
        game_.Write("data/map/keys.mapdata", text);
        ReadFloorKeys(S(), "keys", nullptr);
    }
    // Reads `text` as the floor file "enemies" in pass 3.
    void Enemies(const std::string& text, bool noPlacement = false) {
        game_.Write("data/map/enemies.mapdata", text);
        ReadEnemyKeys(S(), "enemies", nullptr, noPlacement);
    }
    const FloorEnemyRow& Row(int i) { return S().floorEnemies[i]; }
};

TEST_F(FloorKeysTest, MusicOnlyWaitsToStartWithBgm) {
    Keys("BGM_LOADONLY boss01\n");
    EXPECT_EQ(S().bgmPending, 0);
    Keys("BGM dungeon01\n");
    EXPECT_EQ(S().bgmPending, 1);
}

TEST_F(FloorKeysTest, FlagsHeightsAndDarkness) {
    struct Case {
        const char* text;
        int nextIsFloor, nextIsWorp;
    };
    // The order of the two keys matters: a warp set last clears the floor flag, but a floor flag
    // set last leaves the warp alone.
    const Case flags[] = {
        {"next_is_floor 1\nnext_is_worp 1\n", 0, 1},  // the warp clears the floor
        {"next_is_worp 1\nnext_is_floor 1\n", 1, 1},  // the other way round both stay
        {"next_is_floor 0\nnext_is_worp 0\n", 0, 0},
    };
    for (const Case& c : flags) {
        SCOPED_TRACE(c.text);
        Keys(c.text);
        EXPECT_EQ(S().next_is_floor, c.nextIsFloor);
        EXPECT_EQ(S().next_is_worp, c.nextIsWorp);
    }
    struct Heights {
        const char* text;
        double below, above;
    };
    // The first number is held to at most 0 and the second to at least 0, so "2 3" gives 0 and 3,
    // and "-1 -2" gives -1 and 0.
    const Heights heights[] = {{"under_wall_height 2 3\n", 0.0, 3.0}, {"under_wall_height -1 -2\n", -1.0, 0.0}};
    for (const Heights& h : heights) {
        SCOPED_TRACE(h.text);
        Keys(h.text);
        EXPECT_DOUBLE_EQ(S().under_wall_height[0], h.below);
        EXPECT_DOUBLE_EQ(S().under_wall_height[1], h.above);
    }
    // Arguments out of range are clamped: 7 ends at 120 and -3 at 0, where the defaults file in
    // the RESET test gets 60 from darken 1.
    Keys("darken 7\n");
    EXPECT_EQ(S().darkness, 120);
    Keys("darken -3\n");
    EXPECT_EQ(S().darkness, 0);
}

TEST_F(FloorKeysTest, ItemRanksChangeOnlyKnownItems) {
    PutItem(0, ItemSpec{.id = 100, .rank = 3});
    PutItem(1, ItemSpec{.id = 2050, .rank = 4});
    const ItemRecord before[2] = {ItemTable[0], ItemTable[1]};
    Keys("<ITEM>\n555 9\n");
    EXPECT_EQ(ItemTable[0].rank, before[0].rank);
    EXPECT_EQ(ItemTable[1].rank, before[1].rank);
    // Two numbers are an ID and its rank, three are an ID range and its rank. The second line
    // therefore reaches item 2050, which lies between 2000 and 2100.
    Keys("<ITEM>\n100 7\n2000 2100 1\n");
    EXPECT_EQ(ItemTable[0].rank, 7);
    EXPECT_EQ(ItemTable[1].rank, 1);
    EXPECT_EQ(S().map.nr, 4);  // the rank before the last change
    EXPECT_EQ(S().map.df, 4);
}

TEST_F(FloorKeysTest, HoleFloorZeroReleasesTheFrames) {
    std::filesystem::create_directories(game_.Root() + "/graphic/F_hole");
    const int picture = CreateDrawableScreen(4, 4, 0);
    // The frames are numbered from 0, so a count of 2 with h%d.png needs h0.png and h1.png.
    for (int i = 0; i < 2; ++i) {
        const std::string path = game_.Root() + "/graphic/F_hole/h" + std::to_string(i) + ".png";
        ASSERT_EQ(SaveGraphPng(picture, path.c_str()), 0);
    }
    DeleteGraphHandle(picture);
    Keys("hole_floor 2 F_hole/h%d.png\n");
    EXPECT_EQ(S().hole_floor, 2);
    EXPECT_NE(FloorPieceImages[0], -1);
    EXPECT_NE(FloorPieceImages[1], -1);
    Keys("hole_floor 0\n");
    EXPECT_EQ(S().hole_floor, 0);
    EXPECT_EQ(FloorPieceImages[0], -1);
    EXPECT_EQ(FloorPieceImages[1], -1);
    // A format with anything but one integer conversion is taken as it stands.
    Keys("hole_floor 1 %s%n\n");
    // The count is kept even though no picture of that name was written.
    EXPECT_EQ(S().hole_floor, 1);
    // FloorPieceImages is global, so the frames are released before the next test.
    Keys("hole_floor 0\n");
}

TEST_F(FloorKeysTest, ResetInTheMapSectionReadsTheDefaultsFile) {
    // RESET in the map section reads file 00000 on the spot, which is where the 60 and the 5 below
    // come from. It also replaces the item_rare_max of 2 set just before it with MaxItemRank, held
    // to 0 to 255.
    game_.Write("data/map/00000.mapdata", "<MAP>\ndarken 1\nfloor20anim 5\n");
    Keys("<MAP>\nitem_rare_max 2\nRESET\n");
    EXPECT_EQ(S().darkness, 60);
    EXPECT_EQ(S().floor20anim, 5);
    EXPECT_EQ(S().item_rare_max, std::clamp(MaxItemRank, 0, 255));
}

TEST_F(FloorKeysTest, StartEventNamesItsFile) {
    // Starts away from -1, so the check below proves that the key set it. The number is padded to
    // six digits to make the file name.
    eventframe = 12;
    Keys("start_event 448\n");
    EXPECT_STREQ(EventFileName, "000448");
    EXPECT_EQ(eventframe, -1);
}

TEST_F(FloorKeysTest, TheGeneratedTileSetIsPngForFourImagesAndSetsTheTileSize) {
    if (!std::filesystem::exists(std::string(GAMEDATA_DIR) + "/graphic/M_piece/stone"))
        GTEST_SKIP() << "placeholders not generated";
    kit::SetGameFolder(GAMEDATA_DIR);
    // Zeroed first, so the 32 and 64 below can only come from loading the tile set.
    MapTileHalfWidth = MapTileHeight = 0;
    ReadFloorKeys(S(), "00101", nullptr);  // "mapchip stone"
    EXPECT_STREQ(MapChipName, "stone");
    for (int i = 0; i < kMapChipCount; ++i) {
        EXPECT_NE(MapChipImages[i], -1) << i;
        EXPECT_EQ(MapChipIsPng[i], i == 4 || i == 6 || i == 7 || i == 10 ? 1 : 0) << i;
    }
    EXPECT_EQ(MapTileHalfWidth, 32);
    EXPECT_EQ(MapTileHeight, 64);
    // A set without image 7 keeps the tile size.
    kit::SetGameFolder(game_.Root());
    game_.Write("data/map/keys.mapdata", "mapchip none\n");
    ReadFloorKeys(S(), "keys", nullptr);
    EXPECT_EQ(MapChipImages[7], -1);
    EXPECT_EQ(MapTileHalfWidth, 32);
    EXPECT_EQ(MapTileHeight, 64);
}

// An enemy kind's data, counted when deleted.
int g_deletedDbs = 0;
class CountingDb : public EnemyDB {
public:
    ~CountingDb() override { ++g_deletedDbs; }
    Enemy* CreateEnemy(DungeonSession*, int) override { return nullptr; }
};

TEST_F(FloorKeysTest, EnemyRowsAreHeldToTheirLimits) {
    // Weight 0 is raised to 1, and sizes left out become 1 and 1. The second 101 line overwrites
    // the first one's row instead of taking a new one. For 103 the weight stops at 65535 and the
    // lone size of 300 becomes 255 for both ends. ID 70000 gets no row, so the fifth stays as
    // RESET left it.
    Enemies("<ENEMY>\nRESET\n100 0\n101 2 5 3\n102 4 2 6\n101 7 1 1\n103 70000 300\n70000 5\n");
    struct Want {
        int id, weight, least, most;
    };
    const Want rows[] = {{100, 1, 1, 1}, {101, 7, 1, 1}, {102, 4, 2, 6}, {103, 65535, 255, 255}, {0, 0, 1, 1}};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE("row " + std::to_string(i));
        EXPECT_EQ(Row(i).enemyId, rows[i].id);
        EXPECT_EQ(Row(i).weight, rows[i].weight);
        EXPECT_EQ(Row(i).countMin, rows[i].least);
        EXPECT_EQ(Row(i).countMax, rows[i].most);
    }
    // Sizes "5 3" give 5 5.
    Enemies("<ENEMY>\nRESET\n101 2 5 3\n");
    EXPECT_EQ(Row(0).countMin, 5);
    EXPECT_EQ(Row(0).countMax, 5);
    // A 31st enemy finds no row.
    std::string many = "<ENEMY>\nRESET\n";
    for (int id = 1; id <= 31; ++id) many += std::to_string(id) + " 1\n";
    Enemies(many);
    // The rows hold the IDs in file order, so the extra enemy neither replaces nor shifts an
    // earlier one.
    for (int i = 0; i < kFloorEnemyRowCount; ++i) EXPECT_EQ(Row(i).enemyId, i + 1);
}

TEST_F(FloorKeysTest, ResetEmptiesTheRowsAndRemovesTheEnemies) {
    // The session takes over these characters: RESET has to remove them, and the test never
    // deletes them itself. Slots from 10 upward are emptied, while slot 0 holds the heroine.
    for (int slot : {10, 150, 299}) {
        S().characters[slot] = new TestCharacter;
        S().characters[slot]->id = slot;
    }
    // A filled row shows that RESET restores the defaults, which are sizes of 1 and 1 and not
    // zeros.
    S().floorEnemies[4] = {100, 5, 2, 3};
    Enemies("<MAP>\nRESET\n");  // outside the enemy section: nothing
    EXPECT_NE(S().characters[10], nullptr);
    Enemies("<ENEMY>\nRESET\n");
    for (int slot = 10; slot < kSessionCharacterCount; ++slot) EXPECT_EQ(S().characters[slot], nullptr) << slot;
    for (const FloorEnemyRow& r : S().floorEnemies) {
        EXPECT_EQ(r.enemyId, 0);
        EXPECT_EQ(r.weight, 0);
        EXPECT_EQ(r.countMin, 1);
        EXPECT_EQ(r.countMax, 1);
    }
    EXPECT_NE(S().characters[0], nullptr);  // the heroine stays
}

TEST_F(FloorKeysTest, ResetDbEmptiesTheCache) {
    g_deletedDbs = 0;
    S().enemyDbCache[3] = new CountingDb;
    Enemies("<ENEMY>\nRESETDB\n");
    // The entry must be deleted exactly once and its slot set to null, or a later clearing of the
    // cache would delete it again.
    EXPECT_EQ(g_deletedDbs, 1);
    EXPECT_EQ(S().enemyDbCache[3], nullptr);
}

TEST_F(FloorKeysTest, EnemiesOfNoKindAreNotPlacedAndReadingGoesOn) {
    S().map.width = S().map.height = 40;
    for (bool noPlacement : {false, true}) {
        SCOPED_TRACE(noPlacement ? "no placement" : "placement");
        // No data exists for these kinds, so PUT, BOSS and NDB create nobody. The last line is
        // still read after them, which the checks on row 0 prove.
        Enemies("<ENEMY>\nRESET\nPUT 100 2 3\nBOSS\nNDB 100\nPUT 999 1 1\n100 5 1 2\n", noPlacement);
        for (int slot = 1; slot < kSessionCharacterCount; ++slot) EXPECT_EQ(S().characters[slot], nullptr) << slot;
        EXPECT_EQ(Row(0).enemyId, 100);
        EXPECT_EQ(Row(0).weight, 5);
        EXPECT_EQ(Row(0).countMax, 2);
    }
}

}  // namespace
