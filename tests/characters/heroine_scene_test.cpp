// Heroine 1 through the real scene loop on a fixture floor with the
// generated pictures: scripted keys on the virtual clock, then each frame her
// update, the magic objects, the field and the HUD. She takes a coin, presses
// a switch, fires a scroll, is flung by a stand-in's blow, lands and stands.
// Three frames are compared with PNGs in tests/fixtures/characters (written
// anew only with POMURA_UPDATE_GOLDEN=1, on purpose). Skipped while the
// placeholders are not generated.
#include "characters/char_state.h"
#include "characters/mg_contact.h"
#include "characters/mg_table.h"
#include "characters/player.h"
#include "characters/player_hud.h"
#include "characters/player_stats.h"
#include "core/angle.h"
#include "core/game_state.h"
#include "core/graphic_tables.h"
#include "core/input_state.h"
#include "core/player_sprites.h"
#include "core/random.h"
#include "core/scene.h"
#include "dungeon/field_draw.h"
#include "dungeon/field_view.h"
#include "dungeon/floor_keys.h"
#include "dungeon/session.h"
#include "event/event_globals.h"
#include "items/equipment.h"
#include "items/item_fixture.h"
#include "kit/draw_state.h"
#include "kit/draw_target.h"
#include "kit/folders.h"
#include "kit/frame.h"
#include "kit/input.h"
#include "kit/testing.h"
#include "support/golden_frame.h"
#include "support/headless.h"
#include "support/test_character.h"
#include "town/options.h"
#include "town/play_records.h"
#include "town/system_menu.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace {
// The floor is a square of this side; SetUp fills its outermost ring with code 0 and all the cells
// inside it with 101.
constexpr int kFloorSize = 30;
// She walks right along the row of cells y 10 from x 12.5, so she crosses the coin's cell at x 14.
// The switch lies one row to the side, at y 9, and the walk ends in its column.
constexpr int kCoinX = 14, kSwitchX = 16, kSwitchY = 9, kRow = 10;
constexpr double kEnemyX = 17.6;
constexpr int kCaptureWalking = 12;
constexpr int kFlightFrames = 6;     // the in-flight capture after the blow
constexpr int kStandingFrames = 20;  // the standing capture after she stands

// The phases run in this order. Script leads from Walk to HoldX, Step goes on to Blow and then
// Down, Watch sets Standing and Capture sets Done. A change of one step's timing therefore delays
// all that follow it.
enum class Phase { Walk, Settle, PressZ, HoldX, Blow, Down, Standing, Done };

// Filled while the loop runs and read by the test once it has ended. Scene frames count from 1, so
// a frame field that is still 0 means the moment has not come.
struct SceneLog {
    int frames = 0;
    int moneyBefore = 0, moneyAfterWalk = 0;
    int switchCode = 0, useCodeAtZ = 0;
    int fullnessBefore = 0, fullnessAfter = 0, scrollType = 0, holdAtRelease = 0;
    int stateAfterBlow = 0, blowFrame = 0, landingFrame = 0, standingFrame = 0;
    int getUpFrame = 0;
    // Starts high so that the running minimum takes over from the first lower height seen in
    // flight.
    double lowestZ = 10.0;
    bool targetAtCapture = false;
    // Indexed by slot: 0 walking, 1 in flight, 2 standing. An empty path means that the frame was
    // never reached.
    std::string captures[3];
};
SceneLog g_log;
// The scene factory gets nothing but a number, so the scene reaches the fixture's objects through
// these globals. They do not own anything: session_ holds the session.
DungeonSession* g_session = nullptr;
TestCharacter* g_enemy = nullptr;
std::string g_folder;

// The stand-in's blow: 10 damage with a little lift around it.
void EnemyBlow(DungeonSession* s) {
    const int mg = SpawnMg(s, 10001, g_enemy->id, 1.0, g_enemy->x, g_enemy->y, 0.75, 0, 0, 0);
    HitCharactersInArea(s, mg, -1, false, 10, 0, 20, nullptr, -65535, g_enemy->x, g_enemy->y, 0.75, 1.0, 2.0, -100.0,
                        0.0, 0.1, -100.0, 0.1);
    RemoveMg(s, mg);
}

