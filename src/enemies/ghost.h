// The ghost (IDs 5000-5099): floats above the floor, drifts toward the
// heroine in swaying strokes, dodges her magic, warps around her, drops onto
// magic crystals to cast their magic and casts spells of its own after a
// warp. It dies to damage (the mortal IDs) or when she walks into it.
#pragma once

#include "enemies/enemy_kind.h"

class EDB_ghost : public EnemyDB {
public:
    EDB_ghost(int id, LOADDRAWER* progress);
    Enemy* CreateEnemy(DungeonSession* session, int slot) override;

    double HoverHeight = 1.1;
    double StrokeReachMin = 4.6;
    double StrokeReachMax = 6.6;
    int CastFrames = 44;
    int StrokesBeforeCast = 3;
    double BlockedWarpRange = 7.0;
    double WarpMaxDistance = 11.0;
    double MagicPower = 0.8;
    double RandomWarpTurnChance = 0.9;
    double WarpRadiusX = 4.1;
    double WarpRadiusY = 3.0;
    double WarpMinTargetDistance = 2.5;
    double SpellPower = 120.0;
    uint8_t Mortal = 0;
    uint8_t HighWarp = 0;
    uint8_t BlockedWarpAlways = 0;
    uint8_t HoldsGround = 0;
};

class ENK_ghost : public KindEnemy<EDB_ghost> {
public:
    bool SpawnSetup(DungeonSession* session, LOADDRAWER* progress) override;
    bool Behave(DungeonSession* session) override;
    void Draw(DungeonSession* session, int flag) override;
    void DrawMapMarker(double x0, double y0, double scale, int alpha) override;
    // The spell of a cast: 0 (crystal magic, 550), 1 (19450, 560) or 2
    // (19000, 570); one draw per call.
    int PickAction();

private:
    // The per-frame terms of the engaged code.
    struct Frame {
        double harm = 0.0;
        double d3 = 0.0;
        double tf = 0.0;      // the target's facing in radians
        bool tfRead = false;  // tf was read this frame
        bool warpFailed = false;
        bool result = false;
        bool stop = false;         // the engaged code ends for this pass
        bool restart = false;      // it runs again from the top in the new state
        bool castStarted = false;  // the cast's first frame ran this pass
        double startX = 0.0;
    };
    double& strokeReach = knockSpeed;
    double& strokeMean = knockDirection;  // also the x of a crystal approached
    double& dodgeTimer = knockLift;       // also the y of a crystal approached

    double Harm() const;
    double AimDistance3() const;
    bool Bumped(DungeonSession* session) const;
    void Knockback(DungeonSession* session, Frame& f);
    void Engaged(DungeonSession* session, Frame& f);
    void EngagedPass(DungeonSession* session, Frame& f);
    void Rise(DungeonSession* session, Frame& f);
    void Bob(DungeonSession* session, Frame& f);
    void FacingImage(const Frame& f);
    void Dodge(DungeonSession* session, Frame& f);
    void CloseWarp(DungeonSession* session, Frame& f);
    void Drift(DungeonSession* session, Frame& f);
    bool ChooseDestination(DungeonSession* session, Frame& f, bool reaimed, bool loose, double g, double s, double a);
    void AfterMove(DungeonSession* session, Frame& f, int q, double s);
    bool MayWarp(const Frame& f) const;
    void StartCast(DungeonSession* session, Frame& f);
    void Cast(DungeonSession* session, Frame& f);
    void EnterCrystal(DungeonSession* session);
    void Crystal(DungeonSession* session, Frame& f);
    bool LooksForCrystal(DungeonSession* session, const Frame& f);
    bool OtherGhostNear(DungeonSession* session);
    // To warp: set the state and run the search at once.
    void Warp(DungeonSession* session, Frame& f, int warpState);
    void WarpSearch(DungeonSession* session, Frame& f);
    void Flight(DungeonSession* session, Frame& f);
    bool Defeat(DungeonSession* session);
};

EnemyDB* MakeGhostDb(int id, LOADDRAWER* progress);
// Picture table entries of the ghost.
constexpr int kGhostImageCount = 31;
