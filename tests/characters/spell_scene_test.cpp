// The heroine's attacks, a scroll and the hyper start through the real scene
// loop on the virtual clock: each frame steps the floor the way the play
// frame does (map effects, the enemies, the heroine, the magic objects, the
// clock; only the map effects and the focused object while an object holds
// the focus) and draws it with DrawField.
#include "characters/enemy.h"
#include "characters/enemy_spawn.h"
#include "characters/mg_table.h"
#include "characters/player.h"
#include "characters/player_stats.h"
#include "characters/weapons.h"
#include "core/frame_timing.h"
#include "core/game_state.h"
#include "event/event_globals.h"
#include "core/graphic_tables.h"
#include "core/input_state.h"
#include "core/random.h"
#include "core/scene.h"
#include "dungeon/field_draw.h"
#include "dungeon/field_view.h"
#include "dungeon/floor_keys.h"
#include "dungeon/map_effect_draw.h"
#include "dungeon/map_effects.h"
#include "dungeon/session.h"
#include "items/equipment.h"
#include "items/item_fixture.h"
#include "items/item_table.h"
#include "kit/draw_target.h"
#include "kit/folders.h"
#include "kit/frame.h"
#include "kit/input.h"
#include "kit/testing.h"
#include "support/golden_frame.h"
#include "support/headless.h"
#include "support/temp_folder.h"
#include "support/test_enemy.h"
#include "town/options.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

