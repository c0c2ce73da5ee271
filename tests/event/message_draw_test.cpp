/*
 * Checks the message text by the pixels it leaves in the back buffer. A test puts lines into the
 * container with SetMessage, clears the target, draws, and measures the result with LitBox,
 * CountColour or a full copy of the pixels. Expected places come from comparing two drawings, or
 * from drawing the same text by hand with DrawStringWithFont. ClearDrawTarget has to come before
 * each measured drawing, or what the last one lit is counted too.
 */
#include "event/message_text.h"
#include "items/item_handle.h"
#include "kit/draw_state.h"
#include "support/ui_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {
constexpr int kX = 100, kY = 100;
constexpr Rgb kWhite{255, 255, 255};

class MessageDrawTest : public UiDrawingTest {
protected:
    void SetUp() override {
        UiDrawingTest::SetUp();
        TextSpeedStep = 1;
        w.Reset();
    }
    // A typed page shown whole (the text has completed).
    void ShowTyped(const char* line1, const char* line2 = "", int face = 0) {
        // Reset closes the window, so SetMessage fills page 0, the page drawn below. Over an open
        // window the text would go to page 1.
        w.Reset();
        w.SetMessage(line1, line2, 10000, face, true);
        // A negative count means the text is complete. Left at 0 with a fresh typing clock, no
        // character would be due yet and nothing would be drawn.
        w.typedCount = -1;
        ClearDrawTarget();
        w.DrawText(0, kX, kY, 255, true);
        SetBlendMode(0, 255);
    }
    // Half-open bounds: x2 and y2 lie one past the last lit pixel. The start values are inside
    // out, so the first lit pixel sets all four sides, and x2 stays at -1 when nothing was lit.
    struct Box {
        int x1 = 1 << 30, y1 = 1 << 30, x2 = -1, y2 = -1;
        bool Empty() const { return x2 < 0; }
    };
    // Counts every pixel that is not exactly black as lit, whatever its colour. A single lit pixel
    // at (105, 110) gives 105, 110, 106, 111.
    static Box LitBox(int x1, int y1, int x2, int y2) {
        Box b;
        for (int y = y1; y < y2; ++y) {
            for (int x = x1; x < x2; ++x) {
                if (PixelAt(x, y) == Rgb{0, 0, 0}) continue;
                b.x1 = std::min(b.x1, x);
                b.y1 = std::min(b.y1, y);
                b.x2 = std::max(b.x2, x + 1);
                b.y2 = std::max(b.y2, y + 1);
            }
        }
        return b;
    }
    // Returns a copy, so the picture outlives the next clear and can be compared with a later
    // drawing.
    static std::vector<uint32_t> Pixels() { return kit::BackBuffer().pixels; }
    MsgContainer w;
};
}  // namespace

TEST_F(MessageDrawTest, ColourCodesAndTheReset) {
    // Each full-width character takes 17 pixels, so あ lies in x 100 to 116 and い starts at 117. C3
    // selects entry 3 of the table, and DF must bring い back to white.
    ShowTyped("C3あDFい");
    EXPECT_GT(CountColour(kX, kY, kX + 17, kY + 20, {255, 254, 150}), 10);
    EXPECT_EQ(CountColour(kX + 17, kY, kX + 40, kY + 20, {255, 254, 150}), 0);
    EXPECT_GT(CountColour(kX + 17, kY, kX + 40, kY + 20, kWhite), 10);
    // Every colour of the table, and an unknown entry as white.
    const Rgb table[10] = {{255, 255, 255}, {251, 149, 136}, {250, 191, 107}, {255, 254, 150}, {171, 255, 175},
                           {170, 234, 155}, {160, 158, 255}, {255, 189, 236}, {137, 73, 202},  {150, 155, 168}};
    for (int i = 0; i < 10; ++i) {
        const std::string text = "C" + std::to_string(i) + "あ";
        ShowTyped(text.c_str());
        EXPECT_GT(CountColour(kX, kY, kX + 17, kY + 20, table[i]), 10) << i;
    }
    ShowTyped("Cxあ");
    EXPECT_GT(CountColour(kX, kY, kX + 17, kY + 20, kWhite), 10);
}

