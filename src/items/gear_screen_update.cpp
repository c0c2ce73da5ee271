// The gear screen's input: the tab selection and the three pages.
#include "characters/player_stats.h"
#include "core/game_state.h"
#include "core/gear_ring.h"
#include "core/input_state.h"
#include "core/menu_cursor.h"
#include "core/sound_objects.h"
#include "dungeon/session.h"
#include "event/message_window.h"
#include "items/equipment.h"
#include "items/gear_view.h"

#include <algorithm>

namespace {
constexpr int kClockEntered = -100;  // makes the next state prepare or take its page as entered
constexpr int kClockPageClosed = 2000;
constexpr int kHoldToClear = 50;     // frames of left Shift that empty every place
constexpr int kMaterialsTab = 2;

bool Pressed(uint32_t mask) { return IsButtonPressedNow(0, mask, GameInput); }
bool Down(uint32_t mask) { return (GameInput.ButtonsNow & mask) != 0; }
void Request(int sound) { RequestSoundEffect(&SoundEffectPool[sound], true, kNoSoundPosition); }

void EaseScroll(GearView& v, int tab) { v.pageScroll += (30.0 - 348.0 * tab - v.pageScroll) * 0.15; }

// The entry under the page's cursor; null on an empty tab or a cursor off it.
const ItemSlot* EntryAtCursor(const GearView& v, int p) {
    const int c = v.cursor[p];
    if (c < 0 || c >= v.tabCount[p] || v.tabs[p][c].handle == -1) return nullptr;
    return &v.tabs[p][c];
}

// The worn-copies target of the gear and ring pages: a new left Shift takes
// one off while any is worn, else a new Z puts one on when `canAdd`; held to
// 0 … count, and only a target that needed no holding clicks. True when a key
// stepped.
bool StepWornTarget(int* target, int worn, int count, bool canAdd) {
    if (MenuRepeatHorizontal > -1) --MenuRepeatHorizontal;
    int delta = 0;
    if (Pressed(BTN_LSHIFT) && worn > 0) {
        delta = -1;
    } else if (Pressed(BTN_Z) && canAdd) {
        delta = 1;
    } else {
        return false;
    }
    const int wanted = worn + delta;
    *target = std::clamp(wanted, 0, count);
    if (*target == wanted) Request(kSeSysSelect);
    MenuRepeatHorizontal = MenuRepeatHorizontal == -1 ? 14 : 6;
    return true;
}

void GearPageActions(const GearView& v) {
    if (!Down(BTN_LSHIFT) && !Down(BTN_Z)) {
        if (Pressed(BTN_C)) GearTurn = 10;
    } else {
        if (const ItemSlot* entry = EntryAtCursor(v, 0)) {
            const ItemHandle h = entry->handle;
            const int worn = CountIntInArray(GearSlots, kGearSlotCount, h);
            int target = worn;
            StepWornTarget(&target, worn, entry->count, true);
            if (target > worn) {
                ItemHandle* free = std::find(GearSlots, GearSlots + kGearSlotCount, -1);
                *(free == GearSlots + kGearSlotCount ? GearSlots : free) = h;
            } else if (target < worn) {
                for (int i = kGearSlotCount - 1; i >= 0; --i) {
                    if (GearSlots[i] == h) {
                        GearSlots[i] = -1;
                        break;
                    }
                }
            }
        }
        if (ButtonHoldCounters.LShift == kHoldToClear) {
            std::fill(GearSlots, GearSlots + kGearSlotCount, -1);
            Request(kSeSysEnter);
        }
    }
    RotateItemGear();
}

// Rings changed: the stats follow in the dungeon.
void RingsChanged(GearView& v) {
    if (!CurrentSession) return;
    RecalcPlayerStats(PlayerStatBlock, CurrentSession, false);
    v.ringCount = PlayerStatBlock.RingSlotCount;
    v.ringCount = v.RingPlaces();
}

void RingPageActions(GearView& v) {
    if (!v.ringList || (!Down(BTN_LSHIFT) && !Down(BTN_Z))) return;
    ItemHandle* places = v.ringList;
    const int n = v.RingPlaces();
    if (const ItemSlot* entry = EntryAtCursor(v, 1)) {
        const ItemHandle h = entry->handle;
        const int worn = CountIntInArray(places, n, h);
        ItemHandle* free = std::find(places, places + n, -1);
        int target = worn;
        StepWornTarget(&target, worn, entry->count, free != places + n);
        if (target > worn) {
            *free = h;
            RingsChanged(v);
        } else if (target < worn) {
            const int last = static_cast<int>(std::find(std::make_reverse_iterator(places + n),
                                                        std::make_reverse_iterator(places), h).base() - places) - 1;
            RemoveArrayEntry(places, n, last);
            RingsChanged(v);
        }
    }
    if (ButtonHoldCounters.LShift == kHoldToClear) {
        std::fill(places, places + v.RingPlaces(), -1);
        RingsChanged(v);
        Request(kSeSysEnter);
    }
}

void DescribeEntry(const ItemSlot& entry) {
    const ItemRecord* r = ItemRecordOf(entry.handle);
    if (r) MessageWindow.SetMessage(r->desc1, r->desc2, kMessageHeld, -10000 - entry.handle, false);
}

// A: the tab's part of the bag sorted by ID; the cursor stays on its item.
void SortTab(GearView& v, int p) {
    const ItemSlot* entry = EntryAtCursor(v, p);
    const ItemHandle h = entry ? entry->handle : -1;
    SortSlotsById(v.bag, kBagSize, 10000 * p, 10000 * (p + 1));
    v.Build();
    v.cursor[p] = h == -1 ? -1 : FindPairByKey(v.tabs[p], v.tabCount[p], h);
    Request(kSeSysEnter);
}

void UpdatePage(GearView& v, int* clock) {
    const int d = GameFloor % 10;
    const int p = d - 1;
    bool moved = false;
    bool entered = false;
    if (*clock < 0) {
        *clock = 0;
        entered = true;
    } else {
        moved = MoveMenuCursorVertical(&v.cursor[p], 0, v.tabCount[p] - 1, false);
        if (!moved && v.tabCount[p] > 0) {
            moved = MoveMenuCursorHorizontal(&v.cursor[p], 0, v.tabCount[p] - 1, -kGearPageLines, kGearPageLines,
                                             false, false);
        }
        if (Pressed(BTN_X) || Pressed(BTN_ESC)) {
            GameFloor -= d;
            *clock = kClockPageClosed;
            moved = false;
            ClearMenuMessage();
        }
        if (p == 0) GearPageActions(v);
        if (p == 1) RingPageActions(v);
    }
    if (moved || entered) {
        if (const ItemSlot* entry = EntryAtCursor(v, p)) DescribeEntry(*entry);
    }
    EaseScroll(v, p);
    if (v.openAmount[p] < 12) ++v.openAmount[p];
    if (Pressed(BTN_A)) {
        SortTab(v, p);
        ClampScrollToCursor(&v.firstLine[p], &v.cursor[p], kGearPageLines);
    } else if (moved || entered) {
        ClampScrollToCursor(&v.firstLine[p], &v.cursor[p], kGearPageLines);
    }
    ++v.frame;
}

// The screen's code after X on the tab selection: back to the map or to the
// facility that opened it; other codes stay.
int ClosedScreenCode(int code) {
    switch (code) {
    case 20000: return 0;
    case 20010: return 21050;
    case 20020: return 22050;
    case 20030: return 23050;
    default: return code;
    }
}

// True when Z opened a page this frame.
bool UpdateTabSelection(GearView& v, int* clock) {
    bool opened = false;
    if (*clock < 0) {
        *clock = 0;
        v.Prepare();
    } else if (Pressed(BTN_X) || Pressed(BTN_ESC)) {
        const int next = ClosedScreenCode(GameFloor);
        if (next != GameFloor) {
            GameFloor = next;
            *clock = kClockEntered;
        }
        UpdateInput(GameInput);  // the owner must not see the same press
        Request(kSeSysCancel);
    } else {
        EaseScroll(v, v.tab);
        MoveMenuCursorVertical(&v.tab, 0, kGearTabCount - 1, false);
        if (Pressed(BTN_Z)) {
            if (v.tab == kMaterialsTab && v.tabCount[kMaterialsTab] == 0) {
                Request(kSeSysBoo);
            } else {
                GameFloor += v.tab + 1;
                *clock = kClockEntered;
                opened = true;
            }
        }
    }
    for (int& amount : v.openAmount) {
        if (amount > 0) --amount;
    }
    ++v.frame;
    return opened;
}
}  // namespace

void UpdateGearScreen(GearView& view, int* clock) {
    if (!clock || GameFloor < kGearScreenFirst || GameFloor > kGearScreenLast) return;
    const int d = GameFloor % 10;
    if (d == 0) {
        if (UpdateTabSelection(view, clock)) UpdatePage(view, clock);
    } else if (d <= kGearTabCount) {
        UpdatePage(view, clock);
    } else {
        ++view.frame;
    }
}
