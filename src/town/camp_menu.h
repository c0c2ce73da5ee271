// The camp menu: in a small room the heroine settles down (state 2000), the
// field blurs and darkens into the floor's camp picture and a menu offers
// rest, the whole floor map, ring changes, the list of her finds, the
// options, leaving, and where the floor allows it the gear screen and the
// floor's store. While it is open the field stands still: the dungeon
// update steps only this menu, the field renderer draws its fade instead of
// the field, and the event runner runs no script. The menu's state lives in
// the heroine's own state int (2002 … 2799).
//
// Host protocol (the dungeon update): when her state is 2000 and her pose
// timer reaches 77, a menu still held is closed and deleted and a new one
// opened; while GameMainStopped is set only UpdateCampMenu runs; when it
// returns false the host calls CloseCampMenu and deletes the menu.
//
// Files: camp_menu_open.cpp (open, close, gear merge), camp_menu_update.cpp
// (the state machine, main menu and rest), camp_menu_lists.cpp (rings and
// finds), camp_menu_map.cpp (the whole map), camp_menu_hosting.cpp (gear
// screen, store, options), camp_menu_draw.cpp, camp_menu_texts.cpp.
#pragma once

#include "items/equipment.h"
#include "items/item_lists.h"

#include <cstdint>
#include <memory>

class DungeonSession;
class MsgContainer;
class Player;
class WmapSpecialMenu;
struct GearView;
struct OptionsMenu;

// Camp states (the heroine's state int).
enum CampState : int {
    kCampSettling = 2000,      // her settling pose; the menu opens at pose 77
    kCampOpening = 2002,       // the field blurs and darkens, 36 frames
    kCampSetUp = 2003,         // one pass, then 2010
    kCampLeaving = 2009,       // 30 frames, then the menu ends
    kCampMenuFromOpening = 2010,
    kCampOptions = 2016,
    kCampMenuFromRest = 2020,
    kCampMenuFromMap = 2030,
    kCampMenuFromRings = 2050,
    kCampMenuFromFinds = 2060,
    kCampMenuFromStore = 2090,
    kCampResting = 2200,
    kCampWholeMap = 2205,
    kCampRingList = 2300,
    kCampFindList = 2400,
    kCampScreenBase = 2700,    // + floor number: the gear screen or a store
    kCampClosed = -2000,
};
constexpr int kCampMenuOpenState = kCampOpening;
constexpr int kCampMenuClosedState = kCampClosed;

constexpr int kCampPoseFrames = 77;
constexpr int kCampListLines = 10;
constexpr int kCampRingTab = 0;       // list index of the rings
constexpr int kCampFindTab = 1;       // and of the materials

constexpr bool IsCampMainMenuState(int s) { return s >= 2010 && s <= 2099 && s != kCampOptions; }
constexpr bool IsCampScreenState(int s) { return s >= 2700 && s <= 2799; }
// States in which the heroine is at camp (the menu owns her).
constexpr bool IsAtCamp(int s) { return s >= 2002 && s <= 2799; }

struct CampMenu {
    CampMenu();
    ~CampMenu();
    CampMenu(const CampMenu&) = delete;
    CampMenu& operator=(const CampMenu&) = delete;

    DungeonSession* dungeon = nullptr;
    Player* player = nullptr;
    int* playerState = nullptr;  // her state int: the camp state
    int* frame = nullptr;        // her pose timer: frames of the camp state
    uint8_t savedGameMainStopped = 0;
    uint8_t savedFieldHidden = 0;
    std::unique_ptr<MsgContainer> savedMessageWindow;  // null when the copy failed
    int mapCursorX = 0;
    int mapCursorY = 0;
    int listFirstVisible[2] = {};
    int listCount[2] = {};
    int menuCursor = 0;
    int listCursor[2] = {};
    int ringListIndex[kRingSlotCount] = {-1, -1, -1, -1, -1};
    uint8_t savedHyper = 0;
    ItemSlot ringList[kBagSize];
    ItemSlot materialList[kBagSize];
    std::unique_ptr<GearView> gearView;
    std::unique_ptr<WmapSpecialMenu> store;
    std::unique_ptr<OptionsMenu> options;
    // Which gear slots put their item into the bag on opening: only these
    // take a copy back out on closing.
    uint8_t gearAdded[kGearSlotCount] = {};
    // The whole map's key repeat: -1 idle, else frames to the next step.
    int mapRepeat = -1;
};

// Makes and opens a menu for the heroine of `session`: null when it cannot
// be allocated.
CampMenu* OpenCampMenu(DungeonSession* session, Player* heroine);
// Opens a newly made menu: keeps the flags, the message window and her
// hyper flag, fades the music to half, captures and blurs the screen, and
// stops the play (GameMainStopped, FieldHidden, EventsSuspended).
void OpenCampMenu(CampMenu* menu, DungeonSession* session, Player* heroine);
// One frame; false when the menu has ended.
bool UpdateCampMenu(CampMenu* menu);
// Puts everything back; the caller then deletes the menu.
void CloseCampMenu(CampMenu* menu);

// The menu layer, drawn right after the HUD.
void DrawCampMenu(CampMenu* menu);
// The background layer, drawn by the field renderer in place of the field.
void DrawCampMenuFade(CampMenu* menu);

// One frame of the whole map's cursor (unbounded).
void MoveFullMapCursor(CampMenu* menu);
// Both lists emptied.
void ClearCampMenuLists(CampMenu* menu);
// Rings (IDs 10000 … 19999) and materials (20000 … 29999) of the bag in
// bag order, each list's cursor on its last entry; then the worn marks.
void BuildCampMenuItemLists(CampMenu* menu);
// For each ring slot the index of its ring in the ring list (-1 none).
void FindRingSlotsInList(CampMenu* menu);

// The main menu's row count: 6, 7 with "allow_sroomitembox", 8 beside a store.
int CampMainRowCount(const CampMenu* menu);
// The store entry code for her nearby-object code (21000, 22000, 23000), or
// 0 when she stands by no store.
int CampStoreCode(int useCode);
// The whole map's legend for a cell code, or null.
const char* CampLegendText(int cellCode);
// The legend shown for the map cursor now, or null (outside the floor and
// its 10-cell margin, not revealed, or no text).
const char* CampLegendAtCursor(const CampMenu* menu);
// The camp picture's path for a map-chip set name.
void CampBackgroundPath(const char* mapChipName, char* path, int size);
