// The general store through the real scene loop, as the world map hosts it:
// a test scene steps it with HostFacilityMenu and draws it with
// DrawHostedFacilityMenu over gamedata's item table and town stock, with
// solid test pictures. Scripted keys on the virtual clock buy one potion
// (28 charges, 75), sell the three breads (10 each) and close the store.
// Frames of the top menu, the buy list and the quantity dialog are compared
// with PNGs in tests/fixtures/town, written anew only on purpose: run with
// POMURA_UPDATE_GOLDEN=1 after a deliberate change, look at them, commit.
#include "town/item_store_fixture.h"

#include "core/frame_timing.h"
#include "core/scene.h"
#include "items/gear_view.h"
#include "kit/draw_shape.h"
#include "kit/input.h"
#include "kit/testing.h"
#include "support/golden_frame.h"
#include "town/facility_menu.h"
#include "town/store_file.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {
const std::map<int, int> kKeys = {{30, KEY_Z},   {40, KEY_DOWN},  {70, KEY_Z},  {100, KEY_Z},
                                  {130, KEY_X},  {150, KEY_DOWN}, {170, KEY_Z}, {190, KEY_Z},
                                  {200, KEY_UP}, {210, KEY_UP},   {230, KEY_Z}, {260, KEY_X},
                                  {280, KEY_X}};
const std::map<int, std::string> kCaptures = {{25, "store_top"}, {60, "store_buy_list"}, {90, "store_dialog"}};
constexpr int kLastFrame = 320;

struct SceneResult {
    int frames = 0;
    std::map<std::string, std::string> frameFiles;
    std::vector<int> floors;  // GameFloor after each frame
    bool menuDeleted = false;
    std::string folder;
};
SceneResult g_result;

// The world map's part that hosts a facility menu.
class StoreScene : public Scene {
public:
    bool Start() override {
        gearView_ = new GearView;
        GameFloor = kStoreCode;
        PlayFrame = -100;
        return true;
    }
    ~StoreScene() override {
        menu_.reset();
        DestroyGearView(gearView_);
    }
    void Step() override {
        const int frame = ++g_result.frames;
        HostFacilityMenu(menu_, *gearView_, PlayFrame);
        MessageWindow.Update();
        UpdateMoneyShown();
        ClearDrawTarget();
        DrawRectShape(0, 0, 640, 480, PackColor(30, 50, 40), 1);  // the map below
        DrawHostedFacilityMenu(menu_, *gearView_, PlayFrame);
        MessageWindow.Draw(false);
        g_result.floors.push_back(GameFloor);
        g_result.menuDeleted = menu_ == nullptr;
        if (auto c = kCaptures.find(frame); c != kCaptures.end()) {
            const std::string path = g_result.folder + "/" + c->second + ".png";
            SaveFramePng(path.c_str());
            g_result.frameFiles[c->second] = path;
        }
        kit::testing::ReleaseAllKeys();
        if (auto k = kKeys.find(frame + 1); k != kKeys.end()) kit::testing::SetKey(k->second, true);
        if (GameFloor == 0 || frame >= kLastFrame) SceneSelect = -1;
    }

private:
    std::unique_ptr<WmapSpecialMenu> menu_;
    GearView* gearView_ = nullptr;
};

class StoreSceneTest : public ItemStoreTest {
protected:
    void SetUp() override {
        ItemStoreTest::SetUp();
        InitFrameTiming();
        InitInput();
        WorkScreen = Solid(640, 480, {0, 0, 0});
        for (const char* file : {"item.ddb", "itemstore/town.ddb", "itemstore/town_extra.ddb"}) {
            folder_.Write(std::string("data/") + file, TempGameFolder::Read(std::string(GAMEDATA_DIR "/data/") + file));
        }
        WritePicture("graphic/F_msg/shopapply.jpg", 342, 160, {250, 210, 140});
        g_result = SceneResult{};
        g_result.folder = folder_.str();
        SetSceneFactory([](int select) -> Scene* { return select == 0 ? new StoreScene : nullptr; });
    }
    void TearDown() override {
        SetSceneFactory(nullptr);
        SceneSelect = 0;
        ItemStoreTest::TearDown();
    }
};

TEST_F(StoreSceneTest, BuyingAPotionAndSellingTheBreadThroughTheSceneLoop) {
    ASSERT_TRUE(LoadItemTable());
    LoadStoreFile(TownStoreStock, "town", true);
    const ItemHandle bread = FindItemHandleById(ItemTable, 1);
    const ItemHandle potion = SetItemCharges(FindItemHandleById(ItemTable, 100), 28);
    HomeInventory[0] = {bread, 3};
    HomeMoney = MoneyShown = 100;
    RunSceneLoop();
    EXPECT_EQ(SceneSelect, -1);
    EXPECT_EQ(g_result.frames, 280);  // the X on the top menu closed the store
    EXPECT_EQ(GameFloor, 0);
    EXPECT_TRUE(g_result.menuDeleted);
    EXPECT_EQ(HomeMoney, 55);
    EXPECT_EQ(HomeInventory[0].handle, potion);
    EXPECT_EQ(HomeInventory[0].count, 1);
    EXPECT_EQ(HomeInventory[1].handle, -1);
    EXPECT_EQ(CountItemInSlots(HomeInventory, kBagSize, bread), 0);
    EXPECT_EQ(TownStoreStock[0].handle, bread);
    EXPECT_EQ(TownStoreStock[0].count, 23);
    EXPECT_EQ(TownStoreStock[1].handle, potion);
    EXPECT_EQ(TownStoreStock[1].count, 7);
    const auto at = [](int frame) { return g_result.floors[frame - 1]; };
    EXPECT_EQ(at(29), kStoreCode);
    EXPECT_EQ(at(30), kStoreList);
    EXPECT_EQ(at(70), kStoreDialog);
    EXPECT_EQ(at(100), kStoreListTraded);
    EXPECT_EQ(at(130), kStoreMenuBack);
    EXPECT_EQ(at(170), kStoreList + 1);
    EXPECT_EQ(at(190), kStoreDialog + 1);
    EXPECT_EQ(at(230), kStoreListTraded + 1);
    EXPECT_EQ(at(260), kStoreMenuBack + 1);
    for (const auto& [frame, name] : kCaptures) ExpectGoldenFrame(g_result.frameFiles.at(name), "town/" + name);
}
}  // namespace
