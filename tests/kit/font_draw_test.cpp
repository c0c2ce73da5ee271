// Fonts: layout widths, edges, binary and smoothed glyphs, bad handles and
// texts cut after a lead byte.
#include "kit/draw_state.h"
#include "kit/font.h"
#include "kit/frame.h"
#include "kit/surface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace {
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kRed = 0xFF0000;

// The box starts inside out, so the first pixel found replaces all four sides. All sides are
// inclusive, and right stays -1 until something is found, which is what Any tests.
struct Ink {
    int left = 1 << 30, right = -1, top = 1 << 30, bottom = -1;
    bool Any() const { return right >= 0; }
};

// The box of back-buffer pixels that are not black.
Ink FindInk() {
    const KitSurface& back = kit::BackBuffer();
    Ink ink;
    for (int y = 0; y < back.height; ++y) {
        for (int x = 0; x < back.width; ++x) {
            // The alpha byte is masked off because a cleared back buffer pixel is 0xFF000000, not
            // 0.
            if ((back.At(x, y) & 0xFFFFFF) == 0) continue;
            ink.left = std::min(ink.left, x);
            ink.right = std::max(ink.right, x);
            ink.top = std::min(ink.top, y);
            ink.bottom = std::max(ink.bottom, y);
        }
    }
    return ink;
}

class FontTest : public ::testing::Test {
protected:
    void SetUp() override { ClearDrawTarget(); }
    void TearDown() override {
        // Dropping every font also ends the handles a test left behind, so tests need not delete
        // their own.
        ResetAllFonts();
        SetBlendMode(0, 255);
        SetDrawTint(255, 255, 255);
    }
};

TEST_F(FontTest, WidthsFollowWholeAndHalfEms) {
    for (int size : {11, 14, 18, 28}) {
        const int font = CreateFontToHandle(nullptr, size, -1, kFontEdged);
        ASSERT_GT(font, 0);
        const int one = MeasureStringWidth("表", -1, font);
        EXPECT_EQ(one, size);
        EXPECT_EQ(MeasureStringWidth("表示", -1, font), 2 * one);
        // Two half-width letters fill one em even at the odd size 11, where a half em is 5.5
        // pixels and rounding each letter alike would give 10 or 12.
        EXPECT_EQ(MeasureStringWidth("AB", -1, font), one);
        // The length counts bytes, not characters: 4 bytes cover two characters of two bytes each,
        // and the letters are left out. A length of -1 measures up to the terminator.
        EXPECT_EQ(MeasureStringWidth("表示AB", 4, font), 2 * one) << "only the first 4 bytes";
        EXPECT_EQ(MeasureStringWidth("", -1, font), 0);
    }
}

TEST_F(FontTest, EdgedTextHasItsEdgeAllRound) {
    const int font = CreateFontToHandle(nullptr, 14, -1, kFontEdged);
    ASSERT_EQ(DrawStringWithFont(100, 100, "あ表A", kWhite, font, kRed, 0), 0);
    const KitSurface& back = kit::BackBuffer();
    int body = 0, edge = 0;
    // The outermost rows and columns are skipped so that the four neighbours read below stay
    // inside the surface.
    for (int y = 1; y < back.height - 1; ++y) {
        for (int x = 1; x < back.width - 1; ++x) {
            const uint32_t c = back.At(x, y) & 0xFFFFFF;
            if (c == kRed) ++edge;
            if (c != kWhite) continue;
            ++body;
            // No body pixel touches the black background.
            for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                EXPECT_NE(back.At(x + dx, y + dy) & 0xFFFFFF, 0u) << x << "," << y;
            }
        }
    }
    // These counts keep the neighbour check from passing on a blank screen, where its loop would
    // find no body pixel.
    EXPECT_GT(body, 20);
    EXPECT_GT(edge, body / 2);
}

