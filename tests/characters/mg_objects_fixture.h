// Enemy shots, item objects and floor service objects on the heap fixture
// session, with test-kind enemies that count their hits. Objects are stepped
// one record at a time through the engine's single-record update.
#pragma once

#include "characters/mg_object_kit.h"
#include "characters/player.h"
#include "dungeon/floor_cells.h"
#include "enemy_fixture.h"

#include <gtest/gtest.h>

namespace testing_characters {
class MgObjectTest : public EnemyTest {
protected:
    void SetUp() override {
        EnemyTest::SetUp();
        WriteEnemy(600, "maxhp 50\nr 10\n");
        Heroine().stats = &PlayerStatBlock;
        PlayerStatBlock.radius = 0.15;
        FieldCamera.centreX = FieldCamera.centreY = 10.5;  // where the tests play
    }
    MgRecord& M(int index) { return S().mgs[index]; }
    int Make(int type, int owner, double power, double x, double y, double z, double tx, double ty, double tz) {
        return SpawnMg(&S(), type, owner, power, x, y, z, tx, ty, tz);
    }
    // One update of record `index` alone, then the clock moves on.
    void Run(int index, int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            UpdateMgs(&S(), index);
            ++PlayFrame;
            ++SceneFrameCount;
        }
    }
    // Updates until the record is freed (or `limit` updates); how many ran.
    int RunToEnd(int index, int limit = 5000) {
        int n = 0;
        while (M(index).type != 0 && n < limit) {
            Run(index);
            ++n;
        }
        return n;
    }
    void Wall(int x, int y) { SetFloorCell(&S(), x, y, kCellPlainWall); }
    void WallColumn(int x) {
        for (int y = 0; y < 60; ++y) Wall(x, y);
    }
    TestEnemy* Foe(double x, double y, int id = 100) {
        TestEnemy* e = Spawn(id, x, y);
        if (e) {
            e->hp = e->maxHp = 1000;
            e->invulnerable = 0;
        }
        return e;
    }
    void PlaceHeroine(double x, double y) {
        Player& h = Heroine();
        const int oldX = static_cast<int>(std::floor(h.x)), oldR = static_cast<int>(std::floor(2 * h.y));
        h.x = x;
        h.y = y;
        S().MoveCharacterInCells(&h, oldX, oldR, static_cast<int>(std::floor(x)), static_cast<int>(std::floor(2 * y)),
                                 true);
    }
    int CountType(int type) { return Mgs(type); }
    int FirstOf(int type) {
        for (int i = 1; i < kMgCount; ++i)
            if (S().mgs[i].type == type) return i;
        return -1;
    }
    void ClearEffects() { ClearMapEffects(&S(), false); }
    int ClearSounds() {
        for (StSound& s : SoundEffectPool) s.requestCount = 0;
        return 0;
    }
};
}  // namespace testing_characters
