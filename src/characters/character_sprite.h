// Drawing the heroine's sprite: up to four parts (held item behind, legs,
// body, held item in front) chosen by her pose tables, direction and hand
// pose.
#pragma once

#include "characters/status_draw.h"

class DungeonSession;
class Player;

constexpr int kHeroinePartCount = 4;
constexpr int kHiddenPose = 0x99000;  // a hold that hides her inside the grabber

// The direction 0-7 of a facing in turns: 0 west, 2 up the screen, 4 east,
// 6 down, the odd values between.
int HeroineDirection(double bodyFacing);

// Fills the four parts for the action code (its frame count may be rewound),
// the hand pose counter and the direction; false for the hidden pose.
bool BuildHeroineParts(int heroine, int* actionCode, int handPose, int direction, SpritePart parts[kHeroinePartCount]);

// Draws the heroine's sprite at screen point (x, y). With a character her
// status tint applies and at 0 HP the held item is left out; without one (the
// loading view) the kit draws the parts plainly. The reflection flag draws it
// flipped at a third of the alpha. output, when given, receives the leg and
// body images drawn.
void DrawCharacterSprite(int heroine, DungeonSession* session, Player* player, int* animCode, int* animCode2,
                         int direction, int strength, int flag, int* output, double x, double y, double scale);
