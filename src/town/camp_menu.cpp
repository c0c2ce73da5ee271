#include "town/camp_menu.h"

#include "characters/player.h"
#include "dungeon/map_effects.h"
#include "event/event_globals.h"
#include "town/system_menu.h"

#include <new>

CampMenu* OpenCampMenu(DungeonSession* session, Player* heroine) {
    auto* menu = new (std::nothrow) CampMenu;
    if (menu == nullptr) return nullptr;
    menu->session = session;
    menu->heroine = heroine;
    menu->keptGameMainStopped = GameMainStopped;
    menu->keptFieldHidden = FieldHidden;
    GameMainStopped = 1;
    FieldHidden = 1;
    EventsSuspended = 1;
    FieldFadeLevel = 255;
    SystemMenuOpen = 0;
    if (heroine) heroine->state = kCampMenuOpenState;
    return menu;
}

bool UpdateCampMenu(CampMenu* menu) {
    if (menu == nullptr) return false;
    // The stand-in has no screens yet: it ends on its first frame.
    ++menu->frames;
    return false;
}

void CloseCampMenu(CampMenu* menu) {
    if (menu == nullptr) return;
    GameMainStopped = menu->keptGameMainStopped;
    FieldHidden = menu->keptFieldHidden;
    EventsSuspended = 0;
    if (menu->heroine) menu->heroine->state = kCampMenuClosedState;
}

// The camp menu's screens come with the town menus; until then nothing is drawn.
void DrawCampMenu(CampMenu*) {}
void DrawCampMenuFade(CampMenu*) {}
