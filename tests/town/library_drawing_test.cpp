// Drawing the shelf, checked on the drawn pixels: the selected book's label
// moves to (300, 240) at one and a half times its size and pulses every 73
// frames; labels fade out toward the shelf's edges. The spines are left out
// (no spine pictures) so that only labels are drawn.
#include "town/library_fixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

struct Box {
    int x1 = 640, y1 = 480, x2 = -1, y2 = -1;  // lit pixels, inclusive
    long sum = 0;                             // their brightness
    int brightest = 0;
};

class LibraryDrawingTest : public LibraryTest {
protected:
    void SetUp() override {
        LibraryTest::SetUp();
        WriteTitled("one", "Title");
        WriteCatalogue("CATEG Cat x y\n1 one\n");
        GameFloor = kLibraryCode;
        library_ = std::make_unique<Library>();
        library_->Reset();
        ASSERT_EQ(library_->bookCount, 1);
        library_->shelfFrame = 100;  // the backdrop has come in
    }
    void TearDown() override {
        library_.reset();
        LibraryTest::TearDown();
    }
    Box DrawAt(int code, int menuFrame) {
        GameFloor = code;
        library_->menuFrame = menuFrame;
        ClearDrawTarget();
        library_->Draw();
        Box box;
        for (int y = 0; y < 480; ++y) {
            for (int x = 0; x < 640; ++x) {
                const Rgb p = PixelAt(x, y);
                const int v = p.r + p.g + p.b;
                if (v == 0) continue;
                box = {std::min(box.x1, x), std::min(box.y1, y), std::max(box.x2, x), std::max(box.y2, y),
                       box.sum + v, std::max(box.brightest, v)};
            }
        }
        return box;
    }

    std::unique_ptr<Library> library_;
};

TEST_F(LibraryDrawingTest, TheSelectedLabelMovesToTheMiddleLarger) {
    library_->shelfScroll = 240;
    library_->cursorTimer = 8;  // fully raised
    const Box box = DrawAt(kLibraryShelfBack, 73);
    const int half = library_->books[0].labelHalfWidth;
    ASSERT_GT(half, 10);
    // Its pivot, the label's middle, at (300, 240); the text's end 1.5 × half
    // the label's width to the right (its start is the bracket's blank side).
    EXPECT_NEAR(box.x2, 300 + 1.5 * half, 4);
    EXPECT_GT(box.x1, 300 - 1.5 * half - 3);
    EXPECT_GE(box.y1, 240 - 14);
    EXPECT_LE(box.y2, 240 + 14);
}

TEST_F(LibraryDrawingTest, AnUnselectedLabelIsSlanted) {
    library_->shelfScroll = 240;
    const Box box = DrawAt(kLibraryCode, 0);  // no cursor; the menu not yet in
    const int half = library_->books[0].labelHalfWidth;
    // Down and to the right at 45 degrees, its end about 1.41 × half the
    // label's width from (230, 168).
    EXPECT_NEAR(box.x2, 230 + 1.4142 * half + 5, 8);
    EXPECT_NEAR(box.y2, 168 + 1.4142 * half + 5, 8);
    EXPECT_NEAR(box.x2 - box.x1, box.y2 - box.y1, 6);
}

TEST_F(LibraryDrawingTest, TheSelectedLabelPulsesEverySeventyThreeFrames) {
    library_->shelfScroll = 240;
    library_->cursorTimer = 8;
    const Box bright = DrawAt(kLibraryShelfBack, 73);
    const Box dim = DrawAt(kLibraryShelfBack, 73 + 36);
    const Box again = DrawAt(kLibraryShelfBack, 146);
    EXPECT_EQ(bright.sum, again.sum);
    EXPECT_GT(bright.sum, dim.sum + dim.sum / 4);
}

TEST_F(LibraryDrawingTest, LabelsFadeTowardTheEdges) {
    library_->shelfScroll = 300;
    const int full = DrawAt(kLibraryCode, 0).brightest;
    ASSERT_GT(full, 0);
    struct EdgeCase {
        double x;
        double strength;
    };
    for (const EdgeCase& c : {EdgeCase{60, 0.25}, EdgeCase{120, 0.75}, EdgeCase{580, 0.25}, EdgeCase{30, 0},
                              EdgeCase{610, 0}}) {
        library_->shelfScroll = c.x;
        const int brightest = DrawAt(kLibraryCode, 0).brightest;
        EXPECT_NEAR(brightest, full * c.strength, full * 0.08 + 3) << c.x;
    }
}

TEST_F(LibraryDrawingTest, BooksFarOffTheShelfAreNotDrawn) {
    library_->shelfScroll = 700;
    EXPECT_EQ(DrawAt(kLibraryCode, 0).sum, 0);
}

TEST_F(LibraryDrawingTest, AnEmptyCatalogueDrawsNoBook) {
    library_->bookCount = 0;
    library_->shelfScroll = 240;
    EXPECT_EQ(DrawAt(kLibraryShelfBack, 30).sum, 0);
}

}  // namespace
