// The bubble companion through the real frame loop: a test scene steps the
// floor's objects on the virtual clock; scripted keys call the bubble, its
// gear screen runs its own frames inside the object update, a frame of the
// open screen is compared with tests/fixtures/characters/bubble_gear_screen.png
// (written anew only on purpose: POMURA_UPDATE_GOLDEN=1), and X closes it.
#include "characters/enemy_spawn.h"
#include "characters/mg_table.h"
#include "characters/player.h"
#include "characters/player_stats.h"
#include "core/bgm.h"
#include "core/frame_timing.h"
#include "core/scene.h"
#include "dungeon/field_view.h"
#include "dungeon/floor_cells.h"
#include "dungeon/session.h"
#include "event/message_window.h"
#include "items/gear_view.h"
#include "items/item_fixture.h"
#include "kit/image_load.h"
#include "kit/input.h"
#include "kit/testing.h"
#include "support/test_enemy.h"
#include "support/ui_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {
constexpr int kLastFrame = 90;

struct Log {
    int frames = 0;
    int visibleAt = -1;       // first frame the bubble left its hidden band
    int openedAtFrame = -1;   // scene frame whose object step opened the screen
    int innerFrames = 0;
    int playFrameInside = -1;
    bool playFrameMoved = false;
    int floorInside = -1;
    int fadeTarget = -1;      // the music master's target while open
    int floorAfter = -1;
    int fadeAfter = -1;
    int opens = 0;             // scene frames whose step opened the screen
    int lastBusy = -1;         // last frame before it in which she could not act
    // The enemy while the screen is up: its behaviour calls and place.
    int behaveInside = -1;
    double enemyXInside = 0.0, enemyYInside = 0.0;
    bool enemyMovedInside = false;
    int behaveBefore = 0;      // calls before the screen opened
    int behaveAfter = 0;       // and after it closed
    int frontAtClose = -2;     // her front gear slot when the screen closed
    int frontAfterClose = -2;  // at the last frame before the later tap
    int mgsAtClose = -1, mgsAfterClose = -1;
    int frontAfterTap = -2;    // after a fresh tap of X, later
    std::vector<uint32_t> picture;
};
Log g_log;
DungeonSession* g_session = nullptr;
int g_bubble = -1;
constexpr int kEnemySlot = 10;
constexpr int kLaterTap = 75;  // a fresh X tap long after the screen closed

int LiveMgs(const DungeonSession& s) {
    int n = 0;
    for (const MgRecord& r : s.mgs) n += r.type != 0;
    return n;
}

std::string GoldenPath() { return std::string(FIXTURE_DIR) + "/characters/bubble_gear_screen.png"; }

class BubbleScene : public Scene {
public:
    bool Start() override { return true; }
    void Step() override {
        DungeonSession* s = g_session;
        const int frame = ++g_log.frames;
        const int before = g_log.innerFrames;
        // The play frame's order: enemies, the heroine, the objects, the clock.
        UpdateAllEnemies(s);
        UpdatePlayerAndDebugKeys(s);
        const int state = s->player->state;  // as the bubble sees her
        if (g_log.openedAtFrame < 0 && (state < -199 || state > 149)) g_log.lastBusy = frame;
        UpdateMgs(s, -1);
        ++PlayFrame;
        if (g_log.visibleAt < 0 && s->mgs[g_bubble].age >= 200) g_log.visibleAt = frame;
        if (g_log.innerFrames > before) {
            ++g_log.opens;
            if (g_log.openedAtFrame < 0) {
                g_log.openedAtFrame = frame;
                g_log.floorAfter = GameFloor;
                g_log.fadeAfter = BgmMasterFade.targetVolume;
                // A heal in front from here: a tap of X would use it.
                GearSlots[0] = 1 * kChargesPerRecord + 28;
                g_log.frontAtClose = GearSlots[0];
                g_log.mgsAtClose = LiveMgs(*s);
            }
        }
        if (g_log.openedAtFrame < 0) g_log.behaveBefore = g_testEnemyKind.behaveCalls;
        if (frame == kLaterTap - 1) {
            g_log.frontAfterClose = GearSlots[0];
            g_log.mgsAfterClose = LiveMgs(*s);
            g_log.behaveAfter = g_testEnemyKind.behaveCalls - g_log.behaveInside;
        }
        if (frame >= kLastFrame) {
            g_log.frontAfterTap = GearSlots[0];
            SceneSelect = -1;
        }
    }
};

