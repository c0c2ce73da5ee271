// Drawing the general store, read from the kit's draw-call log: the entry's
// fades and slides, the previews, the list colours, the dialog's arrows and
// the burst after a trade.
#include "town/item_store_fixture.h"

#include "kit/frame.h"
#include "kit/testing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace {
using kit::testing::DrawCall;

// Checks the store's pictures without running its updates: a test brings the store to a state
// through the fixture, and DrawAt then sets the code and frame, runs one Draw and returns the
// logged calls. Find, Text and Count search that log by picture handle or exact text. Because
// positions and strengths depend only on the state set beforehand, they can be compared with the
// easing formulas frame by frame.
class ItemStoreDrawTest : public ItemStoreTest {
protected:
    void SetUp() override {
        ItemStoreTest::SetUp();
        // The log is searched by handle, so the capture and the star picture need real pictures of
        // their own before anything is drawn.
        WorkScreen = Solid(640, 480, {10, 20, 30});
        StardustImages[1] = Solid(8, 8, {255, 255, 255});
    }
    // The calls of one Draw at `code` and `frame`.
    std::vector<DrawCall> DrawAt(int code, int frame) {
        GameFloor = code;
        store_->menuFrame = frame;
        kit::testing::StartDrawLog();
        store_->Draw();
        kit::testing::StopDrawLog();
        return kit::testing::DrawLog();
    }
    // The result points into the caller's log, so that log has to be kept in a variable for as
    // long as the call is read. Null means that no such call was made.
    static const DrawCall* Find(const std::vector<DrawCall>& log, const std::string& kind, int handle) {
        for (const DrawCall& c : log) {
            if (c.kind == kind && c.handle == handle) return &c;
        }
        return nullptr;
    }
    static const DrawCall* Text(const std::vector<DrawCall>& log, const std::string& text) {
        for (const DrawCall& c : log) {
            if (c.kind == "string" && c.text == text) return &c;
        }
        return nullptr;
    }
    static int Count(const std::vector<DrawCall>& log, const std::string& kind, int handle) {
        int n = 0;
        for (const DrawCall& c : log) n += c.kind == kind && c.handle == handle;
        return n;
    }
    static uint32_t Grey() { return PackColor(100, 100, 100); }
};

TEST_F(ItemStoreDrawTest, TheEntryFadesTheCaptureOutAndSlidesTheMoneyIn) {
    Stock({{bread_, 3}});
    Open();
    // The strength falls in a straight line over 40 frames and is cut to a whole number: at frame
    // 20, 255 * 20 / 40 = 127.5 gives 127; at frame 39, 255 / 40 gives 6.
    const int expected[][2] = {{0, 255}, {20, 127}, {39, 6}};
    for (const auto& [frame, strength] : expected) {
        const auto log = DrawAt(kStoreCode, frame);
        const DrawCall* capture = Find(log, "at", WorkScreen);
        ASSERT_NE(capture, nullptr) << frame;
        EXPECT_EQ(capture->strength, strength) << frame;
    }
    const auto first = DrawAt(kStoreCode, 0);
    const DrawCall* coin = Find(first, "at", ScorePlateImage);
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(coin->ints[0], 775 - 30);
    const auto settled = DrawAt(kStoreCode, 18);
    coin = Find(settled, "at", ScorePlateImage);
    ASSERT_NE(coin, nullptr);
    // Over 18 frames the money box travels 260 pixels to the left, from 775 to 515; its plate is
    // drawn 30 pixels left of that position.
    EXPECT_EQ(coin->ints[0], 515 - 30);
    // Other top-menu codes keep the box in place and draw no capture.
    const auto back = DrawAt(kStoreMenuBack, 0);
    EXPECT_EQ(Find(back, "at", WorkScreen), nullptr);
    EXPECT_EQ(Find(back, "at", ScorePlateImage)->ints[0], 515 - 30);
}

TEST_F(ItemStoreDrawTest, ThePreviewsSlideWithTheCursor) {
    Stock({{bread_, 3}});
    Bag({{bread_, 1}});
    Open();
    // 18 is fully in and 0 fully out. At 9 the sine is about 0.707, so the second preview still
    // lacks 0.293 * 320, or 93 whole pixels, and stands at 472.
    store_->previewSlide[0] = 18;
    store_->previewSlide[1] = 9;
    auto log = DrawAt(kStoreMenuBack + 1, 18);
    ASSERT_NE(Text(log, "購入するアイテム"), nullptr);
    EXPECT_EQ(Text(log, "購入するアイテム")->ints[0], 379);
    ASSERT_NE(Text(log, "売却するアイテム"), nullptr);
    EXPECT_EQ(Text(log, "売却するアイテム")->ints[0],
              379 + static_cast<int>((1 - std::sin(std::numbers::pi / 4)) * 320));
    // With the cursor on "所持品を確認" both have slid out.
    store_->menuCursor = 2;
    store_->previewSlide[0] = store_->previewSlide[1] = 0;
    log = DrawAt(kStoreGearBack, 18);
    EXPECT_EQ(Text(log, "購入するアイテム"), nullptr);
    EXPECT_EQ(Text(log, "売却するアイテム"), nullptr);
    ASSERT_NE(Text(log, "所持品を確認"), nullptr);
}

