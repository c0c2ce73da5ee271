// Enemies of the sample files through the real scene loop on the virtual
// clock: spawned, targeting the heroine, one defeated with its orb.
#include "characters/enemy.h"
#include "characters/enemy_spawn.h"
#include "characters/mg_table.h"
#include "characters/player_stats.h"
#include "core/game_state.h"
#include "core/random.h"
#include "core/scene.h"
#include "dungeon/field_view.h"
#include "dungeon/floor_cells.h"
#include "dungeon/session.h"
#include "items/item_fixture.h"
#include "kit/folders.h"
#include "support/headless.h"
#include "support/test_enemy.h"
#include "town/options.h"

#include <gtest/gtest.h>

#include <memory>

namespace {
// One run of the scene loop plays a short fight, and the test body afterwards reads only what was
// noted. EnemyScene::Step spawns on frame 1, brings the heroine close on frame 2, then waits for
// each phase to finish before it starts the next, writing frame numbers into g_log, where -1 means
// not reached. The fixture owns the session and shares it through g_session, so session and
// factories must be in place before RunSceneLoop.
struct SceneLog {
    int frames = 0;
    int made = 0;
    int hpAtSpawn[3] = {};
    int targetedAt = -1;
    int hitAt = -1;
    int removedAt = -1;
    int orbs = 0;
    int orbsSeen = 0;
    int victim = -1;
    int othersOnHer = 0;
};
SceneLog g_log;
DungeonSession* g_session = nullptr;

class EnemyScene : public Scene {
public:
    bool Start() override { return true; }
    void Step() override {
        DungeonSession* s = g_session;
        Player& h = *s->player;
        ++g_log.frames;
        if (g_log.frames == 1) {
            // Start slot -1 lets the spawner search for free slots itself; the table is empty, so
            // the three land in 10, 11 and 12. A missing one is logged with 0 hit points and fails
            // the later comparison with 90.
            g_log.made = SpawnEnemyGroup(s, -1, 101, 3, 20, 20, 0, nullptr, nullptr, nullptr);
            for (int i = 0; i < 3; ++i) g_log.hpAtSpawn[i] = s->characters[10 + i] ? s->characters[10 + i]->hp : 0;
        }
        if (g_log.frames == 2) {  // she walks within their sight
            h.x = 22.5;
            h.y = 20.5;
            h.prevX = h.x;
            h.prevY = h.y;
            // The cell arguments follow from the position: column 22 is the whole part of 22.5,
            // and 41 is 2 × 20.5. SetUp does the same with 3.5, giving 3 and 7.
            s->MoveCharacterInCells(&h, 0, 0, 22, 41, true);
        }
        // This check stands before the enemies' update, so a target gained in one frame is noted
        // in the next.
        if (g_log.targetedAt < 0 && g_log.frames > 2) {
            bool all = true;
            for (int i = 0; i < 3; ++i) all = all && s->characters[10 + i] && s->characters[10 + i]->target == &h;
            if (all) g_log.targetedAt = g_log.frames;
        }
        // Runs in the same frame that all three were seen targeting her. The drop value from the
        // file is overwritten with 255 so that the test can count on an orb.
        if (g_log.targetedAt > 0 && g_log.hitAt < 0) {
            auto* e = dynamic_cast<Enemy*>(s->characters[11]);
            e->enemyDb->drop_powerorb = 255;
            e->invulnerable = 0;
            e->TakeHit(s, -1, e->hp * 3, 0, 0.0, 0.1, 0.0, 0.0, nullptr, 0);
            g_log.victim = 11;
            g_log.hitAt = g_log.frames;
        }
        UpdateAllEnemies(s);
        // The orb's own behaviour is not written yet: count it before the
        // object step ages it away.
        for (const MgRecord& r : s->mgs) g_log.orbsSeen += r.type == 20000 && r.age == 0 ? 1 : 0;
        UpdateMgs(s, -1);
        ++PlayFrame;
        if (g_log.hitAt > 0 && g_log.removedAt < 0 && !s->characters[11]) {
            g_log.removedAt = g_log.frames;
            g_log.orbs = g_log.orbsSeen;
            g_log.othersOnHer = (s->characters[10] && s->characters[10]->target == &h ? 1 : 0) +
                                (s->characters[12] && s->characters[12]->target == &h ? 1 : 0);
        }
        // The run lasts 200 frames even if a phase fails, which then shows as -1 instead of a
        // hang.
        if (g_log.frames >= 200) SceneSelect = 99;
    }
};

Scene* MakeScene(int select) { return select == 0 ? new EnemyScene : nullptr; }

class EnemySceneTest : public HeadlessKitTest {
protected:
    void SetUp() override {
        HeadlessKitTest::SetUp();
        kit::SetGameFolder(GAMEDATA_DIR);
        testing_items::ClearItemState();
        SetFixedRandomSeed(11);
        SeedRandom();
        GameRank = 2;
        PlayFrame = 0;
        PlayerStatBlock.ownerId = -1;
        session_ = std::make_unique<DungeonSession>();
        CurrentSession = g_session = session_.get();
        session_->width = session_->height = 30;
        for (int x = 0; x < 30; ++x) {
            for (int y = 0; y < 30; ++y) session_->cells[x * kFloorGridSize + y] = kCellRoad;
        }
        FieldCamera.centreX = FieldCamera.centreY = 15.0;
        Player& h = *session_->player;
        h.InitBase();
        h.stats = &PlayerStatBlock;
        h.state = 1;
        h.hp = h.maxHp = 1000;
        h.x = h.y = 3.5;
        h.radius = 0.15;
        session_->MoveCharacterInCells(&h, 0, 0, 3, 7, true);
        g_testEnemyKind = TestEnemyKind{};
        g_testEnemyKind.firstId = 100;
        g_testEnemyKind.lastId = 119;
        SetEnemyDbFactory(TestEnemyFactory);
        g_log = SceneLog{};
        SetSceneFactory(MakeScene);
    }
    void TearDown() override {
        SetSceneFactory(nullptr);
        SetEnemyDbFactory(nullptr);
        // The raw pointers are cleared before the session they point to is destroyed.
        CurrentSession = g_session = nullptr;
        session_.reset();
        g_testEnemyKind = TestEnemyKind{};
        ClearFixedRandomSeed();
        testing_items::ClearItemState();
        SceneSelect = 0;
        HeadlessKitTest::TearDown();
    }

    std::unique_ptr<DungeonSession> session_;
};

TEST_F(EnemySceneTest, ThreeFromTheSampleFileTargetHerAndOneFallsWithItsOrb) {
    RunSceneLoop();
    EXPECT_EQ(g_log.frames, 200);
    EXPECT_EQ(g_log.made, 3);
    for (int hp : g_log.hpAtSpawn) EXPECT_EQ(hp, 90) << "00101's maxhp";
    ASSERT_GT(g_log.targetedAt, 0);
    // Slot 11 looks last: an idle search needs (PlayFrame + 88) mod 32 = 24, so PlayFrame 32,
    // which is frame 33. Frame 34 notes it, and 34 - 2 = 32.
    EXPECT_LE(g_log.targetedAt - 2, 32);
    ASSERT_GT(g_log.removedAt, 0);
    EXPECT_LE(g_log.removedAt - g_log.hitAt, 30);
    EXPECT_EQ(g_log.orbs, 1);
    EXPECT_EQ(session_->extraSpawnCount, 1);
    EXPECT_EQ(g_log.othersOnHer, 2);
}
}  // namespace
