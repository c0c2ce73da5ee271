// The camp menu opened in the dungeon: the field shows only its fade while it
// is open, and the menu is drawn over the heroine's HUD.
#pragma once

struct CampMenu;

void DrawCampMenu(CampMenu* menu);
// The fade of the field behind the open menu.
void DrawCampMenuFade(CampMenu* menu);
