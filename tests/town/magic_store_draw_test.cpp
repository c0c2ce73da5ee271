// The magic shop's drawing, read from the kit's draw-call log: the capture
// fading out, the preview panel's rows and button, the attach flight and
// burst, "ＭＡＸ！！", and the cursors of the lists.
#include "town/magic_store_fixture.h"

#include "core/graphic_tables.h"
#include "kit/testing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {
using kit::testing::DrawCall;

// Checks what the shop draws by recording the calls of a single draw and searching them by kind,
// picture handle or text. A test first brings the shop into a state with button presses, then
// writes circleFrame or menuFrame itself to look at chosen moments of an animation without playing
// the frames between. Log wraps the draw, and Texts and Count filter what it returns. The set-up
// gives the pictures known handles, which is how a call is traced back to the capture, the flying
// icon, the shockwave or a particle.
class MagicStoreDrawTest : public MagicStoreTest {
protected:
    void SetUp() override {
        MagicStoreTest::SetUp();
        WorkScreen = Solid(640, 480, {10, 20, 30});
        ShockwaveImages[0] = Solid(32, 32, {200, 200, 255});
        StardustImages[0] = Solid(16, 16, {255, 255, 200});
        flying_ = Solid(20, 20, {90, 200, 90});
        ItemIcons[20] = flying_;  // the crystals' icon
        // This has to follow the base set-up, which writes the crystal's record. Index 20 must
        // match the ItemIcons entry above, or the flight would not use flying_.
        ItemTable[kCrystal].icon = 20;
    }
    void TearDown() override {
        // Log stops the recording itself, but a draw that throws leaves it before that.
        kit::testing::StopDrawLog();
        MagicStoreTest::TearDown();
    }
    // The potion chosen with a crystal attached (one more fills it).
    void OneAttached() {
        Give(H(kPotion, 4));
        // One crystal brings the potion from 4 to 20 of 28 charges, so the cursor stays in the
        // material list. The second crystal is what a later Attach uses to fill it.
        Give(H(kCrystal, 16), 2);
        Open();
        ChooseService(1);
        ChooseTarget(H(kPotion, 4));
        Attach(H(kCrystal, 16));
    }
    template <class Draw>
    std::vector<DrawCall> Log(Draw&& draw) {
        // Each call records anew, so the counts belong to this one draw.
        kit::testing::StartDrawLog();
        draw();
        kit::testing::StopDrawLog();
        return kit::testing::DrawLog();
    }
    static std::vector<DrawCall> Texts(const std::vector<DrawCall>& log, const std::string& text) {
        std::vector<DrawCall> found;
        for (const auto& c : log) {
            // The prefix test takes in every kind of call whose name begins with "string", while
            // the text has to match as a whole.
            if (c.kind.rfind("string", 0) == 0 && c.text == text) found.push_back(c);
        }
        return found;
    }
    // The default -2 means any handle; -1 would not do, since it is the value of a picture that
    // was not made.
    static int Count(const std::vector<DrawCall>& log, const std::string& kind, int handle = -2) {
        return static_cast<int>(std::count_if(log.begin(), log.end(), [&](const DrawCall& c) {
            return c.kind == kind && (handle == -2 || c.handle == handle);
        }));
    }
    // Item names are compared in the form FormatItemName gives them, so a handle with other
    // charges can be told apart from the target.
    static std::string Name(ItemHandle h) {
        char text[kItemNameTextSize];
        FormatItemName(h, text, sizeof text);
        return text;
    }

    int flying_ = -1;
};

TEST_F(MagicStoreDrawTest, TheCaptureFadesOutOverFortyFrames) {
    Open();
    // The strength is 255 x (40 - frame) / 40 with the fraction dropped: frame 20 gives 127.5, so
    // 127, and frame 39 gives 6. After frame 40 it stays at 0 and does not go negative, and the
    // call is still made.
    const struct { int frame, strength; } cases[] = {{0, 255}, {20, 127}, {39, 6}, {40, 0}, {60, 0}};
    for (const auto& c : cases) {
        store_->menuFrame = c.frame;
        const auto log = Log([&] { store_->Draw(); });
        ASSERT_GE(Count(log, "at", WorkScreen), 1) << c.frame;
        const auto it = std::find_if(log.begin(), log.end(), [](const DrawCall& d) { return d.handle == WorkScreen; });
        EXPECT_EQ(it->strength, c.strength) << c.frame;
        EXPECT_EQ(it->blendMode, 1) << c.frame;
    }
}

