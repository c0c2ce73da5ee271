// The heroine through the real scene loop: scripted keys on the virtual
// clock (the loop's end of frame reads them into the buttons), her frame
// from UpdatePlayerAndDebugKeys, and a stand-in enemy's blows through
// HitCharactersInArea.
#include "characters/char_state.h"
#include "characters/mg_contact.h"
#include "characters/mg_table.h"
#include "characters/player.h"
#include "characters/player_stats.h"
#include "core/game_state.h"
#include "core/input_state.h"
#include "core/random.h"
#include "core/scene.h"
#include "core/sound_names.h"
#include "core/sound_objects.h"
#include "dungeon/field_view.h"
#include "dungeon/session.h"
#include "items/equipment.h"
#include "items/item_fixture.h"
#include "kit/input.h"
#include "kit/testing.h"
#include "support/headless.h"
#include "support/test_character.h"
#include "town/options.h"

#include <gtest/gtest.h>

#include <memory>

namespace {
constexpr int kWallX = 20;
// From 12.5 to 19.77 she has 7.27 cells to go. At a top speed of 0.087 that is about 84 frames
// plus the run-up, so by frame 140 she stands at the wall, and the first blow is still ahead.
constexpr int kReleaseFrame = 140;
constexpr int kBlowFrames[3] = {150, 200, 250};

struct SceneLog {
    int frames = 0;
    int lockOnRequests = 0;
    double xAtRelease = 0.0;
    const CharState* target = nullptr;
    int stateAfter[3] = {};
    int hitsSounds[3] = {};
    int hitlSounds[3] = {};
    int hpBefore[3] = {};
    int hpAfter[3] = {};
};
SceneLog g_log;
DungeonSession* g_session = nullptr;
TestCharacter* g_enemy = nullptr;

// The stand-in's blow: 10 damage of impact 0 around it.
void EnemyBlow(DungeonSession* s) {
    // The mg serves only as the source of this one hit, and its index is good until RemoveMg
    // below.
    const int mg = SpawnMg(s, 10001, g_enemy->id, 1.0, g_enemy->x, g_enemy->y, 0.75, 0, 0, 0);
    HitCharactersInArea(s, mg, -1, false, 10, 0, 20, nullptr, -65535, g_enemy->x, g_enemy->y, 0.75, 1.0, 2.0, -100.0,
                        0.0, 0.1, -100.0, 0.0);
    RemoveMg(s, mg);
}

class HeroineScene : public Scene {
public:
    bool Start() override {
        kit::testing::SetKey(KEY_RIGHT, true);
        return true;
    }
    void Step() override {
        DungeonSession* s = g_session;
        Player& h = *s->player;
        const int f = ++g_log.frames;
        // Position and target are read before this frame's update, so they show her after 139
        // updates with the key down.
        if (f == kReleaseFrame) {
            kit::testing::SetKey(KEY_RIGHT, false);
            g_log.xAtRelease = h.x;
            g_log.target = h.target;
        }
        // Staging comes before the update and the blow after it, so each blow meets her in a known
        // state whatever the one before did to her.
        for (int i = 0; i < 3; ++i) {
            if (f != kBlowFrames[i]) continue;
            // Back beside the stand-in after the last knockback.
            h.state = 1;
            h.Speed = 0.0;
            h.SetPosition(s, kWallX - 0.23, 10.5, 0.75, false);
            // The blow is the same each time, and these values decide its effect: at 800 hp state
            // -200 and the sound hits, at 100 hp state -210 and hitl. The third finds her
            // invulnerable, with a value that must last through the update that runs first.
            h.hp = i == 1 ? 100 : 800;
            h.invulnerable = i == 2 ? 50 : 0;
        }
        UpdatePlayerAndDebugKeys(s);
        // The counts are added up over all frames before the release, and the sum must be 1. This
        // relies on requestCount starting afresh each frame; a count left standing would be added
        // again and again.
        if (f < kReleaseFrame) g_log.lockOnRequests += SoundEffectNamed("lockon")->requestCount;
        for (int i = 0; i < 3; ++i) {
            if (f != kBlowFrames[i]) continue;
            // Read after the update, so that only the blow can make the difference to hpAfter.
            g_log.hpBefore[i] = h.hp;
            EnemyBlow(s);
            g_log.stateAfter[i] = h.state;
            g_log.hitsSounds[i] = SoundEffectNamed("hits")->requestCount;
            g_log.hitlSounds[i] = SoundEffectNamed("hitl")->requestCount;
            g_log.hpAfter[i] = h.hp;
        }
        // Advanced last, so the update and the blow of one frame see the same PlayFrame.
        ++PlayFrame;
        // MakeScene has no scene for 99, and the loop must end right here: the test expects
        // exactly 260 frames.
        if (f >= 260) SceneSelect = 99;
    }
};

Scene* MakeScene(int select) { return select == 0 ? new HeroineScene : nullptr; }

class PlayerSceneTest : public HeadlessKitTest {
protected:
    void SetUp() override {
        HeadlessKitTest::SetUp();
        InitInput();
        testing_items::ClearItemState();
        // The fixed seed has to be in place before SeedRandom runs, so that each run draws the
        // same numbers.
        SetFixedRandomSeed(3);
        SeedRandom();
        GameRank = 2;
        SeVolume = 128;
        LockOnShiftOnly = 0;
        NOWCHARACTER = KEIRA;
        GameFloor = 2;
        PlayerStatBlock.ownerId = -1;
        session_ = std::make_unique<DungeonSession>();
        CurrentSession = g_session = session_.get();
        session_->width = session_->height = 30;
        session_->sightRanges[3] = 6;
        for (int x = 0; x < 30; ++x) {
            // Column 20 is a wall over its whole height and all other cells are open floor. The
            // index is x * kFloorGridSize + y, not x times the session's width.
            for (int y = 0; y < 30; ++y) session_->cells[x * kFloorGridSize + y] = x == kWallX ? 0 : 101;
        }
        // Without a usable item she takes no target, so her first gear slot is filled before the
        // floor entry.
        GearSlots[0] = testing_items::PutItem(1, {.id = 2000, .name = "scroll"});
        Player& h = *session_->player;
        h.x = 12.5;
        h.y = 10.5;
        ResetPlayerForFloor(session_.get());
        stats_.ownerId = 100;
        g_enemy = new TestCharacter;
        g_enemy->id = 10;
        g_enemy->stats = &stats_;
        g_enemy->InitBase();
        g_enemy->hp = g_enemy->maxHp = 100;
        g_enemy->x = 19.2;
        g_enemy->y = 10.5;
        session_->characters[10] = g_enemy;
        session_->MoveCharacterInCells(g_enemy, 0, 0, 19, 21, true);
        g_log = SceneLog{};
        SetSceneFactory(MakeScene);
    }
    void TearDown() override {
        SetSceneFactory(nullptr);
        // Cleared before the session is freed, so that neither global is left pointing at it.
        CurrentSession = g_session = nullptr;
        g_enemy = nullptr;
        session_.reset();
        ClearFixedRandomSeed();
        testing_items::ClearItemState();
        SceneSelect = 0;
        GameFloor = 0;
        HeadlessKitTest::TearDown();
    }

    std::unique_ptr<DungeonSession> session_;
    CharStateDB stats_;
};
}  // namespace

TEST_F(PlayerSceneTest, SheWalksLocksOnAndTakesBlows) {
    RunSceneLoop();
    EXPECT_EQ(g_log.frames, 260);
    EXPECT_NEAR(g_log.xAtRelease, kWallX - 0.23, 1e-9);  // stopped at the wall
    EXPECT_EQ(g_log.target, g_enemy);
    EXPECT_EQ(g_log.lockOnRequests, 1);
    EXPECT_EQ(g_log.stateAfter[0], -200);
    EXPECT_EQ(g_log.hitsSounds[0], 1);
    EXPECT_LT(g_log.hpAfter[0], g_log.hpBefore[0]);
    EXPECT_EQ(g_log.stateAfter[1], -210);
    EXPECT_EQ(g_log.hitlSounds[1], 1);
    EXPECT_EQ(g_log.hpAfter[2], g_log.hpBefore[2]);  // invulnerable: nothing taken
}
