// Turning a line of Shift-JIS text into a coloured picture with its edge.
#include "kit/font_object.h"
#include "kit/sjis.h"

#include <algorithm>

namespace kit::detail {
namespace {
// One pass of the edge: every pixel takes the largest coverage within
// `radius` pixels along x (dx = 1) or along y (dx = 0).
std::vector<uint8_t> MaxPass(const std::vector<uint8_t>& in, int w, int h, int radius, bool alongX) {
    // Results go to a separate buffer; written in place, a grown pixel would be grown again by its
    // neighbour. With radius 1, the row 0 0 200 0 0 becomes 0 200 200 200 0.
    std::vector<uint8_t> out(in.size());
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const int at = alongX ? x : y, limit = alongX ? w : h;
            uint8_t m = 0;
            for (int k = std::max(0, at - radius); k <= std::min(limit - 1, at + radius); ++k) {
                m = std::max(m, in[alongX ? static_cast<size_t>(y) * w + k : static_cast<size_t>(k) * w + x]);
            }
            out[static_cast<size_t>(y) * w + x] = m;
        }
    }
    return out;
}

// Grows the coverage by `radius` pixels in every direction (the edge).
std::vector<uint8_t> Dilate(const std::vector<uint8_t>& cover, int w, int h, int radius) {
    // The second pass widens the first one's result, so the edge is square: a single pixel with
    // radius 2 becomes 5 × 5, corners included.
    return MaxPass(MaxPass(cover, w, h, radius, true), w, h, radius, false);
}

uint32_t Channel(uint32_t c, int shift) { return (c >> shift) & 0xFFu; }

// The body over its edge: alpha = body + edge × (1 − body), colour mixed
// in the same proportions.
uint32_t Compose(uint32_t body, uint32_t edge, uint32_t colour, uint32_t edgeColour) {
    // Past this test alpha is at least 1, which the division below relies on.
    if (body == 0 && edge == 0) return 0;
    // Body 128 over a full edge gives edgePart 127 and alpha 255; a white body on a black edge
    // then has channels of 128. Without an edge, the colour passes through unchanged and alpha
    // equals the body.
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
                // The larger coverage wins, so the blank part of a glyph that overlaps its
                // neighbour does not erase it.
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
const KitSurface& KitFont::RenderKept(std::string_view sjis, uint32_t colour, uint32_t edgeColour) {
    // The key is the text, a zero byte and eight colour bytes. The tail has a fixed length, so two
    // different requests cannot share a key.
    std::string key(sjis);
    key.push_back('\0');
    for (uint32_t c : {colour, edgeColour}) {
        for (int shift = 0; shift < 32; shift += 8) key.push_back(static_cast<char>(c >> shift));
    }
    if (auto it = kept_.find(key); it != kept_.end()) return it->second;
    KitSurface picture;
    if (auto old = keptBefore_.find(key); old != keptBefore_.end()) {
        // The picture is moved out before the generations may turn over below, which would destroy
        // it along with keptBefore_.
        picture = std::move(old->second);
        keptBefore_.erase(old);
    } else {
        picture = Render(sjis, colour, edgeColour);
    }
    const size_t bytes = picture.pixels.size() * sizeof(uint32_t) + key.size();
    if (bytes > kKeptBytes) {
        // Held only until the next oversize line replaces it, and never looked up, so such a line
        // is rendered on every call.
        oversize_ = std::move(picture);
        return oversize_;
    }
    // Pictures of 400 × 20 take 32,000 bytes plus key, so 16 fit and the 17th starts a new
    // generation.
    if (keptBytes_ + bytes > kKeptBytes) {
        keptBefore_ = std::move(kept_);
        kept_.clear();
        keptBytes_ = 0;
    }
    keptBytes_ += bytes;
    return kept_.emplace(std::move(key), std::move(picture)).first->second;
}
}  // namespace kit::detail
