// The Kai (IDs 640-679): a walking shellfish that keeps its distance from
// the heroine. Far away it walks toward her, close by it backs away, and
// from a middle distance it opens, fires one dark ball and closes again.
// Closed, the damage it takes is scaled by its first defence value. Drawn
// as a base with feet and an opening pose, swaying and wobbling after hits
// (kai_draw.cpp).
#pragma once

#include "enemies/enemy_kind.h"

class EDB_Kai : public EnemyDB {
public:
    EDB_Kai(int id, LOADDRAWER* progress);
    Enemy* CreateEnemy(DungeonSession* session, int slot) override;
};

class ENK_Kai : public KindEnemy<EDB_Kai> {
public:
    bool SpawnSetup(DungeonSession* session, LOADDRAWER* progress) override;
    bool Behave(DungeonSession* session) override;
    void Draw(DungeonSession* session, int flag) override;

    double WobbleAngle = 0.0;  // radians
    double WobbleAccel = 0.0;
    double WobbleSpeed = 0.0;
    int SeenHp = 0;         // hit points at the last drawing
    double MoveDir = 0.0;   // walking direction, turns
    double AimDir = 0.0;    // direction the walk turns toward, turns

private:
    double ClosedFactor() const;
    bool Walk(DungeonSession* session, bool away);
    bool PrepareShot(DungeonSession* session);
    bool ShotIsOut(DungeonSession* session) const;
};

constexpr int kKaiShotType = 2501;
EnemyDB* MakeKaiDb(int id, LOADDRAWER* progress);
