// The mash (IDs 360-399, one picture row): stands still while idle; engaged
// it fires volleys at a near target or glides a step toward a far one, and
// shoots at once after every knockback. Drawn as three stacked layers that
// squash and stretch.
#pragma once

#include "enemies/enemy_kind.h"

class EDB_mash : public EnemyDB {
public:
    EDB_mash(int id, LOADDRAWER* progress);
    Enemy* CreateEnemy(DungeonSession* session, int slot) override;

    int StepTime = 40;      // frames of one engaged step
    int ShotType = 15060;   // object type of every shot
};

class ENK_mash : public KindEnemy<EDB_mash> {
public:
    bool SpawnSetup(DungeonSession* session, LOADDRAWER* progress) override;
    bool Behave(DungeonSession* session) override;
    void Draw(DungeonSession* session, int flag) override;

private:
    bool Shoot(DungeonSession* session);
};

EnemyDB* MakeMashDb(int id, LOADDRAWER* progress);
