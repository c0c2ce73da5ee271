// The camp menu's two lists: the rings she carries (worn and taken off here)
// and her finds, both read from the dungeon bag.
#include "characters/player_stats.h"
#include "core/sound_objects.h"
#include "items/item_handle.h"
#include "town/camp_menu_parts.h"

#include <algorithm>
#include <iterator>

namespace {
// Ids 10000 to 19999 are rings and 20000 to 29999 are finds. The thousands band gives the list
// number: 23005 / 10000 - 1 = 1.
constexpr int kRingIdFirst = 10000;
constexpr int kFindIdLast = 29999;

// The ring places that count: RingSlotCount held to the five places.
int WornPlaces() { return std::clamp(PlayerStatBlock.RingSlotCount, 0, kRingSlotCount); }

ItemSlot* ListOf(CampMenu* m, int list) { return list == kCampRingTab ? m->ringList : m->materialList; }
}  // namespace

void ClearCampMenuLists(CampMenu* m) {
    std::fill(std::begin(m->ringList), std::end(m->ringList), ItemSlot{});
    std::fill(std::begin(m->materialList), std::end(m->materialList), ItemSlot{});
    m->listCount[0] = m->listCount[1] = 0;
}

// Copies the matching bag entries in bag order and starts the scroll at the top. Entries that are
// empty or outside both id bands are left out.
void BuildCampMenuItemLists(CampMenu* m) {
    m->listFirstVisible[0] = m->listFirstVisible[1] = 0;
    ClearCampMenuLists(m);
    for (const ItemSlot& e : DungeonBag) {
        if (e.handle == -1) continue;
        const int id = ItemIdOf(e.handle);
        if (id < kRingIdFirst || id > kFindIdLast) continue;
        const int list = id / 10000 - 1;
        int& count = m->listCount[list];
        if (count >= kBagSize) continue;
        ListOf(m, list)[count] = e;
        // The cursor follows each added entry and so ends on the last one. A list that gets no
        // entry keeps the cursor it had.
        m->listCursor[list] = count;
        ++count;
    }
    // Rows have just been renumbered, so the worn marks must be looked up again.
    FindRingSlotsInList(m);
}

// Links each ring place to the first list row with the same handle. Two copies of one ring worn
// together therefore point at the same row.
void FindRingSlotsInList(CampMenu* m) {
    for (int i = 0; i < kRingSlotCount; ++i) {
        m->ringListIndex[i] = -1;
        const ItemHandle h = RingSlots[i];
        if (h == -1) continue;
        for (int k = 0; k < m->listCount[kCampRingTab]; ++k) {
            if (m->ringList[k].handle == h) {
                m->ringListIndex[i] = k;
                break;
            }
        }
    }
}

// A worn ring stays in the bag, so the entry's count limits how many places may hold it. With two
// copies and one worn, the second can still go on; with both worn, nothing happens.
void CampWearRing(CampMenu* m) {
    const int places = WornPlaces();
    if (places < 1) return;  // no place to wear a ring in
    const ItemSlot& entry = m->ringList[m->listCursor[kCampRingTab]];
    const ItemHandle h = entry.handle;
    if (h == -1) return;
    const int worn = static_cast<int>(std::count(RingSlots, RingSlots + places, h));
    if (worn >= entry.count) return;  // every copy is worn already
    ItemHandle* free = std::find(RingSlots, RingSlots + places, -1);
    if (free != RingSlots + places) {
        *free = h;
    } else {
        // The oldest ring falls off.
        std::copy(RingSlots + 1, RingSlots + places, RingSlots);
        // With three places holding A, B, C, wearing D first shifts them to B, C, C, and this line
        // makes it B, C, D. With a single place the shift copies nothing and the ring is simply
        // replaced.
        RingSlots[places - 1] = h;
    }
    FindRingSlotsInList(m);
    CampRequest("equip");
}

void CampTakeOffRing(CampMenu* m) {
    const int places = WornPlaces();
    const ItemHandle h = m->ringList[m->listCursor[kCampRingTab]].handle;
    const ItemHandle* at = std::find(RingSlots, RingSlots + places, h);
    // The handle is tested as well as the search result, because an empty row's -1 would match an
    // empty ring place. With no usable places the search range is empty and this returns too.
    if (h == -1 || at == RingSlots + places) return;
    RemoveArrayEntry(RingSlots, kRingSlotCount, static_cast<int>(at - RingSlots));
    FindRingSlotsInList(m);
    CampRequest("equip");
}

void CampTakeOffAllRings(CampMenu* m) {
    std::fill(std::begin(RingSlots), std::end(RingSlots), -1);
    FindRingSlotsInList(m);
    CampRequest("equip");
}

// The bag itself is sorted, not the list, so the new order lasts. The item under the cursor is
// remembered by id, since its row number means nothing afterwards.
void CampSortList(CampMenu* m, int list) {
    CampRequestPool(kSeSysEnter);
    const int cursor = m->listCursor[list];
    const int before = cursor >= 0 && cursor < m->listCount[list] ? ItemIdOf(ListOf(m, list)[cursor].handle) : -1;
    // List 0 covers ids from 10000 and list 1 from 20000, the same bands that
    // BuildCampMenuItemLists uses.
    const int lo = (list + 1) * 10000;
    SortSlotsById(DungeonBag, kBagSize, lo, lo + 10000);
    BuildCampMenuItemLists(m);
    if (before != -1) {
        const ItemSlot* entries = ListOf(m, list);
        for (int k = 0; k < m->listCount[list]; ++k) {
            // When several entries share the id, the cursor lands on the first of them.
            if (ItemIdOf(entries[k].handle) == before) {
                m->listCursor[list] = k;
                break;
            }
        }
    }
    // Besides the text, this brings the cursor's row back into view, as the rebuild has set the
    // scroll to 0.
    CampShowHelp(m);
}
