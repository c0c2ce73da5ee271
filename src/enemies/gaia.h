// The Gaia, the last boss: a head (IDs 7000-7039) and fourteen linked body
// enemies (7040-7079) that rise out of the floor and sink into it as one
// chain, and the blocks (7080-7119) it summons. A hit on any part comes off
// the head's one HP pool. Data: gaia_data.cpp; the boss frame: gaia_boss.cpp;
// the chain: gaia_chain.cpp; the poses: gaia_poses.cpp; bodies and blocks:
// gaia_parts.cpp.
#pragma once

#include "enemies/enemy_kind.h"

#include <cstdint>

constexpr int kGaiaFirstId = 7000;
constexpr int kGaiaBodyFirstId = 7040;
constexpr int kGaiaBlockFirstId = 7080;
constexpr int kGaiaBlockLastId = 7119;
constexpr int kGaiaPartCount = 15;  // the head and fourteen bodies
constexpr int kGaiaBodyCount = 14;
constexpr double kGaiaParkX = -18.0;  // where parts below the floor wait
constexpr double kGaiaParkY = -18.0;
constexpr int kGaiaNoResort = -18;

// The family's sound entries of SoundObjectTable.
enum GaiaSound : int {
    kGaiaSndBubble = 98, kGaiaSndAct = 99, kGaiaSndClose = 69, kGaiaSndBlockLand = 15, kGaiaSndNeedle = 100,
    kGaiaSndHitSpear = 72, kGaiaSndLaser = 101, kGaiaSndLaserShot = 102, kGaiaSndScream0 = 103
};

class ENK_Gaia;
class Enemy;
class DungeonSession;

// Stores three doubles into a point.
void SetPoint3D(double* point, double x, double y, double z);

// One part of the Gaia's chain (the head or a body): where it is, where it
// is going and how it is drawn.
class GaiaItems {
public:
    // Moves the part toward its target and places its owner: on the part
    // above the floor, parked at (-18, -18, -1 - index) below it; a crossing
    // of the floor fires its effects once.
    void UpdatePart(Enemy& owner, DungeonSession* session, int actionCode);
    // One step toward the target; turns `ownerFacing` toward the Gaia's.
    void StepTowardTarget(double& ownerFacing);
    // The target: the head's centre plus (dx, dy, dz) turned by a1 about the
    // vertical and tilted by a2 (radians).
    void SetOrbitTarget(double a1, double a2, double dx, double dy, double dz);

    double targetX = 0.0;
    double targetY = 0.0;
    double targetZ = 0.0;
    uint8_t drawn = 0;
    double screenX = 0.0;
    double screenY = 0.0;
    ENK_Gaia* head = nullptr;
    double angle = 0.0;  // sprite rotation, radians
    double posX = 0.0;
    double posY = 0.0;
    double posZ = 0.0;  // below 0: under the floor
    int index = 0;      // 0 the head, 1-14 the bodies
    double followFraction = 0.0;

private:
    void CrossingEffects(DungeonSession* session);
};

class EDB_Gaia : public EnemyDB {
public:
    EDB_Gaia(int id, LOADDRAWER* progress);
    Enemy* CreateEnemy(DungeonSession* session, int slot) override;
};

class EDB_GaiaBody : public EnemyDB {
public:
    EDB_GaiaBody(int id, LOADDRAWER* progress);
    Enemy* CreateEnemy(DungeonSession* session, int slot) override;
};

class EDB_GaiaBlock : public EnemyDB {
public:
    EDB_GaiaBlock(int id, LOADDRAWER* progress);
    Enemy* CreateEnemy(DungeonSession* session, int slot) override;
};

// What a state's step asks of the rest of the frame.
enum class GaiaStep { Continue, EndFrame, Finished };

class ENK_Gaia : public KindEnemy<EDB_Gaia>, public GaiaItems {
public:
    ENK_Gaia(int slot, EDB_Gaia* db, double fraction);
    bool SpawnSetup(DungeonSession* session, LOADDRAWER* progress) override;
    bool Behave(DungeonSession* session) override;
    void Draw(DungeonSession* session, int flag) override;
    void ForgetCharacter(DungeonSession* session, const CharState* removed) override;

    // A random free spot within `radius` of the aim point with no block on
    // it (100 tries); false leaves the last point tried.
    bool FindBlockFreePosition(DungeonSession* session, double radius, double* outX, double* outY);
    // Part k of the chain: 0 the head, 1-14 the bodies (entry k holds the
    // body of index 15 - k); null for a body no longer on the floor.
    GaiaItems* Part(int k) const;
    // The pose of the current action code: wings, follow rate, the head's
    // target and the parts' targets. True when it asks for the re-sort.
    bool RunPose(DungeonSession* session);

