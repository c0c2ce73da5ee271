// The base of every character in the dungeon: the heroine and the enemies.
//
// Conventions the character code shares:
// - ids: the session's table has 300 entries; 0 is the heroine, 10-299 the
//   enemies, and a character's id is its entry.
// - The heroine test: a character is the heroine when the owner id of its
//   stats block is negative (IsHeroine); only the play statistics of ChangeHp
//   and the quick-use log of ForgetMg look at id 0 instead.
// - Owner codes of magic objects: id + class (0, 0x10000, 0x20000, 0x30000);
//   a character's hit sparks carry id - 65536 (see characters/mg_table.h).
// - Elements 0-8, statuses 0-15 (StatusTimers).
// - States: an enemy idles at 0-99 and is active from 100; -200 … -219 is
//   knocked back (-210 … -219 flung); -240 … -249 dying, -250 defeated. The
//   heroine's normal state is 1; held by enemy k she is at -1000 - k.
#pragma once

#include <cstdint>

class DungeonSession;
struct CharStateDB;

constexpr int kStatusTimerCount = 16;
constexpr int kAilmentCount = 11;  // statuses 0-10 are ailments, 11-15 boons
constexpr int kOwnMgCapacity = 16;
constexpr int kRecentHitCount = 6;
constexpr int kDefeatedHp = -10000000;

// The status numbers.
enum StatusId : int {
    kStatusPoison = 0, kStatusBurned = 1, kStatusFrozen = 2, kStatusParalysis = 3, kStatusConfuse = 4,
    kStatusDarkness = 5, kStatusCurse = 6, kStatusAnger = 7, kStatusSad = 8, kStatusSleep = 9,
    kStatusDrain = 10, kStatusAttackUp = 11, kStatusDefenceUp = 12, kStatusSpeedUp = 13,
    kStatusRegenerate = 14, kStatusSecure = 15
};
// A running status holds PlayFrame + this at its start.
constexpr int kStatusStartOffset = 65535;
constexpr int kStatusOff = -1;
constexpr int kStatusEnded = -2;  // ended, not yet reported

// One hit the character received from a magic object. Cooldown 1 marks a
// free record; 2 or more blocks the same (index, type, owner) again; 0 does
// not block and becomes 3 at the next frame step. The cooldown holds the
// longest any hit asks for (a peel's 3120 frames).
constexpr int kMaxRecentHitCooldown = 65535;
struct RecentHit {
    uint16_t cooldown = 1;
    int32_t mgIndex = -1;
    int32_t mgType = -1;
    int32_t ownerCode = -1;
};

class CharState {
public:
    // Slot 0: one frame of the character; false asks the caller to remove it.
    virtual bool Update(DungeonSession* session) = 0;
    // Slot 1: the step after a move: cell lists and overlaps. A non-zero mode
    // skips pushing apart; teleport takes the position without wall tests.
    // The event runner calls it with (session, 1, 0) when an event chain ends.
    virtual void UpdatePosition(DungeonSession* session, int mode, int teleport) = 0;
    // Slot 2: puts the character at (x, y, z), then UpdatePosition.
    virtual void SetPosition(DungeonSession* session, double x, double y, double z, bool effect) = 0;
    // Slot 3: the floor-entry reset.
    virtual void Reset(DungeonSession* session) = 0;
    // Slots 4-7: drawing.
    virtual void Draw(DungeonSession* session, int mode) = 0;
    virtual void DrawShadow(DungeonSession* session) = 0;
    virtual void DrawOverlay(DungeonSession* session) = 0;
    virtual void DrawMapMarker(double x0, double y0, double scale, int alpha) = 0;
    // Slot 8: facing in turns (1.0 a full circle). The base returns `facing`.
    virtual double GetFacing() const = 0;
    // Slot 9: this frame's movement in cells; false when the character has none.
    virtual bool GetVelocity(double& dx, double& dy) const = 0;
    // Slot 10: counts as living. The base (the enemies' rule): hit points left
    // and not dying.
    virtual bool IsAlive() const = 0;
    // Slot 11: may act. The base (the enemies' rule): hit points, not knocked
    // down, neither frozen nor asleep.
    virtual bool CanAct() const = 0;
    // Slot 12: drops the target.
    virtual void ClearTarget() = 0;
    // Slot 13: chooses a target; the frame step calls it with force false.
    virtual void AcquireTarget(DungeonSession* session, bool force) = 0;
    // Slot 14: told which character one of its objects hit last.
    virtual void SetLastVictim(CharState* victim) = 0;
    // Slot 15: leaves hyper mode.
    virtual void EndHyperMode() = 0;
    // Slot 16: a hit (through ApplyHitDamage plus the kind's knockback); true
    // when it counted.
    virtual bool TakeHit(DungeonSession* session, int mgIndex, int damage, int element, double force,
                         double speed, double direction, double lift, const uint8_t* inflict, int cooldown) = 0;
    // Slot 17: one of the character's objects hit `victim`; the base does
    // nothing and answers false.
    virtual bool OnHitDealt(DungeonSession* session, CharState* victim, int ownerCode, int damageDealt);
    // Slot 18: enters the held state of a grabbing enemy.
    virtual bool BeGrabbed(DungeonSession* session, CharState* grabber, int kind, int action, bool force) = 0;
    // Slot 19: leaves the held state.
    virtual void ReleaseGrab(DungeonSession* session) = 0;
    // Slot 20: drops every reference to `removed`, which is about to be
    // deleted. The base drops it as target.
    virtual void ForgetCharacter(DungeonSession* session, const CharState* removed) = 0;
    // Slot 21.
    virtual ~CharState() { DestroyBody(); }

