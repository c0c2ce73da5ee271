// Colours made from a text: a book's cover tint and a library category's
// label colour.
#include "town/book_reader.h"

#include "kit/draw_state.h"
#include "kit/frame.h"

namespace {
struct TextColour {
    int r, g, b;
};

TextColour ColourFromText(const char* text) {
    int parts[3] = {0, 0, 0};
    for (int i = 0; text != nullptr && text[i] != '\0'; ++i) {
        int& part = parts[i % 3];
        // Signed bytes; the remainder keeps the sign (truncating division).
        part = (part + static_cast<signed char>(text[i])) % 128;
    }
    return {128 + parts[0], 128 + parts[1], 128 + parts[2]};
}
}  // namespace

void SetTintFromText(const char* text) {
    const TextColour c = ColourFromText(text);
    SetDrawTint(c.r, c.g, c.b);
}

uint32_t PackColorFromText(const char* text) {
    const TextColour c = ColourFromText(text);
    return PackColor(c.r, c.g, c.b);
}