TEST_F(MessageDrawTest, LargeLinesAfterALargeLineMoveDownSix) {
    ShowTyped("Z2", "い");  // line 0 ends in size 2; line 1 goes on in it
    const Box after = LitBox(0, 0, 640, 480);
    ShowTyped("Z2Z0", "Z2い");
    const Box plain = LitBox(0, 0, 640, 480);
    ASSERT_FALSE(after.Empty());
    ASSERT_FALSE(plain.Empty());
    EXPECT_EQ(after.y1 - plain.y1, 6);
    EXPECT_EQ(after.x1, plain.x1);
}

TEST_F(MessageDrawTest, FullWidthSpaceAdvancesTwoThirds) {
    ShowTyped("\x81\x40あ");
    const Box spaced = LitBox(0, 0, 640, 480);
    ShowTyped("あ");
    const Box plain = LitBox(0, 0, 640, 480);
    // Two thirds of the 17 pixel step is 34 / 3, cut down to 11.
    EXPECT_EQ(spaced.x1 - plain.x1, 11);
}

TEST_F(MessageDrawTest, SingleByteCharacterBeforeADoubleByteOneKeepsItWhole) {
    ShowTyped("aあいう");
    const auto typed = Pixels();
    ClearDrawTarget();
    SetBlendMode(1, 255);
    const uint32_t white = PackColor(255, 255, 255);
    // The expected picture has one call for each unit, 17 pixels apart. Pairing "a" with the first
    // byte of あ would break every character after it.
    DrawStringWithFont(kX, kY, "a", white, MenuFont, 0, 0);
    DrawStringWithFont(kX + 17, kY, "あ", white, MenuFont, 0, 0);
    DrawStringWithFont(kX + 34, kY, "い", white, MenuFont, 0, 0);
    DrawStringWithFont(kX + 51, kY, "う", white, MenuFont, 0, 0);
    SetBlendMode(0, 255);
    EXPECT_TRUE(Pixels() == typed);
}

TEST_F(MessageDrawTest, OlderPageShowsAllItsTextDuringAScroll) {
    w.SetMessage("あいう", "かきく", 10000, 0, true);
    w.Update();
    // The first message is typed and still waiting, so noInterrupt must be false here, or the call
    // would be refused and page 1 stay unused.
    w.SetMessage("さし", "", 10000, 0, false);  // the next message scrolls in
    ASSERT_TRUE(w.pages[1].used);
    EXPECT_EQ(w.typedCount, 0);
    EXPECT_EQ(w.typingClock, 0);
    ClearDrawTarget();
    w.Draw(false);
    // The window is centred on x 320, so its corner is (88, 350) and the text of page 0 starts at
    // (140, 382).
    const int fx = 320 - 232, fy = 402 - 52;
    // Page 0 at (fx + 52, fy + 32), both lines whole at full strength.
    EXPECT_GT(CountColour(fx + 52, fy + 32, fx + 52 + 51, fy + 50, kWhite), 30);
    EXPECT_GT(CountColour(fx + 52, fy + 53, fx + 52 + 51, fy + 71, kWhite), 30);
    // The newer page is not due yet.
    EXPECT_EQ(CountColour(fx + 52, fy + 74, fx + 200, fy + 92, kWhite), 0);
}

TEST_F(MessageDrawTest, PlainPagesShowCodesAsText) {
    w.SetMessage("C3W9", "", -1, -1, false);
    ClearDrawTarget();
    w.DrawText(0, kX, kY, 255, true);
    const auto plain = Pixels();
    ClearDrawTarget();
    SetBlendMode(1, 255);
    DrawStringWithFont(kX, kY, "C3W9", PackColor(255, 255, 255), MenuFont, 0, 0);
    SetBlendMode(0, 255);
    EXPECT_TRUE(Pixels() == plain);
}

