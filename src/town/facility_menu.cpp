#include "town/facility_menu.h"

#include "core/game_state.h"
#include "core/graphic_tables.h"
#include "dungeon/session.h"
#include "event/message_window.h"
#include "items/gear_view.h"
#include "kit/graph.h"
#include "town/home_diary.h"
#include "town/item_store.h"
#include "town/library.h"
#include "town/magic_store.h"
#include "town/processing.h"

#include <new>

namespace {
FacilityMenuFactory menuFactory = nullptr;

bool InGearScreen(int code) { return code >= kGearScreenFirst && code <= kGearScreenLast; }

void CaptureScreen() { GetDrawScreenGraph(0, 0, 640, 480, WorkScreen); }

// The game's menus, one case each as they are built.
std::unique_ptr<WmapSpecialMenu> MakeGameMenu(int code) {
    switch (code) {
    case kLibraryCode:
        return std::unique_ptr<WmapSpecialMenu>(new (std::nothrow) Library);
    case kStoreCode:
        return std::unique_ptr<WmapSpecialMenu>(new (std::nothrow) ItemStore);
    case kWorkshopCode:
        return std::unique_ptr<WmapSpecialMenu>(new (std::nothrow) Processing);
    case kMagicShopCode:
        return std::unique_ptr<WmapSpecialMenu>(new (std::nothrow) MagicStore);
    case kDiaryCode:
        return std::unique_ptr<WmapSpecialMenu>(new (std::nothrow) HomeDiary);
    default:
        return nullptr;
    }
}
}  // namespace

WmapSpecialMenu::WmapSpecialMenu() {
    bag = CurrentSession ? DungeonBag : HomeInventory;
    purse = CurrentSession ? &DungeonMoney : &HomeMoney;
}

bool WmapSpecialMenu::TakeScreenStart() {
    if (menuFrame >= 0) return false;
    menuFrame = 0;
    return true;
}

std::unique_ptr<WmapSpecialMenu> CreateFacilityMenu(int code) {
    if (!IsFacilityEntryCode(code)) return nullptr;
    return menuFactory ? menuFactory(code) : MakeGameMenu(code);
}

void SetFacilityMenuFactory(FacilityMenuFactory factory) { menuFactory = factory; }

void HostFacilityMenu(std::unique_ptr<WmapSpecialMenu>& menu, GearView& gearView, int& frame) {
    // A menu that opens the gear screen passes once more, so that the gear
    // screen takes its first step in the same frame.
    for (int pass = 0; pass < 2; ++pass) {
        if (InGearScreen(GameFloor)) UpdateGearScreen(gearView, &frame);
        if (!IsFacilityMenuCode(GameFloor)) return;
        if (frame < 0) {
            CaptureScreen();
            if (IsFacilityEntryCode(GameFloor)) {
                menu.reset();  // a menu still open goes first
                menu = CreateFacilityMenu(GameFloor);
            }
            frame = 0;
        }
        if (!menu) {
            // No menu to step (a code that names none, or none could be
            // made): the screen ends here, and an event waiting on it goes on.
            GameFloor = 0;
            CloseMessageWindow();
            return;
        }
        menu->Update();
        if (InGearScreen(GameFloor)) {
            CaptureScreen();
            frame = -1;
            continue;
        }
        if (GameFloor == 0) {
            CloseMessageWindow();
            menu.reset();
        }
        return;
    }
}

void DrawHostedFacilityMenu(const std::unique_ptr<WmapSpecialMenu>& menu, const GearView& gearView,
                            const int& frame) {
    if (InGearScreen(GameFloor)) {
        DrawGearScreen(gearView, &frame);
    } else if (IsFacilityMenuCode(GameFloor) && menu) {
        menu->Draw();
    }
}

void CloseMessageWindow() {
    MessageWindow.messageTimer = kMessageClosed;
    if (MessageWindow.pages[1].used && MessageWindow.typingClock <= 65536) MessageWindow.typingClock = 65536;
}
