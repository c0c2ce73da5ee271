// The gear screen through the real scene loop: a test scene owns a GearView
// with PlayFrame as its clock, scripted keys on the virtual clock choose a
// gear item and a ring, and frames on each page are compared with PNGs in
// tests/fixtures/items. Those are written anew only on purpose: run with
// POMURA_UPDATE_GOLDEN=1 after a deliberate change, look at them, commit.
#include "core/frame_timing.h"
#include "core/gear_ring.h"
#include "core/menu_cursor.h"
#include "core/menu_lists.h"
#include "core/scene.h"
#include "event/message_window.h"
#include "items/gear_view.h"
#include "items/item_fixture.h"
#include "kit/image_load.h"
#include "kit/input.h"
#include "kit/testing.h"
#include "support/ui_fixture.h"
#include "town/ring_carry_list.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

using namespace testing_items;

namespace {
constexpr int kPotion = 1, kBread = 2, kRing = 3, kIron = 4, kFireStone = 5, kScale = 6;

// Keys by the frame they are down on, and the frames kept as pictures.
const std::map<int, int> kKeys = {{60, KEY_Z},    {80, KEY_Z},  {100, KEY_C}, {140, KEY_X}, {170, KEY_DOWN},
                                  {190, KEY_Z},   {230, KEY_Z}, {270, KEY_X}, {300, KEY_X}};
const std::map<int, std::string> kCaptures = {{55, "gear_screen_tabs"}, {130, "gear_screen_gear"},
                                              {260, "gear_screen_rings"}};
constexpr int kLastFrame = 400;

struct SceneResult {
    int frames = 0;
    std::map<std::string, std::vector<uint32_t>> pictures;
    std::vector<int> floors;  // GameFloor after each frame
};
SceneResult g_result;

// The owner: the world map's part that keeps the view while the screen is open.
class GearScene : public Scene {
public:
    bool Start() override {
        view_ = new GearView;
        GameFloor = 20000;
        PlayFrame = -100;  // as the world map starts it: the screen prepares
        return true;
    }
    ~GearScene() override { DestroyGearView(view_); }
    void Step() override {
        const int frame = ++g_result.frames;
        UpdateGearScreen(*view_, &PlayFrame);
        ++PlayFrame;
        MessageWindow.Update();
        ClearDrawTarget();
        DrawGearScreen(*view_, &PlayFrame);
        MessageWindow.Draw(false);
        g_result.floors.push_back(GameFloor);
        if (auto c = kCaptures.find(frame); c != kCaptures.end()) Keep(c->second);
        // The key of the next frame, read by the loop's next EndFrame.
        kit::testing::ReleaseAllKeys();
        if (auto k = kKeys.find(frame + 1); k != kKeys.end()) kit::testing::SetKey(k->second, true);
        if (GameFloor < kGearScreenFirst || GameFloor > kGearScreenLast || frame >= kLastFrame) SceneSelect = -1;
    }

private:
    static void Keep(const std::string& name) {
        const KitSurface& back = kit::BackBuffer();
        std::vector<uint32_t>& pixels = g_result.pictures[name];
        for (int y = 0; y < back.height; ++y) {
            for (int x = 0; x < back.width; ++x) pixels.push_back(back.At(x, y) | 0xFF000000u);
        }
        const char* update = std::getenv("POMURA_UPDATE_GOLDEN");
        if (update && std::string(update) == "1") SaveFramePng(GoldenPath(name).c_str());
    }

public:
    static std::string GoldenPath(const std::string& name) {
        return std::string(FIXTURE_DIR) + "/items/" + name + ".png";
    }

private:
    GearView* view_ = nullptr;
};

class GearSceneTest : public UiDrawingTest {
protected:
    void SetUp() override {
        UiDrawingTest::SetUp();
        ClearItemState();
        InitFrameTiming();
        InitInput();
        std::fill(std::begin(RingCarryList), std::end(RingCarryList), -1);
        GearTurn = 0;
        // What earlier tests in the same program may have left.
        std::fill(std::begin(MenuPulseTimers), std::end(MenuPulseTimers), 0);
        MenuRepeatVertical = MenuRepeatHorizontal = -1;
        ResetMessageWindow();
        HomeMoney = MoneyShown = 1234;
        FramePanelImages[2] = Solid(60, 60, {70, 60, 120});
        WorkScreen = Solid(640, 480, {20, 40, 90});
        PutItem(kPotion, {.id = 100, .divisor = 4, .maxCharges = 28, .name = "回復薬"});
        PutItem(kBread, {.id = 1, .name = "パン"});
        PutItem(kRing, {.id = 12730, .rank = 1, .v1 = 80, .name = "守りの指輪"});
        PutItem(kIron, {.id = 20000, .name = "鉄くず"});
        PutItem(kFireStone, {.id = 20010, .rank = 1, .name = "火の石"});
        PutItem(kScale, {.id = 20100, .rank = 4, .name = "竜のうろこ"});
        std::snprintf(ItemTable[kPotion].desc1, kItemDescSize, "%s", "ちょっとした回復薬。");
        std::snprintf(ItemTable[kPotion].desc2, kItemDescSize, "%s", "HPを少し回復する。");
        ItemTable[kRing].ringIcon = 3;
        AddToSlotList(HomeInventory, kBagSize, kPotion * kChargesPerRecord + 28, 2);
        AddToSlotList(HomeInventory, kBagSize, kBread * kChargesPerRecord, 1);
        AddToSlotList(HomeInventory, kBagSize, kRing * kChargesPerRecord, 1);
        for (const int m : {kIron, kFireStone, kScale}) AddToSlotList(HomeInventory, kBagSize, m * kChargesPerRecord, 1);
        g_result = SceneResult{};
        SetSceneFactory([](int select) -> Scene* { return select == 0 ? new GearScene : nullptr; });
    }
    void TearDown() override {
        SetSceneFactory(nullptr);
        SceneSelect = 0;
        GameFloor = 0;
        GearTurn = 0;
        HomeMoney = MoneyShown = 0;
        std::fill(std::begin(RingCarryList), std::end(RingCarryList), -1);
        ResetMessageWindow();
        ClearItemState();
        UiDrawingTest::TearDown();
    }