void Pump(int) {
    if (GameFloor >= kGearScreenFirst && GameFloor <= kGearScreenLast) {
        const int inner = ++g_log.innerFrames;
        if (g_log.playFrameInside < 0) g_log.playFrameInside = PlayFrame;
        if (PlayFrame != g_log.playFrameInside) g_log.playFrameMoved = true;
        g_log.floorInside = GameFloor;
        g_log.fadeTarget = BgmMasterFade.targetVolume;
        if (const CharState* e = g_session->characters[kEnemySlot]) {
            if (g_log.behaveInside < 0) {
                g_log.behaveInside = g_testEnemyKind.behaveCalls;
                g_log.enemyXInside = e->x;
                g_log.enemyYInside = e->y;
            }
            if (g_testEnemyKind.behaveCalls != g_log.behaveInside || e->x != g_log.enemyXInside ||
                e->y != g_log.enemyYInside)
                g_log.enemyMovedInside = true;
        }
        if (inner == 30) {
            const KitSurface shown = kit::testing::ShownFrame();
            for (int y = 0; y < shown.height; ++y)
                for (int x = 0; x < shown.width; ++x) g_log.picture.push_back(shown.At(x, y) | 0xFF000000u);
            const char* update = std::getenv("POMURA_UPDATE_GOLDEN");
            if (update && std::string(update) == "1") SaveFramePng(GoldenPath().c_str());
        }
        kit::testing::ReleaseAllKeys();
        if (inner == 40) kit::testing::SetKey(KEY_X, true);  // X on the tab selection closes it
        return;
    }
    // The call: X held, then Z pressed.
    const int frame = g_log.frames;
    kit::testing::ReleaseAllKeys();
    if (frame >= 3 && frame < 8) kit::testing::SetKey(KEY_X, true);
    if (frame >= 5 && frame < 8) kit::testing::SetKey(KEY_Z, true);
    if (frame >= kLaterTap && frame < kLaterTap + 3) kit::testing::SetKey(KEY_X, true);
}

class BubbleSceneTest : public UiDrawingTest {
protected:
    void SetUp() override {
        UiDrawingTest::SetUp();
        testing_items::ClearItemState();
        InitFrameTiming();
        InitInput();
        ResetMessageWindow();
        WorkScreen = Solid(640, 480, {20, 40, 90});
        testing_items::PutItem(1, {.id = 100, .divisor = 4, .maxCharges = 28, .name = "回復薬"});
        AddToSlotList(DungeonBag, kBagSize, 1 * kChargesPerRecord + 28, 2);
        PlayerStatBlock.ownerId = -1;
        PlayerStatBlock.radius = 0.15;
        session_ = std::make_unique<DungeonSession>();
        CurrentSession = g_session = session_.get();
        session_->width = session_->height = 30;
        for (int x = 0; x < 30; ++x)
            for (int y = 0; y < 30; ++y) session_->cells[x * kFloorGridSize + y] = kCellRoad;
        FieldCamera.centreX = FieldCamera.centreY = 15.0;
        Player& h = *session_->player;
        h.InitBase();
        h.stats = &PlayerStatBlock;
        h.state = 1;
        h.maxHp = 1000;
        h.hp = 500;
        h.x = h.y = 15.5;
        h.z = 0.75;
        session_->MoveCharacterInCells(&h, 0, 0, 15, 31, true);
        ClearMgTable(session_.get());
        GameFloor = 2;
        PlayFrame = 500;
        BgmMasterFade.targetVolume = 255;
        g_log = Log{};
        g_bubble = SpawnMg(session_.get(), 24920, 0, 1.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0);
        // An enemy that acts every frame it is stepped, three cells away.
        g_testEnemyKind = TestEnemyKind{};
        g_testEnemyKind.firstId = g_testEnemyKind.lastId = 100;
        g_testEnemyKind.behave = [](TestEnemy& e, DungeonSession*) {
            e.facing += 0.01;
            return false;
        };
        SetEnemyDbFactory(TestEnemyFactory);
        int entry = -1;
        SpawnEnemyGroup(session_.get(), -1, 100, 1, 18, 15, 0, nullptr, nullptr, &entry);
        ASSERT_EQ(entry, kEnemySlot);
        kit::testing::SetMessagePumpHook(Pump);
        SetSceneFactory([](int select) -> Scene* { return select == 0 ? new BubbleScene : nullptr; });
    }
    void TearDown() override {
        kit::testing::SetMessagePumpHook(nullptr);
        SetSceneFactory(nullptr);
        SetEnemyDbFactory(nullptr);
        g_testEnemyKind = TestEnemyKind{};
        SceneSelect = 0;
        GameFloor = 0;
        ClearMgTable(session_.get());
        CurrentSession = g_session = nullptr;
        session_.reset();
        ResetMessageWindow();
        testing_items::ClearItemState();
        UiDrawingTest::TearDown();
    }
    std::unique_ptr<DungeonSession> session_;
};

