// The Gaia's fixture: the real kinds with the family's enemy files written
// into the test's game folder, a Gaia spawned by the spawner, and reading
// its parts.
#pragma once

#include "enemies/gaia.h"
#include "characters/mg_table.h"
#include "dungeon/field_view.h"
#include "enemies/kind_fixture.h"

#include <cstdio>
#include <string>

namespace testing_enemies {

inline const char* kGaiaHeadFile = "maxhp 6000\natk 60 40 3\nr 40\ninfl 255\ninfl2 255\nignorewall 1\nignorecs 1\n";
inline const char* kGaiaBodyFile = "maxhp 9000\natk 40 0 0\nr 25\ninfl 255\ninfl2 255\nignorewall 1\nignorecs 1\n";
inline const char* kGaiaBlockFile = "maxhp 120\natk 20 0 0\nr 40\ninfl 0.3\ninfl2 9\n";

class GaiaTest : public KindTest {
protected:
    void SetUp() override {
        KindTest::SetUp();
        for (int v : {0, 13}) {
            WriteEnemy(kGaiaFirstId + v, kGaiaHeadFile);
            WriteEnemy(kGaiaBodyFirstId + v, kGaiaBodyFile);
            WriteEnemy(kGaiaBlockFirstId + v, kGaiaBlockFile);
        }
    }
    // A Gaia made by the spawner at cell (x, y) (its spawn point the cell's
    // centre), or null when the spawner made none.
    ENK_Gaia* SpawnGaia(int id, int x, int y) {
        int entry = -1;
        if (SpawnEnemyGroup(&S(), -1, id, 1, x, y, 0, nullptr, nullptr, &entry) <= 0) return nullptr;
        return dynamic_cast<ENK_Gaia*>(S().characters[entry]);
    }
    // The body at entry k (1-14) of the Gaia's chain.
    static ENK_GaiaBody* Body(const ENK_Gaia& g, int k) { return static_cast<ENK_GaiaBody*>(g.Part(k)); }
    int Characters() {
        int n = 0;
        for (int s = 1; s < kSessionCharacterCount; ++s) n += S().characters[s] ? 1 : 0;
        return n;
    }
    // Fills slots from 10 with test characters, leaving `free` slots open.
    void FillSlotsLeaving(int free) {
        for (int s = kFirstEnemySlot; s < kSessionCharacterCount - free; ++s) {
            if (!S().characters[s]) Add(s, 50.5, 50.5);
        }
    }
};

// A Gaia at cell (30, 30) stepped alone, frame by frame, with the heroine
// ten cells east as its target and the camera on the hall's middle.
class GaiaStateTest : public GaiaTest {
protected:
    void SetUp() override {
        GaiaTest::SetUp();
        g_ = SpawnGaia(7000, 30, 30);
        ASSERT_NE(g_, nullptr);
        Heroine().x = 40.5;
        Heroine().y = 30.5;
        g_->target = S().player;
        FieldCamera.centreX = 30.5;
        FieldCamera.centreY = 30.5;
    }
    // One frame of the Gaia as the framework runs it: its step, then the counter.
    bool Tick() {
        const bool r = g_->Behave(&S());
        ++g_->actionTimer;
        ++PlayFrame;
        return r;
    }
    void Enter(int state, int counter = 0) {
        g_->state = state;
        g_->actionTimer = counter;
    }
    MgRecord* FindMg(int type) {
        for (MgRecord& m : S().mgs)
            if (m.type == type) return &m;
        return nullptr;
    }
    ENK_Gaia* g_ = nullptr;
};
}  // namespace testing_enemies