// Gives the first used record in table order; type 0 marks a free one, so 0 comes back when the
// table is empty.
int LiveMgType(DungeonSession* s) {
    for (const MgRecord& r : s->mgs)
        if (r.type != 0) return r.type;
    return 0;
}

class HeroineScene : public Scene {
public:
    bool Start() override {
        DungeonFrameCounter = 200;  // well into the floor: the HUD is settled
        // Stays down until the Walk phase of Script releases it.
        kit::testing::SetKey(KEY_RIGHT, true);
        return true;
    }
    // The order matters: Script places her and moves the keys, then she is updated, then the
    // objects, then the blow falls, and only after the field and the HUD are drawn may Capture
    // save the picture. The two counters advance last, so all of one frame sees the same values.
    void Step() override {
        DungeonSession* s = g_session;
        Player& h = *s->player;
        const int f = ++g_log.frames;
        Script(s, h, f);
        const bool blow = phase_ == Phase::Blow;
        // A negative count marks the release and holds the length of the hold. This has to run
        // before her update, which spends the fullness that Release notes as the value before.
        if (phase_ == Phase::HoldX && ButtonHoldCounters.X < 0) Release(s, h, f);
        UpdatePlayerAndDebugKeys(s);
        // The same release, seen after her update: the fullness is already paid and the scroll's
        // object exists. It is read before UpdateMgs gets to step that object.
        if (phase_ == Phase::HoldX && (GameInput.ButtonsPrevious & BTN_X) && !(GameInput.ButtonsNow & BTN_X)) {
            g_log.fullnessAfter = h.Fullness;
            g_log.scrollType = LiveMgType(s);
            phase_ = Phase::Blow;
        }
        UpdateMgs(s, -1);
        if (blow) {
            EnemyBlow(s);
            g_log.stateAfterBlow = h.state;
            g_log.blowFrame = f;
            phase_ = Phase::Down;
        }
        // Runs on the blow's own frame too, because the phase has just become Down.
        if (phase_ == Phase::Down) Watch(h, f);
        ClearDrawTarget();
        DrawField(s, false);
        DrawPlayHud(&h, s);
        Capture(h, f);
        ++PlayFrame;
        ++DungeonFrameCounter;
        // The limit of 600 frames ends the loop even if the script gets stuck; the captures that
        // are then missing fail the test. MakeScene has no scene for 99.
        if (phase_ == Phase::Done || f >= 600) SceneSelect = 99;
    }

private:
    // The keys of this frame (the loop reads them into the buttons at its end).
    void Script(DungeonSession* s, Player& h, int f) {
        // Each wait counts from mark_, the frame on which the phase began. If the walk ends on
        // frame 40, Z goes down on 50 and up on 51, the switch is read on 53, and X goes down on
        // 60 and up on 65.
        switch (phase_) {
        case Phase::Walk:
            // At x 16.3 she is inside cell 16, the switch's column, with the switch in the next
            // cell at y 9.
            if (h.x >= kSwitchX + 0.3) {
                kit::testing::SetKey(KEY_RIGHT, false);
                g_log.moneyAfterWalk = DungeonMoney;
                phase_ = Phase::Settle;
                mark_ = f;
            }
            break;
        case Phase::Settle:
            if (f == mark_ + 10) {
                g_log.useCodeAtZ = h.useCode;
                kit::testing::SetKey(KEY_Z, true);
                phase_ = Phase::PressZ;
                mark_ = f;
            }
            break;
        case Phase::PressZ:
            if (f == mark_ + 1) kit::testing::SetKey(KEY_Z, false);
            // The cell index steps by kFloorGridSize for each x, not by the smaller kFloorSize of
            // this fixture.
            if (f == mark_ + 3) g_log.switchCode = s->cells[kSwitchX * kFloorGridSize + kSwitchY];
            if (f == mark_ + 10) {
                kit::testing::SetKey(KEY_X, true);
                phase_ = Phase::HoldX;
                mark_ = f;
            }
            break;
        case Phase::HoldX:
            if (f == mark_ + 5) kit::testing::SetKey(KEY_X, false);
            break;
        case Phase::Blow:
            // Beside the stand-in, at 100 HP.
            h.Speed = 0.0;
            h.SetPosition(s, kEnemyX - 0.57, kRow + 0.5, 0.75, false);
            h.hp = 100;
            h.invulnerable = 0;
            break;
        default:
            break;
        }
    }
    void Release(DungeonSession*, Player& h, int) {
        g_log.fullnessBefore = h.Fullness;
        g_log.holdAtRelease = ButtonHoldCounters.X;
    }
    // Each moment is kept once, at its first frame, because the fields are written only while they
    // are 0.
    void Watch(const Player& h, int f) {
        if (h.state == -210) g_log.lowestZ = std::min(g_log.lowestZ, h.z);
        if (!g_log.landingFrame && h.state == -210 && h.StepTimer == 1) g_log.landingFrame = f;
        // The mask drops the low 12 bits, so any code from 0x27000 to 0x27FFF counts as the get-up
        // pose; 0x27012, for example, becomes 0x27000.
        if (!g_log.getUpFrame && (h.actionCode & ~0xFFF) == 0x27000) g_log.getUpFrame = f;
        if (!g_log.standingFrame && h.state == 1) {
            g_log.standingFrame = f;
            phase_ = Phase::Standing;
        }
    }
    void Capture(const Player& h, int f) {
        // The tests for a non-zero frame are needed: with blowFrame still 0, frame 6 would pass
        // for the flight picture, and with standingFrame still 0, frame 20 for the standing one. A
        // blow on frame 80 gives the flight picture on frame 86.
        int slot = -1;
        if (f == kCaptureWalking) slot = 0;
        else if (g_log.blowFrame && f == g_log.blowFrame + kFlightFrames) slot = 1;
        else if (g_log.standingFrame && f == g_log.standingFrame + kStandingFrames) slot = 2;
        if (slot < 0) return;
        g_log.captures[slot] = g_folder + "/heroine_" + std::to_string(slot) + ".png";
        SaveFramePng(g_log.captures[slot].c_str());
        // The standing picture is the last one, so taking it ends the scene.
        if (slot == 2) {
            g_log.targetAtCapture = h.target != nullptr;
            phase_ = Phase::Done;
        }
    }

