// The one dungeon in play. The session is built when GameArea rises above
// -10 and deleted when it falls to -10 or below; while it lives every
// dungeon-side operation reaches it through CurrentSession.
#pragma once

#include "dungeon/map_effects.h"
#include "items/item_lists.h"

class CharState;
class Player;

constexpr int kSessionCharacterCount = 300;  // 0 the heroine, 10 … 299 enemies

class DungeonSession {
public:
    CharState* characters[kSessionCharacterCount] = {};
    Player* player = nullptr;  // the same object as characters[0]
    // The dungeon store's stock, refilled by events.
    ItemSlot storeStock[kStoreStockSize];
    // The floor's switch lock: below 100 once the tutorial's switch is open.
    int switchLock = 100;

    MapEffect mapEffects[kMapEffectCount];
    MapEffectRowLists mapEffectRows;
    int mapEffectCursors[4] = {-1, 99, 199, 299};  // the slot last taken per group
    TextEffect textEffects[kTextEffectCount];
};

// Null while no dungeon is played.
extern DungeonSession* CurrentSession;

// Frames the current floor has run: -100 when a session is built and when an
// event opens a town menu; the dungeon's update sets 0 when a floor starts
// and adds 1 each frame.
extern int DungeonFrameCounter;
