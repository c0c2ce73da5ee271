// The heroine: the one player-side character of a dungeon session (slot 0),
// whose stats block is PlayerStatBlock. Her code is split by concern:
// player.cpp (construction, floor reset, small slots), player_update.cpp
// (the frame order, direction input, movement, camera), player_position.cpp
// (placement and cell list), player_lockon.cpp (lock-on and small
// operations), player_item_use.cpp (item use), player_hits.cpp (hits, grabs,
// defeat).
//
// Her states (`state`): 1 free (0 … 99 standing, walking, running); 100
// braking for a turnaround; 150 … 199 channelling a magic; 2000 camp point,
// 2002 … 2400 the camp menu; -200 … -209 knocked back (-250 … -259 after a
// defeat); -210 … -219 flung (-260 … -269 after a defeat); -1000 - id held by
// enemy id; -2000 leaving the camp point; -2100/-2101 the return circle;
// -3000 … -3099 warping; -3500/-3501 teleporting; -10000 and below leaving
// the dungeon. States of 1000 and more or -1000 and less stop her motion.
#pragma once

#include "characters/char_state.h"

#include <cstdint>

class Player : public CharState {
public:
    Player();

    bool Update(DungeonSession* session) override;
    void UpdatePosition(DungeonSession* session, int mode, int force) override;
    void SetPosition(DungeonSession* session, double x, double y, double z, bool effect) override;
    void Reset(DungeonSession* session) override;
    void Draw(DungeonSession*, int) override {}
    void DrawShadow(DungeonSession*) override {}
    void DrawOverlay(DungeonSession*) override {}
    void DrawMapMarker(double, double, double, int) override {}
    double GetFacing() const override { return BodyFacing; }
    // This frame's motion; (0, 0) and false while she is held.
    bool GetVelocity(double& dx, double& dy) const override;
    // At least one hit point and not downed; a defeated heroine still counts
    // in watch mode.
    bool IsAlive() const override;
    // Hit points, -200 < state < 2000, not held, neither frozen nor asleep.
    bool CanAct() const override;
    // Drops the lock-on and its counters.
    void ClearTarget() override;
    // The lock-on: keeps, drops or makes it (force: search even while locked).
    void AcquireTarget(DungeonSession* session, bool force) override;
    void SetLastVictim(CharState*) override {}
    void EndHyperMode() override;
    bool TakeHit(DungeonSession* session, int mgIndex, int damage, int element, double impact, double speed,
                 double direction, double lift, const uint8_t* inflict, int cooldown) override;
    // Her rings' extra elemental hits and statuses after one of her objects hit.
    bool OnHitDealt(DungeonSession* session, CharState* victim, int ownerCode, int damageDealt) override;
    // Enters the hold of `grabber` (state -1000 - its id); refused while
    // already held unless `force`.
    bool BeGrabbed(DungeonSession* session, CharState* grabber, int strength, int action, bool force) override;
    // Leaves a hold: falling (-200) above standing height, else free (1).
    void ReleaseGrab(DungeonSession* session) override;
    void ForgetCharacter(DungeonSession* session, const CharState* removed) override;

    // Small operations.
    void ChangeFullness(int amount);
    int GetDistressLevel() const;
    void ReleaseDeployedMgs(DungeonSession* session);
    bool AnyCounterPositive() const;
    bool CheckCellEvents(DungeonSession* session, bool force);

    // Item use (player_item_use.cpp): results -2 … 3.
    int UseItem(DungeonSession* session, bool canMove);
    bool RecordEnemyMagic(DungeonSession* session, int mgIndex);

    // Hits and defeat (player_hits.cpp).
    void HandleDefeat(DungeonSession* session, bool flung);
    void PlayHurtVoice(DungeonSession* session, bool knockdown, bool held);
    void GrantInvulnerability(int amount, bool fixed);
    void RollHitChance(CharState* attacker, DungeonSession* session);

    bool IsHeld() const { return state > -2000 && state <= -1000; }