TEST_F(FontTest, BinaryFontsHaveNoInBetweenPixels) {
    const int binary = CreateFontToHandle(nullptr, 14, -1, kFontEdged);
    DrawStringWithFont(10, 10, "あいう漢字", kWhite, binary, kRed);
    int between = 0;
    for (uint32_t p : kit::BackBuffer().pixels) {
        const uint32_t c = p & 0xFFFFFF;
        // A binary glyph may leave only background, body and edge colours; anything else is a
        // partly covered pixel.
        if (c != 0 && c != kWhite && c != kRed) ++between;
    }
    EXPECT_EQ(between, 0);

    ClearDrawTarget();
    // The same text in a smoothed font must give in-between colours, which shows that the count
    // above can detect them.
    const int smooth = CreateFontToHandle(nullptr, 18, 5, kFontEdged | kFontAntialiased);
    DrawStringWithFont(10, 10, "あいう漢字", kWhite, smooth, kRed);
    between = 0;
    for (uint32_t p : kit::BackBuffer().pixels) {
        const uint32_t c = p & 0xFFFFFF;
        if (c != 0 && c != kWhite && c != kRed) ++between;
    }
    EXPECT_GT(between, 0);
}

TEST_F(FontTest, DrawnInkAgreesWithTheMeasuredWidth) {
    const int font = CreateFontToHandle(nullptr, 14, -1, 0);
    const char* text = "表示テスト";
    DrawStringWithFont(50, 60, text, kWhite, font);
    const Ink ink = FindInk();
    ASSERT_TRUE(ink.Any());
    const int width = MeasureStringWidth(text, -1, font);
    EXPECT_GE(ink.left, 50);
    EXPECT_LE(ink.right, 50 + width);
    // Five full-width characters at size 14 measure 70, so the last ink column must lie from 107
    // to 120, inside the last character's cell. Text drawn narrower than it measures fails here.
    EXPECT_GT(ink.right, 50 + width - 14);
    EXPECT_GE(ink.top, 60);
    EXPECT_LT(ink.bottom, 60 + 20);
}

TEST_F(FontTest, ScaledTextGrowsAboutItsCorner) {
    const int font = CreateFontToHandle(nullptr, 14, -1, 0);
    DrawStringScaledWithFont(40, 40, 2.0, 2.0, "表示", kWhite, font);
    const Ink ink = FindInk();
    ASSERT_TRUE(ink.Any());
    EXPECT_GE(ink.left, 40);
    // Unscaled, the two characters are 28 pixels wide, so a span above 40 proves the enlargement.
    // The corner stays at 40 and the right side may reach 40 + 56 = 96.
    EXPECT_GT(ink.right - ink.left, 40);
    EXPECT_LE(ink.right, 40 + 2 * 28);
}

TEST_F(FontTest, TextCutAfterALeadByteIsSafe) {
    const int font = CreateFontToHandle(nullptr, 14, -1, kFontEdged);
    // The array is exactly as long as the text, so taking the terminator as the second half of the
    // character and reading on would leave the allocation, where a memory checker can notice it.
    std::unique_ptr<char[]> cut(new char[3]{'A', '\x83', '\0'});
    EXPECT_EQ(DrawStringWithFont(10, 10, cut.get(), kWhite, font), 0);
    // The letter takes half of 14; the lone lead byte adds no width.
    EXPECT_EQ(MeasureStringWidth(cut.get(), -1, font), 7);
    // With no terminator here, the length 2 is the only thing that ends the text.
    std::unique_ptr<char[]> bare(new char[2]{'A', '\x83'});
    EXPECT_EQ(MeasureStringWidth(bare.get(), 2, font), 7);
}

TEST_F(FontTest, UnmappedCharactersDrawAsAFullWidthBox) {
    const int font = CreateFontToHandle(nullptr, 14, -1, 0);
    EXPECT_EQ(MeasureStringWidth("\x85\x40", -1, font), 14);
    DrawStringWithFont(30, 30, "\x85\x40", kWhite, font);
    const Ink ink = FindInk();
    ASSERT_TRUE(ink.Any());
    // Both sides are inclusive, so the box must be at least nine columns wide.
    EXPECT_GE(ink.right - ink.left, 8);
}

