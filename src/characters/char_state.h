// The base of every character in the dungeon: the heroine and the enemies.
#pragma once

#include <cstdint>

class DungeonSession;
struct CharStateDB;

constexpr int kStatusTimerCount = 16;
constexpr int kStatusCurse = 6;

class CharState {
public:
    virtual ~CharState() = default;
    // Facing in turns (1.0 a full circle).
    virtual double GetFacing() const { return facing; }
    // This frame's movement in cells; false when the character has none.
    virtual bool GetVelocity(double& dx, double& dy) const {
        dx = 0.0;
        dy = 0.0;
        return false;
    }
    // Angle in turns toward the aim point, or the facing without a target.
    virtual double GetAimAngle(double spread) const;
    // The step after a move: collisions, cell lists and cell effects; the
    // heroine's also shows the action-key hint of the cell beside her. The
    // event runner calls it with (session, 1, 0) when an event chain ends in
    // the dungeon. The base has nothing to do.
    virtual void UpdatePosition(DungeonSession*, int, int) {}
    // The aim point: the target's body centre, or 5 cells ahead without one.
    double GetAimX(double spread) const;
    double GetAimY(double spread) const;
    // Counts as a living character (an enemy: hit points left and not dying).
    virtual bool IsAlive() const { return hp > 0 && state > -240; }
    // Drops every reference to `removed`, which is about to be deleted.
    virtual void ForgetCharacter(DungeonSession* session, const CharState* removed);
    // The field draws every character in three calls: its shadow with the
    // floor marks, its body within its half-cell row, and its overlay after
    // the whole field. The kinds of character draw themselves; the base draws
    // nothing.
    virtual void DrawShadow(DungeonSession*) {}
    virtual void Draw(DungeonSession*, int) {}
    virtual void DrawOverlay(DungeonSession*) {}

    int id = 0;                          // index in the session's character table
    const CharStateDB* stats = nullptr;  // the stats block; not owned
    int state = 0;   // behaviour state; scripts read the heroine's as "pr.ex"
    double x = 0.0;  // position in cells
    double y = 0.0;
    double z = 0.0;  // height
    double facing = 0.0;
    double radius = 0.1;  // body radius in cells, also the body centre's height
    int hp = 0;
    int maxHp = 1;  // the heroine's real maximum is maxHp × her HP factor
    // Running status timers are 0 or more; -1 idle (6 is the curse).
    int statusTimers[kStatusTimerCount] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    const CharState* target = nullptr;
    uint8_t hyper = 0;  // 1 in hyper mode
    // The small room the character stands in, and its flag.
    int sRoomFlag = 0;
    int nowSRoomX = 0;
    int nowSRoomY = 0;

    // The per-cell list that holds the character (kept by the session's cell
    // lists only): column and half-cell row, valid while `listed` is set.
    bool listed = false;
    int listedColumn = 0;
    int listedHalfRow = 0;
};

// The heroine: one per dungeon session.
class Player : public CharState {
public:
    // Fullness 0 … MaxFullness; the real cap is MaxFullness × her fullness factor.
    int Fullness = 1000;
    int MaxFullness = 1000;
    // What she is doing: 0 … 99 free to act, 2000 and above in a scene of her
    // own; the tutorial and the action hints hold back from -250 and below.
    int ActionState = 0;
    // 1000 + the code of the action cell next to her (switches, chests,
    // exits, room effects, shops, warps); 0 or 1000 when there is none.
    int ActionTarget = 0;
    // The cell of that object.
    int useCellX = 0;
    int useCellY = 0;
    // Her current action (0 none); a warp or a used object ends it.
    int actionCode = 0;
    // 0 … 255.
    int opacity = 255;
    // Frames her body still flashes.
    int flashTimer = 0;
    // Frames of her current pose; -1 lets an event's state take over.
    int PoseTimer = 0;
    // 0 alive; 1 after her first defeat, 2 after a further one.
    uint8_t Downed = 0;

    // At least one hit point and not downed; a defeated heroine still counts
    // in watch mode.
    bool IsAlive() const override;
};