    Phase phase_ = Phase::Walk;
    int mark_ = 0;
};

// Returns null for every number but 0, which is how the scene's final SceneSelect finds nothing
// more to run.
Scene* MakeScene(int select) { return select == 0 ? new HeroineScene : nullptr; }

class HeroineSceneTest : public HeadlessKitTest {
protected:
    void SetUp() override {
        HeadlessKitTest::SetUp();
        // TearDown runs after a skip as well. The session does not exist yet at this point, and
        // resetting the empty pointer there does nothing.
        if (!std::filesystem::exists(std::string(GAMEDATA_DIR) + "/graphic/.placeholders"))
            GTEST_SKIP() << "placeholders not generated";
        kit::SetGameFolder(GAMEDATA_DIR);
        InitInput();
        testing_items::ClearItemState();
        BuildSinCosTable();
        MakeStandardColours();
        // The pictures are compared with stored ones, so the random draws must be the same on each
        // run.
        SetFixedRandomSeed(3);
        SeedRandom();
        GameRank = 2;
        GameArea = 1;
        GameFloor = 2;
        PlayFrame = 0;
        SceneFrameCount = 0;
        FieldFadeLevel = 255;
        FieldHidden = 0;
        SystemMenuOpen = 0;
        MiniMapMode = 0;
        LockOnShiftOnly = 0;
        NOWCHARACTER = KEIRA;
        DungeonMoney = 20;
        EventFileName[0] = '\0';
        PlayerStatBlock.ownerId = -1;
        ASSERT_TRUE(LoadUiGraphics(nullptr));
        ASSERT_TRUE(LoadEffectGraphics(KEIRA));
        LoadPlayerSprites(KEIRA, true, nullptr);
        session_ = std::make_unique<DungeonSession>();
        DungeonSession& s = *session_;
        CurrentSession = g_session = &s;
        LoadMapChipSet("fieldtest", nullptr);
        s.width = s.height = kFloorSize;
        s.wall_height = 1.0;
        s.sightRanges[3] = 6;
        s.floorNameFont = -1;
        s.switchLock = 0;
        for (int x = 0; x < kFloorSize; ++x) {
            for (int y = 0; y < kFloorSize; ++y) {
                const bool edge = x == 0 || y == 0 || x == kFloorSize - 1 || y == kFloorSize - 1;
                s.cells[x * kFloorGridSize + y] = edge ? 0 : 101;
            }
        }
        // Placed after the loop, which would otherwise overwrite the switch with 101. The test
        // expects the code to go from 50 to 51.
        s.cells[kSwitchX * kFloorGridSize + kSwitchY] = 50;
        s.floorObjects[kCoinX * kFloorGridSize + kRow] = 110;
        // Her front slot is what X uses; 2000 is the type the test later expects of the object
        // that the release creates.
        GearSlots[0] = testing_items::PutItem(1, {.id = 2000, .maxCharges = 5, .name = "scroll"}) + 3;
        Player& h = *s.player;
        h.x = 12.5;
        h.y = kRow + 0.5;
        ResetPlayerForFloor(&s);
        // Set after the reset, so that the scene surely starts from 800.
        h.Fullness = 800;
        stats_.ownerId = 100;
        g_enemy = new TestCharacter;
        // The id equals the slot in characters that it is stored in below, and EnemyBlow names it
        // as the owner of the blow.
        g_enemy->id = 10;
        g_enemy->stats = &stats_;
        g_enemy->InitBase();
        g_enemy->hp = g_enemy->maxHp = 100000;
        g_enemy->x = kEnemyX;
        g_enemy->y = kRow + 0.5;
        s.characters[10] = g_enemy;
        // The x argument is a whole cell, 17 for 17.6, while y counts in half cells: 10.5 gives 2
        // × 10 + 1 = 21.
        s.MoveCharacterInCells(g_enemy, 0, 0, static_cast<int>(kEnemyX), 2 * kRow + 1, true);
        g_log = SceneLog{};
        g_log.moneyBefore = DungeonMoney;
        g_folder = folder_.str();
        SetDrawTargetScreen(-2);
        SetBlendMode(0, 255);
        SetDrawTint(255, 255, 255);
        SetSceneFactory(MakeScene);
    }
    void TearDown() override {
        SetSceneFactory(nullptr);
        CurrentSession = g_session = nullptr;
        g_enemy = nullptr;
        session_.reset();
        ReleaseAllResources();
        ClearFixedRandomSeed();
        testing_items::ClearItemState();
        SceneSelect = 0;
        GameFloor = 0;
        NOWCHARACTER = MORINE;
        HeadlessKitTest::TearDown();
    }

