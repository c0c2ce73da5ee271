// The heroine's HUD over the dungeon field: portrait, HP and fullness
// gauges, the hyper-mode gauge, running statuses, the item gear ring, money,
// worn rings and the minimap; in watch mode after her fall a game-over line.
#pragma once

#include "characters/char_state.h"

class DungeonSession;
class Player;

// What the HUD reads of the heroine, taken once per drawing.
struct HudView {
    int hp = 0;
    int maxHp = 1000;
    int state = 1;
    bool hyper = false;
    int ownMgCount = 0;
    int statusTimers[kStatusTimerCount] = {};
    int fullness = 0;
    int maxFullness = 1000;
    int shownHp = 0;
    int shownFullness = 0;
    int hyperCounter = 0;
    int faceReaction = -1;  // kind × 1000 + frames left, -1 none
    int poseTimer = -1;
    int distress = 0;  // 0 … 5
};

// The HUD's view of the heroine.
HudView HudViewOf(const Player& player);

// Draws the HUD once per drawn frame, after the field; leaves the blend mode
// at (0, 255) and the tint white.
void DrawPlayHud(Player* player, DungeonSession* session);
// The same from a view; the heroine is only handed to the gear ring.
void DrawPlayHud(const HudView& view, const Player* heroine, DungeonSession* session);

// The HUD's texts (Shift-JIS): "体力: %d" and "満腹度:% 3d%%".
extern const char* const kHudHpFormat;
extern const char* const kHudFullnessFormat;
