// The character fixture with the test enemy kind in place of the kinds'
// factory, enemy files written into the temporary game folder, and a frame
// step of the enemies.
#pragma once

#include "characters/char_effects.h"
#include "characters/char_fixture.h"
#include "characters/enemy.h"
#include "characters/enemy_spawn.h"
#include "support/test_enemy.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace testing_characters {
class EnemyTest : public CharTest {
protected:
    void SetUp() override {
        CharTest::SetUp();
        savedStats_ = PlayerStatBlock;
        savedMoney_ = DungeonMoney;
        g_testEnemyKind = TestEnemyKind{};
        SetEnemyDbFactory(TestEnemyFactory);
        WriteEnemy(100, "maxhp 50\nr 10\ninfl 6\ninfl2 9\nfout_stoptime0 30\nfin_stoptime0 20\n");
    }
    void TearDown() override {
        RemoveAllEnemies(&S());
        FreeEnemyDbCache(&S());
        SetEnemyDbFactory(nullptr);
        g_testEnemyKind = TestEnemyKind{};
        PlayerStatBlock = savedStats_;
        DungeonMoney = savedMoney_;
        CharTest::TearDown();
    }
    void WriteEnemy(int id, const std::string& text) {
        char name[40];
        std::snprintf(name, sizeof name, "data/enemydb/%05d.enm", id);
        game_.Write(name, text);
    }
    // One enemy of `id` made by the spawner at (x, y) (the cell's centre).
    TestEnemy* Spawn(int id, double x, double y) {
        int entry = -1;
        if (SpawnEnemyGroup(&S(), -1, id, 1, static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y)), 0,
                            nullptr, nullptr, &entry) <= 0)
            return nullptr;
        return dynamic_cast<TestEnemy*>(S().characters[entry]);
    }
    // n frames of the enemies.
    void Step(int n = 1) {
        for (int i = 0; i < n; ++i) {
            UpdateAllEnemies(&S());
            ++PlayFrame;
        }
    }
    PlayerStats savedStats_;
    int savedMoney_ = 0;

    int Texts() {
        int n = 0;
        for (const TextEffect& t : S().textEffects) n += t.type != 0 ? 1 : 0;
        return n;
    }
    int Mgs(int type) {
        int n = 0;
        for (const MgRecord& r : S().mgs) n += r.type == type ? 1 : 0;
        return n;
    }
};
}  // namespace testing_characters
