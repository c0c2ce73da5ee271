// The slime (IDs 160-162): one hop an action and a pause after landing;
// engaged it bites at take-off, turned roughly toward its target. 161 bites
// only within 2.4 cells; 162 spits at a target beyond 1.9 cells.
#pragma once

#include "enemies/enemy_kind.h"

class EDB_slime : public EnemyDB {
public:
    EDB_slime(int id, LOADDRAWER* progress);
    Enemy* CreateEnemy(DungeonSession* session, int slot) override;

    double HopSpeedEngaged = 0.03;
    double HopSpeedIdle = 0.03;
    double HopRiseEngaged = 0.15;
    double HopRiseIdle = 0.15;
    double AimWobble = 0.12;  // turns
};

class ENK_slime : public KindEnemy<EDB_slime> {
public:
    bool SpawnSetup(DungeonSession*, LOADDRAWER*) override { return DefaultSpawnSetup(*this); }
    bool Behave(DungeonSession* session) override;
    void Draw(DungeonSession* session, int flag) override;

private:
    bool Spit(DungeonSession* session);
    bool Fly();
};

constexpr int kSlimeVariants = 3;
EnemyDB* MakeSlimeDb(int id, LOADDRAWER* progress);
