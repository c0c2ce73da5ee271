// The camp menu's steps shared by its files.
#pragma once

#include "town/camp_menu.h"

// Enters a camp state: its first own update sees frame 0 (the update's
// closing +1 brings it there).
void CampSetState(CampMenu* menu, int state);
// The help of the current main-menu row or list entry.
void CampShowHelp(CampMenu* menu);
// Each gear item into the bag (onto a stack below 99, else into a free entry).
void MergeCampGear(CampMenu* menu);
// The one set-up pass of 2003: message window closed, "sys_menu", the music
// at half, the camp picture, then the main menu.
void CampSetUp(CampMenu* menu);
// Leaving the menu: 2009, the music back up over 30 frames.
void CampLeave(CampMenu* menu);
// "X" or Escape pressed this frame.
bool CampCancelPressed();
void CampRequest(const char* sound);
void CampRequestPool(int index);
// Ring list actions.
void CampWearRing(CampMenu* menu);
void CampTakeOffRing(CampMenu* menu);
void CampTakeOffAllRings(CampMenu* menu);
// A sorts the bag's band of the list and keeps the cursor on the same item.
void CampSortList(CampMenu* menu, int list);
// The whole map's frame.
void CampStepWholeMap(CampMenu* menu);
// Rows 4, 6 and 7, and the states they open.
void CampOpenOptions(CampMenu* menu);
void CampStepOptions(CampMenu* menu);
void CampOpenGearScreen(CampMenu* menu);
void CampOpenStore(CampMenu* menu);
void CampStepScreen(CampMenu* menu);
// Rest: the refusal text, or null when she may rest.
const char* CampRestRefusal(const CampMenu* menu);
void CampStepRest(CampMenu* menu);
