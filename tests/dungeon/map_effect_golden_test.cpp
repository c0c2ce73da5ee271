// Two sheets of map effects as pictures: field marks and element blocks at
// fixed ages on a plain floor, and screen effects. Rewritten only with
// POMURA_UPDATE_GOLDEN=1.
#include "dungeon/effect_primitives.h"
#include "dungeon/map_effect_fixture.h"
#include "support/golden_frame.h"

namespace {
using namespace testing_effects;

// Draws a floor, places records at chosen ages, renders them in one call and compares the saved
// frame with a stored picture. Any change to positions, ages, colours or PlayFrame changes that
// picture.
class MapEffectGoldenTest : public MapEffectTest {
protected:
    // A plain floor: grey cells with darker joints, seen through the field view.
    static void DrawPlainFloor() {
        DrawRectShape(0, 0, 640, 480, PackColor(58, 56, 64), 1);
        // Seventeen lines each way, one cell apart, reaching 8 cells to either side of the camera.
        for (int i = -8; i <= 8; ++i) {
            // Projection leaves its result in the numbered slot, so both ends must be projected
            // before the line reads them. The next pair overwrites them.
            ProjectMapPoint(0, kCameraX + i, kCameraY - 8, 0.0);
            ProjectMapPoint(1, kCameraX + i, kCameraY + 8, 0.0);
            DrawLineShape(static_cast<int>(FieldView.slots[0].x), static_cast<int>(FieldView.slots[0].y),
                          static_cast<int>(FieldView.slots[1].x), static_cast<int>(FieldView.slots[1].y),
                          PackColor(38, 36, 44), 1);
            ProjectMapPoint(0, kCameraX - 8, kCameraY + i, 0.0);
            ProjectMapPoint(1, kCameraX + 8, kCameraY + i, 0.0);
            DrawLineShape(static_cast<int>(FieldView.slots[0].x), static_cast<int>(FieldView.slots[0].y),
                          static_cast<int>(FieldView.slots[1].x), static_cast<int>(FieldView.slots[1].y),
                          PackColor(38, 36, 44), 1);
        }
    }
    std::string Save(const std::string& name) {
        // Written to the test's own folder; the returned path is what the comparison reads.
        const std::string path = folder_.str() + "/" + name + ".png";
        SaveFramePng(path.c_str());
        return path;
    }
};

TEST_F(MapEffectGoldenTest, FieldMarksAndElementBlocks) {
    // Set before Put, which takes startFrame from it; a later change would shift the records'
    // start.
    PlayFrame = 37;
    DrawPlainFloor();
    struct Item {
        int type;
        double dx, dy, height;
        int parameter, age;
    };
    // Offsets are in cells from the camera and keep the effects apart on the sheet. The ages are
    // picked by hand, so no update runs between placing and drawing.
    const Item items[] = {
        {2, -4, -3, 0.0, 0, 10},    {3, -2, -3, 0.0, 3, 8},     {4, 0, -3, 0.0, 60, 15},
        {6, 2, -3, 0.0, 0, 20},     {11, 4, -3, 0.0, 0, 5},     {12, -4, -1, 0.0, 0, 50},
        {13, -1.5, -1, 0.0, 60, 20}, {1, 1.5, -1, 0.0, 3, 6},   {16, 4, -1, 0.0, 12, 10},
        {104, -4, 1, 0.0, 30, 10},  {121, -2, 1, 1.0, 20, 5},   {200, 0, 1, 0.0, 30, 10},
        {224, 2, 1, 0.0, 30, 10},   {305, 4, 1, 0.0, 8, 6},     {402, -4, 3, 0.0, 6, 25},
        {605, -2, 3, 0.0, 100, 8},  {703, 0, 3, 0.0, 20, 4},    {806, 2, 3, 0.0, 12, 10},
        {1002, 4, 3, 0.0, 40, 6},   {1012, 3, 2, 0.0, 40, 6},    {1024, -3, 2, 0.0, 20, 6},
    };
    // The call with -1 starts at slot 300, so records placed lower would be missing. The 21 items
    // take slots 300 to 320.
    int slot = 300;
    for (const Item& i : items) Put(slot++, i.type, kCameraX + i.dx, kCameraY + i.dy, i.height, i.parameter, i.age);
    DrawMapEffect(session_.get(), -1);
    ExpectGoldenFrame(Save("marks_blocks"), "dungeon/map_effects_marks_blocks");
}

TEST_F(MapEffectGoldenTest, ScreenEffects) {
    PlayFrame = 25;
    DrawPlainFloor();
    // Two strongly coloured blocks under the effects, so that a screen-wide tint or blend shows
    // against more than the grey floor.
    DrawRectShape(60, 60, 200, 200, PackColor(230, 200, 40), 1);
    DrawRectShape(440, 60, 580, 200, PackColor(40, 160, 230), 1);
    Put(300, 3720, 0, 0, 0, 0, 10);
    // Age 14 is past the ten-frame hold of this flash and before its end at 20, so the sheet shows
    // it falling.
    Put(301, 3000, 70.0, 0, 0, 10, 14);
    Put(302, 3550, 0, 0, 0, 7, 20);
    // 60 × 125 frames are 125 seconds, shown as 02:05.
    Put(303, 3560, 320.0, 60.0, 2.0, 60 * 125, 0);
    DrawMapEffect(session_.get(), -1);
    ExpectGoldenFrame(Save("screen"), "dungeon/map_effects_screen");
}
}  // namespace
