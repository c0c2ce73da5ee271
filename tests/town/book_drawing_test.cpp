// Drawing the open book, checked on the drawn pixels: the slide in and out,
// the sheets of sixteen strips hiding the pages, and the page arrows.
#include "town/book_fixture.h"

#include "kit/draw_shape.h"

#include <gtest/gtest.h>

#include <ostream>

#include <set>
#include <string>
#include <tuple>

namespace {
// The same colour WriteBookBase gives __base__0001.png, so a match means that picture shows.
constexpr Rgb kPaper{230, 220, 200};
constexpr Rgb kArrow{90, 220, 90};

// For i from 0 to 15 the channels stay within a byte, ending at {230, 70, 195}, and no two strips
// share a colour.
Rgb StripColour(int i) { return {20 + 14 * i, 250 - 12 * i, 60 + 9 * i}; }

class BookDrawingTest : public BookTest {
protected:
    void SetUp() override {
        BookTest::SetUp();
        WriteBookBase();
        // Must follow WriteBookBase, which makes the folder and writes a one-colour
        // __base__0002.png that this replaces.
        WriteStrips();
        ListArrowBigImage = Solid(24, 16, kArrow);
        WriteBook("b", "4 T\n本文です\n<NEXT>\n右の頁\n<NEXT>\n三頁目\n");
        reader_ = OpenBook("b");
        ASSERT_NE(reader_, nullptr);
        // The arrows bob with this counter, so zero puts them at their rest position.
        SceneFrameCount = 0;
    }
    void TearDown() override {
        // The reader goes first, while the kit is still running; the base TearDown releases all
        // resources.
        reader_.reset();
        BookTest::TearDown();
    }
    // Sixteen strips of 15 × 346, each its own colour.
    void WriteStrips() const {
        const int g = CreateDrawableScreen(240, 346, 0);
        SetDrawTargetScreen(g);
        for (int i = 0; i < 16; ++i) {
            const Rgb c = StripColour(i);
            DrawRectShape(15 * i, 0, 15 * i + 15, 346, PackColor(c.r, c.g, c.b), 1);
        }
        // Back to the target the fixture's SetUp chose, or later draws would land on the strip
        // picture.
        SetDrawTargetScreen(-2);
        SaveGraphPng(g, (folder_.path() / "graphic/B/__base__0002.png").string().c_str());
        DeleteGraphHandle(g);
    }
    // Sets state and frame directly instead of updating the reader, and clears first, so the
    // pixels come from this one draw.
    void DrawAt(int state, int frame) {
        reader_->readerState = state;
        reader_->readerFrame = frame;
        ClearDrawTarget();
        reader_->Draw();
    }
    // The lowest row of column 60 in the paper's colour; -1 when none.
    static int PaperBottom() {
        for (int y = 479; y >= 0; --y) {
            if (PixelAt(60, y) == kPaper) return y;
        }
        return -1;
    }
    // Sheets in use hide the pages, so tests call this before setting up their own.
    void Idle() { std::fill(std::begin(reader_->flipSheets), std::end(reader_->flipSheets), kBookSheetIdle); }

