// The gear view's set-up, preparation and tab lists.
#include "items/gear_view.h"

#include "characters/player_stats.h"
#include "dungeon/session.h"
#include "event/message_window.h"
#include "items/equipment.h"

// The header repeats the slot count instead of including equipment.h; this stops the build if the
// two ever differ.
static_assert(kGearSlotCountForView == kGearSlotCount);
#include "town/ring_carry_list.h"

#include <algorithm>
#include <iterator>

// Quick-use entries: (uses - 1) × 8 + gear slot; only 0 … 127 with a slot of
// 0 … 2 name a use. Anything else is cleared without charging.
void PayQuickUseEntry(int8_t& entry) {
    // Entry 17 means slot 17 % 8 = 1 and 17 / 8 + 1 = 3 uses.
    if (entry >= 0 && entry % 8 < kGearSlotCount) {
        ItemHandle& slot = GearSlots[entry % 8];
        if (ConsumeItemCharges(&slot, entry / 8 + 1)) slot = -1;
    }
    // Cleared whether or not it was paid, so no entry is charged twice.
    entry = -1;
}

namespace {
// Charges the uses the gear ring made since the view was last prepared. An
// item used up whole leaves its gear slot.
void ChargeQuickUses() {
    for (int8_t& entry : QuickUseLog) PayQuickUseEntry(entry);
}

// Puts the spent gear items into the bag in place of the copies they were.
void ReplaceSpentCopies(ItemSlot* bag, const ItemHandle (&before)[kGearSlotCount]) {
    for (int i = 0; i < kGearSlotCount; ++i) {
        // The old handle goes out before the new one comes in, so a bag slot emptied by the
        // removal can take the changed copy.
        if (before[i] != -1) RemoveFromSlot(bag, kBagSize, FindPairByKey(bag, kBagSize, before[i]), 1);
        if (GearSlots[i] == -1) continue;
        if (AddToSlotList(bag, kBagSize, GearSlots[i], 1) == 0 && before[i] != -1) {
            // The bag is full: the old copy goes back and keeps its uses.
            AddToSlotList(bag, kBagSize, before[i], 1);
            GearSlots[i] = before[i];
        }
    }
}
}  // namespace

GearView::GearView() { bag = CurrentSession ? DungeonBag : HomeInventory; }

void GearView::Prepare() {
    if (CurrentSession) {
        // Must run before the ring count is read from the stat block below.
        RecalcPlayerStats(PlayerStatBlock, CurrentSession, true);
        ringList = RingSlots;
        ringCount = PlayerStatBlock.RingSlotCount;
        // RingPlaces reads both ringList and ringCount, so both are set before it limits the
        // count.
        ringCount = RingPlaces();
        ItemHandle before[kGearSlotCount];
        // Charging changes the handles in GearSlots; this copy is what still finds the matching
        // entries in the bag.
        std::copy(std::begin(GearSlots), std::end(GearSlots), before);
        ChargeQuickUses();
        if (bag) ReplaceSpentCopies(bag, before);
    } else {
        ringCount = kRingCarryCount;
        ringList = RingCarryList;
    }
    // Starts far above the screen, the third window at -1980 + 696 = -1284, so the pages glide
    // down into view.
    pageScroll = -1980.0;
    tab = 0;
    std::fill(std::begin(firstLine), std::end(firstLine), 0);
    std::fill(std::begin(cursor), std::end(cursor), 0);
    std::fill(std::begin(openAmount), std::end(openAmount), 0);
    frame = 0;
    ClearMenuMessage();
    // Comes last because replacing spent copies may have changed the bag.
    Build();
}

int GearView::RingPlaces() const {
    if (!ringList) return 0;
    // The list in use sets the upper limit, and a negative count becomes 0, so callers can loop
    // over the places without overrunning the array.
    return std::clamp(ringCount, 0, ringList == RingSlots ? kRingSlotCount : kRingCarryCount);
}

void GearView::Build() {
    for (int t = 0; t < kGearTabCount; ++t) {
        std::fill(std::begin(tabs[t]), std::end(tabs[t]), ItemSlot{});
        tabCount[t] = 0;
    }
    if (!bag) return;
    for (int i = 0; i < kBagSize; ++i) {
        const ItemSlot& entry = bag[i];
        if (entry.handle == -1) continue;
        const int id = ItemIdOf(entry.handle);
        // Keeps the tab index within 0 … 2; an ID of 12310 goes to tab 1.
        if (id < 0 || id >= 30000) continue;
        const int t = id / 10000;
        if (tabCount[t] < kBagSize) tabs[t][tabCount[t]++] = entry;
    }
}

void GearView::GearViewMerged() {
    *this = GearView();
    backgroundStyle = 1;
    gearMerged = 1;
    for (int i = 0; i < kGearSlotCount; ++i) {
        // Cleared first, so both early exits below leave the item marked as not added.
        slotMerged[i] = 0;
        const ItemHandle h = GearSlots[i];
        if (h == -1 || !bag) continue;
        // Two gear slots with the same handle can share a stack, each raising its count by one. A
        // new stack starts at 0 because the increment below counts the item.
        ItemSlot* stack = std::find_if(bag, bag + kBagSize, [h](const ItemSlot& s) {
            return s.handle == h && s.count < kMaxStackCount;
        });
        if (stack == bag + kBagSize) {
            stack = std::find_if(bag, bag + kBagSize, [](const ItemSlot& s) { return s.handle == -1; });
            if (stack == bag + kBagSize) continue;
            *stack = ItemSlot{h, 0};
        }
        ++stack->count;
        slotMerged[i] = 1;
    }
}

void GearView::UnmergeGear() {
    if (!gearMerged) return;
    for (int i = 0; i < kGearSlotCount; ++i) {
        const ItemHandle h = GearSlots[i];
        // Items that found no room were never added, so removing them would cost the bag a copy of
        // its own.
        if (h == -1 || !slotMerged[i]) continue;
        RemoveFromSlot(DungeonBag, kBagSize, FindPairByKey(DungeonBag, kBagSize, h), 1);
    }
}

void DestroyGearView(GearView* view) {
    if (!view) return;
    // Has to come before the delete, since it reads the view's merge marks. The view must have
    // been created with new.
    view->UnmergeGear();
    delete view;
}

void ClearMenuMessage() {
    // Read before the timer is overwritten, which would make an open message look closed.
    const bool showing = MessageWindow.messageTimer != kMessageClosed || MessageWindow.openAmount > 0;
    MessageWindow.messageTimer = kMessageClosed;
    if (showing) MessageWindow.typingClock = std::max(MessageWindow.typingClock, 65536);
}
