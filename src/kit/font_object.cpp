/*
 * Opens a face through SDL_ttf and supplies what rendering needs: text widths and a coverage mask
 * for each character. Glyph makes a mask at its first use and keeps it for the font's lifetime.
 * Masks hold no colour, so one serves every colour the text is drawn in.
 */
#include "kit/font_object.h"

#include "kit/font_face.h"
#include "kit/sjis.h"

#include <algorithm>

namespace kit::detail {
namespace {
bool StartTtf() {
    // Tried once per run: a failed start is remembered, and every later Open returns null.
    static const bool ok = TTF_WasInit() || TTF_Init() == 0;
    return ok;
}

// Pen positions are kept in half pixels: a full-width character moves the
// pen one em, a half-width one half an em, so two half-width characters
// always match one full-width character.
int AdvanceHalfPixels(const SjisChar& c, int size) { return c.fullWidth ? 2 * size : size; }
}  // namespace

std::unique_ptr<KitFont> KitFont::Open(const char* faceName, const FontStyle& style) {
    if (!StartTtf()) return nullptr;
    const std::string path = FacePathFor(faceName);
    if (path.empty()) return nullptr;
    TTF_Font* ttf = TTF_OpenFont(path.c_str(), std::clamp(style.size, 1, 512));
    if (!ttf) return nullptr;
    TTF_SetFontKerning(ttf, 0);
    TTF_SetFontHinting(ttf, style.antialiased ? TTF_HINTING_LIGHT : TTF_HINTING_MONO);
    int flags = TTF_STYLE_NORMAL;
    if (style.thickness >= 7) flags |= TTF_STYLE_BOLD;
    if (style.italic) flags |= TTF_STYLE_ITALIC;
    TTF_SetFontStyle(ttf, flags);
    // The constructor is private, which rules out std::make_unique here. From this point the
    // KitFont owns `ttf` and closes it.
    return std::unique_ptr<KitFont>(new KitFont(ttf, style));
}

KitFont::KitFont(TTF_Font* ttf, const FontStyle& style)
    : ttf_(ttf), style_(style), lineHeight_(std::max(TTF_FontHeight(ttf), style.size)) {}

KitFont::~KitFont() {
    // A font held in a static can outlive SDL_ttf, and closing it after the library has shut down
    // is not allowed.
    if (ttf_ && TTF_WasInit()) TTF_CloseFont(ttf_);
}

int KitFont::Measure(std::string_view sjis) const {
    int pen = 0;
    for (const SjisChar& c : DecodeSjis(sjis)) pen += AdvanceHalfPixels(c, style_.size);
    // Halving only the total keeps the odd half pixels: three half-width characters at size 15
    // give 45 / 2 = 22, where halving each would give 21.
    return pen / 2;
}

GlyphMask KitFont::MakeBox() const {
    // An unmapped character: the outline of a full-width cell.
    GlyphMask box;
    box.width = style_.size;
    box.height = lineHeight_;
    box.coverage.assign(static_cast<size_t>(box.width) * box.height, 0);
    // With size 16 and line height 20 the box covers columns 1 to 14 and rows 3 to 16, centred in
    // the line. Below size 3 the ranges are empty and the mask stays blank.
    const int x0 = 1, x1 = box.width - 2, y0 = std::max(0, (lineHeight_ - style_.size) / 2 + 1),
              y1 = std::min(lineHeight_ - 1, y0 + style_.size - 3);
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            if (y == y0 || y == y1 || x == x0 || x == x1) box.coverage[static_cast<size_t>(y) * box.width + x] = 255;
        }
    }
    return box;
}

GlyphMask KitFont::MakeGlyph(char32_t cp) const {
    if (cp == 0 || !TTF_GlyphIsProvided32(ttf_, cp)) return MakeBox();
    GlyphMask mask;
    // Spaces get an empty mask; the pen still moves, because the advance comes from the
    // character's width class and not from its mask.
    if (cp == U' ' || cp == 0x3000) return mask;
    const SDL_Color white{255, 255, 255, 255};
    SDL_Surface* s = style_.antialiased ? TTF_RenderGlyph32_Blended(ttf_, cp, white)
                                        : TTF_RenderGlyph32_Solid(ttf_, cp, white);
    if (!s) return mask;
    mask.width = s->w;
    mask.height = s->h;
    mask.coverage.assign(static_cast<size_t>(s->w) * s->h, 0);
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y) {
        // Rows are found by pitch, in bytes, since SDL may pad them beyond the visible width.
        const auto* row = static_cast<const uint8_t*>(s->pixels) + static_cast<size_t>(y) * s->pitch;
        for (int x = 0; x < s->w; ++x) {
            uint8_t a = 0;
            // The solid renderer gives 8-bit palette indices with 0 as background; the blended one
            // gives 32-bit pixels with coverage in the top byte.
            if (s->format->BytesPerPixel == 1) {
                a = row[x] != 0 ? 255 : 0;
            } else {
                a = static_cast<uint8_t>(reinterpret_cast<const uint32_t*>(row)[x] >> 24);
            }
            mask.coverage[static_cast<size_t>(y) * s->w + x] = a;
        }
    }
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
    return mask;
}

const GlyphMask& KitFont::Glyph(char32_t cp) {
    auto it = glyphs_.find(cp);
    if (it == glyphs_.end()) it = glyphs_.emplace(cp, MakeGlyph(cp)).first;
    return it->second;
}
}  // namespace kit::detail