    std::unique_ptr<DungeonSession> session_;
    CharStateDB stats_;
};
}  // namespace

TEST_F(HeroineSceneTest, CoinSwitchScrollBlowLandingAndStanding) {
    RunSceneLoop();
    EXPECT_EQ(g_log.moneyAfterWalk, g_log.moneyBefore + 1);
    EXPECT_EQ(g_log.useCodeAtZ, 1050);
    EXPECT_EQ(g_log.switchCode, 51);
    // X is held for five frames, and the count reads its length as a negative number on release.
    EXPECT_EQ(g_log.holdAtRelease, -5);
    EXPECT_EQ(g_log.scrollType, 2000);
    EXPECT_EQ(g_log.fullnessAfter, g_log.fullnessBefore - 10);
    EXPECT_EQ(g_log.stateAfterBlow, -210);
    // Stops the test if she never landed, since the differences below would mean nothing with a
    // landing frame of 0.
    ASSERT_GT(g_log.landingFrame, g_log.blowFrame);
    EXPECT_GE(g_log.lowestZ, 0.75);  // never below the floor
    // She lies from the landing frame (the first of 103) and stands on the
    // 103rd: the get-up pose shows on the 88th.
    EXPECT_EQ(g_log.getUpFrame - g_log.landingFrame + 1, 88);
    // Both ends are counted: landing on frame 100 means the get-up pose on 187 and standing on
    // 202, and 202 - 100 + 1 = 103.
    EXPECT_EQ(g_log.standingFrame - g_log.landingFrame + 1, 103);
    EXPECT_TRUE(g_log.targetAtCapture);
    // A frame that was never reached is reported here, before an empty path goes to the picture
    // comparison.
    for (const std::string& c : g_log.captures) ASSERT_FALSE(c.empty());
    ExpectGoldenFrame(g_log.captures[0], "characters/heroine_walking");
    ExpectGoldenFrame(g_log.captures[1], "characters/heroine_flight");
    ExpectGoldenFrame(g_log.captures[2], "characters/heroine_standing");
}
