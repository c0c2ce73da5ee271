// The heroine and recording characters on the plain 60 × 60 floor, with the
// magic objects stepped one record at a time.
#pragma once

#include "char_fixture.h"
#include "characters/player.h"
#include "core/angle.h"

#include <vector>

namespace testing_characters {
struct SpellHit {
    int mgIndex;
    int damage;
    int kind;
    double impact;
    double lift;
    double direction;
    double last;
    const uint8_t* inflict;
    int cooldown;
    int age;  // the hitting record's age
};

// A character that notes every hit it is handed and takes the damage.
class HitRecorder : public TestCharacter {
public:
    bool TakeHit(DungeonSession* s, int mgIndex, int damage, int kind, double impact, double lift, double direction,
                 double last, const uint8_t* inflict, int cooldown) override {
        const MgRecord* r = MgAt(s, mgIndex);
        hits.push_back({mgIndex, damage, kind, impact, lift, direction, last, inflict, cooldown, r ? r->age : -1});
        if (takeDamage) hp -= damage;
        return true;
    }
    std::vector<SpellHit> hits;
    bool takeDamage = false;
};

class SpellTest : public CharTest {
protected:
    void SetUp() override {
        CharTest::SetUp();
        Player& h = Heroine();
        h.MoveAngle = h.BodyFacing = h.facing = 0.0;
        h.z = kPlayerStandingZ;
        h.ownMgCount = 0;
        h.hyper = 0;
        h.AttackStrength = 1.0;
        PlayerStatBlock.MagicWaitBonus = 0;
        enemyStats_.radius = 0.3;
    }
    HitRecorder* Foe(int id, double x, double y, double z = 0.0) {
        auto* c = new HitRecorder;
        c->id = id;
        c->stats = &enemyStats_;
        c->InitBase();
        c->hp = c->maxHp = 100000;
        c->x = x;
        c->y = y;
        c->z = z;
        c->radius = 0.3;
        S().characters[id] = c;
        List(c);
        return c;
    }
    // A record of the heroine, listed as her item use lists it.
    int Own(int type, double tx, double ty, double tz, double power = 1.0) {
        Player& h = Heroine();
        return h.SpawnOwnedMg(&S(), type, 0, true, power, h.x, h.y, h.z + h.radius, tx, ty, tz);
    }
    int Make(int type, int owner, double x, double y, double z, double tx, double ty, double tz, double power = 1.0) {
        return SpawnMg(&S(), type, owner, power, x, y, z, tx, ty, tz);
    }
    MgRecord& R(int i) { return S().mgs[i]; }
    // One frame of record i (the frame clock moves on).
    // The characters' hit cooldowns run down first, as their status step does.
    void Step(int i) {
        for (CharState* c : S().characters) {
            if (!c) continue;
            for (RecentHit& h : c->recentHits) {
                if (h.cooldown >= 2) --h.cooldown;
            }
        }
        UpdateMgs(&S(), i);
        ++PlayFrame;
    }
    void Steps(int i, int n) {
        for (int k = 0; k < n; ++k) Step(i);
    }
    int Count(int type) {
        int n = 0;
        for (const MgRecord& r : S().mgs) n += r.type == type ? 1 : 0;
        return n;
    }
    int Find(int type, int after = 0) {
        for (int i = after + 1; i < kMgCount; ++i) {
            if (S().mgs[i].type == type) return i;
        }
        return -1;
    }
    void ClearRequests() {
        for (StSound& s : SoundEffectPool) s.requestCount = 0;
    }
    void Wall(int x, int y) { SetCellCode(x, y, 0); }
};
}  // namespace testing_characters
