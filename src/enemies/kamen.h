// The kamen (IDs 200-205): a floating mask that lies on the floor while
// idle; engaged it hovers and follows a 151-frame cycle shared by every
// kamen on the floor: a dash to a point around its target, a dive and a
// ring of shots.
#pragma once

#include "enemies/enemy_kind.h"

class EDB_kamen : public EnemyDB {
public:
    EDB_kamen(int id, LOADDRAWER* progress);
    Enemy* CreateEnemy(DungeonSession* session, int slot) override;
};

class ENK_kamen : public KindEnemy<EDB_kamen> {
public:
    bool SpawnSetup(DungeonSession*, LOADDRAWER*) override { return DefaultSpawnSetup(*this); }
    bool Behave(DungeonSession* session) override;
    void Draw(DungeonSession* session, int flag) override;

private:
    bool Cycle(DungeonSession* session);
};

constexpr int kKamenVariants = 6;
constexpr int kKamenCycle = 151;
constexpr double kKamenHover = 1.72;
EnemyDB* MakeKamenDb(int id, LOADDRAWER* progress);
