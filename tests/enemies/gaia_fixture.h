// The Gaia's fixture: the real kinds with the family's enemy files written
// into the test's game folder, a Gaia spawned by the spawner, and reading
// its parts.
#pragma once

#include "enemies/gaia.h"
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
}  // namespace testing_enemies
