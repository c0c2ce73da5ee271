// The lily (IDs 220-223): a rooted flower that comes up out of the floor,
// turns its head toward its target at a limited rate and shoots a seed
// through the flower; each ID shoots its own kind of seed. Drawn from eight
// animated parts (lily_draw.cpp).
#pragma once

#include "enemies/enemy_kind.h"

class EDB_lily : public EnemyDB {
public:
    EDB_lily(int id, LOADDRAWER* progress);
    Enemy* CreateEnemy(DungeonSession* session, int slot) override;
};

class ENK_lily : public KindEnemy<EDB_lily> {
public:
    bool SpawnSetup(DungeonSession* session, LOADDRAWER* progress) override;
    bool Behave(DungeonSession* session) override;
    void Draw(DungeonSession* session, int flag) override;

private:
    bool Aim(DungeonSession* session);
    bool Shoot(DungeonSession* session);
    bool Finish();
};

constexpr int kLilyVariants = 4;
constexpr int kLilyImages = 63;
// The seed each ID shoots and the share of atk[0] that is its power.
struct LilyShot {
    int type;
    double powerShare;
};
LilyShot LilyShotOf(int id);
EnemyDB* MakeLilyDb(int id, LOADDRAWER* progress);
