// A plain character for tests: every slot the base leaves open gets the
// least body (the enemies' common rules where the base has them).
#pragma once

#include "characters/char_state.h"

// A CharState that can be created on its own, with most overrides doing nothing or returning a
// fixed answer. The facing, velocity, life, action, target-clearing and forgetting overrides call
// the CharState versions by qualified name, so tests see the base's behaviour there. TakeHit goes
// through ApplyHitDamage, passing -1 in place of the attacker's index and dropping power, speed
// and the last argument. AcquireTarget and ReleaseGrab only raise counters, which a test reads to
// learn that the call was made.
class TestCharacter : public CharState {
public:
    bool Update(DungeonSession*) override { return true; }
    void UpdatePosition(DungeonSession*, int, int) override {}
    void SetPosition(DungeonSession*, double nx, double ny, double nz, bool) override {
        x = nx;
        y = ny;
        z = nz;
    }
    void Reset(DungeonSession*) override {}
    void Draw(DungeonSession*, int) override {}
    void DrawShadow(DungeonSession*) override {}
    void DrawOverlay(DungeonSession*) override {}
    void DrawMapMarker(double, double, double, int) override {}
    double GetFacing() const override { return CharState::GetFacing(); }
    bool GetVelocity(double& dx, double& dy) const override { return CharState::GetVelocity(dx, dy); }
    bool IsAlive() const override { return CharState::IsAlive(); }
    bool CanAct() const override { return CharState::CanAct(); }
    void ClearTarget() override { CharState::ClearTarget(); }
    void AcquireTarget(DungeonSession*, bool) override { ++acquireCalls; }
    void SetLastVictim(CharState*) override {}
    void EndHyperMode() override { hyper = 0; }
    bool TakeHit(DungeonSession* session, int, int damage, int element, double, double, double direction,
                 double lift, const uint8_t* inflict, int) override {
        return ApplyHitDamage(session, -1, damage, false, element, inflict, direction, lift);
    }
    // Refuses each grab, so a test that needs a held character must set that state itself.
    bool BeGrabbed(DungeonSession*, CharState*, int, int, bool) override { return false; }
    void ReleaseGrab(DungeonSession*) override { ++releaseGrabCalls; }
    void ForgetCharacter(DungeonSession* session, const CharState* removed) override {
        CharState::ForgetCharacter(session, removed);
    }

    int acquireCalls = 0;
    int releaseGrabCalls = 0;
};
