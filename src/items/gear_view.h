// The gear screen: what the heroine carries in three tabs (consumables and
// gear items, rings, materials), where she chooses the three gear items of the
// gear ring and the rings she wears. It is open while GameFloor is 20000 …
// 20099, whose ones digit is its state: 0 the tab selection, 1 … 3 the page of
// tab 0 … 2. Its owner keeps a GearView, calls UpdateGearScreen and
// DrawGearScreen every frame and passes its own frame clock, which it sets
// negative to make the screen prepare itself (tab selection) or take a page
// as just entered; the screen sets it to -100 when it closes itself or enters
// a page and to 2000 when a page closes.
#pragma once

#include "items/item_lists.h"

#include <cstdint>

constexpr int kGearTabCount = 3;
constexpr int kGearSlotCountForView = 3;  // the gear slots (items/equipment.h)
constexpr int kGearPageLines = 12;
constexpr int kGearScreenFirst = 20000;
constexpr int kGearScreenLast = 20099;

struct GearView {
    // Empty tabs, both flags clear, showing the current bag.
    GearView();
    // The view the bubble companion opens during play: empty tabs, the
    // in-play style and the gear-merged flag set, the current bag, and each
    // gear item put into the bag (onto a stack below 99, else into the first
    // empty slot; neither leaves it out and unmarked).
    void GearViewMerged();

    // Settles the gear ring's quick uses in the dungeon, chooses the ring
    // places, resets scroll, cursors and panels, clears the message window
    // and builds the tabs.
    void Prepare();
    // Refills the three tab lists from the bag.
    void Build();
    // When the gear items were merged into the bag for the view, takes each
    // one out of DungeonBag again.
    void UnmergeGear();
    // ringCount held to what ringList holds: 5 ring slots, 10 carried rings,
    // none without a list.
    int RingPlaces() const;

    double pageScroll = -1980.0;  // eases towards 30 - 348 × the tab in view
    int tab = 0;                  // cursor of the tab selection
    ItemSlot tabs[kGearTabCount][kBagSize];
    int tabCount[kGearTabCount] = {};
    int firstLine[kGearTabCount] = {};
    int cursor[kGearTabCount] = {};
    int openAmount[kGearTabCount] = {};  // 0 … 12: the page's panels sliding in
    int ringCount = 0;                   // ring places shown
    ItemHandle* ringList = nullptr;      // RingSlots in the dungeon, RingCarryList outside
    int frame = 0;                       // frames since prepared
    ItemSlot* bag = nullptr;             // the bag shown (kBagSize entries)
    uint8_t backgroundStyle = 0;         // 0 the capture behind fades out; 1 it stays and dims
    uint8_t gearMerged = 0;              // the gear items were added to the bag for the view
    // Per gear slot: whether its item went into the bag when merged; only
    // these are taken out again.
    uint8_t slotMerged[kGearSlotCountForView] = {1, 1, 1};
};

// Unmerges the gear and deletes the view.
void DestroyGearView(GearView* view);

// One frame of input while GameFloor is in the screen's range.
void UpdateGearScreen(GearView& view, int* clock);
// Draws the screen while GameFloor is in its range.
void DrawGearScreen(const GearView& view, const int* clock);

// The message window's message ends at once, its text standing whole while
// the window closes.
void ClearMenuMessage();