    GaiaItems* parts[kGaiaPartCount] = {};
    double centre[3] = {};
    double followRate = 1.0;
    uint8_t ringArmed = 1;
    uint8_t hpMark60 = 0;
    uint8_t hpMark34 = 0;
    double wingLift1 = 0.0;
    double wingLift2 = 0.0;
    double wingSweep1 = 0.0;
    double wingSweep2 = 0.0;
    int resortCellX = kGaiaNoResort;
    int resortCellY = kGaiaNoResort;
    int attackCycle = 0;

private:
    GaiaStep StepState(DungeonSession* session);
    void BeginDeath(DungeonSession* session);
    // The state groups (gaia_states.cpp, gaia_attacks.cpp).
    void StepIntro(DungeonSession* session);
    void StepEmerging();
    void StepHub(DungeonSession* session);
    GaiaStep StepLeap(DungeonSession* session);
    void StepUnderground(DungeonSession* session);
    GaiaStep StepDefeat(DungeonSession* session);
    void StepVolley(DungeonSession* session);
    void StepSpells(DungeonSession* session);
    void StepSparkle(DungeonSession* session);
    void StepBreath(DungeonSession* session);
    void StepBite(DungeonSession* session);
    void StepHold(DungeonSession* session);
    void StepSummon(DungeonSession* session);
    // The owner code of the Gaia's own objects: its id, 0x30000 added while confused.
    int OwnerCode() const;
    double HpShare() const;
    double LeapPeak() const;
    int UnderWait() const;
    bool AnyBodyAbove() const;
    void SpellFromMouth(DungeonSession* session, int type, double power);
    void ResortCell(DungeonSession* session);
    void NoteResort(bool poseAsks);
    void RemoveParts(DungeonSession* session);
};

class ENK_GaiaBody : public KindEnemy<EDB_GaiaBody>, public GaiaItems {
public:
    ENK_GaiaBody(int slot, EDB_GaiaBody* db, int index, double fraction, ENK_Gaia* head);
    bool SpawnSetup(DungeonSession* session, LOADDRAWER* progress) override;
    bool Behave(DungeonSession* session) override;
    void Draw(DungeonSession* session, int flag) override;
    void ForgetCharacter(DungeonSession* session, const CharState* removed) override;

    // The joint ball between the head and the part right behind it.
    void DrawPart(ENK_Gaia* head, DungeonSession* session, int image, int mirror, double scale);
    // One side's pair of wings at (x, y, z), shaped by the head's pose.
    void DrawBody(int side, double x, double y, double z, const ENK_Gaia& head);

    ENK_Gaia* bodyHead = nullptr;
};

class ENK_GaiaBlock : public KindEnemy<EDB_GaiaBlock> {
public:
    bool SpawnSetup(DungeonSession* session, LOADDRAWER* progress) override;
    bool Behave(DungeonSession* session) override;
    void Draw(DungeonSession* session, int flag) override;
    void DrawShadow(DungeonSession* session) override;

    double spinAngle = 0.0;  // radians
};

struct GaiaImageSet;
// The sprite rules of the family by facing f (turns): mirrored for
// -0.25 <= f < 0.25; direction 0 (0.125..0.375), 3 (-0.375..-0.125), else 1
// (f > 0) or 2.
int GaiaMirror(double facing);
int GaiaDirection(double facing);
// The head's picture for its action code; a frame count that reached 2384
// in a looping pose is set back in `actionCode`.
int GaiaHeadImage(const GaiaImageSet& t, int& actionCode, double facing);

// The red of the first wing pair's tint at a frame: 170 at 0, 10 half a
// period (149 frames) later.
int GaiaWingTintRed(int playFrame);

// A block's drawing strength at height z (0 at 20, 255 from 2 down) and
// the half-diagonal of its ground mark in pixels (20 at 20, 115 on the floor).
int GaiaBlockStrength(double z);
double GaiaBlockMarkHalfDiagonal(double z);

// The share of the way a body of `index` moves each step: 1/(0.8 index + 1.8).
double GaiaBodyFraction(int index);
// The enemy ID a character was made for; 0 without stats.
int EnemyIdOf(const CharState* c);

EnemyDB* MakeGaiaDb(int id, LOADDRAWER* progress);
EnemyDB* MakeGaiaBodyDb(int id, LOADDRAWER* progress);
EnemyDB* MakeGaiaBlockDb(int id, LOADDRAWER* progress);
