// The start of a dive: the chosen rings and gear items leave home.
#include "characters/player_stats.h"
#include "core/game_state.h"
#include "core/graphic_tables.h"
#include "core/loading_view.h"
#include "dungeon/loading_views.h"
#include "items/equipment.h"
#include "kit/graph.h"
#include "town/play_records.h"
#include "town/ring_carry_list.h"
#include "town/world_map.h"

#include <algorithm>
#include <cstdlib>

namespace {
// Adds a dungeon id to the visited list once; ids above 255 do not fit its
// bytes and stay new.
void MarkVisited(int id) {
    // A 0 marks a free entry in the list, so id 0 cannot be stored. With no free entry left the id
    // is not recorded.
    if (id <= 0 || id > 255) return;
    for (uint8_t& v : VisitedDungeonList) {
        if (v == id) return;
        if (v == 0) {
            v = static_cast<uint8_t>(id);
            return;
        }
    }
}
}  // namespace

void EnterChosenDungeon(WMap& map, const DungeonInfo& d) {
    CurrentDungeon = d;
    // The old area has to be kept before the next line replaces it; its sign is dropped.
    preField = static_cast<uint16_t>(std::abs(GameArea));
    GameArea = d.id;
    if (auto* view = dynamic_cast<LOADVIEW2*>(FloorLoadingView);
        view != nullptr && map.currentPoint >= 0 && map.currentPoint < kWMapPointMax) {
        view->irisX = map.points[map.currentPoint].x + map.viewX;
        view->irisY = map.points[map.currentPoint].y + map.viewY;
    }
    GameFloor = 0;
    // Choices no longer held at home go first, otherwise the bag would receive rings that home
    // cannot give up.
    DropUnheldFromList(RingCarryList, kRingCarryCount, HomeInventory);
    DropUnheldFromList(GearSlots, kGearSlotCount, HomeInventory);
    const int rings = std::clamp<int>(d.equip_max, 0, kRingCarryCount);
    // The rings travel in the bag as well as in RingCarryList, which is why FirstResultFrame takes
    // them off the list of finds.
    for (int i = 0; i < rings; ++i) {
        if (RingCarryList[i] != -1) AddToSlotList(DungeonBag, kBagSize, RingCarryList[i], 1);
    }
    RemoveEachFromSlotList(RingCarryList, rings, HomeInventory, kBagSize);
    RecalcStatsFromItemList(PlayerStatBlock, RingCarryList, rings);
    // Slots beyond the dungeon's limit are emptied before the removal below, so their items stay
    // at home: with item_max 1 only slot 0 goes along.
    for (int i = std::max<int>(d.item_max, 0); i < kGearSlotCount; ++i) GearSlots[i] = -1;
    for (ItemHandle h : GearSlots) {
        if (h == -1) continue;
        if (const int at = FindPairByKey(HomeInventory, kBagSize, h); at >= 0) {
            RemoveFromSlot(HomeInventory, kBagSize, at, 1);
        }
    }
    if (map.currentPoint >= 0 && map.currentPoint < map.pointCount && map.points[map.currentPoint].isNew) {
        MarkVisited(map.points[map.currentPoint].id);
    }
    // Copied only after the slots are trimmed, so that a trial gives back exactly the gear removed
    // from home here.
    std::copy(std::begin(GearSlots), std::end(GearSlots), DiveGearSlots);
    GetDrawScreenGraph(0, 0, 640, 480, WorkScreen);
}