    int Fullness = 1000;
    int MaxFullness = 1000;
    int ShownHp = 0;
    int ShownFullness = 0;
    int HungerCounter = 0;
    int RegenCounter = 0;
    // Her drawn facing, and the direction the buttons ask for (the angle her
    // attacks use), in turns.
    double BodyFacing = 0.25;
    double MoveAngle = 0.25;
    // Movement speed, cells per frame.
    double Speed = 0.0;
    // Left, Up, Right, Down: 0 up, 1 pressed this frame, 2 held, -1 overruled.
    int DirState[4] = {};
    int FirstDir = -1;
    int SecondDir = -1;
    int HyperCounter = 0;
    // HUD portrait reaction: kind × 1000 + frames left; -1 none.
    int FaceReaction = -1;
    // 0 alive; 1 after her first defeat, 2 after a further one.
    uint8_t Downed = 0;
    // Frames in the current special state; the struggle count while held; -1 idle.
    int PoseTimer = -1;
    double FallSpeed = 0.0;
    // The hand pose over the body: k × 0x1000 plus a frame count; 0 none.
    int AnimCounter = 0;
    // Frames to the next footstep; frames on the ground in a knockdown.
    int StepTimer = 0;
    int LockOnFrames = 0;
    int LockOnRetry = 0;
    // The front gear item can be used now.
    uint8_t ItemUsable = 0;
    int UseHoldCount = 0;
    // Floor-object code under her (>= 10000 an item); negative once handled.
    int CellObjectCode = 0;
    // Strength of the hold she struggles against; 520 frozen; 0 none.
    int GrabStrength = 0;
    // 1000 + the code of the room-type cell within reach (0 or 1000 none),
    // and that cell. Scripts read them as SRoomFlag, NowSRoomX, NowSRoomY.
    int useCode = 1000;
    int useCellX = 0;
    int useCellY = 0;
    // Strength factor of her attacks, 0.2 … 1.0.
    double AttackStrength = 1.0;
    // Opacity of her sprite 0 … 255.
    int DrawAlpha = 0;
    // Countdown to the floor-entry voice, then to the end of the voice pose.
    int VoiceTimer = -1;
    uint8_t HungerLatch[3] = {};
    int LastSpriteHandles[2] = {-1, -1};
    uint8_t DistressVoiceLatch = 0;
    uint8_t IdleVoiceLatch = 0;

private:
    // The steps of one frame (player_update.cpp); the ones not built yet
    // (player_frame_steps.cpp) do nothing.
    void StepDefeatCheck(DungeonSession* session);
    void StepDirectionInput(bool held, double maxSpeed);
    void StepMovementControl(DungeonSession* session, double maxSpeed);
    void StepChannelStates(DungeonSession* session, double maxSpeed, double& targetSpeed);
    void StepPosition(DungeonSession* session, double maxSpeed);
    void StepWatchAndHolds(DungeonSession* session);
    void StepHyperMode(DungeonSession* session);
    void StepButtons(DungeonSession* session);
    void StepAttackStrength();
    void StepSpecialStates(DungeonSession* session);
    void StepDrawAlpha();
    void StepHunger(DungeonSession* session);
    void StepFaceReaction();
    void StepCamera(double maxSpeed);
    void StepMinimapAndVoices(DungeonSession* session);
    void StepHungerMessages(DungeonSession* session);
};

// The heroine's standing height.
constexpr double kPlayerStandingZ = 0.75;

// The handle (0 charges) of item 8018, usable even while knocked down; -1
// when the item table has none. Set at every floor entry.
extern int AlwaysUsableItemHandle;

// Floor entry: her per-floor reset, the stat block, the quick-use log, the
// reveals of her rings and the X hold.
void ResetPlayerForFloor(DungeonSession* session);
// One play frame of the heroine (nothing while slot 0 is empty).
void UpdatePlayerAndDebugKeys(DungeonSession* session);
// Eases the HUD's shown HP (5 a call) and fullness (3) toward the real ones.
void EaseGaugeDisplay(Player& player);
