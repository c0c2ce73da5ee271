// Opening and closing the camp menu, and the gear items it lends the bag.
#include "characters/player.h"
#include "characters/player_stats.h"
#include "core/bgm.h"
#include "core/graphic_tables.h"
#include "core/screen_blur.h"
#include "dungeon/floor_search.h"
#include "dungeon/map_effects.h"
#include "dungeon/session.h"
#include "event/event_globals.h"
#include "event/message_window.h"
#include "items/gear_view.h"
#include "items/item_handle.h"
#include "kit/graph.h"
#include "town/camp_menu_parts.h"
#include "town/facility_menu.h"
#include "town/message_copy.h"
#include "town/options.h"
#include "town/system_menu.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace {
constexpr int kHalfVolume = 127;
constexpr int kOpeningFadeFrames = 35;
constexpr int kPlaceNearMode = -2;

// A consumable of the bag goes into a free gear slot, else onto a free cell
// round her; false when neither takes it (it then stays in the bag).
bool PutAway(CampMenu* m, ItemHandle h) {
    for (ItemHandle& slot : GearSlots) {
        if (slot == -1) {
            slot = h;
            return true;
        }
    }
    const Player* p = m->player;
    if (!m->dungeon || !p) return false;
    int x = 0, y = 0;
    return PlaceObjectNear(m->dungeon, static_cast<int>(std::floor(p->x)), static_cast<int>(std::floor(p->y)),
                           h + 10000, kPlaceNearMode, true, &x, &y);
}

// Takes bag entries with ids 0 to 9999 and moves them out one unit at a time until PutAway
// refuses. If an entry of 5 finds room for 4, those 4 leave the bag and one stays.
void PutAwayConsumables(CampMenu* m) {
    for (int i = 0; i < kBagSize;) {
        ItemSlot& e = DungeonBag[i];
        const int id = e.handle == -1 ? -1 : ItemIdOf(e.handle);
        if (id < 0 || id > 9999) {
            ++i;
            continue;
        }
        const ItemHandle h = e.handle;
        int placed = 0;
        while (placed < e.count && PutAway(m, h)) ++placed;
        const bool emptied = placed == e.count;
        // The units leave the bag only after the loop, in one go. Removing them earlier could move
        // another entry under `e` while its count is still being read.
        RemoveFromSlot(DungeonBag, kBagSize, i, placed);
        // An emptied entry is gone and the next one moved up into its place.
        if (!emptied) ++i;
    }
}
}  // namespace

CampMenu::CampMenu() = default;
CampMenu::~CampMenu() = default;

// The caller owns the returned menu, which is null when memory runs out. The heroine must not be
// null, as her fields are used at once.
CampMenu* OpenCampMenu(DungeonSession* session, Player* heroine) {
    auto* menu = new (std::nothrow) CampMenu;
    if (menu == nullptr) return nullptr;
    OpenCampMenu(menu, session, heroine);
    return menu;
}

void OpenCampMenu(CampMenu* m, DungeonSession* session, Player* heroine) {
    m->dungeon = session;
    m->player = heroine;
    // The menu keeps no state or frame counter of its own. It borrows these two fields of hers, so
    // while it is open nothing else may use them.
    m->playerState = &heroine->state;
    m->frame = &heroine->PoseTimer;
    // Her hyper value is 0 while the menu is open and comes back in CloseCampMenu. Code that needs
    // the real value meanwhile reads savedHyper, as CampRestRefusal does.
    m->savedHyper = heroine->hyper;
    heroine->hyper = 0;
    ClearCampMenuLists(m);
    *m->playerState = kCampOpening;
    *m->frame = 0;
    // The window is copied before it is reset, so that closing can bring back what it showed.
    m->savedMessageWindow = CloneMessageWindow();
    ResetMessageWindow();
    // Both flags are saved before they are set to 1 further down; read later, they would restore
    // the menu's own values.
    m->savedGameMainStopped = GameMainStopped;
    m->savedFieldHidden = FieldHidden;
    m->menuCursor = 0;
    m->listCursor[0] = m->listCursor[1] = 0;
    m->gearView.reset();
    m->store.reset();
    m->options.reset();
    StartFadeOf(BgmMasterFade, kOpeningFadeFrames, kHalfVolume);
    FieldFadeLevel = 255;
    const int hpCap = static_cast<int>(heroine->maxHp * PlayerStatBlock.HpFactor);
    const int fullnessCap = static_cast<int>(heroine->MaxFullness * PlayerStatBlock.FullnessFactor);
    // Values above the present caps are cut. With maxHp 200 and a factor of 1.5 the cap is 300, so
    // 320 becomes 300.
    heroine->hp = std::min(heroine->hp, hpCap);
    heroine->Fullness = std::min(heroine->Fullness, fullnessCap);
    SystemMenuOpen = 0;
    // The capture has to come first, as the blurred copy is made from it. DrawCampMenuFade uses
    // both during the opening.
    GetDrawScreenGraph(0, 0, 640, 480, WorkScreen);
    DrawBlurredImage(WorkScreenAlpha, WorkScreen);
    GameMainStopped = 1;
    FieldHidden = 1;
    EventsSuspended = 1;
}

