/*
 * Runs the event commands that change items, money, world map requests, stores, statistics and
 * saves, and checks the globals or the dungeon session they write to. Commands that act on the
 * dungeon look at CurrentSession, so some tests run the same command without a session and again
 * with one. The test owns that session and must set CurrentSession back to null before it is
 * destroyed, or the global would point at freed memory.
 */
#include "characters/char_state.h"
#include "core/game_state.h"
#include "dungeon/session.h"
#include "event/event_system.h"
#include "event/global_variables.h"
#include "event/stage_commands.h"
#include "items/item_fixture.h"
#include "script/script_reader.h"
#include "script/script_tokens.h"
#include "town/options.h"
#include "town/play_records.h"
#include "town/wmap_requests.h"

#include <gtest/gtest.h>

#include <memory>

namespace {
using testing_items::PutItem;

class StateCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing_items::ClearItemState();
        // The global table keeps a pointer to a member of this fixture, so TearDown has to clear
        // the slot before the fixture goes away.
        EvalListenerSlots[3] = &provider_;
        HomeMoney = DungeonMoney = 0;
        GameArea = GameFloor = 0;
    }
    void TearDown() override {
        EvalListenerSlots[3] = nullptr;
        testing_items::ClearItemState();
        HomeMoney = DungeonMoney = 0;
        GameArea = GameFloor = 0;
        GameRank = 0;
        AutoSaveOff = 0;
        // The cleared value is -1 here, not 0, the same as WMAP_FLAGINIT leaves.
        WMapMoveToPoint = -1;
        WMapMoveToDungeon = WMapReloadRequest = WMapPointsLoaded = WMapBackgroundLoaded = 0;
    }
    int Run(int16_t (*command)(EventSystem&, ScriptReader&), const char* line) {
        TokenizeLine(line, " ,\t");
        return command(*events_, reader_);
    }
    // Adds up all entries with this handle, so an amount that spilled into a second entry would be
    // noticed.
    static int CountOf(ItemHandle h) {
        int n = 0;
        for (const ItemSlot& s : HomeInventory) {
            if (s.handle == h) n += s.count;
        }
        return n;
    }

    GlobalVariableProvider provider_;
    std::unique_ptr<EventSystem> events_ = std::make_unique<EventSystem>();
    ScriptReader reader_;
};

TEST_F(StateCommandsTest, AddItemCutsChargesToTheMaximum) {
    PutItem(3, {.id = 100, .divisor = 4, .maxCharges = 20});
    // A handle is the item's place times 64 plus its charges. itemid[100] gives 3 * 64 = 192,
    // adding 63 makes 255, and the charges are cut to 20, which leaves 212.
    EXPECT_EQ(Run(CmdAddItem, "ADDITEM itemid[100]+63 1"), 0);
    EXPECT_EQ(HomeInventory[0].handle, 3 * 64 + 20);
    EXPECT_EQ(HomeInventory[0].count, 1);
}

TEST_F(StateCommandsTest, AddItemRefusesBadHandlesAndCounts) {
    PutItem(0, {.id = 100});
    // Handle 64 means item 1, which is not defined here, and 57600 means item 900. The last two
    // lines name the valid item 0 with counts that are not positive. An entry that stays empty
    // reads -1.
    for (const char* line : {"ADDITEM -1 5", "ADDITEM 64 5", "ADDITEM 57600 1", "ADDITEM 2000000000 1", "ADDITEM 0 0",
                             "ADDITEM 0 -3"}) {
        Run(CmdAddItem, line);
        EXPECT_EQ(HomeInventory[0].handle, -1) << line;
    }
    // The 51 items beyond 99 are dropped and do not start another entry, as the sum over the
    // inventory shows.
    Run(CmdAddItem, "ADDITEM 0 150");  // an entry takes at most 99
    EXPECT_EQ(CountOf(0), 99);
    Run(CmdDelItem, "DELITEM 0 40");
    EXPECT_EQ(CountOf(0), 59);
    // A negative amount must not turn removal into adding, which would give 63.
    Run(CmdDelItem, "DELITEM 0 -4");
    EXPECT_EQ(CountOf(0), 59);
}