    // Every field but id and stats to its starting value.
    void InitBase();
    // The destructor's body: the stats block and the target are not owned.
    void DestroyBody() {}
    // The heroine test: the stats block's owner id is negative.
    bool IsHeroine() const;

    // Status timers and the frame step (characters/status_step.cpp).
    void UpdateStatusEffects(DungeonSession* session, int phase);
    void StartStatus(int n);
    void ClearStatusTimers();
    bool HasNoStatus() const;
    bool StatusRuns(int n) const { return statusTimers[n] >= 0; }
    double GetSpeedFactor() const;
    double GetAttackFactor() const;
    double GetDefenceFactor() const;

    // Hit points and hits (characters/damage.cpp).
    void ChangeHp(int amount, bool keepOne, bool silent);
    bool ApplyHitDamage(DungeonSession* session, int ownerCode, int damage, bool flung, int element,
                        const uint8_t* inflict, double direction, double lift);
    void ClearOnDefeat(DungeonSession* session);
    void TriggerLowHpEffect();

    // Own magic objects (characters/own_mgs.cpp).
    int FireMg(DungeonSession* session, int type, int spread, int ownerClass, double power, double targetX,
               double targetY, double targetZ);
    int SpawnOwnedMg(DungeonSession* session, int type, int ownerCode, bool list, double power, double x, double y,
                     double z, double targetX, double targetY, double targetZ);
    int ForgetMg(DungeonSession* session, int index, bool dropQuickUse);
    void ReleaseHeldMgs(DungeonSession* session);
    void DetachOwnMgs(DungeonSession* session);
    void RemoveEndedMgs(DungeonSession* session);
    int FindFirstLiveMg(DungeonSession* session) const;
    int FindFirstFlaggedMg(DungeonSession* session) const;
    int CountFlyingMgs(DungeonSession* session) const;
    // Entries of ownMgs in use, never more than the list holds.
    int ListedMgCount() const { return ownMgCount < kOwnMgCapacity ? ownMgCount : kOwnMgCapacity; }

    // Takes the pickup of a floor cell the character steps on (healing orbs
    // 100-102, magic crystals 2000-2999); its code, or 0 when nothing was
    // taken (characters/cell_pickups.cpp).
    int PickUpCellObject(DungeonSession* session, int cellX, int cellY);

    // Notes a hit of object (mgIndex, mgType, ownerCode) in one character's six
    // records; false refuses it (the same hit still cooling down, or every
    // record at kMaxRecentHitCooldown). Cooldown 0 is a contact mark
    // (characters/mg_contact.cpp).
    static bool RecordHit(RecentHit* records, int mgIndex, int mgType, int ownerCode, uint16_t cooldown);

    // Aim point and target check (characters/aim.cpp).
    double GetAimX(double spread) const;
    double GetAimY(double spread) const;
    double GetAimZ(double spread) const;
    double GetAimAngle(double spread) const;
    bool RecheckTarget(DungeonSession* session, double range, double angleWeight);

    int id = 0;                          // index in the session's character table
    const CharStateDB* stats = nullptr;  // the stats block; not owned
    int state = 0;       // behaviour state; scripts read the heroine's as "pr.ex"
    int actionCode = 0;  // the behaviour's action; low 12 bits a frame counter
    int hp = 0;
    int maxHp = 1;  // the heroine's real maximum is maxHp × her HP factor
    int numberDelay = 0;  // delay of the next floating number
    double x = 0.0;  // position in cells
    double y = 0.0;
    double z = 0.0;  // height
    double prevX = -100.0;  // position before the current move
    double prevY = -100.0;
    int contact = -1;  // character last pushed against, or the last move's result
    int8_t shakeX = 0;  // sprite offsets in pixels
    int8_t shakeY = 0;
    double facing = 0.0;
    double radius = 0.1;  // body radius in cells, also the body centre's height
    // Running status timers hold PlayFrame + 65535 at their start; -1 off,
    // -2 ended and not yet reported.
    int statusTimers[kStatusTimerCount] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    uint8_t ownMgCount = 0;
    uint8_t ownMgs[kOwnMgCapacity] = {};  // MgRecord indexes, packed at the front
    int invulnerable = 0;  // frames; while not 0 hits do no damage
    const CharState* target = nullptr;
    RecentHit recentHits[kRecentHitCount];
    int hitEffectTimer = -1;  // 110 (70 flung) on a hit, counting up to 180
    int8_t hitEffectKind = 0;  // spark kind of the last hit, 0-6
    uint8_t hyper = 0;  // 1 in hyper mode
    double damageFactor = 1.0;  // on the damage the character takes

    // The per-cell list that holds the character (kept by the session's cell
    // lists only): column and half-cell row, valid while `listed` is set.
    bool listed = false;
    int listedColumn = 0;
    int listedHalfRow = 0;
};

// The heroine is declared with her own code.
#include "characters/player.h"
