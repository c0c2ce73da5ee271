// The Uni (ID 600, one picture row): sits still while idle; engaged it
// bobs and hops toward its target with contact blows; at or below its burst
// hit points it swells and flashes for 220 frames and explodes, hurting
// everyone near but itself, and is gone without a drop.
#pragma once

#include "enemies/enemy_kind.h"

class EDB_Uni : public EnemyDB {
public:
    EDB_Uni(int id, LOADDRAWER* progress);
    Enemy* CreateEnemy(DungeonSession* session, int slot) override;

    int BurstHp = 130;  // at or below these hit points the burst starts
};

class ENK_Uni : public KindEnemy<EDB_Uni> {
public:
    bool SpawnSetup(DungeonSession* session, LOADDRAWER* progress) override;
    bool Behave(DungeonSession* session) override;
    void Draw(DungeonSession* session, int flag) override;

private:
    bool Hop(DungeonSession* session);
    void Burst(DungeonSession* session);
    bool End();
};

constexpr int kUniBurstFrames = 220;
EnemyDB* MakeUniDb(int id, LOADDRAWER* progress);