TEST_F(FontTest, BadHandlesAreRefused) {
    EXPECT_EQ(DrawStringWithFont(0, 0, "A", kWhite, -1), -1);
    EXPECT_EQ(DrawStringScaledWithFont(0, 0, 2, 2, "A", kWhite, 0), -1);
    EXPECT_EQ(MeasureStringWidth("A", 1, 12345), -1);
    EXPECT_EQ(DeleteFontHandle(-1), -1);
    const int font = CreateFontToHandle(nullptr, 14, -1, 0);
    ASSERT_GT(font, 0);
    EXPECT_EQ(DeleteFontHandle(font), 0);
    // Deleting twice reports -1 the second time, and drawing with the deleted handle is refused as
    // well.
    EXPECT_EQ(DeleteFontHandle(font), -1);
    EXPECT_EQ(DrawStringToHandle(0, 0, "A", kWhite, font), -1);
    const int again = CreateFontToHandle(nullptr, 14, -1, 0);
    EXPECT_NE(again, font) << "a stale handle must not name the new font";
    ResetAllFonts();
    EXPECT_EQ(MeasureStringWidth("A", 1, again), -1);
    // None of the refused calls may leave a pixel behind.
    EXPECT_EQ(FindInk().Any(), false);
}

// The brightest pixel the text left on the black back buffer.
uint32_t Brightest() {
    uint32_t best = 0;
    for (uint32_t p : kit::BackBuffer().pixels) {
        // Compares the sum of the three colour channels without alpha. A tie keeps the earlier
        // pixel, and a black screen gives 0.
        if ((p & 0xFF) + (p >> 8 & 0xFF) + (p >> 16 & 0xFF) > (best & 0xFF) + (best >> 8 & 0xFF) + (best >> 16 & 0xFF)) {
            best = p;
        }
    }
    return best & 0xFFFFFF;
}

TEST_F(FontTest, TextObeysBlendStrengthAndTint) {
    const int font = CreateFontToHandle(nullptr, 14, -1, 0);
    // A fully covered glyph pixel takes the text colour unchanged, so the brightest pixel shows
    // what blend and tint did to it. This first draw sets that baseline.
    DrawStringWithFont(10, 10, "表", kWhite, font);
    EXPECT_EQ(Brightest(), kWhite);

    ClearDrawTarget();
    SetBlendMode(1, 128);
    DrawStringWithFont(10, 10, "表", kWhite, font);
    const uint32_t half = Brightest();
    EXPECT_NEAR(static_cast<int>(half & 0xFF), 128, 2);

    ClearDrawTarget();
    SetBlendMode(0, 255);
    SetDrawTint(255, 0, 0);
    DrawStringWithFont(10, 10, "表", kWhite, font);
    EXPECT_EQ(Brightest(), 0xFF0000u);

    ClearDrawTarget();
    SetDrawTint(255, 255, 255);
    SetBlendMode(2, 255);
    // Both draws land on the same pixels, so full coverage gives 0x40 + 0x40 = 0x80 in each
    // channel.
    DrawStringWithFont(10, 10, "表", 0x404040, font);
    DrawStringWithFont(10, 10, "表", 0x404040, font);
    EXPECT_EQ(Brightest(), 0x808080u) << "additive text adds up";
}

TEST_F(FontTest, NamedAndUnknownFacesBothMakeFonts) {
    const int named = CreateFontToHandle("IPAGothic", 14, -1, 0);
    const int unknown = CreateFontToHandle("No Such Face At All", 14, -1, 0);
    ASSERT_GT(named, 0);
    ASSERT_GT(unknown, 0) << "an unknown face falls back to the default one";
    // Two full-width characters at 14 keep their width of 28 in the fallback face too.
    EXPECT_EQ(MeasureStringWidth("表示", -1, unknown), 28);
}

