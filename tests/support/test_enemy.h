// A test enemy kind: an EnemyDB that reads its enemy file like every kind,
// and an Enemy whose set-up and behaviour a test scripts. TestEnemyKind
// holds the script and the counters; TestEnemyFactory makes the data of any
// ID inside its range (SetEnemyDbFactory(TestEnemyFactory)).
#pragma once

#include "characters/enemy.h"
#include "core/system_state.h"

#include <functional>

struct TestEnemyKind {
    int firstId = 1;
    int lastId = 65535;
    bool refuseSetup = false;
    // With n >= 0, every enemy made after the first n is refused at set-up.
    int refuseAfter = -1;
    int setupState = 0;
    // Behave: the frames an action lasts (true after that many calls).
    int actionFrames = 1;
    std::function<bool(class TestEnemy&, DungeonSession*)> behave;
    int dbDestroyed = 0;
    int dbCreated = 0;
    int behaveCalls = 0;
    int enemiesCreated = 0;
    int drawCalls = 0;
    // With exactDamage a hit takes exactly its damage off the hit points
    // (no defence, no knockback); every hit is counted either way.
    bool exactDamage = false;
};
inline TestEnemyKind g_testEnemyKind;

class TestEnemy : public Enemy {
public:
    bool SpawnSetup(DungeonSession*, LOADDRAWER*) override {
        state = g_testEnemyKind.setupState;
        if (g_testEnemyKind.refuseAfter >= 0 && g_testEnemyKind.enemiesCreated > g_testEnemyKind.refuseAfter)
            return false;
        return !g_testEnemyKind.refuseSetup;
    }
    bool Behave(DungeonSession* session) override {
        ++g_testEnemyKind.behaveCalls;
        if (g_testEnemyKind.behave) return g_testEnemyKind.behave(*this, session);
        if (state < 0) return false;  // knockbacks run their course
        return ++frames % std::max(1, g_testEnemyKind.actionFrames) == 0;
    }
    void Draw(DungeonSession*, int) override { ++g_testEnemyKind.drawCalls; }
    bool TakeHit(DungeonSession* session, int mgIndex, int damage, int element, double power, double speed,
                 double direction, double lift, const uint8_t* inflict, int cooldown) override {
        ++hitsTaken;
        lastDamage = damage;
        damageTaken += damage;
        lastInflict = inflict;
        lastElement = element;
        lastForce = power;
        if (g_testEnemyKind.exactDamage) {
            hp -= damage;
            return true;
        }
        return Enemy::TakeHit(session, mgIndex, damage, element, power, speed, direction, lift, inflict, cooldown);
    }
    int frames = 0;
    // What the hits brought.
    int hitsTaken = 0;
    int lastDamage = 0;
    int damageTaken = 0;
    int lastElement = -1;
    double lastForce = 0.0;
    const uint8_t* lastInflict = nullptr;
};

class TestEnemyDB : public EnemyDB {
public:
    explicit TestEnemyDB(int id) : EnemyDB(id) {
        LoadEnemyFile(id);
        ++g_testEnemyKind.dbCreated;
    }
    ~TestEnemyDB() override { ++g_testEnemyKind.dbDestroyed; }
    Enemy* CreateEnemy(DungeonSession*, int slot) override {
        auto* e = new TestEnemy;
        ++g_testEnemyKind.enemiesCreated;
        e->id = slot;
        e->stats = this;
        e->InitBase();
        e->enemyDb = this;
        ++SysState.LiveEnemyCount;  // as every kind's maker counts it
        return e;
    }
};

inline EnemyDB* TestEnemyFactory(int id, LOADDRAWER*) {
    if (id < g_testEnemyKind.firstId || id > g_testEnemyKind.lastId) return nullptr;
    return new TestEnemyDB(id);
}
