// The nezume (IDs 100-102): hops about while idle; engaged it hops at its
// target a set number of times, biting at each take-off; 101 ends with a
// long sliding lunge.
#pragma once

#include "enemies/enemy_kind.h"

class EDB_nezume : public EnemyDB {
public:
    EDB_nezume(int id, LOADDRAWER* progress);
    Enemy* CreateEnemy(DungeonSession* session, int slot) override;

    int HopCount = 6;  // hops of an engaged action plus one
    double HopSpeed = 0.07;
    double HopRise = 0.32;
    double HopGravity = -0.05;
};

class ENK_nezume : public KindEnemy<EDB_nezume> {
public:
    bool SpawnSetup(DungeonSession*, LOADDRAWER*) override { return DefaultSpawnSetup(*this); }
    bool Behave(DungeonSession* session) override;
    void Draw(DungeonSession* session, int flag) override;

private:
    bool Lunge();
};

constexpr int kNezumeVariants = 3;
// The nezume's data for `id`; null for IDs without an image row.
EnemyDB* MakeNezumeDb(int id, LOADDRAWER* progress);
