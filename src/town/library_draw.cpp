// Drawing the library: the blurred backdrop over the captured screen, the
// shelf of spines with their slanted labels, the menu and the open book.
#include "town/library.h"

#include "core/game_state.h"
#include "core/graphic_tables.h"
#include "core/menu_lists.h"
#include "core/menu_windows.h"
#include "kit/draw_graph.h"
#include "kit/draw_state.h"
#include "kit/font.h"
#include "kit/frame.h"
#include "town/book_reader.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
// Draws the screen that GameFloor names, working out movement from the frame counters. Draw eases
// menuFrame into a value that serves DrawMenu as a sliding position and DrawShelf as opacity or as
// the books' departure. DrawShelf has DrawBook paint the books and then restores the drawing
// state. The labels share one offscreen picture, repainted for each label drawn, so DrawBook must
// put it on the screen before the next book's turn.
constexpr double kPi = std::numbers::pi;
constexpr char kMenuEntries[2][16] = {"書物を閲覧", "キャンセル"};

// Frames below 0, such as the -100 of a screen switch, count as 0, and those past length give 1;
// Ease(9, 18) is about 0.707.
double Ease(int frame, int length) { return std::sin(std::clamp(frame / static_cast<double>(length), 0.0, 1.0) * kPi / 2); }
}  // namespace

void Library::Draw() {
    // Reset restarts shelfFrame but a screen switch does not, so moving between screens does not
    // repeat the fade.
    if (shelfFrame < 60) {
        DrawGraphAt(0, 0, WorkScreen, 0);
        SetBlendMode(1, 255 * shelfFrame / 60);
        DrawGraphAt(0, 0, shelfBackground, 0);
        SetBlendMode(0, 255);
    } else {
        DrawGraphAt(0, 0, shelfBackground, 0);
    }
    const double e = Ease(menuFrame, 18);
    switch (GameFloor) {
    case kLibraryCode:
        DrawShelf(false, 128, 0);
        // Here t runs from -1 to 0 and brings the menu from x = -192 to 48; the shelf's -e takes
        // it out again.
        DrawMenu(e - 1);
        break;
    case kLibraryMenuBack:
        DrawShelf(false, 255 - 127 * e, 0);
        DrawMenu(e - 1);
        break;
    case kLibraryShelf:
        DrawMenu(-e);
        DrawShelf(true, 255, 0);
        break;
    case kLibraryShelfBack:
        DrawShelf(true, 255, 1 - e);
        break;
    case kLibraryReading:
        DrawShelf(true, 255, e);
        if (reader != nullptr) reader->Draw();
        break;
    default:
        break;
    }
}

void Library::DrawMenu(double t) const {
    if (t < -0.99) return;
    const int x = static_cast<int>(240 * t + 48);
    DrawWindowFrame(x, 240, 78, 0, 255);
    DrawMenuList(x, 240, kMenuEntries[0], 2, sizeof kMenuEntries[0], 0, menuChoice, 0, 255, 0);
}

void Library::DrawShelf(bool cursor, double alpha, double fade) const {
    if (fade > 0.999) return;
    const int selected = cursor ? bookCursor : -1;
    for (int i = 0; i < bookCount; ++i) {
        if (i != selected) DrawBook(i, false, alpha, fade);
    }
    // Drawn last so that the enlarged spine lies over its neighbours. The range test covers an
    // empty shelf, where bookCursor is 0.
    if (selected >= 0 && selected < bookCount) DrawBook(selected, true, alpha, fade);
    SetBlendMode(0, 255);
    SetDrawTint(255, 255, 255);
    SetDrawBilinear(0);
}

void Library::DrawBook(int i, bool selected, double alpha, double fade) const {
    const LibraryBook& book = books[i];
    const int x = static_cast<int>(60 * i + shelfScroll);
    if (x < -32 || x > 671) return;
    const double p = selected ? std::sin(std::min(cursorTimer / 8.0, 1.0) * kPi / 2) : 0.0;
    // As fade goes from 0 to 1 the selected book leaves upward, from 130 to -170, and the others
    // downward, from 130 to 430.
    const int y = static_cast<int>(selected ? 130 - 300 * fade : 130 + 300 * fade);
    const double scale = selected ? 1 + 1.3 * p : 1.0;
    SetBlendMode(1, static_cast<int>(alpha));
    DrawGraphRotated(x, y, scale, 0, bookGraphs[2], 1, 0);
    SetTintFromText(book.title);
    DrawGraphRotated(x, y, scale, 0, bookGraphs[1], 1, 0);
    SetDrawTint(255, 255, 255);
    DrawGraphRotated(x, y, scale, 0, bookGraphs[0], 1, 0);

    // The label: fainter toward the shelf's edges and as the shelf leaves.
    double strength = alpha;
    // Labels keep full strength from x = 150 to 490 and vanish at 30 and 610; x = 90 gives half.
    if (x < 150) strength *= std::clamp((x - 30) / 120.0, 0.0, 1.0);
    if (x > 490) strength *= std::clamp((610 - x) / 120.0, 0.0, 1.0);
    if (fade > 0.7) strength *= (1 - fade) / 0.3;
    // Returns with the blend mode still changed; DrawShelf resets it after the last book.
    if (strength <= 0) return;
    const bool hasCategory = book.category >= 0 && book.category < categoryCount;
    const uint32_t colour = hasCategory ? categories[book.category].colour : PackColor(255, 255, 255);
    SetBlendMode(0, 255);
    SetDrawTargetScreen(labelScreen);
    ClearDrawTarget();
    DrawStringWithFont(2, 0, book.label, colour, MenuFont);
    SetDrawTargetScreen(-2);

    const double half = book.labelHalfWidth;
    const double diagonal = half * std::sin(kPi / 4);
    // Shifts the centre by half the text's width along the 45-degree slope, so labels of different
    // lengths start at the same point of their spines, near (x - 10, y + 38).
    double lx = static_cast<int>(x - 10 + half * std::cos(kPi / 4));
    double ly = static_cast<int>(38 + diagonal) + y;
    double labelScale = 1.0, angle = kPi / 4;
    if (selected) {
        // Uses the resting height 130 and not y, so the label does not follow the spine upward. As
        // p reaches 1 it arrives at (300, 240), level and 1.5 times as large.
        const double startY = static_cast<int>(38 + diagonal) + 130;
        lx = static_cast<int>(lx * (1 - p) + 300 * p);
        ly = static_cast<int>(startY * (1 - p) + 240 * p);
        labelScale = 1 + 0.5 * p;
        angle = (1 - p) * kPi / 4;
    }
    SetDrawBilinear(1);
    SetBlendMode(1, static_cast<int>(strength));
    // The pivot is the middle of the text, which starts at x = 2 on a label 16 pixels high.
    DrawGraphRotatedAbout(lx, ly, half + 2, 8, labelScale, angle, labelScreen, 1, 0);
    if (selected) {
        // Pulses over 73 frames, from full strength at frame 0 to almost nothing near frame 36.
        const double glow = strength * (0.5 + 0.5 * std::cos(2 * kPi * menuFrame / 73.0));
        SetBlendMode(2, static_cast<int>(glow));
        DrawGraphRotatedAbout(lx, ly, half + 2, 8, labelScale, angle, labelScreen, 1, 0);
    }
    SetDrawBilinear(0);
    SetBlendMode(0, 255);
}
