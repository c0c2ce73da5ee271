#include "session_fixture.h"

#include "dungeon/floor_keys.h"
#include "script/macro_table.h"

#include <string>

using namespace testing_dungeon;

namespace {
class MapKeysTest : public SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        S().ResetFloorState();
    }
    void Install(const std::string& name) { game_.Write("data/map/" + name + ".mapdata", DungeonFixture(name + ".mapdata")); }
    MAP& M() { return S().map; }
};
}  // namespace

TEST_F(MapKeysTest, ValuesAreHeldToTheirRanges) {
    Install("keys_ranges");
    M().ReadGeneratorKeys("keys_ranges");
    EXPECT_EQ(M().width, 180);
    EXPECT_EQ(M().height, 20);
    EXPECT_EQ(M().ringbox_prob, 127);
    EXPECT_EQ(M().lroom_smin, 8);
    EXPECT_EQ(M().lroom_hmin, 2);  // trunc(sqrt(8)), below the key's own minimum
    EXPECT_EQ(M().sroom_worp, 3);
    EXPECT_EQ(M().sroom_itembox_lock, 2);
    EXPECT_EQ(M().sroom_wallpattern, 1);
    EXPECT_EQ(M().road_x, 0.0);
    EXPECT_DOUBLE_EQ(M().m_rh, -1.5);
    EXPECT_EQ(M().findModeProb, 55);
    EXPECT_EQ(M().lroom_mergerate, 255);
    EXPECT_EQ(M().wallwell, -1);
    EXPECT_EQ(M().dropTable[0], 40);
    EXPECT_EQ(M().sroom_store_itemstore, 1);
    EXPECT_EQ(M().allow_island, 0);
}

TEST_F(MapKeysTest, AnEmptyFileKeepsEveryDefault) {
    Install("empty");
    M().ReadGeneratorKeys("empty");
    const MapGeneratorKeys defaults;
    EXPECT_EQ(M().width, 20);
    EXPECT_EQ(M().sroom_switch, defaults.sroom_switch);
    EXPECT_EQ(M().allow_island, 1);
    EXPECT_EQ(M().lroom_mergerate, 102);
    EXPECT_EQ(M().floor20rev_lroom, 31);
    EXPECT_EQ(M().floor20rev_road, 16);
    EXPECT_EQ(M().findModeProb, 70);
    EXPECT_DOUBLE_EQ(M().sroom_road, 1.0);
    EXPECT_FLOAT_EQ(M().sibire, 0.3f);
    EXPECT_EQ(M().lroom_hmin, 2);  // min(3, trunc(sqrt(6)))
    // A missing file reads nothing.
    M().ReadGeneratorKeys("no_such_floor");
    EXPECT_EQ(M().width, 20);
}

TEST_F(MapKeysTest, IncludesSeeTheirArgumentsAndKeepTheirDefines) {
    Install("keys_outer");
    Install("keys_inner");
    M().ReadGeneratorKeys("keys_outer");
    EXPECT_EQ(M().lroom, 7);          // $_m1 inside, keys taken in any section
    EXPECT_EQ(M().sroom_switch, 5);   // the outer file's own define survives
    EXPECT_EQ(M().road_i, 0);         // the inner define is gone afterwards
    EXPECT_EQ(M().lroom_rmax, 0);     // and so are the arguments
    EXPECT_EQ(Macros.FindDefine("inner_def"), -1);
    EXPECT_EQ(Macros.FindDefine("_m1"), -1);
}

TEST_F(MapKeysTest, ResetRestoresTheDefaultsOnlyInTheMapSection) {
    Install("keys_reset_item");
    Install("keys_reset_map");
    M().ReadGeneratorKeys("keys_reset_item");
    EXPECT_EQ(M().width, 50);
    EXPECT_EQ(M().height, 60);
    M().SetDefaults();
    M().ReadGeneratorKeys("keys_reset_map");
    EXPECT_EQ(M().width, 20);
    EXPECT_EQ(M().height, 60);
}

TEST_F(MapKeysTest, AFileThatIncludesItselfEnds) {
    Install("keys_self");
    M().ReadGeneratorKeys("keys_self");
    EXPECT_EQ(M().sroom_switch, 5);
}

TEST_F(MapKeysTest, IncludesThatFanOutEnd) {
    // Every file includes itself eight times: 8^8 files eight deep without
    // the include budget, a hang in all but name.
    Install("keys_fan");
    M().ReadGeneratorKeys("keys_fan");
    EXPECT_EQ(M().width, 33);
}

TEST_F(MapKeysTest, ResetInTheDefaultsFileDoesNotReadThemAgain) {
    // "RESET" in the map section of the floor keys reads "00000"; a RESET in
    // that file (or a file it includes) must not start the reading over.
    game_.Write("data/map/00000.mapdata", "RESET\nSCRIPT 00000\n<ITEM>\n");
    game_.Write("data/map/reset.mapdata", "RESET\nRESET\n");
    ReadFloorKeys(S(), "reset", nullptr);
    ReadFloorKeys(S(), "00000", nullptr);
    SUCCEED();
}

TEST_F(MapKeysTest, ModulesThatFanOutEnd) {
    // A module that runs itself eight times: 8^8 modules eight deep without
    // the module budget.
    std::string fan;
    for (int i = 0; i < 8; ++i) fan += "MODULE fan\n";
    game_.Write("data/map/fan.mapf", fan);
    game_.Write("data/map/fanmain.mapf", "MODULE fan\nMODULE fan\n");
    EXPECT_FALSE(M().OpenMapfScript("fanmain"));
    M().CloseMapfScript();
}

TEST_F(MapKeysTest, MapfNamesTheScriptNotTheFloorFile) {
    Install("01201");
    Install("01202");
    GameArea = 12;
    M().LoadFloorData(1);
    EXPECT_STREQ(M().mapId, "01299");
    EXPECT_EQ(M().width, 40);
    // A name that does not fit the map id is refused.
    M().LoadFloorData(2);
    EXPECT_STREQ(M().mapId, "01202");
    EXPECT_EQ(M().width, 30);
}
