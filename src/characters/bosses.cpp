#include "characters/bosses.h"

#include "characters/char_state.h"
#include "dungeon/session.h"

int CountLivingBosses(const DungeonSession* session) {
    if (!session) return 0;
    int n = 0;
    for (int slot : session->bossTable.bossSlots) {
        if (slot < 0 || slot >= kSessionCharacterCount) continue;
        const CharState* c = session->characters[slot];
        if (c && c->IsAlive()) ++n;
    }
    return n;
}
