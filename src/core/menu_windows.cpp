/*
 * Builds frames and plates from stretched edges and corners of fixed size, back to front: a
 * multiplied panel darkens what lies behind, then edges and corners go over it with alpha
 * blending. The money box is a plate with one more picture on top.
 */
#include "core/menu_windows.h"

#include "core/game_state.h"
#include "core/graphic_tables.h"
#include "kit/draw_graph.h"
#include "kit/draw_state.h"
#include "kit/font.h"

#include <cstdio>

namespace {
// Blend modes of the kit.
constexpr int kBlendNone = 0;
constexpr int kBlendAlpha = 1;
constexpr int kBlendMultiply = 11;

// No range check: the index must be 0 … 10.
int Piece(int i) { return MessageFrameImages[i]; }

// A frame piece stretched over [x1, x2) × [y1, y2).
void Stretch(int piece, int x1, int y1, int x2, int y2, int transparent = 1) {
    DrawGraphStretched(x1, y1, x2, y2, Piece(piece), transparent);
}
}  // namespace

void DrawWindowFrame(int x, int y, int w, int h, int alpha) {
    SetBlendMode(kBlendMultiply, alpha);
    Stretch(7, x + 2, y - 10, x + w + 111, y + h + 115, 0);
    SetBlendMode(kBlendAlpha, alpha);
    // Only the far ends move with w and h. With w 0 the top edge has no width, and with h 0 the
    // right edge is still 37 pixels tall.
    Stretch(4, x + 87, y + 11, x + w + 87, y + 15);
    Stretch(5, x + 11, y + 88, x + 14, y + h + 88);
    Stretch(5, x + w + 103, y + 17, x + w + 106, y + h + 54);
    Stretch(6, x + 30, y + h + 90, x + w + 45, y + h + 94);
    DrawGraphAt(x, y, Piece(0), 1);
    DrawGraphAt(x + w + 45, y + h + 54, Piece(1), 1);
    DrawGraphAt(x + w + 87, y + 9, Piece(2), 1);
    DrawGraphAt(x + 11, y + h + 88, Piece(3), 1);
    SetBlendMode(kBlendNone, 255);
}

void DrawLabelPlate(const char* text, int n, int cx, int y, int colour, double factor) {
    // Five bytes at factor 1.0 give 38. At factor 0.0 the width is -12.
    const int w = static_cast<int>((8.0 * n + 10.0) * factor - 12.0);
    const int left = cx - w / 2 - 50;
    const int top = y - 20;
    SetBlendMode(kBlendMultiply, static_cast<int>(factor * 130.0));
    Stretch(10, left + 10, top + 1, left + w + 126, top + 46, 0);
    SetBlendMode(kBlendAlpha, static_cast<int>(factor * 255.0));
    Stretch(4, left + 68, top + 7, left + w + 110, top + 11);
    Stretch(6, left + 26, top + 34, left + w + 68, top + 38);
    DrawGraphAt(left, top, Piece(8), 1);
    DrawGraphAt(left + w + 68, top + 5, Piece(9), 1);
    if (text) {
        const uint32_t textColour = colour == -1 ? StandardColours.White : static_cast<uint32_t>(colour);
        // The text starts 3 pixels further left per byte: n 5 puts it at cx - 16.
        DrawStringWithFont(cx - 3 * n - 1, y - 9, text, textColour, MenuFont, 0, 0);
    }
    SetDrawTint(255, 255, 255);
    SetBlendMode(kBlendNone, 255);
}

void DrawMoneyBox(int x, int y, double factor) {
    char text[16];
    std::snprintf(text, sizeof text, "%6d", MoneyShown);
    // The fixed n of 1 keeps the plate the same size however many digits there are.
    DrawLabelPlate(text, 1, x, y, -1, factor);
    // DrawLabelPlate has turned blending off, so the alpha blend is set again for the score plate.
    SetBlendMode(kBlendAlpha, static_cast<int>(factor * 255.0));
    DrawGraphAt(x - 30, y - 9, ScorePlateImage, 1);
    SetBlendMode(kBlendNone, 255);
}
