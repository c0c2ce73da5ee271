/*
 * Turns the live game globals into plain values a test can compare: a text of broken rules, a
 * tally of items by handle, and a slot file name. The small helpers append to one shared stream,
 * so a single frame can report several faults, and an empty stream means the rules held. The
 * monkey asks for the rules after each pump, compares two tallies around a camp visit, and passes
 * finished temporary paths through the name filter.
 */
#include "mainroad/monkey_checks.h"

#include "characters/player.h"
#include "core/game_state.h"
#include "dungeon/session.h"
#include "items/equipment.h"
#include "items/item_handle.h"
#include "items/item_lists.h"
#include "items/item_table.h"
#include "support/autopilot.h"
#include "town/camp_menu.h"
#include "town/ring_carry_list.h"
#include "town/system_menu.h"
#include "town/world_map.h"

#include <cctype>
#include <sstream>

namespace mainroad {
namespace {

bool Within(int v, int low, int high) { return v >= low && v <= high; }

// A handle a list may name: -1 or one naming a record the item table holds.
bool HandleOk(int h) { return h == -1 || (h >= 0 && HandleRecordIndex(h) < ItemCount); }

void CheckSlots(std::ostringstream& out, const char* name, const ItemSlot* slots, int size) {
    for (int i = 0; i < size; ++i) {
        const ItemSlot& slot = slots[i];
        // A negative handle marks an empty slot, whose count is not looked at. A used slot must
        // hold at least 1, so an item used up has to clear its handle too.
        if (slot.handle < 0) continue;
        if (!HandleOk(slot.handle)) out << name << "[" << i << "] names item " << slot.handle << "; ";
        if (!Within(slot.count, 1, kMaxStackCount))
            out << name << "[" << i << "] holds " << int(slot.count) << " of item " << slot.handle << "; ";
    }
}

bool BagHolds(const ItemSlot* bag, int handle) {
    for (int i = 0; i < kBagSize; ++i) {
        if (bag[i].handle == handle) return true;
    }
    return false;
}

void CheckHandles(std::ostringstream& out, const char* name, const ItemHandle* list, int size) {
    // The bag is fetched once per call, so the whole list is judged against the bag in use at that
    // moment.
    const ItemSlot* bag = CurrentBag();
    for (int i = 0; i < size; ++i) {
        const int h = list[i];
        // Only -1 means an empty place here. Another negative value goes on to HandleOk and is
        // reported, unlike in CheckSlots.
        if (h == -1) continue;
        if (!HandleOk(h) || !BagHolds(bag, h)) out << name << "[" << i << "] = " << h << " is not in the bag; ";
    }
}

bool GameFloorOkOutsideDungeon(int f) {
    // The result codes run downwards, so kResultLast is the low bound and kResultCleared the high
    // one.
    return f == 0 || Within(f, 1000, 2999) || Within(f, 20000, 29999) || Within(f, kResultLast, kResultCleared);
}

bool SystemMenuStateOk(int s) {
    return s == kSystemMenuClosed || Within(s, 0, 100) || Within(s, 1000, 1100) || Within(s, 2000, 2100) ||
           Within(s, 4000, 4100);
}

}  // namespace

std::string GameInvariants(int scene) {
    std::ostringstream out;
    if (CurrentWMap && CurrentSession) out << "the map and a dive at once; ";
    CheckSlots(out, "HomeInventory", HomeInventory, kBagSize);
    CheckSlots(out, "DungeonBag", DungeonBag, kBagSize);
    if (!Within(HomeMoney, 0, kHomeMoneyCap)) out << "HomeMoney " << HomeMoney << "; ";
    if (!Within(DungeonMoney, 0, kDungeonMoneyCap)) out << "DungeonMoney " << DungeonMoney << "; ";
    if (!SystemMenuStateOk(SystemMenuState)) out << "SystemMenuState " << SystemMenuState << "; ";
    // In a dive the gear and the rings beyond the dungeon's ring places are
    // carried apart from the bag (the camp menu lends the gear to it), so
    // the lists name the bag's items only outside one.
    if (scene == 1 && !CurrentSession) {
        CheckHandles(out, "GearSlots", GearSlots, kGearSlotCount);
        CheckHandles(out, "RingCarryList", RingCarryList, kRingCarryCount);
    }
    if (scene == 1 && CurrentWMap && !CurrentSession && !GameFloorOkOutsideDungeon(GameFloor))
        out << "GameFloor " << GameFloor << " outside a dungeon; ";
    if (DungeonSession* s = CurrentSession) {
        out << FloorInvariants(*s);
        if (s->campMenu && s->player && !IsAtCamp(s->player->state))
            out << "heroine state " << s->player->state << " in camp; ";
        for (int x = 0; x < s->width && x < kFloorGridSize; ++x) {
            for (int y = 0; y < s->height && y < kFloorGridSize; ++y) {
                // The stride is kFloorGridSize whatever the floor's height, so both loops also
                // stop at the grid's edge to stay inside the array.
                const int o = s->floorObjects[x * kFloorGridSize + y];
                // A cell holds an item as 10000 plus its handle: 10005 is handle 5. Smaller values
                // are not items and are passed over.
                if (o >= 10000 && !HandleOk(o - 10000)) out << "cell (" << x << ", " << y << ") holds item " << o << "; ";
            }
        }
    }
    return out.str();
}

std::map<int, int> FloorItemCounts() {
    std::map<int, int> counts;
    for (const ItemSlot& slot : DungeonBag) {
        // A stack adds its whole count, so a handle with 3 in one slot and 2 in another gives 5.
        // Empty slots are skipped because indexing the map would create an entry and make two
        // equal holdings compare unequal.
        if (slot.handle >= 0) counts[slot.handle] += slot.count;
    }
    for (ItemHandle h : GearSlots) {
        if (h >= 0) ++counts[h];
    }
    if (const DungeonSession* s = CurrentSession) {
        for (int x = 0; x < s->width && x < kFloorGridSize; ++x) {
            for (int y = 0; y < s->height && y < kFloorGridSize; ++y) {
                const int o = s->floorObjects[x * kFloorGridSize + y];
                if (o >= 10000) ++counts[o - 10000];
            }
        }
    }
    return counts;
}

std::string SlotFileOf(const std::string& temporaryPath) {
    const size_t slash = temporaryPath.find_last_of('/');
    const std::string name = temporaryPath.substr(slash == std::string::npos ? 0 : slash + 1);
    // The length is tested first because compare throws when its start lies past the end.
    // "03.sdd.tmp" has ten characters and gives "03.sdd"; "3.sdd.tmp" has nine and gives "".
    if (name.size() != 10 || name.compare(2, 8, ".sdd.tmp") != 0) return "";
    if (!std::isdigit(static_cast<unsigned char>(name[0])) || !std::isdigit(static_cast<unsigned char>(name[1])))
        return "";
    return name.substr(0, 6);
}

}  // namespace mainroad
