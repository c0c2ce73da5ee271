// The town's facility menus (synthesis workshop, magic shop, general store,
// diary, library) and how a host runs them. A menu exists only while it is
// open: its host creates it when GameFloor takes the menu's entry code with
// the host's frame counter negative, steps and draws it once a frame, hands
// over to the gear screen when the menu opens it (codes 20000 … 20099) and
// takes the menu back at its 50-code, and deletes it in the frame GameFloor
// is back at 0. The world map hosts all five in town; the camp menu hosts
// the workshop, the magic shop and the store in a dungeon.
#pragma once

#include "items/item_lists.h"

#include <memory>

struct GearView;

// GameFloor codes the menus own.
constexpr int kWorkshopCode = 21000;      // synthesis workshop: 21000 … 21999
constexpr int kWorkshopLast = 21999;
constexpr int kMagicShopCode = 22000;     // magic shop: 22000 … 22999
constexpr int kMagicShopLast = 22999;
constexpr int kStoreCode = 23000;         // general store: 23000 … 23299
constexpr int kStoreLast = 23299;
constexpr int kDiaryCode = 26000;         // diary: 26000 only
constexpr int kLibraryCode = 27000;       // library: 27000 … 27299
constexpr int kLibraryLast = 27299;
// The whole range a host runs its menu in.
constexpr int kFacilityMenuFirst = 21000;
constexpr int kFacilityMenuLast = 29999;
// The gear screen, opened from a menu at 20010 (workshop), 20020 (magic shop)
// or 20030 (store), hands back to the menu's entry code + 50.
constexpr int kGearReturnOffset = 50;

constexpr bool IsFacilityMenuCode(int code) { return code >= kFacilityMenuFirst && code <= kFacilityMenuLast; }
// The five codes that create a menu.
constexpr bool IsFacilityEntryCode(int code) {
    return code == kWorkshopCode || code == kMagicShopCode || code == kStoreCode || code == kDiaryCode ||
           code == kLibraryCode;
}

// The base of the five menus.
class WmapSpecialMenu {
public:
    // menuFrame -1; bag and purse the dungeon's while a DungeonSession
    // exists, else the home's. Subclasses load nothing before their first
    // Update.
    WmapSpecialMenu();
    WmapSpecialMenu(const WmapSpecialMenu&) = delete;
    WmapSpecialMenu& operator=(const WmapSpecialMenu&) = delete;
    virtual ~WmapSpecialMenu() = default;

    // Rebuilds the menu's lists and cursors for its entry screen.
    virtual void Reset() = 0;
    // One frame: input, screen changes, and at last GameFloor 0 when the menu
    // closes (it never deletes itself). Begins with TakeScreenStart: on a new
    // screen that rebuilds (at least the entry code) it calls Reset before
    // reading input. A switch to another of its screens sets menuFrame -100.
    virtual void Update() = 0;
    // Draws the menu over the captured screen (WorkScreen).
    virtual void Draw() = 0;

    // Frames since the current screen began; negative: begin it anew.
    int menuFrame = -1;
    // The kBagSize-entry list the menu sells from, buys into and counts.
    ItemSlot* bag = nullptr;
    // The money it trades with.
    int* purse = nullptr;

protected:
    // True (menuFrame then 0) when the screen is to begin anew this frame.
    bool TakeScreenStart();
};

// The menu of an entry code (21000, 22000, 23000, 26000, 27000), or null for
// another code, a menu not built yet, or a failed allocation. Each menu adds
// its case to the one switch in facility_menu.cpp.
std::unique_ptr<WmapSpecialMenu> CreateFacilityMenu(int code);

// The maker CreateFacilityMenu uses: the game's own unless a test put its own
// in place (null restores the game's).
using FacilityMenuFactory = std::unique_ptr<WmapSpecialMenu> (*)(int code);
void SetFacilityMenuFactory(FacilityMenuFactory factory);

// The host's step, once a frame after the host's own: the gear screen while
// GameFloor is 20000 … 20099; in 21000 … 29999 a menu screen starting
// (frame negative) captures the screen into WorkScreen and, at an entry
// code, replaces any open menu by a new one; then the menu's Update. A menu
// that opens the gear screen hands over within the same frame; GameFloor 0
// closes the message window and deletes the menu. With no menu to step
// GameFloor becomes 0 and the message window is closed.
void HostFacilityMenu(std::unique_ptr<WmapSpecialMenu>& menu, GearView& gearView, int& frame);
// The host's drawing, at the end of its own: the gear screen while GameFloor
// is 20000 … 20099, else the open menu while in 21000 … 29999.
void DrawHostedFacilityMenu(const std::unique_ptr<WmapSpecialMenu>& menu, const GearView& gearView,
                            const int& frame);

// Hands the message window back when a menu closes: its timer becomes 0 so
// that it closes, and a message waiting on the newer page (page 1) is made
// due at once (its typing clock at least 65536, so it moves up at the
// window's next update).
void CloseMessageWindow();