TEST_F(ItemStoreDrawTest, TheBuyListGreysWhatIsTooDearOrNotHeld) {
    Stock({{bread_, 3}, {potion_ + 28, 2}});
    Bag({{bread_, 2}});
    // 50 lies between the two prices, 20 and 75, so one row can be paid for and the other cannot.
    // The count is greyed separately, by whether the bag holds the item.
    HomeMoney = 50;
    ToList(0);
    const auto log = DrawAt(kStoreList, 18);
    ASSERT_NE(Text(log, "x 2"), nullptr);
    EXPECT_EQ(Text(log, "x 2")->colour, StandardColours.White);
    ASSERT_NE(Text(log, "x 0"), nullptr);
    EXPECT_EQ(Text(log, "x 0")->colour, Grey());
    EXPECT_EQ(Text(log, "x 0")->ints[0], 797 - 320);
    ASSERT_NE(Text(log, "    20G"), nullptr);
    EXPECT_EQ(Text(log, "    20G")->colour, StandardColours.White);
    ASSERT_NE(Text(log, "    75G"), nullptr);
    EXPECT_EQ(Text(log, "    75G")->colour, Grey());
    EXPECT_EQ(Text(log, "    75G")->ints[1], 65 + 21);
}

TEST_F(ItemStoreDrawTest, TheDialogArrowsShowWhereTheQuantityCanGo) {
    Stock({{bread_, 5}});
    ToDialog(0);
    ASSERT_EQ(store_->maxQuantity, 5);
    auto arrows = [&](int quantity) {
        // In the dialog menuCursor holds the quantity. At 1 it can only rise, so just the upper
        // arrow at 205 shows; at the maximum of 5 only the lower one at 235 is left.
        store_->menuCursor = quantity;
        // The arrows move with the scene's frame count, so it is pinned to 0 to get their resting
        // positions.
        SceneFrameCount = 0;
        const auto log = DrawAt(kStoreDialog, 18);
        std::vector<std::vector<int>> found;
        for (const DrawCall& c : log) {
            if (c.kind == "rotated" && c.handle == ListArrowImage) {
                found.push_back({static_cast<int>(c.reals[0]), static_cast<int>(c.reals[1])});
            }
        }
        return found;
    };
    EXPECT_EQ(arrows(1), (std::vector<std::vector<int>>{{322, 205}}));
    EXPECT_EQ(arrows(3), (std::vector<std::vector<int>>{{322, 205}, {322, 235}}));
    EXPECT_EQ(arrows(5), (std::vector<std::vector<int>>{{322, 235}}));
    // In the second half of every 30 frames both stand 3 pixels further out.
    store_->menuCursor = 3;
    SceneFrameCount = 20;
    int seen = 0;
    for (const DrawCall& c : DrawAt(kStoreDialog, 18)) {
        if (c.kind != "rotated" || c.handle != ListArrowImage) continue;
        // The upper arrow is expected first in the log: 205 - 3 = 202, then 235 + 3 = 238.
        EXPECT_EQ(static_cast<int>(c.reals[1]), seen++ == 0 ? 202 : 238);
    }
    EXPECT_EQ(seen, 2);
    SceneFrameCount = 0;
}

TEST_F(ItemStoreDrawTest, AfterATradeTheDialogFadesWhileTheBurstRuns) {
    Stock({{bread_, 5}});
    ToDialog(0);
    Frame(BTN_Z);
    ASSERT_EQ(GameFloor, kStoreListTraded);
    store_->applyGraph = Solid(342, 160, {250, 200, 120});
    // -1 means the word was not drawn at all, which keeps that case apart from a word drawn at
    // strength 0 once the dialog has faded.
    auto wordStrength = [](const std::vector<DrawCall>& log) {
        for (const DrawCall& c : log) {
            if (c.kind == "string" && c.text == "購入") return c.strength;
        }
        return -1;
    };
    auto log = DrawAt(kStoreListTraded, 9);
    // The burst eases over 22 frames and the dialog over 18. At frame 9 the burst's sine is about
    // 0.599, so its stretched picture has strength 600 * 0.401 = 240 and the stars 255 * 0.401 =
    // 102, while the word is at 74. The factor 600 holds the picture at the cap of 255 for the
    // first frames.
    const double b9 = std::sin(9 / 22.0 * std::numbers::pi / 2);
    EXPECT_EQ(wordStrength(log), static_cast<int>(255 * (1 - std::sin(0.5 * std::numbers::pi / 2))));
    EXPECT_EQ(Count(log, "stretched", store_->applyGraph), 2);
    EXPECT_EQ(Find(log, "stretched", store_->applyGraph)->strength, std::min(static_cast<int>(600 * (1 - b9)), 255));
    EXPECT_EQ(Count(log, "rotated", StardustImages[1]), 300);
    EXPECT_EQ(Find(log, "rotated", StardustImages[1])->strength, static_cast<int>(255 * (1 - b9)));
    EXPECT_EQ(Find(log, "rotated", StardustImages[1])->tint[1], 120);
    // At 18 frames the dialog has faded out; the burst goes on to 22.
    log = DrawAt(kStoreListTraded, 18);
    EXPECT_EQ(wordStrength(log), 0);
    EXPECT_GT(Find(log, "stretched", store_->applyGraph)->strength, 0);
    log = DrawAt(kStoreListTraded, 22);
    EXPECT_EQ(Find(log, "rotated", StardustImages[1])->strength, 0);
    // Before any trade there is no burst: the dialog's window instead.
    log = DrawAt(kStoreListCancelled, 9);
    // applyGraph still holds its picture from the trade above, so it is the code passed to DrawAt
    // that keeps the burst away.
    EXPECT_EQ(Count(log, "stretched", store_->applyGraph), 0);
    EXPECT_EQ(Count(log, "rotated", StardustImages[1]), 0);
}
}  // namespace
