// The Gaia's poses: the stack, trail, curve and coil layouts, the follow
// rates, the poses that change themselves, the random terms repeating with
// the pose frame, and a plot of four layouts against a golden picture.
#include "core/angle.h"
#include "enemies/gaia_fixture.h"
#include "kit/draw_shape.h"
#include "kit/frame.h"
#include "support/golden_frame.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

namespace testing_enemies {
namespace {
// Checks where the Gaia's poses send its fifteen parts, the head being part 0. An action code
// holds the pose in its upper bits and the pose's frame in the low twelve, so a test can jump to
// any frame by writing the code. Most tests go through Pose, which runs the layout once without
// the frame loop, and then compare the targets with curves rebuilt here; those that need the
// counter to advance or the real positions use Step. The last test draws four layouts as a
// picture.
constexpr double kTau = 2.0 * 3.14159265358979323846;

struct P3 {
    double x, y, z;
};
P3 Lerp(P3 a, P3 b, double t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t}; }
// Built from repeated Lerp, so it also holds for t above 1, where the point runs on past d; the
// sparkle cast relies on that.
P3 Bezier(P3 a, P3 b, P3 c, P3 d, double t) {
    const P3 ab = Lerp(a, b, t), bc = Lerp(b, c, t), cd = Lerp(c, d, t);
    return Lerp(Lerp(ab, bc, t), Lerp(bc, cd, t), t);
}

class GaiaPoseTest : public GaiaTest {
protected:
    void SetUp() override {
        GaiaTest::SetUp();
        g_ = SpawnGaia(7000, 30, 30);
        ASSERT_NE(g_, nullptr);
        g_->state = 1;
        g_->facing = 0.0;
    }
    // The centre is written before RunPose, so a pose that moves the centre itself shows in
    // g_->centre afterwards.
    void Pose(int code, double cx = 20.0, double cy = 20.0, double cz = 3.0) {
        g_->actionCode = code;
        SetPoint3D(g_->centre, cx, cy, cz);
        g_->RunPose(&S());
    }
    P3 Target(int k) const {
        const GaiaItems& p = *g_->Part(k);
        return {p.targetX, p.targetY, p.targetZ};
    }
    void ExpectAt(int k, P3 want, double tolerance = 1e-9) const {
        const P3 t = Target(k);
        EXPECT_NEAR(t.x, want.x, tolerance) << k;
        EXPECT_NEAR(t.y, want.y, tolerance) << k;
        EXPECT_NEAR(t.z, want.z, tolerance) << k;
    }
    ENK_Gaia* g_ = nullptr;
};

TEST_F(GaiaPoseTest, ParkedPartsStackUnderTheCentre) {
    g_->actionCode = 0;
    SetPoint3D(g_->centre, 12.0, 8.0, -0.2);
    Step();
    for (int k = 0; k <= 14; ++k) {
        const GaiaItems& p = *g_->Part(k);
        EXPECT_DOUBLE_EQ(p.posX, 12.0);
        EXPECT_DOUBLE_EQ(p.posY, 8.0);
        // One cell per part straight down, so part 14 lies at -14.2. The positions themselves are
        // checked here, not the targets.
        EXPECT_DOUBLE_EQ(p.posZ, -0.2 - k) << k;
    }
    EXPECT_EQ(g_->followRate, 0.0);
}

TEST_F(GaiaPoseTest, FlightTrailsTheBodiesBehindTheCentre) {
    g_->knockDirection = g_->knockLift = 0.0;
    Pose(0x6000 | 10);
    ExpectAt(3, {15.1, 20.0, 3.0});
    ExpectAt(0, {20.0, 20.0, 3.0});
    EXPECT_DOUBLE_EQ(g_->followRate, 5.0);
    Pose(0x6000 | 37);
    // With the knock direction at 0 the chain stretches towards smaller x; 2.1 cells between
    // neighbours put part 14 27.3 cells behind part 1.
    for (int k = 1; k < 14; ++k) EXPECT_NEAR(Target(k).x - Target(k + 1).x, 2.1, 1e-9) << k;
    g_->state = -240;
    Pose(0x6000 | 37);
    // The same code gives rate 5 in state 1 and 0 in state -240, so the rate depends on the state
    // as well as on the pose.
    EXPECT_EQ(g_->followRate, 0.0);
}

TEST_F(GaiaPoseTest, TheDefaultPoseHangsItsTailAndEasesItsRate) {
    g_->x = 24.0, g_->y = 18.0, g_->z = 6.0;
    Pose(0x5000 | 30);
    ExpectAt(7, {20.0, 20.0, 3.0});
    for (int k = 8; k <= 14; ++k) ExpectAt(k, {20.0, 20.0, 3.0 - (k - 7)});
    // The curve starts at the head's own position and ends at the centre. Part 4's t is 0.11 +
    // 0.89 * 0.5^1.5 = 0.4246625.
    const P3 want = Bezier({24.0, 18.0, 6.0}, {17.2, 20.0, 4.4}, {20.0, 20.0, 3.0}, {20.0, 20.0, 3.0}, 0.4246625);
    ExpectAt(4, want, 1e-6);
    struct Case {
        int f;
        double rate;
    };
    // The rate follows 0.1 + 0.9 * (1 - cos(quarter turn * f / 60)) and stays at 1.0 from frame
    // 60: at 30 this is 0.1 + 0.9 * 0.29289 = 0.3636.
    for (Case c : {Case{0, 0.1}, {30, 0.3636039}, {60, 1.0}, {200, 1.0}}) {
        Pose(0x5000 | c.f);
        EXPECT_NEAR(g_->followRate, c.rate, 1e-6) << c.f;
    }
}

TEST_F(GaiaPoseTest, PosesThatChangeThemselves) {
    // Rising in the hub becomes the default pose at frame 68, in that frame.
    Pose(0x2000 | 68);
    EXPECT_EQ(g_->actionCode, 0x5000);
    // The default pose entered afresh at frame 0 would give 0.1; coming from the rise it keeps
    // full rate, and the sway below still uses frame 68.
    EXPECT_DOUBLE_EQ(g_->followRate, 1.0);
    const double f = 68.0;
    EXPECT_NEAR(g_->targetZ, 3.0 + 8.0 + 0.6 * std::sin(kTau * f / 159.0), 1e-4);
    EXPECT_NEAR(g_->targetX, 20.0 + 1.7 + 0.2 * std::sin(kTau * f / 76.0), 1e-4);
    g_->actionCode = 0x2000 | 68;
    Step();
    EXPECT_EQ(g_->actionCode, 0x5001) << "the next frame sees 1";
    // The needle strike after its ninth frame only hands back to the stance.
    Pose(0x31000 | 5);
    std::vector<double> before;
    for (int k = 0; k <= 14; ++k) before.insert(before.end(), {Target(k).x, Target(k).y, Target(k).z});
    // The centre is moved far away on purpose: had the layout run again, the targets would have
    // followed it.
    Pose(0x31000 | 10, 40.0, 40.0, 9.0);
    EXPECT_EQ(g_->actionCode, 0x30000);
    for (int k = 0; k <= 14; ++k) {
        // Three numbers are stored per part, so part k has its x at 3k and its z at 3k + 2.
        EXPECT_EQ(Target(k).x, before[3 * k]);
        EXPECT_EQ(Target(k).z, before[3 * k + 2]);
    }
    // Summoning holds the centre up until frame 45; casting holds it at 0.
    Pose(0x60000 | 44);
    // Pose has just set the height to 3.0, so 3.4 here and 0.0 below are both written by the pose
    // itself.
    EXPECT_DOUBLE_EQ(g_->centre[2], 3.4);
    Pose(0x61000 | 44);
    EXPECT_DOUBLE_EQ(g_->centre[2], 0.0);
}

TEST_F(GaiaPoseTest, TheSparkleCastReachesBeyondItsCurve) {
    g_->x = 22.0, g_->y = 20.0, g_->z = 1.0;
    const int f = 20;
    Pose(0x35000 | f);
    const P3 p0{22.0, 20.0, 1.0}, p1{19.2, 20.0, 1.7}, p3{20.0, 20.0, 3.0};
    const P3 p2{17.8, 20.0 + 2.7 * TableCos(kTau * f / 69.0), 10.5};
    for (int k = 7; k <= 9; ++k) {
        // For part 7, s is 6.5 / 6 and t about 1.114, already past the curve's end at the centre;
        // parts 8 and 9 reach further still.
        const double s = (k - 0.5) / 6.0;
        const double t = 0.11 + 0.89 * std::pow(s, 1.5);
        EXPECT_GT(t, 1.0);
        ExpectAt(k, Bezier(p0, p1, p2, p3, t), 1e-9);
    }
    EXPECT_DOUBLE_EQ(Target(10).x, Target(9).x);
    // From part 10 on the chain hangs below part 9 by k - 7 cells: 3 for part 10, 7 for part 14.
    EXPECT_DOUBLE_EQ(Target(10).z, Target(9).z - 3.0);
    EXPECT_DOUBLE_EQ(Target(14).z, Target(9).z - 7.0);
}

TEST_F(GaiaPoseTest, RandomTermsRepeatEvery128Frames) {
    for (int code : {0x36000, 0x32000, 0x90000}) {
        std::vector<double> seen[2];
        for (int pass = 0; pass < 2; ++pass) {
            // Both passes start from the same wing values, so a difference in the wings can only
            // come from the frame number, 70 against 198.
            g_->wingLift1 = g_->wingLift2 = g_->wingSweep1 = g_->wingSweep2 = 0.1;
            Pose(code | (70 + 128 * pass));
            seen[pass] = {g_->wingLift1, g_->wingLift2, g_->wingSweep1, g_->wingSweep2, double(g_->shakeX),
                          double(g_->shakeY)};
        }
        EXPECT_EQ(seen[0], seen[1]) << std::hex << code;
    }
}

TEST_F(GaiaPoseTest, TheBiteTurnsOnceAroundWithinAHalfTurn) {
    g_->facing = 0.25;
    double turned = 0.0;
    for (int f = 0; f < 40; ++f) {
        const double before = g_->facing;
        Pose(0x51000 | f);
        EXPECT_GE(g_->facing, -0.5) << f;
        EXPECT_LT(g_->facing, 0.5) << f;
        // The signed steps are summed because facing wraps at half a turn: start and end are both
        // 0.25, which alone would not tell a full turn from none.
        turned += TurnDifference(before, g_->facing);
    }
    EXPECT_NEAR(turned, -1.0, 1e-9);
    EXPECT_NEAR(g_->facing, 0.25, 1e-9);
    EXPECT_DOUBLE_EQ(g_->followRate, 3.0);
}

// Plots the part targets of four poses: in each quarter the side view (x
// across, height up) over the top view (x across, y down).
TEST_F(GaiaPoseTest, FourLayoutsPlot) {
    const int screen = CreateDrawableScreen(320, 240, 0);
    ASSERT_NE(screen, -1);
    SetDrawTargetScreen(screen);
    ClearDrawTarget();
    struct Case {
        int code;
        int qx, qy;
    };
    const uint32_t ink = PackColor(240, 220, 120), head = PackColor(255, 80, 80), rule = PackColor(60, 60, 90);
    for (Case c : {Case{0x5000 | 60, 0, 0}, {0x36000 | 40, 160, 0}, {0x51000 | 40, 0, 120}, {0x60000 | 100, 160, 120}}) {
        // Reset for each layout, since the bite turns the facing and the curves start at the
        // head's position.
        g_->facing = 0.1;
        g_->x = 11.0, g_->y = 10.0, g_->z = 5.0;
        Pose(c.code, 10.0, 10.0, 0.0);
        DrawLineShape(c.qx, c.qy + 60, c.qx + 159, c.qy + 60, rule);
        DrawLineShape(c.qx + 159, c.qy, c.qx + 159, c.qy + 119, rule);
        // Eight pixels to a cell across and three to a cell of height, with the centre at (80, 50)
        // in the quarter: a part at x 12 and height 4 lands at (96, 38).
        auto side = [&](P3 p) { return std::pair<int, int>(c.qx + 80 + int(std::lround((p.x - 10.0) * 8)), c.qy + 50 - int(std::lround(p.z * 3))); };
        auto top = [&](P3 p) { return std::pair<int, int>(c.qx + 80 + int(std::lround((p.x - 10.0) * 8)), c.qy + 90 + int(std::lround((p.y - 10.0) * 8))); };
        for (auto view : {0, 1}) {
            for (int k = 0; k < 14; ++k) {
                const auto a = view ? top(Target(k)) : side(Target(k));
                const auto b = view ? top(Target(k + 1)) : side(Target(k + 1));
                DrawLineShape(a.first, a.second, b.first, b.second, ink);
            }
            for (int k = 0; k <= 14; ++k) {
                const auto a = view ? top(Target(k)) : side(Target(k));
                DrawCircleShape(a.first, a.second, k == 0 ? 3 : 2, k == 0 ? head : ink, 1);
            }
        }
    }
    SetDrawTargetScreen(-2);
    const std::string path = game_.Root() + "/gaia_layout.png";
    ASSERT_EQ(SaveGraphPng(screen, path.c_str()), 0);
    DeleteGraphHandle(screen);
    ExpectGoldenFrame(path, "enemies/gaia_layout");
}
}  // namespace
}  // namespace testing_enemies
