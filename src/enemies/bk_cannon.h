// The BAKETSU's cannon ball (ID 6040): rolls ahead in long low bounces,
// strikes what stands close to its target, ricochets off walls and other
// enemies, and is destroyed by a hit, by meeting another ball, after 30
// landings or with its parent. It draws and sounds with the BAKETSU's
// pictures and sounds.
#pragma once

#include "enemies/enemy_kind.h"

class EDB_BkCannon : public EnemyDB {
public:
    EDB_BkCannon(int id, LOADDRAWER* progress);
    Enemy* CreateEnemy(DungeonSession* session, int slot) override;
};

class ENK_BkCannon : public KindEnemy<EDB_BkCannon> {
public:
    bool SpawnSetup(DungeonSession* session, LOADDRAWER* progress) override;
    bool Behave(DungeonSession* session) override;
    void Draw(DungeonSession* session, int flag) override;

    double Spin = 0.0;  // radians

private:
    void Bounce(DungeonSession* session);
};

EnemyDB* MakeBkCannonDb(int id, LOADDRAWER* progress);
