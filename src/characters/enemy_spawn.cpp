#include "characters/enemy_spawn.h"

#include "core/graphic_tables.h"
#include "core/loading_view.h"
#include "dungeon/session.h"
#include "kit/graph.h"

#include <cstdio>
#include <cstring>

namespace {
constexpr size_t kBossTitleMax = 39;
}

EnemyDB* GetEnemyDb(int, LOADDRAWER* progress, DungeonSession*) {
    StepLoadView(progress);
    return nullptr;  // no enemy kind exists yet
}

int SpawnEnemyGroup(DungeonSession* session, int, int id, int, int, int, int, LOADDRAWER* progress, int*, int*) {
    if (session == nullptr || GetEnemyDb(id, progress, session) == nullptr) return 0;
    return 0;
}

void PopulateFloorEnemies(DungeonSession*, const RoomRecord*, double, double, LOADDRAWER*) {}

void RemoveAllEnemies(DungeonSession* session) {
    if (session == nullptr) return;
    for (int slot = kFirstEnemySlot; slot < kSessionCharacterCount; ++slot)
        session->RemoveCharacter(session->characters[slot]);  // deletes it and clears the slot
    for (int i = 0; i < kBossSlotCount; ++i) session->bossTable.bossSlots[i] = session->bossTable.shownHp[i] = -1;
}

int RegisterBoss(DungeonSession*, int, const char* title) {
    if (title != nullptr && title[0] != '\0') {
        DeleteGraphEntry(BossTitleImage);
        char name[64], path[80];
        if (std::strlen(title) <= kBossTitleMax) {
            std::snprintf(name, sizeof name, "F_bosstitle\\%s.png", title);
            if (MakeGraphicPath(path, sizeof path, name)) BossTitleImage = LoadGraphFile(path);
        }
    }
    return -1;  // no enemy exists yet to register
}
