// The heroine's slots until her own behaviour comes: she stands, takes hits
// through the common damage rule and keeps her references tidy.
#include "characters/char_state.h"

#include "characters/mg_table.h"
#include "core/game_state.h"
#include "dungeon/session.h"

bool Player::Update(DungeonSession*) { return true; }

void Player::SetPosition(DungeonSession* session, double nx, double ny, double nz, bool) {
    x = nx;
    y = ny;
    z = nz;
    UpdatePosition(session, 0, 1);
}

double Player::GetFacing() const { return CharState::GetFacing(); }

bool Player::GetVelocity(double& dx, double& dy) const { return CharState::GetVelocity(dx, dy); }

bool Player::IsAlive() const { return (hp >= 1 && Downed == 0) || WatchMode != 0; }

bool Player::CanAct() const { return CharState::CanAct(); }

void Player::ClearTarget() { CharState::ClearTarget(); }

void Player::EndHyperMode() { hyper = 0; }

bool Player::TakeHit(DungeonSession* session, int mgIndex, int damage, int element, double, double,
                     double direction, double lift, const uint8_t* inflict, int) {
    const MgRecord* record = MgAt(session, mgIndex);
    const int ownerCode = record ? record->ownerCode : -1;
    return ApplyHitDamage(session, ownerCode, damage, false, element, inflict, direction, lift);
}

void Player::ForgetCharacter(DungeonSession* session, const CharState* removed) {
    CharState::ForgetCharacter(session, removed);
}
