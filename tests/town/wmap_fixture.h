// World maps over files the tests write into a temporary game folder, driven
// by button edges written straight into the game's input record.
#pragma once

#include "characters/player_stats.h"
#include "core/game_state.h"
#include "core/menu_cursor.h"
#include "core/sound_names.h"
#include "core/sound_objects.h"
#include "dungeon/dungeon_info.h"
#include "event/event_globals.h"
#include "event/message_window.h"
#include "items/equipment.h"
#include "items/item_fixture.h"
#include "town/book_fixture.h"
#include "town/options.h"
#include "town/play_records.h"
#include "town/ring_carry_list.h"
#include "town/system_menu.h"
#include "town/world_map.h"
#include "town/wmap_requests.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>

// The map of the first "Done when" item: a dungeon point, a road right to a
// bend, an open road up to an event point.
inline constexpr const char* kTwoPointMap =
    "BG town01\nBGCENTER 320 240\nSCROLL 64\nDANGEON 100 300 1\nROAD 100 300 200 300\n"
    "ROADU 200 300 0 0\nEVENT 200 200 1001 ギルド\n";

inline void ResetWorldMapState() {
    GameArea = -10;
    GameFloor = 0;
    PlayFrame = 0;
    CurrentDungeon = DungeonInfo{};
    std::fill(std::begin(VisitedDungeonList), std::end(VisitedDungeonList), 0);
    std::fill(std::begin(RingCarryList), std::end(RingCarryList), -1);
    std::fill(std::begin(GearSlots), std::end(GearSlots), -1);
    std::fill(std::begin(RingSlots), std::end(RingSlots), -1);
    std::fill(std::begin(DiveGearSlots), std::end(DiveGearSlots), -1);
    std::fill(std::begin(PlayStatistics), std::end(PlayStatistics), 0u);
    HomeMoney = DungeonMoney = MoneyShown = 0;
    WMapBackgroundLoaded = WMapPointsLoaded = WMapReloadRequest = WMapMoveToDungeon = 0;
    WMapMoveToPoint = -1;
    SystemMenuOpen = 0;
    SystemMenuState = 0;
    EventFileName[0] = '\0';
    eventframe = 0;
    AutoSaveOff = 1;
    MenuRepeatVertical = MenuRepeatHorizontal = -1;
    std::memset(GFC, 0, sizeof GFC);
    std::memset(GFB, 0, sizeof GFB);
    ResetPlayerStatBlock(PlayerStatBlock);
}

class WMapTest : public BookTest {
protected:
    void SetUp() override {
        BookTest::SetUp();
        testing_items::ClearItemState();
        ResetWorldMapState();
    }
    void TearDown() override {
        map_.reset();
        testing_items::ClearItemState();
        ResetWorldMapState();
        BookTest::TearDown();
    }

    void WriteMap(const std::string& text, int area = 10) const {
        char name[32];
        std::snprintf(name, sizeof name, "data/wmap/%02d.wmap", area);
        folder_.Write(name, text);
    }
    void WriteDungeon(int id, const std::string& text) const {
        char name[32];
        std::snprintf(name, sizeof name, "data/wmap/%04d.dgn", id);
        folder_.Write(name, text);
    }
    // A plain record: "name\n<name>\n" and the given lines.
    void WriteDungeonNamed(int id, const std::string& name, const std::string& more = "") const {
        WriteDungeon(id, "name\n" + name + "\n" + more);
    }
    // A new map, before its first update.
    WMap& Make() {
        map_.reset();
        map_ = std::make_unique<WMap>();
        return *map_;
    }
    // A new map after its loading update.
    WMap& Load() {
        Make();
        Step(0);
        return *map_;
    }
    void Step(uint32_t buttons) {
        ClearRequests();
        Buttons(buttons);
        map_->UpdateWorldMap();
    }
    void Press(uint32_t button) {
        Step(button);
        Step(0);
    }
    // Updates until the free map takes keys.
    void Settle() {
        while (map_->mapFrame < 20) Step(0);
    }
    static int Requests(const char* name) { return SoundEffectNamed(name)->requestCount; }

    std::unique_ptr<WMap> map_;
};