TEST_F(MessageDrawTest, PlainPageWithAnItemLine) {
    // The item table is global, so it is emptied before and after to keep the item out of other
    // tests.
    ClearItemTable();
    ItemTable[0].id = 100;
    ItemCount = 1;
    w.SetMessage("あ", "", -1, -1, false);
    ClearDrawTarget();
    w.DrawText(0, kX, kY, 255, true);
    const Box textOnly = LitBox(0, 0, 640, 480);
    w.SetMessage("あ", "", -1, -10005, false);
    // A timer of 0 makes the window count as closed, so repeating the message puts it on page 0,
    // where DrawText looks.
    w.messageTimer = 0;
    w.SetMessage("あ", "", -1, -10005, false);
    ClearDrawTarget();
    w.DrawText(0, kX, kY, 255, true);
    EXPECT_EQ(PixelAt(kX + 2, kY + 23), kWhite);  // the item's icon
    const Box withItem = LitBox(kX + 16, 0, 640, kY + 11);  // right of the icon, above it
    EXPECT_EQ(withItem.x1 - textOnly.x1, 30);
    // An item face beyond any table draws the text only.
    w.messageTimer = 0;
    // This is the smallest int, written as a subtraction because 2147483648 does not fit an int
    // literal. Negating it would overflow.
    w.SetMessage("あ", "", -1, -2147483647 - 1, false);
    ClearDrawTarget();
    w.DrawText(0, kX, kY, 255, true);
    EXPECT_EQ(PixelAt(kX + 2, kY + 23), (Rgb{0, 0, 0}));
    ClearItemTable();
}

TEST_F(MessageDrawTest, EffectsSixToThirtyFiveArePlain) {
    SceneFrameCount = 7;
    ShowTyped("E0あい");
    const auto plain = Pixels();
    // The digit or letter after E is a number in base 36: 6 to 9 stand for themselves, A is 10 and
    // Z is 35.
    const char* const codes = "6789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    for (const char* c = codes; *c; ++c) {
        const std::string text = std::string("E") + *c + "あい";
        ShowTyped(text.c_str());
        EXPECT_TRUE(Pixels() == plain) << *c;
    }
    // The moving effects do move.
    for (const char* code : {"E2", "E3", "E5"}) {
        bool moved = false;
        // A moving effect may match the plain picture on some frames, so up to 40 are tried and
        // one difference is enough.
        for (int frame = 0; frame < 40 && !moved; ++frame) {
            SceneFrameCount = frame;
            ShowTyped((std::string(code) + "あい").c_str());
            moved = Pixels() != plain;
        }
        EXPECT_TRUE(moved) << code;
    }
    SceneFrameCount = 0;
}

TEST_F(MessageDrawTest, PopInAndSlowFadeGrowWithTheClock) {
    w.SetMessage("E1あ", "", 10000, 0, true);
    w.typingClock = 12;  // due for 2 steps: enlarged and faint
    ClearDrawTarget();
    w.DrawText(0, kX, kY, 255, true);
    const Box popping = LitBox(0, 0, 640, 480);
    // Rewinds the count so that only the clock differs. The first character is due at 10, so at 20
    // it has had 10 steps to settle.
    w.typedCount = 0;
    w.typingClock = 20;
    ClearDrawTarget();
    w.DrawText(0, kX, kY, 255, true);
    const Box settled = LitBox(0, 0, 640, 480);
    EXPECT_GT(popping.x2 - popping.x1, settled.x2 - settled.x1);
    // The enlarged glyph also reaches further left, so it does not just grow rightwards from its
    // corner.
    EXPECT_LT(popping.x1, settled.x1);
}

TEST_F(MessageDrawTest, CurrentPlateIsDrawnFirst) {
    // Both plates carry the same text at the same place, so whichever is drawn last hides the
    // other completely. The colour left visible tells the order.
    w.SetSpeaker(0, "WW", PackColor(255, 0, 0));
    w.SetSpeaker(0, "WW", PackColor(0, 255, 0));  // slot 1, the current one
    w.speakers[0].state = -25;  // leaving, still fully out
    w.speakers[1].state = 25;
    w.openAmount = 40;
    ClearDrawTarget();
    w.Draw(false);
    const int fx = 320 - 232, fy = 402 - 52;
    const int plateX = fx + 42, plateY = fy + 23;
    EXPECT_GT(CountColour(plateX, plateY, plateX + 40, plateY + 18, {255, 0, 0}), 10);  // drawn last, on top
    EXPECT_EQ(CountColour(plateX, plateY, plateX + 40, plateY + 18, {0, 255, 0}), 0);
    w.speakerSide = 1;  // now slot 0 is the current one
    ClearDrawTarget();
    w.Draw(false);
    EXPECT_EQ(CountColour(plateX, plateY, plateX + 40, plateY + 18, {255, 0, 0}), 0);
    EXPECT_GT(CountColour(plateX, plateY, plateX + 40, plateY + 18, {0, 255, 0}), 10);
}
