// The force (IDs 120-139): glides in straight diagonal lines, turns aside
// at walls and reverses after its own attack hit; engaged it keeps four
// effects circling around it and attacks every third frame.
#pragma once

#include "enemies/enemy_kind.h"

class EDB_force : public EnemyDB {
public:
    EDB_force(int id, LOADDRAWER* progress);
    Enemy* CreateEnemy(DungeonSession* session, int slot) override;
};

class ENK_force : public KindEnemy<EDB_force> {
public:
    bool SpawnSetup(DungeonSession* session, LOADDRAWER* progress) override;
    bool Behave(DungeonSession* session) override;
    void Draw(DungeonSession* session, int flag) override;
    void PickFacing();
};

EnemyDB* MakeForceDb(int id, LOADDRAWER* progress);
