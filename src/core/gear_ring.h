// The item-gear ring: the HUD's small wheel of the three gear items, the
// selected one (slot 0) in front. A turn moves every item one place on at
// once in the slots and is then animated over ten frames.
#pragma once

class Player;

// 10 asks for a turn; each RotateItemGear steps it toward 0, so a turn is
// animated by 10 … 1. 0 at rest.
extern int GearTurn;

// Once a frame (dungeon, world map, gear screen): performs a pending turn and
// steps GearTurn.
void RotateItemGear();
// Draws the wheel centred at (cx, cy), turned further by `angle` radians.
// With a heroine, also her curse cross and, while X is held, the selected
// item's name and description.
void DrawItemGearRing(const Player* heroine, double cx, double cy, double angle);