// The target's name must appear exactly once: a second one would mean the after row was drawn too.
TEST_F(MagicStoreDrawTest, WithNothingAttachedThePanelShowsOnlyTheFirstRowAndCancel) {
    Give(H(kPotion, 4));
    Give(H(kCrystal, 16));
    Open();
    ChooseService(1);
    ChooseTarget(H(kPotion, 4));
    const auto log = Log([&] { store_->DrawPreviewPanel(0); });
    EXPECT_EQ(Texts(log, ":before").size(), 1u);
    EXPECT_TRUE(Texts(log, ": after").empty());
    EXPECT_EQ(Texts(log, "キャンセル").size(), 1u);
    EXPECT_TRUE(Texts(log, "確定する").empty());
    EXPECT_EQ(Texts(log, Name(H(kPotion, 4))).size(), 1u);
}

TEST_F(MagicStoreDrawTest, TheAfterRowOfTheFirstMaterialFadesInAfterTheFlight) {
    OneAttached();
    const MagicStoreSeed& s = Service(1);
    // The strengths follow a quarter sine over thirty frames, 255 x sin(90° x c / 30): c = 1 gives
    // 13, c = 15 gives 180, and from 30 on it is full. Up to frame 0 the row is invisible and
    // still holds the old item.
    const struct { int c, strength; const ItemHandle shown; } cases[] = {
        {-6, 0, s.before}, {-1, 0, s.before}, {0, 0, s.before}, {1, 13, s.result}, {15, 180, s.result},
        {30, 255, s.result}, {45, 255, s.result},
    };
    for (const auto& c : cases) {
        store_->circleFrame = c.c;
        const auto log = Log([&] { store_->DrawPreviewPanel(0); });
        const auto after = Texts(log, ": after");
        ASSERT_EQ(after.size(), 1u) << c.c;
        EXPECT_EQ(after[0].strength, c.strength) << c.c;
        const auto names = Texts(log, Name(c.shown));
        // While the after row still holds the old item, the same name is drawn in the row above as
        // well, so the position picks out the after row.
        EXPECT_EQ(std::count_if(names.begin(), names.end(),
                                [](const DrawCall& d) { return d.ints == std::vector<int>{103, 190 + 38}; }),
                  1)
            << c.c;
        EXPECT_EQ(Texts(log, "確定する").size(), 1u);
    }
    // With two attached the row stays solid through the flight.
    store_->attachedCount = 2;
    store_->circleFrame = -3;
    const auto log = Log([&] { store_->DrawPreviewPanel(0); });
    EXPECT_EQ(Texts(log, ": after")[0].strength, 255);
}

TEST_F(MagicStoreDrawTest, TheIconFliesFromTheMaterialRowToTheLandingPoint) {
    OneAttached();
    const MagicStoreSeed& s = Service(1);
    EXPECT_EQ(store_->flyingIcon, flying_);
    // Rows are 21 pixels apart, counted from the first visible one, so the start depends on the
    // cursor less the scroll.
    const double ys = (s.listCursor[1] - s.listScroll[1]) * 21.0 + 71.0;
    const double y1 = 190.0;
    for (int c = -6; c <= 2; ++c) {
        store_->circleFrame = c;
        const auto log = Log([&] { store_->DrawPreviewPanel(0); });
        std::vector<DrawCall> icons;
        for (const auto& d : log) {
            if (d.kind == "rotated" && d.handle == flying_) icons.push_back(d);
        }
        const double u = (c + 6) / 6.0;
        if (c > 0) {
            EXPECT_TRUE(icons.empty()) << c;
            continue;
        }
        ASSERT_EQ(icons.size(), c == -6 ? 1u : 3u) << c;
        for (size_t n = 0; n < icons.size(); ++n) {
            // The three icons are 0.8 of the path apart and the last one leads. At c = -3, u is
            // 0.5: the leader is halfway at x 294, and the other two, at v = -0.3 and -1.1, trail
            // beyond the start at x 482 and 671.
            const double v = u - 0.8 * (2 - static_cast<int>(n));
            EXPECT_EQ(icons[n].reals[0], std::trunc(412.0 * (1 - v) + 176.0 * v)) << c;
            EXPECT_EQ(icons[n].reals[1], std::trunc(ys * (1 - v) + (y1 + 48) * v)) << c;
            EXPECT_EQ(icons[n].strength, 200);
        }
        if (c == 0) {
            EXPECT_EQ(icons.back().reals[0], 176.0);
            EXPECT_EQ(icons.back().reals[1], y1 + 48);
        }
    }
}