// Lends the bag one unit for each filled gear slot and notes in gearAdded which slots did so,
// because only those units may be taken back on closing. The gear slots keep their items.
void MergeCampGear(CampMenu* m) {
    for (int i = 0; i < kGearSlotCount; ++i) {
        m->gearAdded[i] = 0;
        const ItemHandle h = GearSlots[i];
        if (h == -1) continue;
        ItemSlot* bag = DungeonBag;
        // A full stack is passed over, so a new entry begins beside it. If two slots hold the same
        // item, the first may create the entry and the second then raises it to 2.
        ItemSlot* stack =
            std::find_if(bag, bag + kBagSize, [h](const ItemSlot& s) { return s.handle == h && s.count < kMaxStackCount; });
        if (stack == bag + kBagSize) {
            stack = std::find_if(bag, bag + kBagSize, [](const ItemSlot& s) { return s.handle == -1; });
            if (stack == bag + kBagSize) continue;  // a full bag lends nothing
            *stack = ItemSlot{h, 0};
        }
        ++stack->count;
        m->gearAdded[i] = 1;
    }
}

// Undoes the opening in a fixed order and leaves the menu object itself to its owner.
void CloseCampMenu(CampMenu* m) {
    if (m == nullptr || m->player == nullptr) return;
    Player& h = *m->player;
    for (int i = 0; i < kGearSlotCount; ++i) {
        // The lent units have to go before PutAwayConsumables runs, or it would treat them as the
        // bag's own and place them a second time.
        if (!m->gearAdded[i] || GearSlots[i] == -1) continue;
        RemoveFromSlot(DungeonBag, kBagSize, FindPairByKey(DungeonBag, kBagSize, GearSlots[i]), 1);
        m->gearAdded[i] = 0;
    }
    // Floors that allow the item box let consumables stay in the bag. Without a session only free
    // gear slots can take them, since there is no floor to lay them on.
    if (!m->dungeon || !m->dungeon->allow_sroomitembox) PutAwayConsumables(m);
    h.hyper = m->savedHyper;
    DropUnheldFromList(RingSlots, kRingSlotCount, DungeonBag);
    // The stats are computed after the ring places have been checked, so they reflect the rings
    // that remain.
    RecalcPlayerStats(PlayerStatBlock, m->dungeon, true);
    GameMainStopped = m->savedGameMainStopped;
    FieldHidden = m->savedFieldHidden;
    if (m->gearView) {
        m->gearView->UnmergeGear();
        m->gearView.reset();
    }
    m->store.reset();
    // Options that end by themselves are dropped in CampStepOptions. This covers a menu closed
    // while they are still open.
    if (m->options) {
        ReleaseOptionsMenu(*m->options);
        m->options.reset();
    }
    if (m->savedMessageWindow) {
        RestoreMessageWindow(m->savedMessageWindow.get());
        m->savedMessageWindow.reset();
    }
    *m->playerState = kCampClosed;
    EventsSuspended = 0;
    *m->frame = 0;
}
