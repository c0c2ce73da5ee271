// The Gaia's drawing: the head's picture by facing and pose, the wings'
// strips and tint, the chest let go by its Gaia, the blocks' fade and marks.
#include "core/game_state.h"
#include "core/graphic_tables.h"
#include "dungeon/field_view.h"
#include "enemies/gaia_fixture.h"
#include "kit/blend.h"
#include "kit/graph.h"
#include "kit/testing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace testing_enemies {
namespace {

// Gives every picture its own number from 100 up, so a wrong pick cannot pass by sharing a handle
// with the right one.
GaiaImageSet NumberedSet() {
    GaiaImageSet t{};
    int* v = &t.headDir[0];
    for (int i = 0; i < static_cast<int>(sizeof t / sizeof(int)); ++i) v[i] = 100 + i;
    return t;
}

// Facings 0.0 and -0.45 share direction 2 and differ only in the mirror. At 0.125 the direction is
// already 0 while the mirror is still on, so the two rules do not switch at the same facing.
TEST(GaiaDrawRules, FacingPicksDirectionAndMirror) {
    const struct {
        double f;
        int d, mirror;
    } cases[] = {{0.3, 0, 0}, {-0.2, 3, 1}, {0.0, 2, 1}, {0.125, 0, 1}, {-0.45, 2, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(GaiaDirection(c.f), c.d) << c.f;
        EXPECT_EQ(GaiaMirror(c.f), c.mirror) << c.f;
    }
}

// The low 12 bits of the code count frames and the digits above name the pose. GaiaHeadImage takes
// the code by reference and may rewind it at frame 2384. Most poses tested there go back to 0, but
// 0x90000 goes back to 14, past frame 10 where its second picture starts, so the first does not
// show again. Pose 0x1000 runs on to 3000 without a rewind.
TEST(GaiaDrawRules, HeadPictureByPoseAndFrameWithTheRewind) {
    const GaiaImageSet t = NumberedSet();
    const double f = 0.3;  // direction 0
    const struct {
        int code, image, codeAfter;
    } cases[] = {
        {0x1000 + 67, t.headS[0][0], 0x1000 + 67}, {0x2000 + 68, t.headOtkb[0], 0x2000 + 68},
        {0x2000 + 77, t.headOtkb[0], 0x2000 + 77}, {0x1000 + 78, t.headOtkb[1], 0x1000 + 78},
        {0x1000 + 3000, t.headOtkb[1], 0x1000 + 3000}, {0x90000 + 9, t.headOtkb[0], 0x90000 + 9},
        {0x90000 + 10, t.headOtkb[1], 0x90000 + 10}, {0x90000 + 2384, t.headOtkb[1], 0x90000 + 14},
        {0x30000 + 2384, t.headS[0][0], 0x30000}, {0x33000 + 5, t.headS[0][1], 0x33000 + 5},
        {0x5000 + 2384, t.headDir[0], 0x5000}, {0x6000 + 3, t.headDir[0], 0x6000 + 3},
    };
    for (const auto& c : cases) {
        int code = c.code;
        EXPECT_EQ(GaiaHeadImage(t, code, f), c.image) << std::hex << c.code;
        EXPECT_EQ(code, c.codeAfter) << std::hex << c.code;
    }
}

// The block's strength fits 255 * (20 - z) / 18, cut to an int and held at 255 from z 2 down: z 11
// gives 127.5, so 127. The mark fits 115 - 4.75 * z and keeps growing below z 2, up to 115 on the
// floor.
TEST(GaiaDrawRules, WingTintPulsesAndBlocksFadeIn) {
    EXPECT_EQ(GaiaWingTintRed(0), 170);
    EXPECT_EQ(GaiaWingTintRed(74), 10);
    EXPECT_EQ(GaiaWingTintRed(149), 170);
    const struct {
        double z;
        int strength;
        double mark;
    } cases[] = {{20.0, 0, 20.0}, {11.0, 127, 62.75}, {2.0, 255, 105.5}, {0.0, 255, 115.0}};
    for (const auto& c : cases) {
        EXPECT_EQ(GaiaBlockStrength(c.z), c.strength) << c.z;
        EXPECT_DOUBLE_EQ(GaiaBlockMarkHalfDiagonal(c.z), c.mark) << c.z;
    }
}

// Fills every picture of variant 0, the map chip and the shadow with one small screen, so drawing
// works without the game's pictures and the tests judge only the calls logged. The camera is
// centred where the enemies are placed.
class GaiaDrawTest : public GaiaTest {
protected:
    void SetUp() override {
        GaiaTest::SetUp();
        image_ = CreateDrawableScreen(8, 8, 0);
        int* v = &GaiaImageTable[0].headDir[0];
        for (int i = 0; i < static_cast<int>(sizeof(GaiaImageSet) / sizeof(int)); ++i) v[i] = image_;
        savedChip_ = MapChipImages[4];
        savedShadow_ = ShadowImage;
        MapChipImages[4] = ShadowImage = image_;
        FieldCamera.centreX = 30.5;
        FieldCamera.centreY = 30.5;
    }
    // The global tables outlive the test, so they give up the handle before it is deleted. The
    // variant's row goes back to -1, which means not loaded.
    void TearDown() override {
        kit::testing::StopDrawLog();
        int* v = &GaiaImageTable[0].headDir[0];
        for (int i = 0; i < static_cast<int>(sizeof(GaiaImageSet) / sizeof(int)); ++i) v[i] = -1;
        MapChipImages[4] = savedChip_;
        ShadowImage = savedShadow_;
        DeleteGraphHandle(image_);
        GaiaTest::TearDown();
    }
    int Count(const char* kind) {
        int n = 0;
        for (const auto& c : kit::testing::DrawLog()) n += c.kind == kind ? 1 : 0;
        return n;
    }
    int image_ = -1, savedChip_ = -1, savedShadow_ = -1;
};

TEST_F(GaiaDrawTest, TheChestDrawsWingsChestAndJointAndNoWingsOnceLetGo) {
    ENK_Gaia* g = SpawnGaia(7000, 30, 30);
    ASSERT_NE(g, nullptr);
    ENK_GaiaBody* chest = Body(*g, 1);
    ASSERT_EQ(chest->index, 14);
    chest->x = 30.5;
    chest->y = 30.5;
    chest->z = 2.0;
    kit::testing::StartDrawLog();
    chest->Draw(&S(), 0);
    EXPECT_EQ(Count("quad"), 32) << "eight strips, two pairs, two sides";
    EXPECT_EQ(Count("rotated"), 2) << "the chest and the joint";
    const auto& log = kit::testing::DrawLog();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front().blendMode, kit::kBlendSubtract);
    EXPECT_EQ(log.front().tint[1], 230);
    EXPECT_EQ(log.back().blendMode, kit::kBlendAlpha);
    // An underground part only stores its screen point.
    ENK_GaiaBody* ball = Body(*g, 5);
    // The marker value shows that Draw still writes the screen point of a part that draws nothing.
    ball->screenX = -999.0;
    kit::testing::StartDrawLog();
    ball->Draw(&S(), 0);
    EXPECT_EQ(Count("rotated"), 0);
    EXPECT_NE(ball->screenX, -999.0);
    EXPECT_EQ(ball->drawn, 1);
    // Let go by its Gaia: the chest alone.
    S().RemoveCharacter(g);
    kit::testing::StartDrawLog();
    chest->Draw(&S(), 0);
    EXPECT_EQ(Count("quad"), 0);
    EXPECT_EQ(Count("rotated"), 1);
}

TEST_F(GaiaDrawTest, AChestFlungFarOffTheFloorDrawsWithinTheIntRange) {
    ENK_Gaia* g = SpawnGaia(7000, 30, 30);
    ASSERT_NE(g, nullptr);
    ENK_GaiaBody* chest = Body(*g, 1);
    // Converting a screen point this far out to int would overflow. The limit below stays under
    // the int maximum of 2147483647, and the call counts show that the pieces are still drawn and
    // not dropped.
    for (double far : {-4e7, 3e12}) {
        chest->x = far;
        chest->y = 30.5;
        chest->z = 2.0;
        kit::testing::StartDrawLog();
        chest->Draw(&S(), 0);
        kit::testing::StopDrawLog();
        EXPECT_EQ(Count("quad"), 32) << far;
        EXPECT_EQ(Count("rotated"), 2) << far;
        for (const auto& c : kit::testing::DrawLog()) {
            for (int v : c.ints) EXPECT_LE(std::llabs(v), 2000000016LL) << c.kind << " " << far;
        }
    }
}

// A cube looks the same after a quarter turn, so every call must match in order and coordinates.
// Unlike facing, spinAngle is in radians. In the blinded case both draw calls share one log, so a
// mark would raise the count from 3 to 4.
TEST_F(GaiaDrawTest, ABlockLooksTheSameAQuarterTurnOnAndItsMarkGoesWhenBlinded) {
    auto* b = SpawnKind<ENK_GaiaBlock>(7080, 30.5, 30.5);
    ASSERT_NE(b, nullptr);
    b->z = 5.0;
    b->spinAngle = 0.3;
    kit::testing::StartDrawLog();
    b->Draw(&S(), 0);
    const auto first = kit::testing::DrawLog();
    b->spinAngle = 0.3 + 3.14159265358979323846 / 2.0;
    kit::testing::StartDrawLog();
    b->Draw(&S(), 0);
    const auto second = kit::testing::DrawLog();
    ASSERT_EQ(first.size(), second.size());
    for (size_t i = 0; i < first.size(); ++i) EXPECT_EQ(first[i].ints, second[i].ints) << i;
    kit::testing::StartDrawLog();
    b->DrawShadow(&S());
    EXPECT_EQ(Count("quad"), 1);
    Heroine().statusTimers[kStatusDarkness] = 100;
    kit::testing::StartDrawLog();
    b->DrawShadow(&S());
    b->Draw(&S(), 0);
    EXPECT_EQ(Count("quad"), 3) << "the cube's three faces, no mark";
}

// For facing 0.0 the tilt in turns is -0.14 + 0.26 * sin(pi / 2 * frame / 70): -0.14 at the start,
// about 0.044 at frame 35, then 0.12, held from frame 70 on. Facing 0.45 turns the sign round, and
// the other two directions stay level.
TEST_F(GaiaDrawTest, TheLeapsPoseTiltsTheSidewaysHeadOverSeventyFrames) {
    ENK_Gaia* g = SpawnGaia(7000, 30, 30);
    ASSERT_NE(g, nullptr);
    g->x = g->y = 30.5;
    g->z = 2.0;
    const struct {
        double facing;
        int frame;
        double turns;
    } cases[] = {
        {0.0, 0, -0.14}, {0.0, 35, std::sin(3.14159265358979323846 / 4.0) * 0.26 - 0.14}, {0.0, 70, 0.12},
        {0.0, 100, 0.12}, {0.45, 0, 0.14}, {0.45, 70, -0.12}, {0.3, 70, 0.0}, {-0.2, 70, 0.0},
    };
    for (const auto& c : cases) {
        g->angle = 0.0;
        g->facing = c.facing;
        g->actionCode = 0x6000 + c.frame;
        kit::testing::StartDrawLog();
        g->Draw(&S(), 0);
        const auto& log = kit::testing::DrawLog();
        ASSERT_EQ(log.size(), 1u);
        ASSERT_EQ(log[0].kind, "rotated");
        EXPECT_NEAR(log[0].reals[3], c.turns * 2.0 * 3.14159265358979323846, 1e-3) << c.facing << " " << c.frame;
    }
}

TEST_F(GaiaDrawTest, AtRestTheFirstWingPairsTipsLieBackAlongTheLocalXAxis) {
    ENK_Gaia* g = SpawnGaia(7000, 30, 30);
    ASSERT_NE(g, nullptr);
    ENK_GaiaBody* chest = Body(*g, 1);
    const double px = 30.5, py = 30.5, pz = 2.0;
    g->wingLift1 = g->wingLift2 = g->wingSweep1 = g->wingSweep2 = 0.0;
    g->facing = 0.0;
    // The head is put at the chest's own height, because the chest's tilt depends on how the two
    // stand to each other.
    g->posX = px;
    g->posY = py + 1.0;
    g->posZ = pz;
    kit::testing::StartDrawLog();
    chest->DrawBody(0, px, py, pz, *g);
    chest->DrawBody(1, px, py, pz, *g);
    const auto log = kit::testing::DrawLog();
    ASSERT_EQ(log.size(), 32u);
    // The tip (-4.3, -0.9 s) on each edge, lifted by the chest's tilt 0.68 pi
    // (the head level with the chest).
    const double phi = 0.68 * 3.14159265358979323846;
    for (int side = 0; side < 2; ++side) {
        const double s = 2.0 * side - 1.0;
        // Each side logs 16 strips, the first pair's eight before the second's, so entry 7 is the
        // first pair's outermost strip. A change of drawing order breaks this index.
        const auto& lastStrip = log[16 * side + 7];
        for (int edge = 0; edge < 2; ++edge) {
            const double ez = edge == 0 ? -1.7 : 1.7;
            const double tx = -4.3, ty = -0.9 * s;
            const double h = std::hypot(tx, ty);
            // Tilts the tip about the chest in the upright plane through both: the distance h
            // becomes h * cos(phi) - ez * sin(phi), and k is that over h. With h about 4.39 and ez
            // -1.7, k is about -0.21, so the tip passes over to the other side of the chest and
            // stands about 4.6 above it.
            const double k = std::cos(phi) - ez * std::sin(phi) / h;
            const KindView want = ProjectKindPoint(px + tx * k, py + ty * k, pz + ez * std::cos(phi) + h * std::sin(phi));
            EXPECT_NEAR(lastStrip.ints[2 + 2 * edge], want.x, 1.0) << side << " " << edge;
            EXPECT_NEAR(lastStrip.ints[3 + 2 * edge], want.y, 1.0) << side << " " << edge;
        }
    }
}

}  // namespace
}  // namespace testing_enemies
