// The base of every character in the dungeon: the heroine and the enemies.
#pragma once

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

    double x = 0.0;  // position in cells
    double y = 0.0;
    double z = 0.0;  // height
    double facing = 0.0;
    int hp = 0;
    int maxHp = 1;  // the heroine's real maximum is maxHp × her HP factor
    const CharState* target = nullptr;
};

// The heroine: one per dungeon session.
class Player : public CharState {
public:
    // Fullness 0 … MaxFullness; the real cap is MaxFullness × her fullness factor.
    int Fullness = 1000;
    int MaxFullness = 1000;
};
