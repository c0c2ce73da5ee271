// Whole frames of the field on the fixture floor with the generated
// placeholder pictures, compared with PNGs in tests/fixtures/dungeon; they
// are written anew only with POMURA_UPDATE_GOLDEN=1, on purpose. Skipped
// while the placeholders are not generated.
#include "dungeon/field_fixture.h"

#include "dungeon/floor_keys.h"
#include "dungeon/minimap.h"
#include "items/item_handle.h"
#include "kit/folders.h"
#include "kit/font.h"
#include "support/golden_frame.h"

#include <filesystem>

namespace {
using testing_items::ItemSpec;
using testing_items::PutItem;

// The fixture loads real pictures and fixes the values the frame depends on. A test then changes
// cells, objects or darkness and calls Capture last, since that is where the frame is drawn and
// compared.
class FieldGoldenTest : public testing_field::FieldTest {
protected:
    void SetUp() override {
        FieldTest::SetUp();
        // GTEST_SKIP returns from SetUp here, so none of the loads below run against a folder
        // without pictures, and the test body is skipped too.
        if (!std::filesystem::exists(std::string(GAMEDATA_DIR) + "/graphic/.placeholders"))
            GTEST_SKIP() << "placeholders not generated";
        kit::SetGameFolder(GAMEDATA_DIR);
        NOWCHARACTER = 0;
        ASSERT_TRUE(LoadUiGraphics(nullptr));
        ASSERT_TRUE(LoadEffectGraphics(0));
        LoadMapChipSet("fieldtest", nullptr);
        ASSERT_NE(MapChipImages[0], -1);
        ASSERT_EQ(MapChipIsPng[0], 0);
        ASSERT_EQ(MapChipIsPng[4], 1);
        S().floorNameFont = MenuFont;
        S().floorNameColour = PackColor(255, 220, 160);
        S().floorNameWidth = MeasureStringWidth(S().floorName, -1, MenuFont);
        S().wall_height = 1.0;
        S().under_wall_height[0] = -1.0;
        S().under_wall_height[1] = 0.5;
        S().floor_mirror = 1;
        S().floor20anim = -5;
        S().switchLock = 0;
        // Both counters are pinned to one number, so anything drawn from them looks the same on
        // each run.
        PlayFrame = 37;
        SceneFrameCount = 37;
        heroine_.x = 7.5;
        heroine_.y = 7.5;
    }
    // Draws onto a cleared target, with the minimap over the field if asked. The frame goes to the
    // test's own folder first; if that save fails, the ASSERT leaves before the comparison.
    void Capture(const std::string& name, bool minimap = false) {
        ClearDrawTarget();
        DrawField(&S(), false);
        if (minimap) DrawMiniMap(&S(), 1, true, 0, 0, 0.666);
        const std::string file = (folder_.path() / (name + ".png")).string();
        ASSERT_EQ(SaveFramePng(file.c_str()), 0);
        ExpectGoldenFrame(file, "dungeon/" + name);
    }
};

TEST_F(FieldGoldenTest, WallsPitAndMirror) { Capture("field_walls"); }

TEST_F(FieldGoldenTest, FloorObjects) {
    const ItemHandle ring = PutItem(2, ItemSpec{.id = 10001, .name = "ring"});
    ItemTable[2].icon = 3;
    Cell(2, 6) = 50;
    Cell(4, 6) = 70;
    Cell(9, 8) = 90;
    Cell(10, 8) = 99;
    Cell(11, 8) = 103;
    Cell(2, 9) = 201;
    Cell(12, 9) = 201;
    Cell(9, 6) = 121;
    S().next_is_floor = 0;
    // A floor object of 10000 or more carries an item handle, here that of the ring placed above.
    Object(5, 9) = 10000 + ring;
    Object(3, 9) = 100;
    Object(8, 4) = 2001;
    S().switchLock = 200;
    Capture("field_objects");
}

TEST_F(FieldGoldenTest, DarkFloorWithMinimapCounterAndName) {
    S().darkness = 120;
    // The hundreds give the counter's number, 12. The remainder of 40 leaves it partly faded in:
    // (50 - 40) / 50 × 255 = 51.
    S().switchLock = 1240;
    DungeonFrameCounter = 70;
    // Cells must be revealed before Capture, or the minimap would have none of them to show.
    RevealMiniMapAround(&S(), 7, 7, 6, 0);
    Capture("field_dark", true);
}
}  // namespace
