// The bat (IDs 320-321): hangs under the ceiling until its target moves;
// then it orbits her, climbs and dives at her, and carries off and bites
// the heroine its dive caught.
#pragma once

#include "enemies/enemy_kind.h"

class EDB_bat : public EnemyDB {
public:
    EDB_bat(int id, LOADDRAWER* progress);
    Enemy* CreateEnemy(DungeonSession* session, int slot) override;

    double BatSize = 0.65;
};

class ENK_bat : public KindEnemy<EDB_bat> {
public:
    bool SpawnSetup(DungeonSession* session, LOADDRAWER* progress) override;
    bool Behave(DungeonSession* session) override;
    void Draw(DungeonSession* session, int flag) override;
    void ForgetCharacter(DungeonSession* session, const CharState* removed) override;

    const CharState* Prey = nullptr;  // the character of the current attack run

private:
    bool Exit() {
        lastVictim = nullptr;
        return false;
    }
    bool StartRun(DungeonSession* session);
    bool Hang();
    bool Orbit();
    bool Dive(DungeonSession* session);
    bool Carry(DungeonSession* session);
};

constexpr int kBatVariants = 2;
EnemyDB* MakeBatDb(int id, LOADDRAWER* progress);
