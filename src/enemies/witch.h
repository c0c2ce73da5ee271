// The witch (IDs 400-401): a hat lying on the floor until she has a target;
// then she rises out of it, hovers, turns toward her target, flies round
// circles to points far from her and casts through her rod, a linked part
// of its own kind (witch_rod.h). She sinks back into the hat when she loses
// her target, and leaves afterimages.
#pragma once

#include "enemies/enemy_kind.h"

class EDB_witch : public EnemyDB {
public:
    EDB_witch(int id, LOADDRAWER* progress);
    Enemy* CreateEnemy(DungeonSession* session, int slot) override;

    double ArriveDistance = 0.9;  // a flight has arrived within this distance
    double NearDistance = 2.9;    // up to here from her aim point she flies instead of casting
    double CastChance = 0.6;      // the chance a far witch casts
    int CastTime = 60;            // frames of a cast
    int SpellList[4] = {};        // cast in turn; 0 ends the list
    double SpellPowers[4] = {};
};

class ENK_witch : public KindEnemy<EDB_witch> {
public:
    bool SpawnSetup(DungeonSession* session, LOADDRAWER* progress) override;
    bool Behave(DungeonSession* session) override;
    void Draw(DungeonSession* session, int flag) override;

    int LastBodyImage = -1;  // the body picture drawn last, -1 none
    uint8_t LastBodyMirror = 0;
    double HatLift = 0.0;  // pixels above the body anchor
    double HatSway = 0.0;  // radians
    double CircleRadius = 2.5;
    double DestX = 0.0, DestY = 0.0;
    int SpellIndex = 0;

private:
    bool Engaged(DungeonSession* session);
    bool Decide(DungeonSession* session);
    bool StartCast(DungeonSession* session);
    bool NewCircle(double mix);
    bool Fly(DungeonSession* session);
    bool Hover(DungeonSession* session, double zt);
    bool End(DungeonSession* session);
    double swayTarget_ = 0.0;
    double swayRate_ = 0.08;
};

// The witch's sound entries: voice groups (first entry, count) and effects.
struct WitchVoice {
    int first;
    int count;
};
constexpr WitchVoice kWitchLaugh{16, 2};
constexpr WitchVoice kWitchCast{18, 7};
constexpr WitchVoice kWitchHurt{25, 3};
constexpr WitchVoice kWitchRecover{28, 2};
constexpr WitchVoice kWitchDeath{30, 2};
constexpr int kWitchMoveSound = 32;
constexpr int kWitchAppearSound = 33;
constexpr int kWitchRodSound = 34;
constexpr int kWitchVariants = 2;
constexpr int kWitchRodImage = 28;
// Plays a voice of the group not playing yet, at x.
void PlayWitchVoice(WitchVoice group, double x);
EnemyDB* MakeWitchDb(int id, LOADDRAWER* progress);
