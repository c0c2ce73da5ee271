// A character and the magic objects run through the real scene loop on the
// virtual clock.
#include "characters/char_state.h"
#include "characters/mg_table.h"
#include "characters/player_stats.h"
#include "core/game_state.h"
#include "core/random.h"
#include "core/scene.h"
#include "core/sound_names.h"
#include "core/sound_objects.h"
#include "dungeon/field_view.h"
#include "dungeon/floor_cells.h"
#include "dungeon/map_effects.h"
#include "dungeon/session.h"
#include "items/equipment.h"
#include "items/item_fixture.h"
#include "support/headless.h"
#include "support/test_character.h"
#include "town/options.h"

#include <gtest/gtest.h>

#include <memory>

namespace {
// The scene object is built inside the loop by MakeScene, so what it sees is gathered in these
// counters, which the test reads once RunSceneLoop returns.
struct SceneLog {
    int frames = 0;
    int endEffects = 0;
    int endSounds = 0;
    int objectIndex = -1;
    ItemHandle gearAfterSpawn = -1;
    int gearChanges = 0;
};
SceneLog g_log;
DungeonSession* g_session = nullptr;
TestCharacter* g_character = nullptr;

class PoisonScene : public Scene {
public:
    bool Start() override { return true; }
    void Step() override {
        DungeonSession* s = g_session;
        ++g_log.frames;
        // Poison starts before the first UpdateStatusEffects of the run, so frame 1 already counts
        // towards its course.
        if (g_log.frames == 1) g_character->StartStatus(kStatusPoison);
        if (g_log.frames == 10) {
            g_log.objectIndex = s->player->FireMg(s, 2001, -1, 0, 1.0, 31.5, 30.5, 0.0);
            QuickUseLog[0] = 9;
        }
        // The slot is read after the use request of frame 10 and before both updates, so a payment
        // made by either update shows as a change in that same frame.
        const ItemHandle before = GearSlots[1];
        g_character->UpdateStatusEffects(s, 0);
        UpdateMgs(s, -1);
        ++PlayFrame;
        if (GearSlots[1] != before) ++g_log.gearChanges;
        // Effects and sound requests are counted before ClearMapEffects runs. A poison end that
        // lasted over two frames would be counted twice and break the expected 1.
        for (const MapEffect& e : s->mapEffects) g_log.endEffects += e.type == 30999 ? 1 : 0;
        g_log.endSounds += SoundEffectNamed("serend")->requestCount > 0 ? 1 : 0;
        ClearMapEffects(s, false);
        // MakeScene has no scene for 99, so this ends the run, at exactly 2700 steps.
        if (g_log.frames >= 2700) SceneSelect = 99;
    }
};

Scene* MakeScene(int select) { return select == 0 ? new PoisonScene : nullptr; }

class CharSceneTest : public HeadlessKitTest {
protected:
    void SetUp() override {
        HeadlessKitTest::SetUp();
        testing_items::ClearItemState();
        SetFixedRandomSeed(7);
        SeedRandom();
        GameRank = 2;
        SeVolume = 128;
        PlayerStatBlock.ownerId = -1;
        session_ = std::make_unique<DungeonSession>();
        CurrentSession = g_session = session_.get();
        session_->width = session_->height = 60;
        for (int x = 0; x < 60; ++x) {
            // Cells are stored column by column: x picks the block of kFloorGridSize cells and y
            // the place in it, even though just 60 of them are in use here.
            for (int y = 0; y < 60; ++y) session_->cells[x * kFloorGridSize + y] = kCellRoad;
        }
        FieldCamera.centreX = FieldCamera.centreY = 30.5;
        Player& h = *session_->player;
        h.InitBase();
        h.state = 1;
        h.hp = h.maxHp = 1000;
        h.x = h.y = 30.5;
        stats_.ownerId = 100;
        g_character = new TestCharacter;
        g_character->id = 10;
        g_character->stats = &stats_;
        g_character->InitBase();
        g_character->hp = g_character->maxHp = 600;
        g_character->x = 31.5;
        g_character->y = 30.5;
        session_->characters[10] = g_character;
        testing_items::PutItem(1, {.id = 100, .divisor = 4, .maxCharges = 28, .name = "potion"});
        // A gear handle packs the item record and its charges into one number: record 1 with 24
        // charges left. After the use the test expects 16.
        GearSlots[1] = 1 * kChargesPerRecord + 24;
        g_log = SceneLog{};
        SetSceneFactory(MakeScene);
    }
    void TearDown() override {
        SetSceneFactory(nullptr);
        // The shared pointers are dropped before the session is destroyed, so nothing global
        // refers to it afterwards.
        CurrentSession = g_session = nullptr;
        g_character = nullptr;
        session_.reset();
        ClearFixedRandomSeed();
        testing_items::ClearItemState();
        // The scene left 99 here; a later run needs 0 for MakeScene to give it a scene.
        SceneSelect = 0;
        HeadlessKitTest::TearDown();
    }

    std::unique_ptr<DungeonSession> session_;
    CharStateDB stats_;
};
}  // namespace

TEST_F(CharSceneTest, PoisonRunsItsCourseAndAUseIsPaidOnce) {
    RunSceneLoop();
    EXPECT_EQ(g_log.frames, 2700);
    // 600 - 432 = 168 hit points lost over the whole poison, 28 in 100 of maxHp.
    EXPECT_EQ(g_character->hp, 432);
    EXPECT_EQ(g_character->statusTimers[kStatusPoison], -1);
    EXPECT_EQ(g_log.endEffects, 1);
    EXPECT_EQ(g_log.endSounds, 1);
    EXPECT_GE(g_log.objectIndex, 1);
    EXPECT_EQ(g_log.gearChanges, 1);
    EXPECT_EQ(GearSlots[1], 1 * kChargesPerRecord + 16);
    EXPECT_EQ(session_->player->ownMgCount, 0);
}
