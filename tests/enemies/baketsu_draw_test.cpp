// The BAKETSU's drawing on the recording kit: the side strips in their two
// passes, the hands before or after the body, and the shadow pass that the
// heroine's darkness hides.
#include "enemies/ghost_baketsu_fixture.h"
#include "kit/blend.h"
#include "kit/testing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <set>
#include <vector>

namespace testing_enemies {
namespace {
using kit::testing::DrawLog;

// Checks the drawing order of the BAKETSU by giving its pictures handles from separate ranges, so
// that a logged handle tells which part was drawn. Each test poses the boss by hand, records one
// drawing and compares the order or number of the calls. Logged copies the handles out before it
// clears the log, while the shadow test reads the log directly because it also needs the blend
// mode.
constexpr int kStripHandle = 900;
constexpr int kHandHandle = 950;
constexpr int kHeadHandle = 960;
constexpr int kFootHandle = 970;

class BaketsuDrawTest : public GhostBaketsuTest {
protected:
    void SetUp() override {
        GhostBaketsuTest::SetUp();
        boss = Baketsu(30.5, 26.5);
        ASSERT_NE(boss, nullptr);
        // Slot 10 gives body set 0, so the handles below belong at the start of the picture table.
        ASSERT_EQ(boss->id, 10);
        boss->Behave(&S());
        for (int k = 0; k < 16; ++k) BaketsuImages[kBaketsuStripBase + k] = kStripHandle + k;
        BaketsuImages[kBaketsuHand] = kHandHandle;
        BaketsuImages[0] = kHeadHandle;
        BaketsuImages[kBaketsuFoot] = kFootHandle;
    }
    void TearDown() override {
        // The picture table is global; -1 takes the made-up handles out of it again.
        std::fill(std::begin(BaketsuImages), std::end(BaketsuImages), -1);
        GhostBaketsuTest::TearDown();
    }
    std::vector<int> Handles() {
        std::vector<int> out;
        for (const auto& call : DrawLog()) out.push_back(call.handle);
        return out;
    }
    // Takes a plain function pointer, so the lambdas passed in cannot capture and receive the boss
    // and the session as arguments.
    std::vector<int> Logged(void (*draw)(ENK_BAKETSU*, DungeonSession*), ENK_BAKETSU* b) {
        kit::testing::StartDrawLog();
        draw(b, &S());
        kit::testing::StopDrawLog();
        std::vector<int> h = Handles();
        kit::testing::ClearDrawLog();
        return h;
    }
    ENK_BAKETSU* boss = nullptr;
};

TEST_F(BaketsuDrawTest, BackStripsComeBeforeTheFrontOnesBetweenTheDiscs) {
    boss->BodyYaw = 0.25;
    boss->BodyPitch = boss->BodyRoll = 0.0;
    // The angles were written by hand, so the axes that follow from them have to be worked out
    // anew before drawing.
    boss->ComputeAxes();
    const std::vector<int> h = Logged([](ENK_BAKETSU* b, DungeonSession* s) { b->DrawBody(s, 0); }, boss);
    // Sixteen strips between two discs; both discs use the same picture.
    ASSERT_EQ(h.size(), 18u);
    EXPECT_EQ(h.front(), kHeadHandle);
    EXPECT_EQ(h.back(), kHeadHandle);
    std::vector<int> strips;  // strip numbers j in drawing order
    for (size_t i = 1; i + 1 < h.size(); ++i) {
        const int k = h[i] - kStripHandle;
        // Turns an image number into its strip number, (k - 7) modulo 16 with 0 written as 16:
        // image 8 is strip 1, image 7 strip 16, image 0 strip 9. The added 16 is needed because %
        // keeps the sign of a negative number.
        strips.push_back(((k - 7) % 16 + 16) % 16 == 0 ? 16 : ((k - 7) % 16 + 16) % 16);
    }
    std::set<int> all(strips.begin(), strips.end());
    EXPECT_EQ(all.size(), 16u) << "every strip once";
    auto at = [&](int j) { return std::find(strips.begin(), strips.end(), j) - strips.begin(); };
    // Strips 4 and 12 lie between the back and the front group, so their place in the order is
    // left open.
    for (int back = 5; back <= 11; ++back) {
        for (int front : {1, 2, 3, 13, 14, 15, 16}) EXPECT_LT(at(back), at(front)) << back << " " << front;
    }
    // The added 1 skips the disc at the start of the log.
    EXPECT_EQ(h[1 + at(1)], kStripHandle + 8) << "strip 1 shows body image 8";
}

TEST_F(BaketsuDrawTest, AHandLevelWithTheBodyIsDrawnAfterIt) {
    // Hand[1] is the hand's y. An equal y counts as in front, so a tie draws the hand after the
    // body; a cell less puts it behind.
    boss->Arms[0].Hand[1] = boss->y;
    boss->Arms[1].Hand[1] = boss->y - 1.0;
    const std::vector<int> h = Logged([](ENK_BAKETSU* b, DungeonSession* s) { b->Draw(s, 0); }, boss);
    ASSERT_EQ(h.size(), 20u);
    EXPECT_EQ(h.front(), kHandHandle) << "arm 1, behind";
    EXPECT_EQ(h[1], kHeadHandle);
    EXPECT_EQ(h.back(), kHandHandle) << "arm 0, level with it";
}

TEST_F(BaketsuDrawTest, ShadowsAndFootprintsHideInTheHeroinesDarkness) {
    kit::testing::StartDrawLog();
    boss->DrawShadow(&S());
    kit::testing::StopDrawLog();
    std::vector<int> feet;
    int multiplied = 0;
    for (const auto& call : DrawLog()) {
        // Footprints are recognised by their picture and do not multiply, otherwise the second
        // count would be five.
        if (call.handle == kFootHandle) feet.push_back(call.handle);
        if (call.blendMode == kit::kBlendMultiply) ++multiplied;
    }
    kit::testing::ClearDrawLog();
    EXPECT_EQ(feet.size(), 2u);
    EXPECT_EQ(multiplied, 3) << "body and two hands";
    Heroine().statusTimers[kStatusDarkness] = PlayFrame + kStatusStartOffset;
    kit::testing::StartDrawLog();
    boss->DrawShadow(&S());
    kit::testing::StopDrawLog();
    EXPECT_TRUE(DrawLog().empty());
    kit::testing::ClearDrawLog();
}
TEST_F(BaketsuDrawTest, BaketsusInEverySlotKeepABodyAndDrawWithinTheTable) {
    RemoveAllEnemies(&S());
    // With no pictures loaded, the many drawings below still have to run through.
    std::fill(std::begin(BaketsuImages), std::end(BaketsuImages), -1);
    int made = 0;
    // Bosses are placed in rows of 50, the rows 8 cells apart. Of 300 attempts the last ten find
    // no free slot and add 0.
    for (int n = 0; n < 300; ++n) made += Baketsu(5.5 + n % 50, 5.5 + n / 50 * 8) ? 1 : 0;
    EXPECT_EQ(made, 290) << "slots 10-299";
    for (int slot = 10; slot < 300; ++slot) {
        auto* b = dynamic_cast<ENK_BAKETSU*>(S().characters[slot]);
        ASSERT_NE(b, nullptr) << slot;
        // The six body sets repeat along the slots: slot 15 has set 5, slot 16 set 0 again.
        EXPECT_EQ(b->BodySet(), (slot - 10) % 6);
        b->Behave(&S());
        b->Draw(&S(), 0);
        b->DrawShadow(&S());
    }
}
}  // namespace
}  // namespace testing_enemies
