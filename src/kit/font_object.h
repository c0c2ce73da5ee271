// One kit font: a face at a pixel size with its style, and the coverage
// masks of the glyphs drawn so far. Used by the kit's text files only.
#pragma once

#include "kit/surface.h"

#include <SDL_ttf.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kit::detail {
// A glyph's coverage (0 … 255), its top-left at the pen and the line's top.
struct GlyphMask {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> coverage;
};

struct FontStyle {
    int size = 16;        // pixels per em
    int thickness = 6;    // 0 … 9; 7 and more is bold
    bool edged = false;
    bool antialiased = false;
    bool italic = false;
    int edgeSize = 1;
};

class KitFont {
public:
    // Null when the face cannot be opened.
    static std::unique_ptr<KitFont> Open(const char* faceName, const FontStyle& style);
    ~KitFont();
    KitFont(const KitFont&) = delete;
    KitFont& operator=(const KitFont&) = delete;

    const FontStyle& Style() const { return style_; }
    int LineHeight() const { return lineHeight_; }
    // Width in pixels of Shift-JIS text laid out in whole and half ems.
    int Measure(std::string_view sjis) const;
    // The text as a picture: 0xAARRGGBB with alpha as coverage, the edge
    // included; its top-left lies `Margin()` pixels up and left of the pen.
    KitSurface Render(std::string_view sjis, uint32_t colour, uint32_t edgeColour);
    // The same picture, kept from one call to the next: menus and windows
    // draw the same lines in the same colours every frame (the message
    // window a character at a time). Valid until the next call.
    const KitSurface& RenderKept(std::string_view sjis, uint32_t colour, uint32_t edgeColour);
    // Pictures kept per generation, in bytes of pixels: when the current
    // generation is full it becomes the previous one (whose pictures a call
    // takes back into the current one) and the oldest is dropped.
    static constexpr size_t kKeptBytes = 512 * 1024;
    int Margin() const { return style_.edged ? style_.edgeSize : 0; }

private:
    KitFont(TTF_Font* ttf, const FontStyle& style);
    const GlyphMask& Glyph(char32_t cp);
    GlyphMask MakeGlyph(char32_t cp) const;
    GlyphMask MakeBox() const;

    TTF_Font* ttf_;
    FontStyle style_;
    int lineHeight_;
    std::unordered_map<char32_t, GlyphMask> glyphs_;
    // Lines already rendered, by text, colour and edge colour.
    std::unordered_map<std::string, KitSurface> kept_;
    std::unordered_map<std::string, KitSurface> keptBefore_;
    size_t keptBytes_ = 0;
    KitSurface oversize_;  // a picture larger than a whole generation
};
}  // namespace kit::detail