TEST_F(StateCommandsTest, MoneyIsHeldAtZero) {
    HomeMoney = 300;
    // 300 - 500 would be -200 and is held at 0. The next line shows that the amount may be an
    // expression.
    Run(CmdAddMoney, "ADDMONEY -500");
    EXPECT_EQ(HomeMoney, 0);
    Run(CmdAddMoney, "ADDMONEY 20*3");
    EXPECT_EQ(HomeMoney, 60);
}

TEST_F(StateCommandsTest, MapEffectsAndTheHeroineNeedASession) {
    // Without a session both commands do nothing, and SETE still returns 0.
    EXPECT_EQ(Run(CmdSetE, "SETE 0 3710 1.5 2 0.5 7 4"), 0);
    Run(CmdPrEx, "PR_EX 5");
    auto session = std::make_unique<DungeonSession>();
    Player& heroine = *session->player;  // the session makes and owns the heroine
    CurrentSession = session.get();
    // The first argument does not choose the place: this effect lands in entry 300 with a 7, the
    // next one in 301 with a 3.
    Run(CmdSetE, "SETE 7 3710 1.5 2 0.5 7 4");
    const MapEffect& e = session->mapEffects[300];
    EXPECT_EQ(e.type, 3710);
    EXPECT_DOUBLE_EQ(e.x, 1.5);
    EXPECT_DOUBLE_EQ(e.y, 2.0);
    EXPECT_DOUBLE_EQ(e.height, 0.5);
    EXPECT_EQ(e.parameter, 7);
    EXPECT_EQ(e.delay, 4);
    EffectsReduced = 1;  // events place effects that are not skippable
    Run(CmdSetE, "SETE 3 3711 0 0 0 0 0");
    EXPECT_EQ(session->mapEffects[301].type, 3711);
    EffectsReduced = 0;
    EXPECT_EQ(heroine.state, 1);  // a new heroine is free to act
    Run(CmdPrEx, "PR_EX 5");
    EXPECT_EQ(heroine.state, 5);
    EXPECT_EQ(heroine.PoseTimer, -1);
    CurrentSession = nullptr;
}

TEST_F(StateCommandsTest, AreaChangeFromTownDropsTheLoadedWorldMap) {
    // The area -10 counts as being in town, which the map commands and the dropping of the loaded
    // map depend on.
    GameArea = -10;
    WMapPointsLoaded = WMapBackgroundLoaded = 1;
    Run(CmdWMapLoadStart, "WMAP_LOADSTART");
    EXPECT_EQ(WMapReloadRequest, 1);
    Run(CmdWMapPointMove, "WMAP_POINTMOVE d 6*2");
    EXPECT_EQ(WMapMoveToDungeon, 1);
    EXPECT_EQ(WMapMoveToPoint, 12);
    Run(CmdGameArea, "GAMEAREA 3");
    EXPECT_EQ(GameArea, 3);
    EXPECT_EQ(WMapPointsLoaded, 0);
    EXPECT_EQ(WMapBackgroundLoaded, 0);
    WMapPointsLoaded = 1;
    Run(CmdGameArea, "GAMEAREA 4");  // not from town: the map stays loaded
    EXPECT_EQ(WMapPointsLoaded, 1);
    // The area is 4 by now, so the request is ignored and the point keeps the 12 from 6*2 above.
    Run(CmdWMapPointMove, "WMAP_POINTMOVE E 3");  // outside the world map: nothing
    EXPECT_EQ(WMapMoveToPoint, 12);
    Run(CmdWMapFlagInit, "WMAP_FLAGINIT");
    EXPECT_EQ(WMapMoveToPoint, -1);
    // The flags hold only 0 or 1 in this test, so a sum of 0 means each of them is cleared.
    EXPECT_EQ(WMapMoveToDungeon + WMapReloadRequest + WMapPointsLoaded + WMapBackgroundLoaded, 0);
}

