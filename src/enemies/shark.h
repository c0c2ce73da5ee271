// The Shark (IDs 520-521): swims at a fixed height above the floor; engaged
// it chases a point just behind its target, circles her when close and
// bites when it reaches her. Speeds and size come from the file's "dp"
// values, the distance it gives a chase up at from "infl2".
#pragma once

#include "enemies/enemy_kind.h"

class EDB_Shark : public EnemyDB {
public:
    EDB_Shark(int id, LOADDRAWER* progress);
    Enemy* CreateEnemy(DungeonSession* session, int slot) override;
};

class ENK_Shark : public KindEnemy<EDB_Shark> {
public:
    bool SpawnSetup(DungeonSession* session, LOADDRAWER* progress) override;
    bool Behave(DungeonSession* session) override;
    void Draw(DungeonSession* session, int flag) override;

private:
    struct Aim {
        double theta;  // the facing at the start of the call, radians
        double x, y;   // the chase point
        double d;      // its distance weighted by the turn away from her
        double rate;   // the turning rate
    };
    bool Chase(DungeonSession* session, Aim& aim);
    bool Circle(DungeonSession* session, Aim& aim);
    bool StartBite(DungeonSession* session, Aim& aim);
    bool Bite(DungeonSession* session, Aim& aim);
    bool MoveAndTurn(const Aim& aim);
    bool Idle();
};

constexpr int kSharkVariants = 2;
constexpr double kSharkHeight = 1.6;
EnemyDB* MakeSharkDb(int id, LOADDRAWER* progress);
