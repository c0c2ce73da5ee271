// Drawing the open book: the cover sliding in and out, the turning sheets,
// the two pages of the spread, the page arrows and the help line.
#include "town/book_reader.h"

#include "core/game_state.h"
#include "core/graphic_tables.h"
#include "kit/draw_graph.h"
#include "kit/draw_shape.h"
#include "kit/draw_state.h"
#include "kit/font.h"
#include "kit/frame.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
constexpr double kPi = std::numbers::pi;
constexpr int kRestY = 22;
constexpr int kSpineX = 320;
// Must match the height of the strips cut in LoadSharedBookPictures.
constexpr int kStripHeight = 346;
constexpr int kPageX[2] = {90, 332};

struct Point {
    double x, y;
};

// The top of the book: 22 at rest, sliding down from above while opening
// and back up while closing.
int BookTop(const BookReader& reader) {
    // The clamp covers readerFrame -1, before the first Update. The sine makes the book start fast
    // and settle slowly: opening runs from -378 through -95 at frame 9 to 22, and closing goes
    // back to -378.
    const double c = std::clamp(reader.readerFrame / static_cast<double>(kBookSlideFrames), 0.0, 1.0);
    const double s = std::sin(c * kPi / 2);
    if (reader.readerState == kBookOpening) return static_cast<int>(400 * s - 378);
    if (reader.readerState == kBookClosing) return static_cast<int>(kRestY - 400 * s);
    return kRestY;
}

// A cubic curve whose first point is the origin, the spine, so that point's term is left out. It
// gives the origin at t = 0 and e at t = 1.
Point Bezier(const Point& a, const Point& b, const Point& e, double t) {
    const double u = 1 - t;
    const double wa = 3 * u * u * t, wb = 3 * u * t * t, we = t * t * t;
    return {wa * a.x + wb * b.x + we * e.x, wa * a.y + wb * b.y + we * e.y};
}

// A sheet at step v (0 … 14), hinged at the spine, as 16 strips along a
// curve that rises up to 130 pixels halfway through the turn.
void DrawSheet(int step, bool forward, int top) {
    const double theta = kPi * step / 14;
    const double s = std::sin(theta), c = std::cos(theta);
    const double d = forward ? 242 : -242;
    // The free edge: forward it goes from 242 right of the spine at step 0, through straight above
    // it at step 7, to 242 left at step 14. Backward mirrors this.
    const Point e{d * c, -130 * s};
    // Taken as radians as it stands: it only shapes the sheet's curve.
    const double a = std::atan2(e.y, e.x) / (2 * kPi);
    // Every bend is scaled by s. At steps 0 and 14 s is practically 0, so both control points fall
    // on the middle of the line and the sheet lies flat.
    const Point mid{e.x / 2 + 70 * s * std::sin(a), e.y / 2 - 70 * s * std::cos(a)};
    const Point pa{mid.x - 140 * s * std::cos(a), mid.y - 140 * s * std::sin(a)};
    const Point pb{mid.x + 140 * s * std::cos(a), mid.y + 140 * s * std::sin(a)};
    for (int i = 1; i <= 16; ++i) {
        // Each strip starts at the same t where the one before it ended, so neighbours share an
        // edge and leave no gap.
        const Point p0 = Bezier(pa, pb, e, (i - 1) / 16.0);
        const Point p1 = Bezier(pa, pb, e, i / 16.0);
        const int x0 = static_cast<int>(kSpineX + p0.x), y0 = static_cast<int>(top + p0.y);
        const int x1 = static_cast<int>(kSpineX + p1.x), y1 = static_cast<int>(top + p1.y);
        DrawGraphQuad(x0, y0, x1, y1, x1, y1 + kStripHeight, x0, y0 + kStripHeight, BookImages[1 + i], 1);
    }
}

void DrawPage(const BookPage& page, int x, int top) {
    SetBlendMode(1, 90);
    for (int i = 0; i < kBookLinesPerPage; ++i) {
        const int y = top + 56 + kBookLineHeight * i;
        DrawLineShape(x, y, x + 219, y, PackColor(98, 92, 88), 1);
    }
    // The blend for the faint rules is put back before pictures and text are drawn, or they would
    // be faint as well.
    SetBlendMode(0, 255);
    const uint32_t black = PackColor(0, 0, 0), white = PackColor(255, 255, 255);
    for (int i = 0; i < kBookLinesPerPage; ++i) {
        const BookLine& line = page.lines[i];
        // Text starts 17 pixels above its rule and uses the same 21-pixel step, so the two loops
        // must change together.
        const int y = top + 39 + kBookLineHeight * i;
        for (const BookImage& image : line.images) {
            // Pictures go first, so the text of their own line and of later lines lies over them.
            if (image.handle != -1) DrawGraphAt(x - 4 + image.x, y - 10, image.handle, 1);
        }
        // Uses the indent stored with the line, since the page's own shift has moved on by the end
        // of the layout.
        if (line.text[0] != '\0') DrawStringWithFont(x - 4 + line.indent, y, line.text, black, MenuFont, white);
    }
}

void DrawSpread(const BookReader& reader, int spread, int top) {
    if (reader.ActiveSheets() == 0) {
        for (int side = 0; side < 2; ++side) {
            const int index = 2 * spread + side;
            // With an odd page count the last spread has no right page.
            if (index < reader.pageCount) DrawPage(reader.pages[index], kPageX[side], top);
        }
    }
    // Switches between 0 and 1 every 15 frames, moving both arrows outward by 10 pixels.
    const int bob = SceneFrameCount % 30 / 15;
    // The same test as for the forward turn in StepState, so the arrow shows just when that turn
    // is possible.
    if (2 * spread + 2 < reader.pageCount) DrawGraphRotated(604 + 10 * bob, top + 190, 1.0, kPi / 2, ListArrowBigImage, 1, 0);
    if (spread > 0) DrawGraphRotated(36 - 10 * bob, top + 190, 1.0, -kPi / 2, ListArrowBigImage, 1, 0);
    DrawStringWithFont(50, 400, "Ｚ／→：次ページ　Ｘ／←：前ページ　Escape：終了", PackColor(255, 255, 255), SmallFont);
}
}  // namespace

void BookReader::Draw() {
    if (readerState < 0 || pages == nullptr) return;
    const int top = BookTop(*this);
    SetTintFromText(bookTitle);
    DrawGraphAt(48, top, BookImages[0], 1);
    // Only the first cover picture takes the title's colour; the tint must be reset before the
    // second picture and the sheets.
    SetDrawTint(255, 255, 255);
    DrawGraphAt(48, top, BookImages[1], 1);
    for (const int step : flipSheets) {
        // Sheets below 0 are still waiting for their turn and are not drawn.
        if (step >= 0 && step < kBookSheetIdle) DrawSheet(step, flipDirection == 1, top);
    }
    if (readerState >= kBookShowing && readerState < kBookClosing) DrawSpread(*this, readerState - kBookShowing, top);
}
