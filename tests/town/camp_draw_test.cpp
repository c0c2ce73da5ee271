// The camp menu's layers: the menu over the heroine's HUD, the fade in
// place of the field.
#include "camp_fixture.h"

#include "characters/player_hud.h"
#include "core/game_state.h"
#include "dungeon/field_draw.h"
#include "support/ui_fixture.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

using namespace testing_camp;

namespace {
class CampDrawTest : public CampTest {
protected:
    void SetUp() override {
        CampTest::SetUp();
        UiDrawingTest::FillUiTables();
        // The HUD's frame panel as a solid picture.
        FramePanelImages[1] = CreateDrawableScreen(300, 200, 0);
        FillGraphColor(FramePanelImages[1], kRed.r, kRed.g, kRed.b);
        SetDrawTargetScreen(-2);
    }
    void TearDown() override {
        DeleteGraphEntry(FramePanelImages[1]);
        CampTest::TearDown();
    }
    template <class Draw>
    static Rgb Drawn(Draw draw, int x, int y) {
        SetBlendMode(0, 255);
        ClearDrawTarget();
        draw();
        return PixelAt(x, y);
    }
    static constexpr Rgb kRed{230, 20, 20};
};
}  // namespace

TEST_F(CampDrawTest, TheMenuIsDrawnOverTheHud) {
    OpenToMainMenu();
    Tap(BTN_Z);  // the rest is refused at full HP: the menu stays
    Heroine().state = kCampMenuFromRest;
    Heroine().PoseTimer = 40;  // the window at full strength
    DungeonFrameCounter = 100;  // the HUD past its opening
    // Every pixel of the HUD that the main menu's window covers shows the
    // window as it is drawn alone.
    std::vector<std::pair<int, int>> hudPixels;
    SetBlendMode(0, 255);
    ClearDrawTarget();
    DrawPlayHud(S().player, CurrentSession);
    for (int y = 40; y < 180; y += 2) {
        for (int x = 40; x < 300; x += 2) {
            if (PixelAt(x, y) != Rgb{}) hudPixels.emplace_back(x, y);
        }
    }
    ASSERT_GT(hudPixels.size(), 20u);
    ClearDrawTarget();
    DrawCampMenu(menu_);
    std::vector<Rgb> menu;
    for (const auto& [x, y] : hudPixels) menu.push_back(PixelAt(x, y));
    ClearDrawTarget();
    DrawHudThenCampMenu();
    // Where the window lies over the red panel, the window is what shows:
    // drawn the other way round the panel would cover it.
    int covered = 0, overdrawn = 0;
    for (size_t i = 0; i < hudPixels.size(); ++i) {
        if (menu[i] == Rgb{}) continue;
        ++covered;
        overdrawn += PixelAt(hudPixels[i].first, hudPixels[i].second) != kRed ? 1 : 0;
    }
    ASSERT_GT(covered, 100);
    EXPECT_EQ(overdrawn, covered);
}

TEST_F(CampDrawTest, WhileHiddenTheFieldDrawsOnlyTheCampFade) {
    WriteCampPicture();
    OpenToMainMenu();
    GameArea = 1;
    ASSERT_EQ(FieldHidden, 1);
    SetBlendMode(0, 255);
    ClearDrawTarget();
    Heroine().PoseTimer = 40;  // past the fade from black
    DrawField(&S(), false);
    int lit = 0;
    for (int y = 0; y < 480; y += 4) {
        for (int x = 0; x < 640; x += 4) lit += PixelAt(x, y) != Rgb{} ? 1 : 0;
    }
    EXPECT_GT(lit, 160 * 120 / 2);  // the camp picture
}

TEST(CampPictures, EverySampleFloorsTileSetHasItsCampPicture) {
    namespace fs = std::filesystem;
    int sets = 0;
    for (const auto& entry : fs::directory_iterator(fs::path(GAMEDATA_DIR) / "data" / "map")) {
        if (entry.path().extension() != ".mapdata") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        for (std::string line; std::getline(in, line);) {
            std::istringstream words(line);
            std::string key, name;
            if (!(words >> key >> name) || key != "mapchip") continue;
            ++sets;
            EXPECT_TRUE(fs::exists(fs::path(GAMEDATA_DIR) / "graphic" / "S" / "b" / ("dgn_" + name + ".jpg")))
                << entry.path().filename() << " names " << name;
        }
    }
    EXPECT_GT(sets, 0);
}
