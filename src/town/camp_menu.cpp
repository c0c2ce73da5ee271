#include "town/camp_menu.h"

// The camp menu comes with the town menus; until then nothing is drawn.
void DrawCampMenu(CampMenu*) {}
void DrawCampMenuFade(CampMenu*) {}
