// The bubble companion through the real frame loop: a test scene steps the
// floor's objects on the virtual clock; scripted keys call the bubble, its
// gear screen runs its own frames inside the object update, a frame of the
// open screen is compared with tests/fixtures/characters/bubble_gear_screen.png
// (written anew only on purpose: POMURA_UPDATE_GOLDEN=1), and X closes it.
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
#include "support/ui_fixture.h"

#include <gtest/gtest.h>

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
    std::vector<uint32_t> picture;
};
Log g_log;
DungeonSession* g_session = nullptr;
int g_bubble = -1;

std::string GoldenPath() { return std::string(FIXTURE_DIR) + "/characters/bubble_gear_screen.png"; }

class BubbleScene : public Scene {
public:
    bool Start() override { return true; }
    void Step() override {
        DungeonSession* s = g_session;
        const int frame = ++g_log.frames;
        const int before = g_log.innerFrames;
        UpdateMgs(s, -1);
        ++PlayFrame;
        if (g_log.visibleAt < 0 && s->mgs[g_bubble].age >= 200) g_log.visibleAt = frame;
        if (g_log.innerFrames > before && g_log.openedAtFrame < 0) {
            g_log.openedAtFrame = frame;
            g_log.floorAfter = GameFloor;
            g_log.fadeAfter = BgmMasterFade.targetVolume;
        }
        if (frame >= kLastFrame) SceneSelect = -1;
    }
};

void Pump(int) {
    if (GameFloor >= kGearScreenFirst && GameFloor <= kGearScreenLast) {
        const int inner = ++g_log.innerFrames;
        if (g_log.playFrameInside < 0) g_log.playFrameInside = PlayFrame;
        if (PlayFrame != g_log.playFrameInside) g_log.playFrameMoved = true;
        g_log.floorInside = GameFloor;
        g_log.fadeTarget = BgmMasterFade.targetVolume;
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
        h.hp = h.maxHp = 1000;
        h.x = h.y = 15.5;
        h.z = 0.75;
        session_->MoveCharacterInCells(&h, 0, 0, 15, 31, true);
        ClearMgTable(session_.get());
        GameFloor = 2;
        PlayFrame = 500;
        BgmMasterFade.targetVolume = 255;
        g_log = Log{};
        g_bubble = SpawnMg(session_.get(), 24920, 0, 1.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0);
        kit::testing::SetMessagePumpHook(Pump);
        SetSceneFactory([](int select) -> Scene* { return select == 0 ? new BubbleScene : nullptr; });
    }
    void TearDown() override {
        kit::testing::SetMessagePumpHook(nullptr);
        SetSceneFactory(nullptr);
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
    EXPECT_EQ(g_log.openedAtFrame - g_log.visibleAt, 16) << "15 arrival frames, then the first wait";
    EXPECT_GE(g_log.innerFrames, 40);
    EXPECT_FALSE(g_log.playFrameMoved);
    EXPECT_EQ(g_log.floorInside / 100, kGearScreenFirst / 100);
    EXPECT_EQ(g_log.fadeTarget, 127);
    EXPECT_EQ(g_log.floorAfter, 2);
    EXPECT_EQ(g_log.fadeAfter, 255);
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
