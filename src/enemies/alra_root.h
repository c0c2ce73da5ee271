// The Alra's root (IDs 6120-6159): a part that waits for its parent's
// orders, travels underground to a point near the heroine and thrusts a
// spear up out of the floor; a seizing pair thrusts between them, and the
// root whose spear hits holds her, bites her far from the Alra and drags
// her to it nearer by.
#pragma once

#include "enemies/enemy_kind.h"

class EDB_AlraRoot : public EnemyDB {
public:
    EDB_AlraRoot(int id, LOADDRAWER* progress);
    Enemy* CreateEnemy(DungeonSession* session, int slot) override;
};

class ENK_AlraRoot : public KindEnemy<EDB_AlraRoot> {
public:
    bool SpawnSetup(DungeonSession* session, LOADDRAWER* progress) override;
    bool Behave(DungeonSession* session) override;
    void Draw(DungeonSession* session, int flag) override;

    int ParentSlot = -1;  // the parent's slot, noted on the first step
    int HoldTimer = -1;   // above 0: steps spent holding; below: a partner holds

private:
    void TakeOrder();
    void Travel(DungeonSession* session);
    void Stab(DungeonSession* session, int s);
    void Seize(DungeonSession* session, int s);
    void DragTowardParent(double fromX);
    int Side() const { return state >= 2010 && state < 2020 ? 1 : 0; }
};

// The ground-stage values of the parent's link counter.
constexpr int kGrabStageFree = 0;
constexpr int kGrabStageFar = 1;
constexpr int kGrabStageNear = 20;

EnemyDB* MakeAlraRootDb(int id, LOADDRAWER* progress);