TEST_F(StateCommandsTest, StoreRefillChoosesTheDungeonStoreOnlyWithASession) {
    // A marker entry shows which store a refill touched: an emptied entry reads -1, an untouched
    // one keeps 64.
    TownStoreStock[0] = ItemSlot{64, 3};
    auto session = std::make_unique<DungeonSession>();
    session->storeStock = new ItemSlot[kStoreStockSize];  // a floor with a store
    session->storeStock[0] = ItemSlot{64, 3};
    Run(CmdReloadItemStore, "RELOAD_ITEMSTORE G shop 1");  // no session: the town store
    EXPECT_EQ(TownStoreStock[0].handle, -1);
    TownStoreStock[0] = ItemSlot{64, 3};
    CurrentSession = session.get();
    // Ending in 0, the line leaves the entry in place; the later line ending in 1 empties it, and
    // the town store keeps its marker both times.
    Run(CmdReloadItemStore, "RELOAD_ITEMSTORE g shop 0");
    EXPECT_EQ(session->storeStock[0].handle, 64);
    Run(CmdReloadItemStore, "RELOAD_ITEMSTORE G ..\\shop 1");  // a name that climbs out: nothing
    EXPECT_EQ(session->storeStock[0].handle, 64);
    Run(CmdReloadItemStore, "RELOAD_ITEMSTORE G shop 1");
    EXPECT_EQ(session->storeStock[0].handle, -1);
    EXPECT_EQ(TownStoreStock[0].handle, 64);
    CurrentSession = nullptr;
}

TEST_F(StateCommandsTest, GameRankAndBestTime) {
    Run(CmdChangeGameRank, "CHANGE_GAMERANK 9");
    EXPECT_EQ(GameRank, 5);
    // The record only ever goes down: 5000 replaces 999999, 6000 is slower and is ignored, and -1
    // is not taken as a time. The first call also sets Timer1 back to 0.
    PlayStatistics[6] = 999999;
    Timer1 = 40;
    Run(CmdBossBucciEnd, "BOSSBUCCIEND 5000");
    EXPECT_EQ(PlayStatistics[6], 5000u);
    EXPECT_EQ(Timer1, 0);
    Run(CmdBossBucciEnd, "BOSSBUCCIEND 6000");
    EXPECT_EQ(PlayStatistics[6], 5000u);
    Run(CmdBossBucciEnd, "BOSSBUCCIEND -1");
    EXPECT_EQ(PlayStatistics[6], 5000u);
    // In a signed comparison 7000 would not be below -1 and the record would stay.
    PlayStatistics[6] = -1;  // read unsigned: the largest time
    Run(CmdBossBucciEnd, "BOSSBUCCIEND 7000");
    EXPECT_EQ(PlayStatistics[6], 7000u);
    // TearDown does not reset the statistics, so the test does it here.
    PlayStatistics[6] = 0;
}

TEST_F(StateCommandsTest, FailedSaveIsReportedAndTheEventGoesOn) {
    // A marker value; failed saves must leave the notice timer alone.
    SavedNoticeTimer = 500;
    testing::internal::CaptureStderr();
    EXPECT_EQ(Run(CmdDataSave, "DATASAVE"), 0);
    AutoSaveOff = 1;
    EXPECT_EQ(Run(CmdAutoSave, "AUTOSAVE"), 0);
    AutoSaveOff = 0;
    EXPECT_EQ(Run(CmdAutoSave, "AUTOSAVE"), 0);
    // Three commands give two messages, because AUTOSAVE does not try to save while AutoSaveOff is
    // set.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "save failed (code 1)\nsave failed (code 1)\n");
    EXPECT_EQ(SavedNoticeTimer, 500);
}

}  // namespace