TEST_F(MagicStoreDrawTest, TheBurstDrawsFortyRaysAndElevenHundredFiftySparks) {
    OneAttached();
    // Frame 24 is the last one of the burst and 25 the first without it; nothing thins out in
    // between, as the counts are the same at 1, 12 and 24.
    for (const int c : {1, 12, 24, 25}) {
        store_->circleFrame = c;
        const auto log = Log([&] { store_->DrawPreviewPanel(0); });
        const bool burst = c <= 24;
        EXPECT_EQ(Count(log, "line"), burst ? 40 : 0) << c;
        EXPECT_EQ(Count(log, "dot"), burst ? 1150 : 0) << c;
        EXPECT_EQ(Count(log, "stretched", ShockwaveImages[0]), burst ? 1 : 0) << c;
    }
}

TEST_F(MagicStoreDrawTest, MaxIsDrawnOnceTheResultTakesNoMore) {
    OneAttached();
    // Late in the animation but with the potion at 20 of 28, so it is the room left, not the
    // frame, that holds the text back.
    store_->circleFrame = 40;
    EXPECT_TRUE(Texts(Log([&] { store_->DrawPreviewPanel(0); }), "ＭＡＸ！！").empty());
    Attach(H(kCrystal, 16));
    ASSERT_EQ(store_->column, 1);
    store_->circleFrame = 10;
    const auto log = Log([&] { store_->DrawPreviewPanel(0); });
    const auto max = Texts(log, "ＭＡＸ！！");
    ASSERT_EQ(max.size(), 1u);
    EXPECT_EQ(max[0].ints[0], 225);
    EXPECT_EQ(max[0].blendMode, 0);
    // The gain rises from the landing point: +4.00 for 16 charges.
    const auto gain = Texts(log, "+4.00");
    ASSERT_EQ(gain.size(), 1u);
    EXPECT_EQ(gain[0].blendMode, 2);
    EXPECT_EQ(gain[0].ints[0], 146);
}

TEST_F(MagicStoreDrawTest, TheMaterialListHasNoCursorWhileTheButtonHasIt) {
    OneAttached();
    // The lambda draws again on each call, so the second count sees the changed column.
    auto stars = [&] { return Count(Log([&] { store_->DrawMaterialList(0, 1.0); }), "rotated", CursorStarImages[0]); };
    EXPECT_EQ(stars(), 1);
    store_->column = 1;
    EXPECT_EQ(stars(), 0);
}

TEST_F(MagicStoreDrawTest, TheTopMenuShowsTheServicesCandidatesWithoutACursor) {
    Give(H(kPotion, 4));
    Give(H(kCrystal, 16));
    Open();
    auto log = Log([&] { store_->DrawTargetList(0, 1.0); });
    EXPECT_EQ(Texts(log, "強化するアイテム").size(), 1u);
    EXPECT_EQ(Texts(log, Name(H(kPotion, 4))).size(), 1u);
    EXPECT_EQ(Count(log, "rotated", CursorStarImages[0]), 0);
    // The last menu entry has no service behind it, so neither heading nor items may be left from
    // the previous one.
    store_->menuCursor = kMagicMenuLast;
    log = Log([&] { store_->DrawTargetList(0, 1.0); });
    EXPECT_TRUE(Texts(log, "強化するアイテム").empty());
    EXPECT_TRUE(Texts(log, Name(H(kPotion, 4))).empty());
    EXPECT_GT(log.size(), 0u);  // the frame
}

TEST_F(MagicStoreDrawTest, TheResultScreenDrawsTheItemAndItsParticles) {
    OneAttached();
    // This fills the potion, which moves the cursor to the confirm button; without that the Z
    // below would not confirm.
    Attach(H(kCrystal, 16));
    Frame(BTN_Z);
    ASSERT_EQ(GameFloor, 22901);
    store_->circleFrame = 30;
    store_->menuFrame = 30;
    const auto log = Log([&] { store_->Draw(); });
    EXPECT_EQ(Count(log, "rotated", StardustImages[0]), 200);
    store_->circleFrame = 80;  // the first particles are gone
    EXPECT_LT(Count(Log([&] { store_->Draw(); }), "rotated", StardustImages[0]), 200);
}
}  // namespace
