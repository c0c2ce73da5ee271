/*
 * Sets a character's fields to their starting values and supplies the base rules for facing,
 * movement, life and targets. Living and acting are both judged from hit points and state, and
 * acting also from the status timers.
 */
#include "characters/char_state.h"

#include "characters/char_state_db.h"

#include <algorithm>
#include <iterator>

void CharState::InitBase() {
    state = 0;
    actionCode = 0;
    hp = 1;
    maxHp = 1;
    numberDelay = 0;
    x = y = z = 0.0;
    prevX = prevY = -100.0;
    contact = -1;
    shakeX = shakeY = 0;
    facing = 0.0;
    radius = 0.1;
    // Zero would count as running in StatusRuns, so the timers are filled with the off value.
    std::fill(std::begin(statusTimers), std::end(statusTimers), kStatusOff);
    ownMgCount = 0;
    std::fill(std::begin(ownMgs), std::end(ownMgs), uint8_t{0});
    invulnerable = 0;
    target = nullptr;
    std::fill(std::begin(recentHits), std::end(recentHits), RecentHit{});
    hitEffectTimer = -1;
    hitEffectKind = 0;
    hyper = 0;
    damageFactor = 1.0;
}

bool CharState::IsHeroine() const { return stats != nullptr && stats->ownerId < 0; }

bool CharState::OnHitDealt(DungeonSession*, CharState*, int, int) { return false; }

// The bodies of the slots the enemies share; the kinds call them through
// CharState:: where they keep the common rule.
double CharState::GetFacing() const { return facing; }

bool CharState::GetVelocity(double& dx, double& dy) const {
    dx = 0.0;
    dy = 0.0;
    return false;
}

bool CharState::IsAlive() const { return hp > 0 && state > -240; }

// Stricter than IsAlive: at state -215 with hit points left a character is alive but cannot act,
// while at -205 it still can.
bool CharState::CanAct() const {
    return hp > 0 && state > -210 && !StatusRuns(kStatusFrozen) && !StatusRuns(kStatusSleep);
}

void CharState::ClearTarget() { target = nullptr; }

void CharState::ForgetCharacter(DungeonSession*, const CharState* removed) {
    if (target == removed) target = nullptr;
}
