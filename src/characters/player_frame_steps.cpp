// The steps of the heroine's frame that come with her button handling,
// special states, hunger, hyper mode, defeat and voices. Until they are
// written each does nothing, so the frame keeps its order around them.
#include "characters/player.h"

void Player::StepDefeatCheck(DungeonSession*) {}
void Player::StepChannelStates(DungeonSession*, double, double&) {}
void Player::StepWatchAndHolds(DungeonSession*) {}
void Player::StepHyperMode(DungeonSession*) {}
void Player::StepButtons(DungeonSession*) {}
void Player::StepAttackStrength() {}
void Player::StepSpecialStates(DungeonSession*) {}
void Player::StepDrawAlpha() {}
void Player::StepHunger(DungeonSession*) {}
void Player::StepFaceReaction() {}
void Player::StepMinimapAndVoices(DungeonSession*) {}
void Player::StepHungerMessages(DungeonSession*) {}
