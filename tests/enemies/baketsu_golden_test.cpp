// A golden picture of the BAKETSU's drawing with pictures the test makes (a
// colour per picture, a white mark along its top): the boss in its volley
// pose as the second ball leaves its hand, the first ball rolling, and a
// ghost beside it, on a plain floor.
#include "core/game_state.h"
#include "core/graphic_tables.h"
#include "dungeon/field_view.h"
#include "enemies/ghost_baketsu_fixture.h"
#include "kit/draw_shape.h"
#include "kit/frame.h"
#include "kit/graph.h"
#include "support/golden_frame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

namespace testing_enemies {
namespace {

class BaketsuGoldenTest : public GhostBaketsuTest {
protected:
    void SetUp() override {
        GhostBaketsuTest::SetUp();
        savedShadow_ = ShadowImage;
        ShadowImage = MarkedPicture(32, 32, 90, 90, 90);
        FieldCamera.centreX = 29.0;
        FieldCamera.centreY = 25.0;
        PlayFrame = 0;
    }
    void TearDown() override {
        std::fill(std::begin(BaketsuImages), std::end(BaketsuImages), -1);
        std::fill(std::begin(GhostImages), std::end(GhostImages), -1);
        ShadowImage = savedShadow_;
        GhostBaketsuTest::TearDown();
    }
    // Pictures for every entry the BAKETSU, its balls and the ghost draw.
    void MakePictures() {
        const int n = static_cast<int>(std::size(BaketsuImages));
        for (int i = 0; i < n; ++i) {
            const bool strip = i >= kBaketsuStripBase && i < kBaketsuHand;
            BaketsuImages[i] = MarkedPicture(strip ? 16 : 48, strip ? 64 : 48, 40 + (i * 53) % 200,
                                       60 + (i * 97) % 180, 80 + (i * 31) % 160);
        }
        for (int i = 0; i < kGhostImageCount; ++i)
            GhostImages[i] = MarkedPicture(40, 56, 200 - (i * 37) % 120, 90 + (i * 41) % 150, 220 - (i * 29) % 100);
    }
    int Balls() {
        int n = 0;
        for (int slot = 0; slot < kSessionCharacterCount; ++slot)
            if (dynamic_cast<ENK_BkCannon*>(S().characters[slot])) ++n;
        return n;
    }
    int savedShadow_ = -1;
};

TEST_F(BaketsuGoldenTest, TheVolleyPoseWithTwoBallsAndAGhost) {
    Heroine().x = Heroine().prevX = 36.5;
    Heroine().y = Heroine().prevY = 27.5;
    ENK_BAKETSU* boss = Baketsu(29.5, 26.5);
    ENK_ghost* ghost = Ghost(5000, 31.5, 27.5);
    ASSERT_TRUE(boss && ghost);
    MakePictures();
    boss->state = 310;
    boss->actionTimer = 0;
    ASSERT_LT(StepUntil([&] { return Balls() == 2; }, 400), 400) << "the second ball leaves its hand";
    EXPECT_EQ(boss->actionCode & ~0xFFF, 0x7000) << "still in the volley pose";

    const int screen = CreateDrawableScreen(640, 480, 0);
    SetDrawTargetScreen(screen);
    DrawRectShape(0, 0, 640, 480, PackColor(170, 170, 180), 1);
    std::vector<Enemy*> drawn;
    for (int slot = 0; slot < kSessionCharacterCount; ++slot)
        if (auto* e = dynamic_cast<Enemy*>(S().characters[slot]); e) drawn.push_back(e);
    ASSERT_EQ(drawn.size(), 4u) << "the boss, two balls and the ghost";
    for (Enemy* e : drawn) e->DrawShadow(&S());
    std::stable_sort(drawn.begin(), drawn.end(), [](const Enemy* a, const Enemy* b) { return a->y < b->y; });
    for (Enemy* e : drawn) e->Draw(&S(), 0);
    SetDrawTargetScreen(-2);
    const std::string path = game_.Root() + "/bucket_still.png";
    ASSERT_EQ(SaveGraphPng(screen, path.c_str()), 0);
    DeleteGraphHandle(screen);
    ExpectGoldenFrame(path, "enemies/bucket_still");
}

}  // namespace
}  // namespace testing_enemies
