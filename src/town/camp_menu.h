// The camp menu opened in the dungeon: the field shows only its fade while it
// is open, and the menu is drawn over the heroine's HUD.
//
// The full menu offers the bag, the gear, the floor map and the facilities of
// a camp, with its own screens and transitions; until it is built the menu
// is a stand-in that keeps the hosting protocol: it pauses the play and hides
// the field while open, and closes on its first update.
#pragma once

#include <cstdint>

class DungeonSession;
class Player;

struct CampMenu {
    DungeonSession* session = nullptr;
    Player* heroine = nullptr;
    // The flags the menu sets while open, given back when it closes.
    uint8_t keptGameMainStopped = 0;
    uint8_t keptFieldHidden = 0;
    int frames = 0;  // updates run
};

// Her state while the menu is open, and the state she gets when it closes.
constexpr int kCampMenuOpenState = 2002;
constexpr int kCampMenuClosedState = -2000;

// Opens the menu over the running floor: keeps the play-pause flag and
// FieldHidden and sets both and EventsSuspended, FieldFadeLevel 255, closes
// the system menu and puts the heroine into the menu's state.
CampMenu* OpenCampMenu(DungeonSession* session, Player* heroine);
// One frame of the menu; false when it has ended (the caller then closes
// and deletes it). The stand-in ends on its first frame.
bool UpdateCampMenu(CampMenu* menu);
// Gives the kept flags back, clears EventsSuspended and lets the heroine
// out of the menu's state. The caller deletes the menu.
void CloseCampMenu(CampMenu* menu);

void DrawCampMenu(CampMenu* menu);
// The fade of the field behind the open menu.
void DrawCampMenuFade(CampMenu* menu);
