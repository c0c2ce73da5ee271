/*
 * Turns font handles into KitFont objects and draws or measures text with them. The drawing calls
 * look up a font and meet in DrawWith, which takes a rendered line from the font, scales it if
 * asked and blits it to the current target. Fonts with handles live in one table; the font of
 * DrawString lives apart, has no handle and is opened when first needed. ResetAllFonts drops both,
 * after which old handles fail but DrawString opens its font again.
 */
#include "kit/font.h"

#include "kit/draw_log.h"
#include "kit/font_object.h"
#include "kit/handle_table.h"
#include "kit/draw_target.h"

#include <algorithm>
#include <cmath>
#include <cstring>

using kit::detail::KitFont;

namespace {
// Font handles carry tag 2 (pictures 1, sounds 3).
class FontTable {
public:
    int Add(std::unique_ptr<KitFont> font) { return table_.Add(std::move(font)); }
    KitFont* Get(int handle) {
        auto* font = table_.Find(handle);
        return font ? font->get() : nullptr;
    }
    bool Remove(int handle) { return table_.Remove(handle); }
    void Clear() { table_.Clear(); }

private:
    kit::detail::HandleTable<std::unique_ptr<KitFont>> table_{2};
};

FontTable& Fonts() {
    static FontTable fonts;
    return fonts;
}

std::unique_ptr<KitFont>& DefaultFont() {
    static std::unique_ptr<KitFont> font;
    return font;
}

constexpr int kDefaultThickness = 6;
constexpr int kDefaultFontSize = 16;

// Nearest-neighbour scaling of a rendered line.
KitSurface Scale(const KitSurface& src, double sx, double sy) {
    // Sides are rounded, so 3 pixels at 1.5 give 5, and output column 4 reads source column 2 (4 /
    // 1.5 = 2.67, cut). A side that rounds to 0 or passes 8192 gives an empty surface.
    const int w = static_cast<int>(std::lround(src.width * sx));
    const int h = static_cast<int>(std::lround(src.height * sy));
    if (w <= 0 || h <= 0 || w > 8192 || h > 8192) return {};
    KitSurface out(w, h, 0);
    for (int y = 0; y < h; ++y) {
        const int srcY = std::min(src.height - 1, static_cast<int>(y / sy));
        for (int x = 0; x < w; ++x) out.Row(y)[x] = src.At(std::min(src.width - 1, static_cast<int>(x / sx)), srcY);
    }
    return out;
}

int DrawWith(KitFont* font, int x, int y, double sx, double sy, const char* text, uint32_t colour,
             uint32_t edgeColour) {
    if (!font || !text) return -1;
    if (!*text) return 0;
    // The top byte never reaches the picture, whose alpha comes from coverage, but it would enter
    // the key in RenderKept and keep the same line twice.
    colour &= 0xFFFFFFu;
    edgeColour &= 0xFFFFFFu;
    // This reference lasts only until the font's next RenderKept call, so it is used at once.
    const KitSurface& line = font->RenderKept(text, colour, edgeColour);
    const int m = font->Margin();
    if (sx == 1.0 && sy == 1.0) {
        kit::BlitSurfaceToTarget(line, x - m, y - m);
    } else if (sx > 0 && sy > 0) {
        // The margin scales with the line so that the text, not its edge, starts at (x, y): an
        // edge of 2 at scale 1.5 moves the picture 3 pixels left. A scale of zero or less draws
        // nothing and still returns 0.
        kit::BlitSurfaceToTarget(Scale(line, sx, sy), x - static_cast<int>(std::lround(m * sx)),
                                   y - static_cast<int>(std::lround(m * sy)));
    }
    return 0;
}
}  // namespace

int CreateFontToHandle(const char* face, int size, int thickness, int type, int, int edgeSize, int italic, int,
                       int) {
    kit::detail::FontStyle style;
    style.size = size > 0 ? size : kDefaultFontSize;
    style.thickness = thickness >= 0 ? thickness : kDefaultThickness;
    style.edged = (type & kFontEdged) != 0;
    style.antialiased = (type & kFontAntialiased) != 0;
    style.italic = italic != 0;
    style.edgeSize = edgeSize > 0 ? std::min(edgeSize, 8) : 1;
    auto font = KitFont::Open(face, style);
    return font ? Fonts().Add(std::move(font)) : -1;
}

int DeleteFontHandle(int font) { return Fonts().Remove(font) ? 0 : -1; }

int ResetAllFonts() {
    Fonts().Clear();
    DefaultFont().reset();
    return 0;
}

int DrawStringWithFont(int x, int y, const char* text, uint32_t colour, int font, uint32_t edgeColour, int) {
    kit::detail::LogTextCall("string", x, y, text, colour, font, edgeColour);
    return DrawWith(Fonts().Get(font), x, y, 1.0, 1.0, text, colour, edgeColour);
}

int DrawStringScaledWithFont(int x, int y, double sx, double sy, const char* text, uint32_t colour, int font,
                             uint32_t edgeColour, int) {
    kit::detail::LogTextCall("stringScaled", x, y, text, colour, font, edgeColour);
    return DrawWith(Fonts().Get(font), x, y, sx, sy, text, colour, edgeColour);
}

int MeasureStringWidth(const char* text, int byteLength, int font, int) {
    const KitFont* f = Fonts().Get(font);
    // The font is checked before the text, so a bad handle gives -1 even for null text. A length
    // of zero or more is used as given and must lie within the text; it counts bytes, not
    // characters.
    if (!f) return -1;
    if (!text) return 0;
    const size_t length = byteLength < 0 ? std::strlen(text) : static_cast<size_t>(byteLength);
    return f->Measure(std::string_view(text, length));
}

int DrawStringToHandle(int x, int y, const char* text, uint32_t colour, int font, uint32_t edgeColour) {
    return DrawStringWithFont(x, y, text, colour, font, edgeColour, 0);
}

int DrawString(int x, int y, const char* text, uint32_t colour) {
    auto& font = DefaultFont();
    // When opening fails the pointer stays null, so this call returns -1 and the next one tries
    // again.
    if (!font) {
        kit::detail::FontStyle style;
        style.size = kDefaultFontSize;
        font = KitFont::Open(nullptr, style);
    }
    return DrawWith(font.get(), x, y, 1.0, 1.0, text, colour, 0);
}