TEST_F(BubbleSceneTest, CalledBubbleOpensTheGearScreenInsideTheObjectStep) {
    RunSceneLoop();
    EXPECT_EQ(SceneSelect, -1);
    ASSERT_GT(g_log.visibleAt, 5) << "hidden until Z while X is held";
    ASSERT_GT(g_log.openedAtFrame, 0);
    // The call's X release punched: it waits out her punch.
    EXPECT_GT(g_log.lastBusy, g_log.visibleAt);
    EXPECT_EQ(g_log.openedAtFrame, std::max(g_log.visibleAt + 16, g_log.lastBusy + 1))
        << "15 arrival frames, then the first wait in which she can act";
    EXPECT_GE(g_log.innerFrames, 40);
    EXPECT_FALSE(g_log.playFrameMoved);
    EXPECT_EQ(g_log.floorInside / 100, kGearScreenFirst / 100);
    EXPECT_EQ(g_log.fadeTarget, 127);
    EXPECT_EQ(g_log.floorAfter, 2);
    EXPECT_EQ(g_log.fadeAfter, 255);
    EXPECT_EQ(g_log.opens, 1) << "the closing X does not call it again";
    // No enemy acts while the screen is up; before and after, it does.
    EXPECT_GT(g_log.behaveBefore, 0);
    EXPECT_GE(g_log.behaveInside, g_log.behaveBefore);
    EXPECT_FALSE(g_log.enemyMovedInside);
    EXPECT_GT(g_log.behaveAfter, 0);
    // The X press that closed it uses nothing afterwards; a fresh tap later does.
    EXPECT_EQ(g_log.frontAfterClose, g_log.frontAtClose);
    EXPECT_EQ(g_log.mgsAfterClose, g_log.mgsAtClose);
    EXPECT_NE(g_log.frontAfterTap, g_log.frontAtClose) << "a tap of X uses her front item";
    // The golden picture of the open screen.
    ASSERT_EQ(g_log.picture.size(), 640u * 480u);
    std::ifstream in(GoldenPath(), std::ios::binary);
    ASSERT_TRUE(in) << "missing " << GoldenPath() << " (write it with POMURA_UPDATE_GOLDEN=1)";
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    kit::DecodedImage golden;
    ASSERT_TRUE(kit::DecodeImage(bytes, golden));
    int differing = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) differing += g_log.picture[y * 640 + x] != (golden.surface.At(x, y) | 0xFF000000u);
    EXPECT_EQ(differing, 0);
}
}  // namespace