namespace {
// The scene factory is handed only a scene number, so the scene reaches the test's session through
// this pointer. SetUp points it at session_, and TearDown clears it before the session is freed.
DungeonSession* g_session = nullptr;
std::function<void(int)> g_before;  // the scene's script, before the frame's step
std::function<void(int)> g_after;   // and after it
// SpellScene::Step compares its frame with this after g_after has run, so a hook can still move
// the end of the run, as the hyper test does.
int g_lastFrame = 0;

// One play frame of the floor.
void PlayStep(DungeonSession* s) {
    // The focus is read once, before anything moves. An object that takes it during UpdateMgs(s,
    // -1) freezes the floor from the next frame on, since the enemies and the heroine have already
    // had their step in this one.
    const int focus = s->focusedMg;
    if (focus > 0 && focus < kMgCount && s->mgs[focus].type != 0) {
        UpdateMapEffects(s);
        UpdateMgs(s, focus);
    } else {
        // An index out of range or a record whose type is back to 0 no longer holds the focus, and
        // the floor resumes in this same frame.
        s->focusedMg = -1;
        UpdateMapEffects(s);
        UpdateAllEnemies(s);
        UpdatePlayerAndDebugKeys(s);
        UpdateMgs(s, -1);
    }
    // The clock moves in frozen frames too, so whatever is timed by PlayFrame goes on counting.
    ++PlayFrame;
}

class SpellScene : public Scene {
public:
    bool Start() override { return true; }
    void Step() override {
        // Frames count from 1, so a hook testing f == 5 acts before the fifth play step.
        const int f = ++frame_;
        if (g_before) g_before(f);
        PlayStep(g_session);
        DrawField(g_session, false);
        if (g_after) g_after(f);
        // MakeScene has no scene for 99, so the loop finds nothing more to run.
        if (f >= g_lastFrame) SceneSelect = 99;
    }

private:
    int frame_ = 0;
};

Scene* MakeScene(int select) { return select == 0 ? new SpellScene : nullptr; }

class SpellSceneTest : public HeadlessKitTest {
protected:
    void SetUp() override {
        HeadlessKitTest::SetUp();
        GameInput = InputState{};
        ButtonHoldCounters = HoldCounters{};
        InitInput();
        kit::SetGameFolder(GAMEDATA_DIR);
        testing_items::ClearItemState();
        ASSERT_TRUE(LoadItemTable());
        // The fixed seed must be in place before SeedRandom draws on it; otherwise the frame
        // numbers and the golden picture could differ between runs.
        SetFixedRandomSeed(7);
        SeedRandom();
        GameRank = 2;
        PlayFrame = 0;
        SceneFrameCount = 0;
        DungeonFrameCounter = 200;
        GameFloor = 2;
        FloorReached = 2;
        ScreenShakeX = ScreenShakeY = ShakeRequestX = ShakeRequestY = 0;
        FieldFadeLevel = 255;
        FrameTiming = FrameTimingRecord{};
        EffectsReduced = 0;
        PlayerStatBlock.ownerId = -1;
        PlayerStatBlock.MagicWaitBonus = 0;
        session_ = std::make_unique<DungeonSession>();
        CurrentSession = g_session = session_.get();
        session_->width = session_->height = 30;
        // Cells are stored by column with a stride of kFloorGridSize, not of the floor's width:
        // cell (2, 3) is at 2 * kFloorGridSize + 3.
        for (int x = 0; x < 30; ++x)
            for (int y = 0; y < 30; ++y) session_->cells[x * kFloorGridSize + y] = 101;
        FieldCamera.centreX = FieldCamera.centreY = 12.5;
        g_testEnemyKind = TestEnemyKind{};
        // Enemy 101, which Enemies spawns, lies in this id range and so becomes a test enemy with
        // counted behave calls.
        g_testEnemyKind.firstId = 100;
        g_testEnemyKind.lastId = 119;
        SetEnemyDbFactory(TestEnemyFactory);
        SetSceneFactory(MakeScene);
        g_before = g_after = nullptr;
    }
    void TearDown() override {
        kit::testing::SetKey(KEY_Z, false);
        kit::testing::SetKey(KEY_X, false);
        SetSceneFactory(nullptr);
        SetEnemyDbFactory(nullptr);
        g_before = g_after = nullptr;
        // The globals let go of the session before it is destroyed, so neither is left pointing at
        // freed memory.
        CurrentSession = g_session = nullptr;
        session_.reset();
        g_testEnemyKind = TestEnemyKind{};
        ClearFixedRandomSeed();
        testing_items::ClearItemState();
        SceneSelect = 0;
        NOWCHARACTER = MORINE;
        GameFloor = 0;
        HeadlessKitTest::TearDown();
    }
    // The heroine `who` at (x, y) with `item` (full charges) in front.
    void Heroine(int who, int item, int charges) {
        NOWCHARACTER = static_cast<int8_t>(who);
        // A gear slot holds the item's handle and its charges as one sum, so 8 charges are stored
        // as handle + 8.
        GearSlots[0] = FindItemHandleById(ItemTable, item) + charges;
        Player& h = *session_->player;
        h.x = 12.5;
        h.y = 12.5;
        ResetPlayerForFloor(session_.get());
        // Set after the reset so that it cannot change them. Both tests place their enemies on the
        // larger x side, which is where angle 0 faces.
        h.MoveAngle = h.BodyFacing = h.facing = 0.0;
        h.VoiceTimer = -1;  // no idle voice pose: the frame does not hang on earlier floors
    }
    // Test-kind enemies of the sample file 00101 (slots 10, 11, …) placed at the points.
    std::vector<Enemy*> Enemies(const std::vector<std::pair<double, double>>& at) {
        std::vector<Enemy*> out;
        // The group appears at (20, 20) and is then moved point by point. Fewer enemies than asked
        // for give a shorter list, so callers check its size before indexing.
        const int made = SpawnEnemyGroup(session_.get(), -1, 101, static_cast<int>(at.size()), 20, 20, 0, nullptr,
                                         nullptr, nullptr);
        for (int i = 0; i < made; ++i) {
            auto* e = dynamic_cast<Enemy*>(session_->characters[10 + i]);
            if (!e) continue;
            e->SetPosition(session_.get(), at[i].first, at[i].second, 0.0, false);
            // Far more than the tests' hits take off, so no enemy dies midway.
            e->hp = e->maxHp = 100000;
            out.push_back(e);
        }
        return out;
    }
    std::unique_ptr<DungeonSession> session_;
};

TEST_F(SpellSceneTest, ScrollFireballAndTheHyperStartFreezeTheFloor) {
    // The cut-in picture is drawn and compared only where the placeholder graphics are installed.
    // Elsewhere shot stays empty and the frame counts alone are tested.
    const bool placeholders = std::filesystem::exists(std::string(GAMEDATA_DIR) + "/graphic/.placeholders");
    if (placeholders) {
        ASSERT_TRUE(LoadUiGraphics(nullptr));
        ASSERT_TRUE(LoadEffectGraphics(1));
        LoadMapChipSet("fieldtest", nullptr);
    }
    Heroine(KEIRA, 2000, 8);
    const std::vector<Enemy*> one = Enemies({{17.5, 12.5}});
    ASSERT_EQ(one.size(), 1u);
    Enemy* a = one[0];
    Player& h = *session_->player;
    // -1 means not seen yet; each is filled once, by the first frame that shows the event.
    int scroll = -1, releasedAge = -1, orb = -1, startAt = -1, hyperAt = -1;
    double frozenX = 0.0;
    int enemyCalls = 0, frozenMoves = 0;
    TempFolder folder;
    std::string shot;
    g_lastFrame = 200;
    g_before = [&](int f) {
        if (f == 5) kit::testing::SetKey(KEY_X, true);
        if (f == 8) kit::testing::SetKey(KEY_X, false);
        if (f == 45) {
            h.SetPosition(session_.get(), 12.5, 12.5, kPlayerStandingZ, false);
            orb = SpawnMg(session_.get(), 20000, a->id, 0.0, 12.5, 12.5, h.z, 12.5, 12.5, h.z);
        }
        // Taken afresh before each frozen step, so the after hook compares one frame with itself
        // and a single moving frame is counted.
        if (startAt > 0 && f <= startAt + 48) {
            enemyCalls = g_testEnemyKind.behaveCalls;
            frozenX = h.x;
        }
    };
    g_after = [&](int f) {
        if (scroll < 0) {
            for (int i = 1; i < kMgCount; ++i)
                if (session_->mgs[i].type == 2000) scroll = i;
        } else if (releasedAge < 0 && session_->mgs[scroll].type == 2000) {
            // The step has already raised the scroll's age when this hook runs, so one is taken
            // off to get the age at which the 4000 record was released.
            for (const MgRecord& r : session_->mgs)
                if (r.type == 4000) releasedAge = session_->mgs[scroll].age - 1;
        }
        if (startAt < 0 && session_->focusedMg > 0) startAt = f;
        if (startAt > 0 && f > startAt && f <= startAt + 48) {
            frozenMoves += g_testEnemyKind.behaveCalls != enemyCalls || h.x != frozenX ? 1 : 0;
        }
        // Ends the run two frames after hyper starts instead of at frame 200.
        if (hyperAt < 0 && h.hyper) {
            hyperAt = f;
            g_lastFrame = f + 2;
        }
        if (startAt > 0 && f == startAt + 14 && placeholders) {
            ClearDrawTarget();
            DrawField(session_.get(), false);
            shot = (folder.path() / "hyper_cutin.png").string();
            SaveFramePng(shot.c_str());
        }
    };
    RunSceneLoop();
    ASSERT_GT(scroll, 0);
    EXPECT_EQ(releasedAge, 22);
    ASSERT_GT(startAt, 0);
    EXPECT_EQ(frozenMoves, 0);
    // The focus is seen at the end of frame startAt, frames startAt + 1 to startAt + 48 stand
    // still, and hyper begins in the one after.
    EXPECT_EQ(hyperAt, startAt + 49);
    if (!shot.empty()) ExpectGoldenFrame(shot, "characters/hyper_cutin");
    h.EndHyperMode();
}

TEST_F(SpellSceneTest, DaggerComboAgainstTwoEnemies) {
    Heroine(MORINE, 3101, 30);
    const std::vector<Enemy*> two = Enemies({{13.2, 12.5}, {13.3, 12.9}});
    ASSERT_EQ(two.size(), 2u);
    Enemy* a = two[0];
    Enemy* b = two[1];
    Player& h = *session_->player;
    std::vector<int> states;
    std::vector<int> strokeHits(3, 0);
    int pressedFor = 0, tapAt = -1;
    int hpA = a->hp, hpB = b->hp;
    g_lastFrame = 160;
    g_before = [&](int f) {
        // Each step from a tap of the item key (its release attacks): the
        // first at once, the next ones in the second half of a step, where
        // the tap waits until her pose has run out.
        if (f == 5) kit::testing::SetKey(KEY_X, true);
        if (f == 7) kit::testing::SetKey(KEY_X, false);
        // pressedFor allows one tap per state, though the state lasts many frames. With the tap at
        // frame 5 that makes three taps, one for each step of the combo; 165 gets none, so the
        // combo ends there.
        if ((h.state == 161 || h.state == 163) && pressedFor != h.state) {
            pressedFor = h.state;
            tapAt = f;
            kit::testing::SetKey(KEY_X, true);
        }
        if (tapAt > 0 && f == tapAt + 2) kit::testing::SetKey(KEY_X, false);
        // Health before the step, for the after hook to tell whether this very frame did damage.
        hpA = a->hp;
        hpB = b->hp;
        // Cleared each frame so that an earlier hit cannot shield the enemies from the next
        // stroke.
        a->invulnerable = b->invulnerable = 0;
    };
    g_after = [&](int) {
        // Notes changes of state only, so a pose held for many frames appears once and a skipped
        // or repeated one breaks the expected list.
        if (h.state >= 160 && h.state <= 165 && (states.empty() || states.back() != h.state)) states.push_back(h.state);
        if (a->hp < hpA || b->hp < hpB) {
            for (const MgRecord& r : session_->mgs) {
                // The hundred-thousands digits give the combo step: type 2100000 gives 21 % 3 = 0,
                // 2200000 gives 1 and 2300000 gives 2. Records with negative power are left out.
                if (r.type >= 2000000 && r.type <= 2999999 && r.power >= 0.0) ++strokeHits[(r.type / 100000) % 3];
            }
        }
    };
    RunSceneLoop();
    EXPECT_EQ(states, (std::vector<int>{160, 161, 162, 163, 164, 165}));
    for (int step = 0; step < 3; ++step) EXPECT_GT(strokeHits[step], 0) << step;
}
}  // namespace
