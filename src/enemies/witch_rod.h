// The witch's rod (IDs 440-441): a part of its witch that cannot be hurt
// nor pushed by hits. It rises out of the floor when she comes out of her
// hat, hovers and tilts beside her, flies over her head while she casts
// (her spells start from it), is flung when she is hurt, sinks with her
// and dies with her.
#pragma once

#include "enemies/enemy_kind.h"

class EDB_witchrod : public EnemyDB {
public:
    EDB_witchrod(int id, LOADDRAWER* progress);
    Enemy* CreateEnemy(DungeonSession* session, int slot) override;
};

class ENK_witchrod : public KindEnemy<EDB_witchrod> {
public:
    bool SpawnSetup(DungeonSession* session, LOADDRAWER* progress) override;
    bool Behave(DungeonSession* session) override;
    void Draw(DungeonSession* session, int flag) override;

    double TumbleSpin = 0.0;  // turns a frame while knocked back
    double TurnSpeed = 0.0;   // turns a frame toward the tilt target

private:
    // Steps 2-4 of a call beside a living witch; true ends the call with true.
    bool FollowWitch(DungeonSession* session, Enemy& witch, bool& result);
    void NewTilt();
    void NewSpin();
    // A sparkle about the rod: kind 0 rising, 1 casting, 2 orbiting.
    void Sparkle(DungeonSession* session, double w, double h0, double h1, int kind);
    bool Tumble();
};

EnemyDB* MakeWitchRodDb(int id, LOADDRAWER* progress);
