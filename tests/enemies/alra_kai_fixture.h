// The Kai and Alra tests' fixture: the group's enemy files, an Alra made on
// the open floor above the heroine, and its roots and lilies by entry.
#pragma once

#include "core/game_state.h"
#include "enemies/alra.h"
#include "enemies/alra_root.h"
#include "enemies/kai.h"
#include "enemies/kind_fixture.h"

namespace testing_enemies {

class AlraKaiTest : public KindTest {
protected:
    void SetUp() override {
        KindTest::SetUp();
        savedArea_ = GameArea;
        GameArea = 3;
        WriteEnemy(640, "maxhp 80\natk 120 0 0\ndp 0.25 0 0\nr 25\ninfl 8\ninfl2 10\n");
        WriteEnemy(6080, "maxhp 2000\nr 45\nweight 20\ninfl 12\ninfl2 16\nfin_stoptime0 0\n");
        WriteEnemy(6120, "maxhp 200\nr 12\nignorewall 1\ninfl 12\ninfl2 16\n");
        WriteEnemy(220, "maxhp 80\natk 10 0 0\ndp 0.02 40 0\nr 10\ninfl 6\n");
        WriteEnemy(222, "maxhp 80\natk 10 0 0\ndp 0.02 40 0\nr 10\ninfl 6\n");
    }
    void TearDown() override {
        GameArea = savedArea_;
        KindTest::TearDown();
    }
    ENK_Alra* Alra(double x = 30.5, double y = 22.5) { return SpawnKind<ENK_Alra>(6080, x, y); }
    Enemy* Part(const ENK_Alra& a, int entry) {
        return a.links && entry < a.links->entryCount ? a.links->entries[entry].part : nullptr;
    }
    ENK_AlraRoot* Root(const ENK_Alra& a, int entry) { return dynamic_cast<ENK_AlraRoot*>(Part(a, entry)); }
    // Requests made of a sound-table entry.
    int Entry(int e) { return SoundObjectTable[e] ? SoundObjectTable[e]->requestCount : -1; }
    void ClearRequests() {
        for (StActiveSound* s : SoundObjectTable)
            if (s) s->requestCount = 0;
        for (StSound& s : SoundEffectPool) s.requestCount = 0;
    }
    int savedArea_ = 0;
};
}  // namespace testing_enemies
