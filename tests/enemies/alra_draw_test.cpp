// The Alra's and its roots' drawing on the recording stub (which pictures
// in which order, mirrored or not), and golden frames of the Alra open and
// as a bud with four roots, and of a Kai opening.
#include "enemies/alra_kai_fixture.h"
#include "kit/draw_target.h"
#include "kit/folders.h"
#include "kit/frame.h"
#include "kit/graph.h"
#include "kit/testing.h"
#include "support/golden_frame.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace testing_enemies {
namespace {
using kit::testing::DrawLog;

// Checks what the Alra and its roots draw by giving the picture row known handles, so that each
// recorded call can be traced back to a row entry. The tests write action codes, timers and angles
// straight into a character, then run one draw pass through Drawn, which records it. The log stays
// readable after that pass, and several tests go back to it for corner coordinates. The golden
// tests take the other way: they draw into the real target, save the frame as a picture and
// compare it with a stored one.
constexpr int kBase = 5000;  // picture i of the row is handle kBase + i

class AlraDrawTest : public AlraKaiTest {
protected:
    void SetUp() override {
        AlraKaiTest::SetUp();
        alra_ = Alra();
        ASSERT_NE(alra_, nullptr);
        // The handles go in after the Alra is made, so whatever its creation leaves in the row is
        // overwritten. The row has 59 entries, 0 to 58, the last being the seed.
        for (int i = 0; i < 59; ++i) AlraImages[i] = kBase + i;
        alra_->target = &Heroine();
    }
    void TearDown() override {
        // The row is global, so the made-up handles are replaced by -1, the value of a picture
        // that is not loaded, before another test can meet them.
        for (int& h : AlraImages) h = -1;
        AlraKaiTest::TearDown();
    }
    // Returns row entries in drawing order with repeats kept: a call with handle 5055 comes back
    // as 55. The log itself is left in place for callers that need the coordinates.
    std::vector<int> Drawn(CharState& c, bool shadow = false) {
        kit::testing::StartDrawLog();
        if (shadow) c.DrawShadow(&S());
        else c.Draw(&S(), 0);
        kit::testing::StopDrawLog();
        std::vector<int> h;
        for (const auto& call : DrawLog()) h.push_back(call.handle - kBase);
        return h;
    }
    static bool Has(const std::vector<int>& v, int entry) { return std::count(v.begin(), v.end(), entry) > 0; }
    ENK_Alra* alra_ = nullptr;
};

TEST_F(AlraDrawTest, TheBudOpensAndClosesThroughItsPoses) {
    // A code joins an action and its frame in the low bits, so 0x3000 | 8 is frame 8 of action
    // 0x3000. Entries in neither list are left unchecked.
    const struct {
        int code;
        std::vector<int> has, hasNot;
    } cases[] = {
        {0x1000 | 30, {34, 55, 54}, {20, 52}},         // the sleeping bud on its neck
        {0x2000 | 3, {34, 55, 54}, {20, 52}},
        {0x3000 | 2, {34, 52}, {53, 20}},               // opening: C 1
        {0x3000 | 8, {34, 53}, {52, 20}},               // C 2
        {0x3000 | 13, {20, 21, 22, 13, 18, 19}, {34}},  // open, man_ini
        {0x10000 | 3, {56}, {57, 20}},                  // eating closes: C 10, 11, 20
        {0x10000 | 8, {57}, {56, 20}},
        {0x10000 | 30, {55, 54}, {56, 57, 20}},
        {0x90000 | 3, {16, 20}, {34}},                  // dying: man_death
        {0x91000 | 1, {56}, {20}},                      // then C 10, 11, 0
        {0x91000 | 7, {57}, {20}},
        {0x91000 | 20, {55, 54}, {20}},
        {0x5000 | 10, {20, 25, 18, 19, 2}, {34, 55}},   // open, man_n seen from the front
    };
    for (const auto& c : cases) {
        alra_->actionCode = c.code;
        // The flower's own action has to suit the row: codes from 0x90000 up get the dying one,
        // the others the open one. 0x10003 therefore gets 0x5000, and 0x91001 gets 0x90000.
        alra_->FlowerAction = c.code >= 0x90000 ? 0x90000 : 0x5000;
        const std::vector<int> h = Drawn(*alra_);
        for (int e : c.has) EXPECT_TRUE(Has(h, e)) << std::hex << c.code << std::dec << " draws " << e;
        for (int e : c.hasNot) EXPECT_FALSE(Has(h, e)) << std::hex << c.code << std::dec << " not " << e;
        EXPECT_EQ(std::count(h.begin(), h.end(), 23), 14) << "fourteen leaves";
    }
}

TEST_F(AlraDrawTest, TheClosedBudPulsesEveryTwentyFourFrames) {
    // Gives the corner coordinates of the first call that draws entry 55, or an empty vector if
    // the pose does not draw it.
    auto centre = [&](int f) {
        alra_->actionCode = 0x10000 | f;
        Drawn(*alra_);
        for (const auto& call : DrawLog())
            if (call.handle == kBase + 55) return call.ints;
        return std::vector<int>{};
    };
    // Frames 17 and 41 lie a full period apart and must match. Frames 12 and 24 lie half a period
    // apart and must differ, which rules out both a still picture and a period of 12.
    EXPECT_EQ(centre(12 + 5), centre(36 + 5));
    EXPECT_NE(centre(12), centre(12 + 12));
}

TEST_F(AlraDrawTest, TheHeadTurnedFrontShowsTheFrontMouthUnmirrored) {
    alra_->actionCode = 0x5000;
    // The three angles cover a front head, a mirrored side head and an unmirrored side head, in
    // that order.
    for (double w : {0.2, 0.0, 0.45}) {
        alra_->StemAngle = w;
        Drawn(*alra_);
        const kit::testing::DrawCall* head = nullptr;
        // Entries 26 to 33 are two sets of four mouths, the front set starting at 30. If several
        // were drawn, the last one, lying on top, would count.
        for (const auto& call : DrawLog())
            if (call.handle >= kBase + 26 && call.handle <= kBase + 33) head = &call;
        ASSERT_NE(head, nullptr) << w;
        const bool front = head->handle >= kBase + 30;
        EXPECT_EQ(front, w == 0.2) << w;
        // Unmirrored, corner 0 lies left of corner 1.
        const bool mirrored = head->ints[0] > head->ints[2];
        EXPECT_EQ(mirrored, w == 0.0) << w;
    }
}

TEST_F(AlraDrawTest, NoGroundMarkWhileHerDarknessRuns) {
    EXPECT_EQ(Drawn(*alra_, true).size(), 2u);
    // The timer is set relative to PlayFrame, so the darkness counts as running in the present
    // frame.
    Heroine().statusTimers[kStatusDarkness] = PlayFrame + 65535;
    EXPECT_TRUE(Drawn(*alra_, true).empty());
}

TEST_F(AlraDrawTest, AThrustRisesThroughTheStemsWithTheSpearTip) {
    ENK_AlraRoot* r = Root(*alra_, 0);
    ASSERT_NE(r, nullptr);
    // Frame 0 shows the knob alone. From frame 1 on a stem and the spear tip follow it: frame 3
    // must give the knob, entry 42 and entry 39.
    for (int f = 0; f <= 5; ++f) {
        r->actionCode = 0x2000 | f;
        const std::vector<int> h = Drawn(*r);
        ASSERT_FALSE(h.empty());
        EXPECT_GE(h[0], 35);
        EXPECT_LE(h[0], 38) << "the knob first";
        if (f == 0) {
            EXPECT_EQ(h.size(), 1u);
        } else {
            // The knob may be any of four pictures, so the expected list borrows the one just
            // drawn and fixes only the two after it.
            EXPECT_EQ(h, (std::vector<int>{h[0], 40 + f - 1, 39})) << f;
        }
    }
}

TEST_F(AlraDrawTest, TheRightHandSeizingRootsShaftIsMirrored) {
    ENK_AlraRoot* r = Root(*alra_, 0);
    int left[2], right[2];
    double anchor = 0;
    for (int k = 0; k < 2; ++k) {
        // Adding 0x10000 to the action selects the mirrored hand: 0x6000 for the first pass,
        // 0x16000 for the second.
        r->actionCode = k * 0x10000 + 0x6000;
        const std::vector<int> h = Drawn(*r);
        ASSERT_EQ(h.size(), 2u);
        EXPECT_EQ(h[1], 40 + 10) << "stem 11 of the hold";
        // The knob's position is the axis of the mirroring. The root does not move between the
        // passes, so either pass gives the same value.
        anchor = DrawLog()[0].reals[0];
        const std::vector<int>& c = DrawLog()[1].ints;
        // Even places in the list hold the corners' x, so the smallest and largest of them are the
        // shaft's extent on screen.
        left[k] = std::min({c[0], c[2], c[4], c[6]});
        right[k] = std::max({c[0], c[2], c[4], c[6]});
    }
    // Mirroring swaps the two reaches. A shaft from 10 left to 30 right of the knob must become
    // one from 30 left to 10 right, give or take 2.
    EXPECT_NEAR(right[1] - anchor, anchor - left[0], 2.0);
    EXPECT_NEAR(anchor - left[1], right[0] - anchor, 2.0);
    // A shaft of equal reach on both sides would pass the two checks above without being mirrored,
    // so a lean is required as well.
    EXPECT_GT(right[0] - anchor, anchor - left[0]) << "the shaft leans one way";
}

// Golden frames with the generated pictures.
class AlraKaiGoldenTest : public AlraKaiTest {
protected:
    void SetUp() override {
        AlraKaiTest::SetUp();
        // The shadow's path is relative, so the game folder has to be set before the picture is
        // loaded.
        kit::SetGameFolder(GAMEDATA_DIR);
        ShadowImage = LoadGraphFile("graphic\\C_shadow\\0000.jpg", 0);
        Heroine().x = 30.5;
        Heroine().y = 36.5;
        FieldCamera.centreY = 23.0;
    }
    void TearDown() override {
        if (ShadowImage >= 0) DeleteGraphHandle(ShadowImage);
        ShadowImage = -1;
        AlraKaiTest::TearDown();
    }
    // The shadow is drawn first so that it lies under the characters, which then cover one another
    // in list order. A null shadowed skips that pass. If saving fails, the helper returns before
    // the comparison.
    void Capture(const std::string& name, const std::vector<CharState*>& drawn, CharState* shadowed) {
        ClearDrawTarget();
        if (shadowed) shadowed->DrawShadow(&S());
        for (CharState* c : drawn) c->Draw(&S(), 0);
        const std::string file = out_.str() + "/" + name + ".png";
        ASSERT_EQ(SaveFramePng(file.c_str()), 0);
        ExpectGoldenFrame(file, "enemies/" + name);
    }
    TempFolder out_;
};

TEST_F(AlraKaiGoldenTest, TheAlraOpenAndAsABudWithFourRoots) {
    ENK_Alra* a = Alra(30.5, 24.5);
    ASSERT_NE(a, nullptr);
    std::vector<CharState*> drawn{a};
    for (int i = 0; i < 4; ++i) {
        ENK_AlraRoot* r = Root(*a, i);
        ASSERT_NE(r, nullptr);
        r->x = 27.5 + 2.0 * i;
        r->y = 27.0;
        // Roots 0 and 1 are caught in a thrust at frames 2 and 3, roots 2 and 3 as a seizing pair
        // with codes 0x6000 and 0x16000. The hold timer agrees: negative without a hold, 10 with
        // one.
        r->actionCode = i < 2 ? 0x2000 | (2 + i) : (i - 2) * 0x10000 + 0x6000;
        r->HoldTimer = i < 2 ? -1 : 10;
        drawn.push_back(r);
    }
    a->actionCode = 0x1000 | 10;
    a->SwayAngle = 0.05;
    Capture("alra_bud", drawn, a);
    // The roots and the sway stay as they were, so the two pictures differ through the Alra's
    // action and stem angle.
    a->actionCode = 0x5000 | 10;
    a->StemAngle = 0.2;
    Capture("alra_open", drawn, a);
}

TEST_F(AlraKaiGoldenTest, AKaiOpening) {
    auto* k = SpawnKind<ENK_Kai>(640, 30.5, 24.5);
    ASSERT_NE(k, nullptr);
    k->facing = 0.25;
    k->actionCode = 0x5000 | 9;
    Capture("kai_opening", {k}, nullptr);
}
}  // namespace
}  // namespace testing_enemies