    BookReaderPtr reader_;
};

// `top` is the screen row of the book's upper edge and is negative while the book is partly or
// wholly above the screen.
struct SlideCase {
    int state, frame, top;
};

// GoogleTest finds this overload by the argument's type and uses it to print the parameter.
void PrintTo(const SlideCase& c, std::ostream* os) {
    *os << "state " << c.state << " frame " << c.frame << " top " << c.top;
}

class BookSlideTest : public BookDrawingTest, public ::testing::WithParamInterface<SlideCase> {};

TEST_P(BookSlideTest, TopOfTheBook) {
    const SlideCase& c = GetParam();
    Idle();
    DrawAt(c.state, c.frame);
    // The book is 360 rows high, so its last row is top + 359. Opening frame 9 gives 400 sin(π /
    // 4) - 378, about -95.2, so top -95 and row 264. At top -378 the last row would be -19, off
    // the screen, and PaperBottom returns -1.
    EXPECT_EQ(PaperBottom(), c.top + 359 >= 0 ? c.top + 359 : -1);
}

// 400 sin(c π / 2) - 378 while opening, 22 - 400 sin(c π / 2) while closing.
INSTANTIATE_TEST_SUITE_P(Frames, BookSlideTest,
                         ::testing::Values(SlideCase{kBookOpening, -1, -378}, SlideCase{kBookOpening, 0, -378},
                                           SlideCase{kBookOpening, 9, -95}, SlideCase{kBookOpening, 18, 22},
                                           SlideCase{kBookShowing, 5, 22}, SlideCase{kBookClosing, 0, 22},
                                           SlideCase{kBookClosing, 9, -260}, SlideCase{kBookClosing, 18, -378}));

TEST_F(BookDrawingTest, PagesShowOnlyWhileNoSheetTurns) {
    Idle();
    DrawAt(kBookShowing, 30);
    EXPECT_GT(CountColour(86, 52, 310, 360, kPaper), 0);
    // The area is 310 - 86 = 224 by 360 - 52 = 308 pixels; a smaller count means something is
    // drawn over the paper.
    EXPECT_LT(CountColour(86, 52, 310, 360, kPaper), 224 * 308);  // lines and text on it
    reader_->QueueSheet(1, 0);
    DrawAt(kBookShowing, 30);
    // The forward sheet lies over the right-hand page at step 0, leaving this left-hand area
    // uncovered; a full count shows that its text is gone.
    EXPECT_EQ(CountColour(86, 52, 310, 360, kPaper), 224 * 308);  // bare paper
    reader_->flipSheets[0] = -3;  // a sheet waiting to start hides them too
    DrawAt(kBookShowing, 30);
    EXPECT_EQ(CountColour(86, 52, 310, 360, kPaper), 224 * 308);
}

TEST_F(BookDrawingTest, EachSheetIsSixteenStrips) {
    // Steps where no strip is folded to under a pixel.
    for (const auto& [direction, step] :
         {std::tuple{1, 0}, std::tuple{0, 0}, std::tuple{1, 1}, std::tuple{1, 3}, std::tuple{1, 7}, std::tuple{1, 12}}) {
        // Clears the previous case's sheet, so the colours found belong to one sheet.
        Idle();
        reader_->QueueSheet(direction, step);
        DrawAt(kBookShowing, 30);
        std::set<std::tuple<int, int, int>> seen;
        for (int y = 0; y < 480; ++y) {
            for (int x = 0; x < 640; ++x) {
                const Rgb p = PixelAt(x, y);
                for (int i = 0; i < 16; ++i) {
                    // Only exact strip colours enter the set, so a size of 16 means each strip
                    // left at least one unblended pixel.
                    if (p == StripColour(i)) seen.insert({p.r, p.g, p.b});
                }
            }
        }
        EXPECT_EQ(seen.size(), 16u) << direction << " " << step;
    }
    // Flat at its start: a forward sheet covers the right-hand page.
    Idle();
    reader_->QueueSheet(1, 0);
    DrawAt(kBookShowing, 30);
    // The points are 230 pixels apart on a sheet 240 wide, so finding strips 0 and 15 there shows
    // it unfolded and not mirrored.
    EXPECT_EQ(PixelAt(325, 200), StripColour(0));
    EXPECT_EQ(PixelAt(555, 200), StripColour(15));
}

struct ArrowCase {
    int spread;
    bool forward, backward;
};

void PrintTo(const ArrowCase& c, std::ostream* os) {
    *os << "spread " << c.spread << (c.forward ? " forward" : "") << (c.backward ? " backward" : "");
}

class BookArrowTest : public BookDrawingTest, public ::testing::WithParamInterface<ArrowCase> {};

TEST_P(BookArrowTest, ArrowsByTheSpread) {
    const ArrowCase& c = GetParam();
    Idle();
    // The spread is carried in the state itself: kBookShowing + 1 is the second spread.
    DrawAt(kBookShowing + c.spread, 30);
    // Comparing two booleans also fails when an arrow shows that should not.
    EXPECT_EQ(PixelAt(604, 212) == kArrow, c.forward);
    EXPECT_EQ(PixelAt(36, 212) == kArrow, c.backward);
    SceneFrameCount = 15;  // the arrows bob outward by 10
    DrawAt(kBookShowing + c.spread, 30);
    // The sample points move with the arrows: 604 + 10 = 614 on the right, 36 - 10 = 26 on the
    // left.
    EXPECT_EQ(PixelAt(614, 212) == kArrow, c.forward);
    EXPECT_EQ(PixelAt(26, 212) == kArrow, c.backward);
}

// Four pages: spreads 0 and 1.
INSTANTIATE_TEST_SUITE_P(Spreads, BookArrowTest,
                         ::testing::Values(ArrowCase{0, true, false}, ArrowCase{1, false, true}));

TEST_F(BookDrawingTest, AClosedReaderDrawsNothing) {
    DrawAt(kBookClosed, -1);
    // DrawAt has just cleared the target to black, so one lit pixel anywhere on the 640 x 480
    // screen fails this.
    EXPECT_EQ(LitIn(0, 0, 640, 480), 0);
}

}  // namespace
