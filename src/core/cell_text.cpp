// Numbers and short Latin text drawn from the cell-font pictures.
#include "core/graphic_tables.h"
#include "kit/draw_graph.h"

#include <algorithm>

namespace {
constexpr int kMaxCellTextLength = 256;

// Characters that are not digits still give a valid cell: a space becomes 0 and a colon 9.
int DigitCell(unsigned char c) { return std::clamp(static_cast<int>(c) - '0', 0, 9); }

int SmallCell(unsigned char c) {
    if (c == '.') return 10;
    if (c == '+') return 11;
    return DigitCell(c);
}

int LatinCell(unsigned char c, int font) {
    int code = c;
    // These characters sit two places lower in the cell tables, so '/' uses entry 13. Codes
    // outside the tables' range fall back to that same entry, which keeps the index within 0–95.
    if (code >= 0x23 && code <= 0x2F) code -= 2;
    if (code < 0x20 || code > 0x7F) code = 0x2D;
    return (font == 0 ? CharCells8x15 : CharCells15x28)[code - 0x20];
}
}  // namespace

void DrawCellText(int x, int y, const char* text, int font) {
    if (!text) return;
    font = std::clamp(font, 0, kCellFontCount - 1);
    for (int i = 0; i < kMaxCellTextLength && text[i] != '\0'; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        // From the point on, the rest of the text uses the small font. Lowering y by the
        // difference in height keeps the bottoms of both sizes level.
        if (font == 3 && c == '.') {
            y += CellFontMetrics[3].height - CellFontMetrics[4].height;
            font = 4;
        }
        int cell;
        switch (font) {
            case 2: cell = DigitsLarge[DigitCell(c)]; break;
            case 3: cell = DigitsMedium[DigitCell(c)]; break;
            case 4: cell = DigitsSmall[SmallCell(c)]; break;
            default: cell = LatinCell(c, font); break;
        }
        DrawGraphAt(x, y, cell, 1);
        x += CellFontMetrics[font].advance;
    }
}