TEST_F(FontTest, DefaultFontDraws) {
    EXPECT_EQ(DrawString(20, 30, "はい", kWhite), 0);
    EXPECT_TRUE(FindInk().Any());
}
}  // namespace

// Lines are kept from call to call; what a kept line draws must be what its
// first rendering drew, whatever was drawn in between.
TEST_F(FontTest, KeptLinesDrawTheSamePixelsAsTheirFirstRendering) {
    const int font = CreateFontToHandle(nullptr, 14, -1, kFontEdged);
    ASSERT_GT(font, 0);
    const char* lines[] = {"あい", "ゲームスタート", "HP 120/120  MP 45/50"};
    // Whole back buffers from the first rendering serve as the reference for every later
    // comparison.
    std::vector<std::vector<uint32_t>> first;
    for (const char* line : lines) {
        ClearDrawTarget();
        DrawStringWithFont(10, 10, line, kRed, font, 0x0000FF);
        first.push_back(kit::BackBuffer().pixels);
    }
    // Redraws each line on a cleared screen with the colours and font of its first rendering, so
    // any difference comes from what was drawn in between.
    const auto drawsAsFirst = [&](const char* why) {
        for (size_t i = 0; i < std::size(lines); ++i) {
            ClearDrawTarget();
            DrawStringWithFont(10, 10, lines[i], kRed, font, 0x0000FF);
            EXPECT_TRUE(kit::BackBuffer().pixels == first[i]) << lines[i] << ", " << why;
        }
    };
    drawsAsFirst("kept");
    // Kept pictures are per colour, edge and font.
    ClearDrawTarget();
    // This draw and the next two change one thing each: body colour, edge colour, then font. A
    // kept picture looked up without that part would wrongly match the first rendering.
    DrawStringWithFont(10, 10, lines[1], kWhite, font, 0x0000FF);
    EXPECT_FALSE(kit::BackBuffer().pixels == first[1]);
    ClearDrawTarget();
    DrawStringWithFont(10, 10, lines[1], kRed, font, 0x00FF00);
    EXPECT_FALSE(kit::BackBuffer().pixels == first[1]);
    const int other = CreateFontToHandle(nullptr, 18, -1, kFontEdged);
    ClearDrawTarget();
    DrawStringWithFont(10, 10, lines[1], kRed, other, 0x0000FF);
    EXPECT_FALSE(kit::BackBuffer().pixels == first[1]);
    drawsAsFirst("after other colours and fonts");
    // Many other lines push the kept ones out, generation after generation.
    for (int i = 0; i < 3000; ++i) {
        // The letters repeat after 676 strings, but the colour i differs every time, so all 3000
        // draws are distinct. For example, 27 gives "Bbx" and 676 gives "Aax" again in another
        // colour.
        const char text[4] = {static_cast<char>('A' + i % 26), static_cast<char>('a' + i / 26 % 26), 'x', '\0'};
        DrawStringWithFont(0, 0, text, static_cast<uint32_t>(i), font, 0);
    }
    drawsAsFirst("after many other lines");
    // A picture larger than everything kept at once draws too.
    const int huge = CreateFontToHandle(nullptr, 160, -1, kFontEdged);
    // Fifteen full-width characters at size 160 make a line about 2400 pixels wide. Starting at
    // -200, it runs off both sides of the 640 pixel screen.
    const char* wide = "あいうえおかきくけこさしすせそ";
    ClearDrawTarget();
    DrawStringWithFont(-200, 0, wide, kWhite, huge, 0);
    const std::vector<uint32_t> wideFirst = kit::BackBuffer().pixels;
    // Without this, two blank screens would satisfy the comparison at the end.
    EXPECT_TRUE(FindInk().Any());
    drawsAsFirst("after a huge line");
    ClearDrawTarget();
    DrawStringWithFont(-200, 0, wide, kWhite, huge, 0);
    EXPECT_TRUE(kit::BackBuffer().pixels == wideFirst);
}
