// The workshop through the real scene loop, as the world map hosts it: a
// test scene steps it with HostFacilityMenu and draws it with
// DrawHostedFacilityMenu over a recipe table of one completely known recipe
// (iron × 2 → bread, 30) and one unknown pair (fire × 2 + ice × 1 → scale),
// with solid test pictures. Scripted keys on the virtual clock make the known
// recipe twice from the list, then pick fire and ice in the picker, guess
// both counts right and wait the 133 frames out, and close the workshop.
// Frames of the confirmation panel and of the result burst are compared
// with PNGs in tests/fixtures/town, written anew only on purpose: run with
// POMURA_UPDATE_GOLDEN=1 after a deliberate change, look at them, commit.
#include "town/processing_fixture.h"

#include "core/frame_timing.h"
#include "core/random.h"
#include "core/scene.h"
#include "items/gear_view.h"
#include "kit/draw_shape.h"
#include "kit/input.h"
#include "kit/testing.h"
#include "support/golden_frame.h"
#include "town/facility_menu.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {
using namespace testing_workshop;

const std::map<int, int> kKeys = {
    {20, KEY_Z},     {40, KEY_Z},  {60, KEY_UP},   {80, KEY_Z},  {120, KEY_Z}, {140, KEY_X},
    {160, KEY_DOWN}, {170, KEY_Z}, {190, KEY_DOWN}, {200, KEY_Z}, {210, KEY_DOWN}, {220, KEY_Z},
    {240, KEY_UP},   {250, KEY_RIGHT}, {260, KEY_Z}, {270, KEY_Z}, {420, KEY_Z}, {440, KEY_X},
    {460, KEY_X},
};
const std::map<int, std::string> kCaptures = {{70, "workshop_panel"}, {90, "workshop_burst"}};
constexpr int kLastFrame = 520;

struct SceneResult {
    int frames = 0;
    std::map<std::string, std::string> frameFiles;
    std::vector<int> floors;  // GameFloor after each frame
    std::string folder;
};
SceneResult g_result;

// The world map's part that hosts a facility menu.
class WorkshopScene : public Scene {
public:
    bool Start() override {
        gearView_ = new GearView;
        GameFloor = kWorkshopCode;
        PlayFrame = -100;
        return true;
    }
    ~WorkshopScene() override {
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

class WorkshopSceneTest : public WorkshopTest {
protected:
    void SetUp() override {
        WorkshopTest::SetUp();
        InitFrameTiming();
        InitInput();
        WorkScreen = Solid(640, 480, {60, 90, 120});
        StardustImages[0] = Solid(8, 8, {255, 255, 255});
        ItemIcons[176] = Solid(24, 24, {250, 40, 250});
        for (int i = 0; i < kRandomTableSize; ++i) RandomTable[i] = static_cast<int>((i * 7919LL + 13) * 104729 % 2147483);
        Recipes("1 30 20000 2\n1 1\n2 50 20010 2 20020 1\n20100 1\n");
        Know(1);
        Hold(kIron, 5);
        Hold(kFire, 3);
        Hold(kIce, 2);
        HomeMoney = MoneyShown = 200;
        g_result = SceneResult{};
        g_result.folder = folder_.str();
        SetSceneFactory([](int select) -> Scene* { return select == 0 ? new WorkshopScene : nullptr; });
    }
    void TearDown() override {
        SetSceneFactory(nullptr);
        SceneSelect = 0;
        WorkshopTest::TearDown();
    }
};

TEST_F(WorkshopSceneTest, MakingAndDiscoveringThroughTheSceneLoop) {
    RunSceneLoop();
    EXPECT_EQ(SceneSelect, -1);
    EXPECT_EQ(g_result.frames, 460);  // the X on the top menu closed the workshop
    EXPECT_EQ(GameFloor, 0);
    const auto at = [](int frame) { return g_result.floors[frame - 1]; };
    EXPECT_EQ(at(19), kWorkshopCode);
    EXPECT_EQ(at(20), kWorkshopRecipeList);
    EXPECT_EQ(at(40), kWorkshopPanelRecipe);
    EXPECT_EQ(at(80), kWorkshopResultList);
    EXPECT_EQ(at(120), kWorkshopRecipeListResult);
    EXPECT_EQ(at(170), kWorkshopPicker);
    EXPECT_EQ(at(220), kWorkshopPanelPair);
    EXPECT_EQ(at(270), kWorkshopWaitUnmatched);
    EXPECT_EQ(at(402), kWorkshopWaitUnmatched);
    EXPECT_EQ(at(403), kWorkshopResultLearnt);
    EXPECT_EQ(at(420), kWorkshopPickerResult);
    EXPECT_EQ(at(440), kWorkshopMenuMaterial);

    EXPECT_EQ(Held(kIron), 1);
    EXPECT_EQ(Held(kBread), 2);
    EXPECT_EQ(Held(kFire), 1);
    EXPECT_EQ(Held(kIce), 1);
    EXPECT_EQ(Held(kScale), 1);
    EXPECT_EQ(Held(kLump), 0);
    EXPECT_EQ(HomeMoney, 200 - 2 * 30 - FlatFee);
    ASSERT_EQ(KnownIndex(1), 0);
    ASSERT_EQ(KnownIndex(2), 1);
    EXPECT_EQ(KnownRecipeList[1].countAKnown, 1);
    EXPECT_EQ(KnownRecipeList[1].countBKnown, 1);
    EXPECT_EQ(KnownRecipeList[2].recipe, -1);
    for (const auto& [frame, name] : kCaptures) ExpectGoldenFrame(g_result.frameFiles.at(name), "town/" + name);
}
}  // namespace
