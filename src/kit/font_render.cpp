// Turning a line of Shift-JIS text into a coloured picture with its edge.
#include "kit/font_object.h"
#include "kit/sjis.h"

#include <algorithm>

namespace kit::detail {
namespace {
// Grows the coverage by `radius` pixels in every direction (the edge).
std::vector<uint8_t> Dilate(const std::vector<uint8_t>& cover, int w, int h, int radius) {
    std::vector<uint8_t> rows(cover.size()), out(cover.size());
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            uint8_t m = 0;
            for (int dx = std::max(0, x - radius); dx <= std::min(w - 1, x + radius); ++dx) {
                m = std::max(m, cover[static_cast<size_t>(y) * w + dx]);
            }
            rows[static_cast<size_t>(y) * w + x] = m;
        }
    }
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            uint8_t m = 0;
            for (int dy = std::max(0, y - radius); dy <= std::min(h - 1, y + radius); ++dy) {
                m = std::max(m, rows[static_cast<size_t>(dy) * w + x]);
            }
            out[static_cast<size_t>(y) * w + x] = m;
        }
    }
    return out;
}

uint32_t Channel(uint32_t c, int shift) { return (c >> shift) & 0xFFu; }

// The body over its edge: alpha = body + edge × (1 − body), colour mixed
// in the same proportions.
uint32_t Compose(uint32_t body, uint32_t edge, uint32_t colour, uint32_t edgeColour) {
    if (body == 0 && edge == 0) return 0;
    const uint32_t edgePart = edge * (255 - body) / 255;
    const uint32_t alpha = body + edgePart;
    uint32_t rgb = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const uint32_t v = (Channel(colour, shift) * body + Channel(edgeColour, shift) * edgePart) / alpha;
        rgb |= v << shift;
    }
    return alpha << 24 | rgb;
}
}  // namespace

KitSurface KitFont::Render(std::string_view sjis, uint32_t colour, uint32_t edgeColour) {
    const auto chars = DecodeSjis(sjis);
    const int margin = Margin();
    int pen = 0;
    for (const SjisChar& c : chars) pen += c.fullWidth ? 2 * style_.size : style_.size;
    // Room for glyphs that reach past their advance (italics, bold).
    const int w = pen / 2 + style_.size + 2 * margin;
    const int h = lineHeight_ + 2 * margin;
    std::vector<uint8_t> cover(static_cast<size_t>(w) * h, 0);
    pen = 0;
    for (const SjisChar& c : chars) {
        const GlyphMask& g = Glyph(c.codePoint);
        const int gx = margin + pen / 2;
        for (int y = 0; y < g.height && y + margin < h; ++y) {
            for (int x = 0; x < g.width && gx + x < w; ++x) {
                uint8_t& dst = cover[static_cast<size_t>(y + margin) * w + gx + x];
                dst = std::max(dst, g.coverage[static_cast<size_t>(y) * g.width + x]);
            }
        }
        pen += c.fullWidth ? 2 * style_.size : style_.size;
    }
    const std::vector<uint8_t> edge = margin > 0 ? Dilate(cover, w, h, margin) : std::vector<uint8_t>(cover.size());
    KitSurface out(w, h, 0);
    for (size_t i = 0; i < cover.size(); ++i) out.pixels[i] = Compose(cover[i], edge[i], colour, edgeColour);
    return out;
}
}  // namespace kit::detail
