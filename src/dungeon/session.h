// The one dungeon in play. The session is built when GameArea rises above
// -10 and deleted when it falls to -10 or below; while it lives every
// dungeon-side operation reaches it through CurrentSession.
#pragma once

class CharState;
class Player;

constexpr int kSessionCharacterCount = 300;  // 0 the heroine, 10 … 299 enemies

class DungeonSession {
public:
    CharState* characters[kSessionCharacterCount] = {};
    Player* player = nullptr;  // the same object as characters[0]
};

// Null while no dungeon is played.
extern DungeonSession* CurrentSession;
