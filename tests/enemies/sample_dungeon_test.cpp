// The kinds' sample dungeons: their name files agree with their sources,
// every enemy ID the sample floors name has its file, and their floors build
// with a fixed seed and hold the kinds they name.
#include "dungeon/floor_build_fixture.h"
#include "enemies/alra.h"
#include "enemies/baketsu.h"
#include "enemies/block.h"
#include "enemies/ghost.h"
#include "enemies/kai.h"
#include "kit/text_codec.h"
#include "support/temp_game_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

namespace {
using testing_dungeon::FloorBuildTest;

// Checks the sample dungeons on three levels. As text, the enemy IDs named in the floor files are
// collected and each must have its own file. As bytes, the UTF-8 sources are encoded again and
// compared with the shipped name files. As play data, floors are built with fixed seeds and the
// session's character slots are searched by dynamic_cast; those tests call UseSampleData, then
// EnterDungeon, then Build for each floor, and count before the next Build.
std::set<int> EnemyIdsNamedBy(const std::string& path) {
    std::set<int> ids;
    std::ifstream in(path);
    std::string line;
    bool enemies = false;
    // A table row needs four numbers, the first being the ID: "180 1 5 2" gives 180, while a row
    // of three is passed over.
    static const std::regex row(R"(^(\d+)\s+\d+\s+\d+\s+\d+)");
    // Placing commands count in any section, but only at the very start of a line: "BOSSENEMY 360"
    // gives 360.
    static const std::regex placed(R"(^(?:ENEMY|BOSSENEMY|NDB)\s+(\d+))");
    std::smatch m;
    while (std::getline(in, line)) {
        // Any line that starts with '<' ends the enemy table unless it opens one, so number rows
        // of other sections are not taken for enemies.
        if (!line.empty() && line[0] == '<') enemies = line.rfind("<ENEMY>", 0) == 0;
        if (enemies && std::regex_search(line, m, row)) ids.insert(std::stoi(m[1]));
        if (std::regex_search(line, m, placed)) ids.insert(std::stoi(m[1]));
    }
    return ids;
}

TEST(SampleDungeonTest, EveryEnemyTheSampleFloorsNameHasItsFile) {
    std::set<int> ids;
    for (const auto& entry : std::filesystem::directory_iterator(GAMEDATA_DIR "/data/map")) {
        const std::string name = entry.path().filename().string();
        // The length picks the kind of name: 13 characters are a stem of 5 before ".mapdata" or a
        // stem of 8 before ".mapf"; the 10 below are a stem of 5 before ".mapf".
        if (name.size() == 13 && (name.ends_with(".mapdata") || name.ends_with(".mapf")))
            for (int id : EnemyIdsNamedBy(entry.path().string())) ids.insert(id);
        if (name.ends_with(".mapf") && name.size() == 10)
            for (int id : EnemyIdsNamedBy(entry.path().string())) ids.insert(id);
    }
    // Without this, a parser that found nothing would leave the loop below empty and the test
    // would pass.
    EXPECT_TRUE(ids.count(180) && ids.count(360) && ids.count(221)) << "dungeon 3's kinds are named";
    for (int id : ids) {
        char name[64];
        // The ID is padded to five digits, so 180 looks for 00180.enm.
        std::snprintf(name, sizeof name, GAMEDATA_DIR "/data/enemydb/%05d.enm", id);
        EXPECT_TRUE(std::filesystem::exists(name)) << id;
    }
}

TEST(SampleDungeonTest, TheNameFilesAgreeWithTheirSources) {
    for (const char* n : {"0003", "0004", "0005", "0006", "0080"}) {
        const std::string sjis = TempGameFolder::Read(std::string(GAMEDATA_DIR "/data/wmap/") + n + ".dgn");
        const std::string utf8 = TempGameFolder::Read(std::string(FIXTURE_DIR "/enemies/") + n + ".dgn.utf8");
        // Two empty strings would compare equal below, so an empty name file has to fail here.
        ASSERT_FALSE(sjis.empty()) << n;
        EXPECT_EQ(sjis, kit::Utf8ToShiftJis(utf8)) << n;
    }
}

class DungeonThreeTest : public FloorBuildTest {};

TEST_F(DungeonThreeTest, ItsFloorsBuildWithTheFixedSeedAndHoldTheirKinds) {
    UseSampleData();
    EnterDungeon(3, 3, "Ground Kinds");
    for (int floor = 1; floor <= 3; ++floor) {
        ASSERT_TRUE(Build(floor, 40 + floor)) << floor;
        int enemies = 0, blocks = 0;
        for (int slot = 10; slot < kSessionCharacterCount; ++slot) {
            if (!S().characters[slot]) continue;
            ++enemies;
            blocks += dynamic_cast<ENK_block*>(S().characters[slot]) ? 1 : 0;
        }
        EXPECT_GT(enemies, 0) << floor;
        if (floor == 3) { EXPECT_EQ(blocks, 1) << "the hall's block"; }
    }
}

TEST_F(DungeonThreeTest, DungeonEightyHoldsKaiThenTheAlraWithSixLilies) {
    UseSampleData();
    EnterDungeon(80, 2, "Alra");
    GameArea = 80;
    ASSERT_TRUE(Build(1, 81));
    int kai = 0;
    // dynamic_cast of a null pointer gives null, so empty slots add 0 without a check of their
    // own.
    for (int slot = 10; slot < kSessionCharacterCount; ++slot) kai += dynamic_cast<ENK_Kai*>(S().characters[slot]) ? 1 : 0;
    EXPECT_GT(kai, 0);
    ASSERT_TRUE(Build(2, 82));
    const ENK_Alra* boss = nullptr;
    for (int slot = 10; slot < kSessionCharacterCount; ++slot) {
        auto* a = dynamic_cast<const ENK_Alra*>(S().characters[slot]);
        if (a && a->CountLinks() == 14) boss = a;
    }
    ASSERT_NE(boss, nullptr) << "the hall's Alra with its 8 roots and 6 lilies";
    // Moved near her by "BOSS", it leaves no parts of its first spawn behind.
    int alras = 0, parts = 0;
    for (int slot = 10; slot < kSessionCharacterCount; ++slot) {
        // Everything in the slots that is not an Alra counts as a part, so a leftover part or a
        // stray enemy would push the count above 14.
        const CharState* c = S().characters[slot];
        if (!c) continue;
        if (dynamic_cast<const ENK_Alra*>(c)) ++alras;
        else ++parts;
    }
    EXPECT_EQ(alras, 1);
    EXPECT_EQ(parts, 14);
}

TEST_F(DungeonThreeTest, DungeonFiveHoldsGhostsAndTheBaketsuInItsHall) {
    UseSampleData();
    EnterDungeon(5, 2, "Ghost Well");
    for (int floor = 1; floor <= 2; ++floor) {
        ASSERT_TRUE(Build(floor, 50 + floor)) << floor;
        int ghosts = 0, bosses = 0;
        for (int slot = 10; slot < kSessionCharacterCount; ++slot) {
            ghosts += dynamic_cast<ENK_ghost*>(S().characters[slot]) ? 1 : 0;
            bosses += dynamic_cast<ENK_BAKETSU*>(S().characters[slot]) ? 1 : 0;
        }
        if (floor == 1) { EXPECT_GT(ghosts, 0) << "the PUT ghost"; }
        EXPECT_EQ(bosses, floor == 2 ? 1 : 0) << floor;
    }
}
}  // namespace
