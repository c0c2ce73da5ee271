/*
 * Tracks a floor's bosses in the session's boss table, where an entry holds a character id and a
 * negative value marks it free. Registering fills an entry, and the gate update turns the living
 * bosses and unpressed switches into the session's switch lock. The gate update looks the id up in
 * the table, so it has to run before the entry is released.
 */
#include "characters/bosses.h"

#include "characters/char_state.h"
#include "characters/char_state_db.h"
#include "characters/enemy.h"
#include "characters/mg_table.h"
#include "core/game_state.h"
#include "core/graphic_tables.h"
#include "dungeon/dungeon_info.h"
#include "dungeon/floor_cells.h"
#include "dungeon/session.h"
#include "kit/graph.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {
constexpr size_t kBossTitleMax = 39;

void LoadBossTitle(const char* title) {
    // The previous picture goes first, so a title that is too long leaves no new one in its place.
    // The longest accepted title makes a name of 12 + 39 + 4 = 55 characters, which fits the
    // buffer.
    DeleteGraphEntry(BossTitleImage);
    if (std::strlen(title) > kBossTitleMax) return;
    char name[64], path[80];
    std::snprintf(name, sizeof name, "F_bosstitle\\%s.png", title);
    if (MakeGraphicPath(path, sizeof path, name)) BossTitleImage = LoadGraphFile(path);
}
}  // namespace

int FindBossSlot(const DungeonSession* session, int id) {
    // Free entries are negative, so a negative id would otherwise match one of them.
    if (!session || id < 0) return -1;
    for (int i = 0; i < kBossSlotCount; ++i) {
        if (session->bossTable.bossSlots[i] == id) return i;
    }
    return -1;
}

int RegisterBoss(DungeonSession* session, int slot, const char* title) {
    if (title != nullptr && title[0] != '\0') LoadBossTitle(title);
    if (!session) return -1;
    if (slot == -2) {
        slot = -1;
        // Searches from the highest id down and stops at the first match. If no enemy qualifies,
        // slot stays -1 and is refused below.
        for (int i = kSessionCharacterCount - 1; i >= 0 && slot < 0; --i) {
            const CharState* c = session->characters[i];
            if (!c || !c->stats || c->stats->ownerId < 0) continue;
            const auto* e = dynamic_cast<const Enemy*>(c);
            if (e && e->parent) continue;
            if (FindBossSlot(session, i) < 0) slot = i;
        }
    }
    if (slot < 0 || slot >= kSessionCharacterCount || FindBossSlot(session, slot) >= 0) return -1;
    BossTable& t = session->bossTable;
    for (int i = 0; i < kBossSlotCount; ++i) {
        if (t.bossSlots[i] < 0) {
            t.bossSlots[i] = slot;
            t.shownHp[i] = 0;
            return i;
        }
    }
    return -1;  // a seventh boss stays an ordinary enemy
}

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

bool ReleaseBossSlot(DungeonSession* session, int id) {
    const int i = FindBossSlot(session, id);
    if (i < 0) return false;
    session->bossTable.bossSlots[i] = -1;
    session->bossTable.shownHp[i] = 0;
    return true;
}

bool UpdateBossGate(DungeonSession* session, int id) {
    if (!session || id < 0) return false;
    const bool wasBoss = FindBossSlot(session, id) >= 0;
    if (!wasBoss) return false;
    const int old = std::max(session->switchLock, 0);
    // Each remaining boss or switch adds 100: two bosses and one switch give 399, none gives 99. A
    // lock already below 100 stays untouched when nothing remains.
    const int n = (CountLivingBosses(session) + CountUnpressedSwitches(session)) * 100;
    if (n != 0 || session->switchLock >= 100) session->switchLock = n + 99;
    // Only the drop from 100 or more to below it places the gate object, so a later call that
    // finds the lock at 99 places no second one.
    if (old >= 100 && session->switchLock < 100) {
        const int type = CurrentDungeon.depth == GameFloor ? 20011 : 20010;
        SpawnMg(session, type, 0, 1.0, session->goalX + 0.5, session->goalY + 0.5, 0.0, 0.0, 0.0, 0.0);
    }
    return true;
}