    static void ExpectGolden(const std::string& name) {
        const auto kept = g_result.pictures.find(name);
        ASSERT_NE(kept, g_result.pictures.end()) << name;
        std::ifstream in(GearScene::GoldenPath(name), std::ios::binary);
        ASSERT_TRUE(in) << "missing " << GearScene::GoldenPath(name) << " (write it with POMURA_UPDATE_GOLDEN=1)";
        const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        kit::DecodedImage golden;
        ASSERT_TRUE(kit::DecodeImage(bytes, golden));
        ASSERT_EQ(golden.surface.width, 640);
        ASSERT_EQ(golden.surface.height, 480);
        int differing = 0;
        for (int y = 0; y < 480; ++y) {
            for (int x = 0; x < 640; ++x) differing += kept->second[y * 640 + x] != (golden.surface.At(x, y) | 0xFF000000u);
        }
        EXPECT_EQ(differing, 0) << name << ": the frame differs from its golden picture";
    }
};

TEST_F(GearSceneTest, ChoosingAGearItemAndARingThroughTheSceneLoop) {
    RunSceneLoop();
    EXPECT_EQ(SceneSelect, -1);
    EXPECT_EQ(g_result.frames, 300);  // the second X at frame 300 closed the screen
    EXPECT_EQ(GameFloor, 0);
    const ItemHandle potion = kPotion * kChargesPerRecord + 28;
    EXPECT_EQ(GearSlots[0], -1);  // Z put the potion in slot 0, C turned it to slot 2
    EXPECT_EQ(GearSlots[1], -1);
    EXPECT_EQ(GearSlots[2], potion);
    EXPECT_EQ(RingCarryList[0], kRing * kChargesPerRecord);
    EXPECT_EQ(RingCarryList[1], -1);
    // The states on the way: page 0 from 60, back at 140, rings from 190.
    EXPECT_EQ(g_result.floors[59 - 1], 20000);
    EXPECT_EQ(g_result.floors[60 - 1], 20001);
    EXPECT_EQ(g_result.floors[140 - 1], 20000);
    EXPECT_EQ(g_result.floors[190 - 1], 20002);
    EXPECT_EQ(g_result.floors[270 - 1], 20000);
    for (const auto& [frame, name] : kCaptures) ExpectGolden(name);
}
}  // namespace
