// The Star (ID 560, one picture row): floats high and flies straight runs
// of a hundred frames; engaged, it leads its target and drops a falling
// bomb every 32 frames of a run while the line to her is clear.
#pragma once

#include "enemies/enemy_kind.h"

class EDB_Star : public EnemyDB {
public:
    EDB_Star(int id, LOADDRAWER* progress);
    Enemy* CreateEnemy(DungeonSession* session, int slot) override;
};

class ENK_Star : public KindEnemy<EDB_Star> {
public:
    bool SpawnSetup(DungeonSession* session, LOADDRAWER* progress) override;
    bool Behave(DungeonSession* session) override;
    void Draw(DungeonSession* session, int flag) override;
};

constexpr double kStarHeight = 3.5;
EnemyDB* MakeStarDb(int id, LOADDRAWER* progress);
