// Golden pictures of the Gaia's drawing with pictures the test makes (a
// colour per picture, a white mark along its top): the risen boss in its
// default pose, and the defeat pose with a falling and a resting block.
#include "core/game_state.h"
#include "core/graphic_tables.h"
#include "dungeon/field_view.h"
#include "enemies/gaia_fixture.h"
#include "kit/draw_shape.h"
#include "kit/frame.h"
#include "kit/graph.h"
#include "support/golden_frame.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace testing_enemies {
namespace {

// Renders the Gaia onto an offscreen 640 x 480 screen and compares the saved PNG with a stored
// picture. SetUp fills the global picture handles with generated ones and pins the camera and
// PlayFrame, so that the drawing repeats from run to run. Both tests step the boss into its pose
// first, then open a screen, paint the ground and the parts back to front, and hand the screen to
// Check. TearDown puts the shared globals back for later tests.
class GaiaGoldenTest : public GaiaTest {
protected:
    void SetUp() override {
        GaiaTest::SetUp();
        int* v = &GaiaImageTable[0].headDir[0];
        const int n = static_cast<int>(sizeof(GaiaImageSet) / sizeof(int));
        // The set is walked as a flat run of ints whose last 16 are the tall wing pictures. The
        // colour follows from the index, 0 giving (40, 60, 80) and 1 giving (93, 157, 111); no
        // component passes 239, so the white mark stands out.
        for (int i = 0; i < n; ++i) {
            const bool wing = i >= n - 16;
            v[i] = MarkedPicture(wing ? 42 : 48, wing ? 132 : 48, 40 + (i * 53) % 200, 60 + (i * 97) % 180,
                           80 + (i * 31) % 160);
        }
        savedChip_ = MapChipImages[4];
        savedShadow_ = ShadowImage;
        MapChipImages[4] = MarkedPicture(32, 32, 150, 120, 90);
        ShadowImage = MarkedPicture(32, 32, 90, 90, 90);
        FieldCamera.centreX = 30.5;
        FieldCamera.centreY = 27.5;
        PlayFrame = 0;
    }
    void TearDown() override {
        int* v = &GaiaImageTable[0].headDir[0];
        for (int i = 0; i < static_cast<int>(sizeof(GaiaImageSet) / sizeof(int)); ++i) v[i] = -1;
        MapChipImages[4] = savedChip_;
        ShadowImage = savedShadow_;
        GaiaTest::TearDown();
    }
    // The boss risen at the arena's centre, its pose held at `code`.
    ENK_Gaia* Risen(int code, int frames) {
        ENK_Gaia* g = SpawnGaia(7000, 30, 30);
        if (!g) return nullptr;
        g->hp = g->maxHp = 1000000;
        SetPoint3D(g->centre, 30.5, 30.5, 3.0);
        g->facing = 0.1;
        g->actionCode = code;
        for (int i = 0; i < frames; ++i) {
            // Set again before every step, so that a state change in one frame cannot carry into
            // the next.
            g->state = 1;
            Step();
        }
        return g;
    }
    void DrawBoss(ENK_Gaia& g) {
        // Bodies go from the chain's end to its start and the head last, so that nearer parts
        // cover farther ones.
        for (int k = kGaiaBodyCount; k >= 1; --k) Body(g, k)->Draw(&S(), 0);
        g.Draw(&S(), 0);
    }
    // A plain grey ground, so that the marks show.
    static void Ground() { DrawRectShape(0, 0, 640, 480, PackColor(170, 170, 180), 1); }
    void Check(int screen, const char* name) {
        SetDrawTargetScreen(-2);
        const std::string path = game_.Root() + "/" + name + ".png";
        ASSERT_EQ(SaveGraphPng(screen, path.c_str()), 0);
        DeleteGraphHandle(screen);
        ExpectGoldenFrame(path, std::string("enemies/") + name);
    }
    int savedChip_ = -1, savedShadow_ = -1;
};

TEST_F(GaiaGoldenTest, TheRisenBossInItsDefaultPose) {
    ENK_Gaia* g = Risen(0x5000, 60);
    ASSERT_NE(g, nullptr);
    const int screen = CreateDrawableScreen(640, 480, 0);
    SetDrawTargetScreen(screen);
    Ground();
    DrawBoss(*g);
    Check(screen, "gaia_boss");
}

TEST_F(GaiaGoldenTest, TheDefeatPoseWithAFallingAndARestingBlock) {
    ENK_Gaia* g = Risen(0x90000, 30);
    ASSERT_NE(g, nullptr);
    auto* falling = SpawnKind<ENK_GaiaBlock>(7080, 27.5, 29.5);
    auto* resting = SpawnKind<ENK_GaiaBlock>(7080, 33.5, 29.5);
    ASSERT_TRUE(falling && resting);
    falling->z = 8.0;
    resting->z = 0.0;
    // The spawn angle depends on the block's id and PlayFrame, so fixed angles keep the picture
    // independent of both.
    falling->spinAngle = 0.3;
    resting->spinAngle = 1.1;
    const int screen = CreateDrawableScreen(640, 480, 0);
    SetDrawTargetScreen(screen);
    Ground();
    falling->DrawShadow(&S());
    resting->DrawShadow(&S());
    DrawBoss(*g);
    falling->Draw(&S(), 0);
    resting->Draw(&S(), 0);
    Check(screen, "gaia_defeat");
}

}  // namespace
}  // namespace testing_enemies
