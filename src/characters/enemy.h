// The base of every enemy kind: the per-frame update with its idle, active,
// knocked-back and dying states, the target search, hits with stagger and
// knockback, committed moves with pushing apart, the ground mark and the map
// dot, multi-part enemies and the defeat with its drops. A kind supplies its
// data (EnemyDB), SpawnSetup, Behave and Draw.
//
// States: 0 idle waiting (actionTimer counts up to -1), 1-99 idle action,
// 100 active waiting, 101+ active action, -200 … -209 knocked back, -210 …
// -219 flung, -240 … -249 dying (a kind's own sequence), -250 defeated.
#pragma once

#include "characters/char_state.h"
#include "characters/enemy_db.h"

class LOADDRAWER;
class Enemy;

// One part of a multi-part enemy.
struct LinkEntry {
    Enemy* part = nullptr;  // null: free entry
    uint8_t dieWithParent = 1;
    int32_t lastHp = -1;  // the part's HP at the last sync; -1: losses not passed on
};

// The parent's list of its parts; the entry count is fixed at creation.
class LinkEnemy {
public:
    explicit LinkEnemy(int n);
    ~LinkEnemy();
    LinkEnemy(const LinkEnemy&) = delete;
    LinkEnemy& operator=(const LinkEnemy&) = delete;

    LinkEntry* entries = nullptr;
    int32_t entryCount = 0;
    int32_t counter = 0;  // free for the kind
};

class Enemy : public CharState {
public:
    // Slot 0: one frame; false asks UpdateAllEnemies to remove the enemy.
    bool Update(DungeonSession* session) override;
    void UpdatePosition(DungeonSession* session, int mode, int teleport) override;
    void SetPosition(DungeonSession* session, double x, double y, double z, bool effect) override;
    void Reset(DungeonSession*) override {}
    void DrawShadow(DungeonSession* session) override;
    void DrawOverlay(DungeonSession*) override {}
    void DrawMapMarker(double x0, double y0, double scale, int alpha) override;
    double GetFacing() const override { return facing; }
    bool GetVelocity(double& dx, double& dy) const override;
    bool IsAlive() const override { return hp >= 1 && state > -240; }
    bool CanAct() const override;
    void ClearTarget() override { target = nullptr; }
    void AcquireTarget(DungeonSession* session, bool force) override;
    void SetLastVictim(CharState* victim) override { lastVictim = victim; }
    void EndHyperMode() override { hyper = 0; }
    bool TakeHit(DungeonSession* session, int mgIndex, int damage, int element, double power, double speed,
                 double direction, double lift, const uint8_t* inflict, int cooldown) override;
    bool BeGrabbed(DungeonSession*, CharState*, int, int, bool) override { return false; }
    void ReleaseGrab(DungeonSession*) override {}
    void ForgetCharacter(DungeonSession* session, const CharState* removed) override;
    ~Enemy() override;
    // Slot 22: the kind's set-up of a new enemy; false refuses it.
    virtual bool SpawnSetup(DungeonSession* session, LOADDRAWER* progress) = 0;
    // Slot 23: one step of the kind's current action; true when it finished.
    virtual bool Behave(DungeonSession* session) = 0;

    // CharState::InitBase again, then every field below to its spawn value.
    void InitFields();
    // The spawner's set-up of a new enemy at (x, y); false when the kind
    // refuses it.
    bool Setup(DungeonSession* session, double x, double y, LOADDRAWER* progress);
    void StartKnockback(DungeonSession* session, bool flung, bool removeOwnMgs, double speed, double direction,
                        double lift);
    // Settles the defeat once: parts, forgetting, the gate, the tutorial and
    // the drops (later calls do nothing).
    void HandleDefeat(DungeonSession* session);
    // The item-drop chance per thousand (× 3.5 after the heroine's own attack).
    int DropChance() const;

    // Parts (characters/enemy_links.cpp).
    void AllocLinks(int n);
    Enemy* SpawnLinked(DungeonSession* session, int id, bool dieWithParent, bool syncHp, LOADDRAWER* progress,
                       double x, double y, double z);
    int CountLinks() const;
    void ClearLinkedHitEffects();
    void SyncLinkedDamage(DungeonSession* session);
    void KillLinkedParts();
    CharState* GetGrabbedCharacter(DungeonSession* session, CharState* candidate) const;

    EnemyDB* enemyDb = nullptr;  // not owned; its stats part is `stats`
    CharState* lastVictim = nullptr;
    uint8_t resetContact = 1;
    int32_t actionTimer = 0;
    int32_t kindValue1 = 0;
    int32_t kindValue2 = 0;
    double knockSpeed = 0.0;      // cells per frame
    double knockDirection = 0.0;  // turns
    double knockLift = 0.0;       // height per frame; on the ground the frames spent there
    int32_t dropChoice = -1;      // -1 roll, 0 nothing, above 0 this outcome
    uint8_t hitByHeroine = 0;
    uint8_t ignoreWallNow = 0;
    uint8_t liftCheck = 1;
    double lastZ = 0.0;
    CharState* pushPartner1 = nullptr;
    CharState* pushPartner2 = nullptr;
    Enemy* parent = nullptr;
    LinkEnemy* links = nullptr;  // owned
    // Set once HandleDefeat has run.
    bool defeatHandled = false;

private:
    bool OutsideCameraWindow() const;
    void UpdateIdle(DungeonSession* session);
    void UpdateActive(DungeonSession* session, bool searched);
    void UpdateKnockback(DungeonSession* session);
    void PushApart(DungeonSession* session, bool teleport);
    void PlaceDefeatEffects(DungeonSession* session);
    void DropLoot(DungeonSession* session);
    int WaitFrames(int base, int spread) const;
};

// One frame of every character in slots 1-299; those whose Update answers
// false are removed.
void UpdateAllEnemies(DungeonSession* session);
// Puts a held character where its holder carries it; false when `held` is
// null or a throw (power > 0) killed it.
bool PlaceCharacterAround(DungeonSession* session, CharState* held, CharState* holder, double radius, double angle,
                          double height, double power, int action, const uint8_t* extra);
// The heroine's drop luck against this enemy data.
double EnemyDropLuck(const EnemyDB* db);
// The heal pickup (110-112) a roll r (0-99) gives with the heroine's
// chances, or 0.
int HealPickupFor(int r);
// Positions are kept inside the character lists' range.
constexpr double kEnemyPositionMin = -19.0;
constexpr double kEnemyPositionMax = 218.0;
