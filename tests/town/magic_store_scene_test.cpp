// The magic shop through the real scene loop, as the world map hosts it: a
// test scene steps it with HostFacilityMenu and draws it with
// DrawHostedFacilityMenu over the sample item table, a bag of one potion at
// 4 charges (also in gear slot 0), two crystals at 16 and three scrap irons.
// Scripted keys on the virtual clock choose "魔力増幅", the potion, attach
// both crystals, confirm, leave the result and close the shop. A frame of
// the burst and one of the result screen are compared with PNGs in
// tests/fixtures/town, written anew only on purpose: run with
// POMURA_UPDATE_GOLDEN=1 after a deliberate change, look at them, commit.
#include "town/magic_store_fixture.h"

#include "core/frame_timing.h"
#include "core/random.h"
#include "kit/input.h"
#include "support/golden_frame.h"
#include "support/temp_game_folder.h"
#include "town/hosted_menu_scene.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {
const std::map<int, int> kKeys = {{30, KEY_Z},  {60, KEY_Z},  {90, KEY_Z},  {130, KEY_Z},
                                  {170, KEY_Z}, {230, KEY_Z}, {260, KEY_X}, {290, KEY_X}};
// The second attach lands at frame 136; frame 148 is burst frame 12.
const std::map<int, std::string> kCaptures = {{148, "magic_shop_burst"}, {200, "magic_shop_result"}};

class MagicStoreSceneTest : public MagicStoreTest {
protected:
    void SetUp() override {
        MagicStoreTest::SetUp();
        InitFrameTiming();
        InitInput();
        folder_.Write("data/item.ddb", TempGameFolder::Read(GAMEDATA_DIR "/data/item.ddb"));
        ASSERT_TRUE(LoadItemTable());
        WorkScreen = Solid(640, 480, {0, 0, 0});
        ShockwaveImages[0] = Solid(64, 64, {120, 120, 200});
        StardustImages[0] = Solid(12, 12, {200, 160, 90});
        ListArrowBigImage = Solid(24, 16, {90, 220, 90});
        for (int i = 0; i < kRandomTableSize; ++i) RandomTable[i] = static_cast<int>((i * 7919LL * 104729 + 12345) % 2147483000);
        potion_ = FindItemHandleById(ItemTable, 100);
        crystal_ = FindItemHandleById(ItemTable, 900);
        scrap_ = FindItemHandleById(ItemTable, 20000);
        Give(potion_ + 4);
        Give(crystal_ + 16, 2);
        Give(scrap_, 3);
        GearSlots[0] = potion_ + 4;
        HostedMenuScene::run = HostedMenuRun{};
        HostedMenuScene::script = HostedMenuScript{.entryCode = kMagicShopCode,
                                                   .keys = kKeys,
                                                   .captures = kCaptures,
                                                   .lastFrame = 330,
                                                   .backdrop = PackColor(40, 30, 60),
                                                   .folder = folder_.str(),
                                                   .onFrame = nullptr};
        SetSceneFactory(&HostedMenuScene::Make);
    }
    void TearDown() override {
        SetSceneFactory(nullptr);
        SceneSelect = 0;
        MagicStoreTest::TearDown();
    }
    ItemHandle potion_ = -1, crystal_ = -1, scrap_ = -1;
};

TEST_F(MagicStoreSceneTest, ImprovingThePotionThroughTheSceneLoop) {
    RunSceneLoop();
    const HostedMenuRun& run = HostedMenuScene::run;
    EXPECT_EQ(SceneSelect, -1);
    EXPECT_EQ(run.frames, 290);  // the X on the top menu closed the shop
    EXPECT_EQ(GameFloor, 0);
    const auto at = [&](int frame) { return run.floors[frame - 1]; };
    EXPECT_EQ(at(29), kMagicShopCode);
    EXPECT_EQ(at(30), 22100);
    EXPECT_EQ(at(60), 22150);
    EXPECT_EQ(at(170), 22901);
    EXPECT_EQ(at(230), 22102);
    EXPECT_EQ(at(260), 22001);
    EXPECT_EQ(UsedEntries(), 2);
    EXPECT_EQ(CountOf(potion_ + 28), 1);
    EXPECT_EQ(CountOf(scrap_), 3);
    EXPECT_EQ(GearSlots[0], potion_ + 28);
    for (const auto& [frame, name] : kCaptures) ExpectGoldenFrame(run.frameFiles.at(name), "town/" + name);
}
}  // namespace
