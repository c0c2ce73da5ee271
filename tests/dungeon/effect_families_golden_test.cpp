// Two sheets of map effects from 10000 up at fixed ages over a plain floor,
// with stand-in pictures and objects, compared with golden pictures.
#include "dungeon/effect_families_fixture.h"
#include "dungeon/effect_pictures.h"

#include "dungeon/effect_primitives.h"
#include "kit/draw_shape.h"
#include "kit/image_load.h"
#include "support/golden_frame.h"
#include "support/temp_folder.h"

namespace testing_dungeon {
namespace {

// One place on a sheet. Since 0 stands for the place's own object, a record can't be given a
// literal parameter of 0.
struct Placed {
    int type;
    int parameter;  // 0: the object of this place (1 + its index)
    int age;
    double height;
};

class EffectFamiliesGoldenTest : public EffectFamiliesTest {
protected:
    void SetUp() override {
        EffectFamiliesTest::SetUp();
        // The sheets are judged by their pixels, so the call log started by the base class is not
        // needed.
        kit::testing::StopDrawLog();
        effect_pictures::Fill();
        Character(0);
        // The status marks on the first sheet name character 12 and would end undrawn without it.
        Character(12);
        // The play frame and the random table are fixed so that each run gives the same pixels.
        // Both follow the base SetUp, which sets the play frame to 1000.
        PlayFrame = 1234;
        SeedRandomFrom(23);  // the random table places the pieces
    }
    void TearDown() override {
        effect_pictures::Clear();
        EffectFamiliesTest::TearDown();
    }

    // A plain floor: a fill and the cell lines of the rows in view.
    void DrawFloor() {
        DrawRectShape(0, 0, 640, 480, PackColor(70, 78, 88), 1);
        const uint32_t line = PackColor(96, 104, 116);
        // Each pass draws one line along each axis. Both use projection slots 0 and 1, so the
        // first line must be drawn before the second pair of points is projected.
        for (int c = 3; c <= 18; ++c) {
            ProjectMapPoint(0, c, 3, 0);
            ProjectMapPoint(1, c, 18, 0);
            DrawLineShape(static_cast<int>(FieldView.slots[0].x), static_cast<int>(FieldView.slots[0].y),
                          static_cast<int>(FieldView.slots[1].x), static_cast<int>(FieldView.slots[1].y), line);
            ProjectMapPoint(0, 3, c, 0);
            ProjectMapPoint(1, 18, c, 0);
            DrawLineShape(static_cast<int>(FieldView.slots[0].x), static_cast<int>(FieldView.slots[0].y),
                          static_cast<int>(FieldView.slots[1].x), static_cast<int>(FieldView.slots[1].y), line);
        }
    }

    // Draws the sheet: place i at column i mod 5, row i / 5.
    void DrawSheet(const std::vector<Placed>& sheet, const std::string& golden) {
        DrawFloor();
        for (size_t i = 0; i < sheet.size(); ++i) {
            const Placed& p = sheet[i];
            // Place 7, for example, falls in column 2 of row 1, at x 10.5 and y 9.0.
            const double x = 6.5 + 2.0 * (i % 5), y = 7.0 + 2.0 * (i / 5);
            // Object indices start at 1, because records that follow object 0 end undrawn.
            const int index = 1 + static_cast<int>(i);
            // The object's type has to suit the record, or the record ends without drawing: 65080
            // gets a laser bullet, 25000 to 29999 a type from the trail's band, and the rest a
            // common one.
            MgRecord& m = Object(index, p.type == 65080 ? 15081 : (p.type >= 25000 && p.type < 30000 ? 25010 : 22003),
                                 30, 200);
            m.x = x;
            m.y = y;
            m.targetX = x + 1.0;
            m.targetY = y + 0.5;
            m.work1 = 0.0;
            m.work3 = 2.0;
            MapEffect& e = Record(p.type, p.parameter == 0 ? index : p.parameter, 300 + static_cast<int>(i), p.height);
            // Record places everything at the camera centre, so the position is moved afterwards,
            // as it was for the object above.
            e.x = x;
            e.y = y;
            // Different start frames, 77 for the first place and 1540 for the twentieth, keep
            // effects that depend on them from moving in step.
            e.startFrame = 77 * index;
            DrawAt(p.age);
        }
        TempFolder folder;
        const std::string path = folder.str() + "/sheet.png";
        // If saving fails the test stops, so no comparison is tried with a picture that isn't
        // there.
        ASSERT_EQ(kit::SaveSurfacePng(kit::BackBuffer(), path.c_str(), false), 0);
        ExpectGoldenFrame(path, "dungeon/" + golden);
    }
};

TEST_F(EffectFamiliesGoldenTest, ItemsMagicCirclesAndStatusMarks) {
    // Twenty places fill four rows of five. The order counts, since later effects are blended over
    // earlier ones where they overlap.
    DrawSheet({{10000, 0, 0, 0.5}, {10001, 0, 9, 0.5}, {10002, 0, 20, 0.5}, {10020, 0, 6, 0.5},
               {10030, 0, 4, 0.5}, {10082, 0, 0, 0.5}, {10140, 0, 10, 0.5}, {15000, 0, 0, 0.5},
               {20017, 40, 10, 0.0}, {200000, 40, 10, 0.5}, {200103, 40, 15, 0.5}, {300000, 40, 5, 0.5},
               {21000, 0, 0, 0.0}, {21002, 0, 0, 0.0}, {21011, 0, 0, 0.0}, {24105, 0, 0, 0.0},
               {30010, 12, 5, 0.0}, {30040, 12, 10, 0.0}, {30111, 12, 10, 0.0}, {30999, 0, 12, 0.5}},
              "effect_families_items");
}

TEST_F(EffectFamiliesGoldenTest, AttacksBallsLasersAndEnemyKinds) {
    // A parameter other than 0 is passed on as it is: 22010 gets 30, while 22040 follows the
    // object of its own place.
    DrawSheet({{22000, 7, 0, 0.5}, {22001, 3, 6, 0.5}, {22010, 30, 8, 0.0}, {22040, 0, 0, 0.5},
               {22120, 0, 10, 0.5}, {22140, 0, 0, 0.5}, {22200, 0, 10, 0.0}, {22210, 0, 8, 0.0},
               {22300, 0, 0, 0.5}, {22310, 0, 6, 0.0}, {22320, 0, 0, 0.0}, {22400, 0, 0, 0.5},
               {22410, 0, 10, 0.5}, {22412, 0, 6, 0.0}, {22500, 0, 0, 0.5}, {22553, 20, 5, 0.3},
               {50440, 0, 20, 0.5}, {53039, 0, 10, 0.5}, {59000, 30, 10, 0.0}, {65080, 0, 0, 0.5}},
              "effect_families_attacks");
}

}  // namespace
}  // namespace testing_dungeon
