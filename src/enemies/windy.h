// The windy (ID 480, one picture row): a dark floating shape of body, hands
// and tail drawn by subtraction. It glides toward its target in slow
// pushes; at the second start of an action with her near it fires lasers,
// four that loop about it and shoot out, or a fan of six that loops behind
// it and shoots at her, in turn. Their path: windy_laser.h.
#pragma once

#include "enemies/enemy_kind.h"

class EDB_windy : public EnemyDB {
public:
    EDB_windy(int id, LOADDRAWER* progress);
    Enemy* CreateEnemy(DungeonSession* session, int slot) override;
};

class ENK_windy : public KindEnemy<EDB_windy> {
public:
    bool SpawnSetup(DungeonSession* session, LOADDRAWER* progress) override;
    bool Behave(DungeonSession* session) override;
    void Draw(DungeonSession* session, int flag) override;

    int NearCount = 0;         // action starts with the aim point near
    double HandTilt = 0.0;     // turns
    double BodyTilt = 0.0;     // turns
    double TailStretch = 1.0;  // 1.0 at rest

private:
    bool Glide();
    bool Fire(DungeonSession* session);
    bool Pose();
};

constexpr int kWindyVariants = 1;
constexpr int kWindyAttackFrames = 120;
EnemyDB* MakeWindyDb(int id, LOADDRAWER* progress);
