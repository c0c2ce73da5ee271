// What the heroine's use of a cell object does: switches, item and ring
// boxes, exits, room effects and warps; the doors of a small room opening;
// and the floor-map pickups that reveal the minimap.
#pragma once

class CharState;
class DungeonSession;
class Player;

// Acts on the heroine's offered object (useCode, 1000 + its cell
// code); false for codes that name no object.
bool UseFloorObject(DungeonSession* session, Player* heroine, bool confirm);
// Presses the switch on cell (x, y); a door switch opens the nearest yellow
// door (nearestDoor) or a random one.
void PressFloorSwitch(DungeonSession* session, CharState* character, int x, int y, bool nearestDoor);
// Draws a box's content (boxKind 3 item box, 2 ring box) into the bag; what
// the bag cannot take is laid on the floor beside the box.
void GiveFloorItem(DungeonSession* session, int boxKind, int x, int y, double luck);
// The floor-map pickups: kind mod 10 = 0 whole map, 1 items, 2 characters.
void RevealFloorByKind(DungeonSession* session, int kind, double x, double y);
// Opens every door beside the small-room floor touching (x, y); the
// character (may be null) flashes when a red door opens without a boss.
void ClearCode101Cells(DungeonSession* session, CharState* character, int x, int y);
