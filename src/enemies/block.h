// The block (IDs 180-199): a cube of wall with a face, dormant until a hit
// knocks it back; then it jumps at its target in high rolling arcs and
// presses the heroine it lands on, crushing her now and then.
#pragma once

#include "enemies/enemy_kind.h"

class EDB_block : public EnemyDB {
public:
    EDB_block(int id, LOADDRAWER* progress);
    Enemy* CreateEnemy(DungeonSession* session, int slot) override;
};

class ENK_block : public KindEnemy<EDB_block> {
public:
    bool SpawnSetup(DungeonSession* session, LOADDRAWER* progress) override;
    bool Behave(DungeonSession* session) override;
    void Draw(DungeonSession* session, int flag) override;

private:
    bool Exit() {
        lastVictim = nullptr;
        return false;
    }
    bool OnFloor(DungeonSession* session, bool takeOffEffects);
    bool Fly(DungeonSession* session);
};

EnemyDB* MakeBlockDb(int id, LOADDRAWER* progress);
