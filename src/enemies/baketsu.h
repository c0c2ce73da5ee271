// The BAKETSU (ID 6000): a boss built in space every frame, a cylinder body
// on two feet with two floating hands. It walks, slams a hand down, fires
// volleys of rolling cannon balls (enemies/bk_cannon.h), grabs and squeezes
// the heroine, rushes into walls when hurt, and shrugs off hits while its
// stagger gauge lasts.
#pragma once

#include "enemies/enemy_kind.h"

class EDB_BAKETSU : public EnemyDB {
public:
    EDB_BAKETSU(int id, LOADDRAWER* progress);
    Enemy* CreateEnemy(DungeonSession* session, int slot) override;
};

// One hand: its direction and reach in the body's forward-side plane, its
// height along the up axis, and its world point.
struct BaketsuArm {
    double Side = 0.0;   // +1 arm 0, -1 arm 1
    double Angle = 0.0;  // turns
    double Reach = 0.0;  // units of the body scale
    double Lift = 0.0;   // units of the up axis
    double Hand[3] = {};
};

class ENK_BAKETSU : public KindEnemy<EDB_BAKETSU> {
public:
    ENK_BAKETSU(int slot, EDB_BAKETSU* db);
    bool SpawnSetup(DungeonSession* session, LOADDRAWER* progress) override;
    bool Behave(DungeonSession* session) override;
    void Draw(DungeonSession* session, int flag) override;
    void DrawShadow(DungeonSession* session) override;

    // The three body axes from the body's heading and tilts.
    void ComputeAxes();
    void LocalToWorld(BaketsuArm& arm);
    void ComputeSidePoints();
    void DrawPart(const BaketsuArm& arm, DungeonSession* session, const int* row);
    void DrawBody(DungeonSession* session, int bodySet);
    void DrawShadowPart(DungeonSession* session, const int* row);
    // The body picture set of this slot (two slots six apart share one).
    int BodySet() const;
    // The posture step: eases the posture toward the action's targets, then
    // builds the axes, hands and feet.
    void PostureStep(DungeonSession* session);

    int LastHp = 0;
    int Poise = 0;
    double BodyScale = 1.4;
    double BodyLift = 0.0;
    double BodyYaw = 0.0;
    double BodyPitch = 0.0;
    double BodyRoll = 0.0;
    double FeetYaw = 0.0;
    double Gait = 0.0;
    double AxisU[3] = {};
    double AxisV[3] = {};
    double AxisW[3] = {};
    BaketsuArm Arms[2];
    double Feet[2][2] = {};
    double Toes[2][2] = {};

private:
    bool Low() const { return hp < static_cast<long long>(maxHp) * 4 / 10; }
    int FullPoise() const { return maxHp / 20; }
    void Voice(int first, int count);
    void Shake(DungeonSession* session, double amplitude, int frames);
    void FootFall(DungeonSession* session, int foot);
    bool Pause(DungeonSession* session);
    void Walk(DungeonSession* session);
    void Slam(DungeonSession* session);
    void Volley(DungeonSession* session);
    void Grab(DungeonSession* session);
    void Hold(DungeonSession* session);
    void Rush(DungeonSession* session);
    bool WallRecoil(DungeonSession* session);
    bool Collapse(DungeonSession* session);
    void AnimateBody(DungeonSession* session);
    void AnimateIdle();
};

EnemyDB* MakeBaketsuDb(int id, LOADDRAWER* progress);
// The picture table's layout.
constexpr int kBaketsuBodySets = 6;
constexpr int kBaketsuStrips = 16;
constexpr int kBaketsuStripBase = 6;
constexpr int kBaketsuHand = 102;
constexpr int kBaketsuFoot = 103;
constexpr int kBaketsuShockwave = 109;
constexpr int kBaketsuCannon = 110;
constexpr int kBaketsuCannonMove = 112;
// Sound entries the BAKETSU and its balls share.
constexpr int kBkLandSound = 15;
constexpr int kBkFootSound = 39;
constexpr int kBkCannonFallSound = 40;
constexpr int kBkCannonHitSound = 41;
constexpr int kBkHitWallSound = 42;
constexpr int kBkSwingSound = 43;
constexpr int kBkFirstVoice = 44;
constexpr int kBkVoiceCount = 17;
