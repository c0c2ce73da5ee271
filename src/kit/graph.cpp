/*
 * Manages graphics as rectangles on pixel surfaces held by shared pointers. Loading or creating
 * one makes a surface, while cells and sub-images only add rectangles on an existing one, so
 * writing through one handle shows in the others that cover the same pixels. Positions are
 * therefore relative to a graphic, and its own x and y must be added before a surface row is
 * touched. Whether a graphic has alpha decides if copies into it keep the source's alpha or are
 * forced opaque.
 */
#include "kit/graph.h"

#include "kit/blend_simd.h"
#include "kit/draw_target.h"
#include "kit/frame.h"
#include "kit/graph_store.h"
#include "kit/image_load.h"

#include <algorithm>
#include <cstring>

using kit::detail::FindGraph;
using kit::detail::GraphImage;

namespace {
constexpr int kMaxScreenSide = 4096;   // a drawable this size already takes 64 MB
bool g_drawableAlpha = false;

// Writes `surface` and `hasAlpha` only on success.
int LoadShared(const char* path, std::shared_ptr<KitSurface>& surface, bool& hasAlpha) {
    if (!path) return -1;
    kit::DecodedImage image;
    if (!kit::LoadImageFile(path, image)) return -1;
    surface = std::make_shared<KitSurface>(std::move(image.surface));
    hasAlpha = image.hasAlpha;
    return 0;
}
}  // namespace

int LoadGraphFile(const char* path, int) {
    std::shared_ptr<KitSurface> surface;
    bool hasAlpha = false;
    if (LoadShared(path, surface, hasAlpha) != 0) return -1;
    return kit::detail::AddWholeGraph(std::move(surface), hasAlpha, false);
}

int LoadDividedGraphFile(const char* path, int total, int across, int down, int cellW, int cellH, int* handles,
                         int) {
    if (!handles || total <= 0) return -1;
    // Done before the remaining checks, so that every later failure leaves the whole array at -1.
    std::fill(handles, handles + total, -1);
    // `total` may be smaller than the grid but not larger. The product is taken in 64 bits because
    // two large ints could overflow.
    if (across <= 0 || down <= 0 || cellW <= 0 || cellH <= 0 || total > static_cast<long long>(across) * down)
        return -1;
    std::shared_ptr<KitSurface> surface;
    bool hasAlpha = false;
    if (LoadShared(path, surface, hasAlpha) != 0) return -1;
    // The grid must fit inside the picture; pixels left over at the right or bottom are ignored.
    if (static_cast<long long>(across) * cellW > surface->width || static_cast<long long>(down) * cellH > surface->height)
        return -1;
    for (int i = 0; i < total; ++i) {
        GraphImage cell;
        cell.surface = surface;
        // With 4 cells to a row of 32 × 48 each, cell 6 is in column 2 of row 1, at (64, 48).
        cell.x = (i % across) * cellW;
        cell.y = (i / across) * cellH;
        cell.w = cellW;
        cell.h = cellH;
        cell.hasAlpha = hasAlpha;
        handles[i] = kit::detail::AddGraph(std::move(cell));
    }
    return 0;
}

int CreateSubGraph(int x, int y, int w, int h, int source) {
    const GraphImage* src = FindGraph(source);
    if (!src || w <= 0 || h <= 0) return -1;
    const long long x0 = std::max(0, x), y0 = std::max(0, y);
    // Clipping moves the edges, not the whole rectangle: x = -10 and w = 50 on a source 100 wide
    // leave columns 0 to 39. The sum is 64-bit so that x + w cannot overflow.
    const long long x1 = std::min<long long>(static_cast<long long>(x) + w, src->w);
    const long long y1 = std::min<long long>(static_cast<long long>(y) + h, src->h);
    if (x1 <= x0 || y1 <= y0) return -1;
    GraphImage sub = *src;
    // The source may itself be a cell, so its own offset is added to reach surface coordinates.
    sub.x = src->x + static_cast<int>(x0);
    sub.y = src->y + static_cast<int>(y0);
    sub.w = static_cast<int>(x1 - x0);
    sub.h = static_cast<int>(y1 - y0);
    // The copied flag must be dropped: a sub-image of a screen is not a screen itself.
    sub.drawable = false;
    return kit::detail::AddGraph(std::move(sub));
}

int DeleteGraphHandle(int handle, int) { return kit::detail::RemoveGraph(handle) ? 0 : -1; }

int DeleteAllGraphs(int) {
    kit::detail::RemoveAllGraphs();
    return 0;
}

int QueryGraphSize(int handle, int* width, int* height) {
    const GraphImage* g = FindGraph(handle);
    if (!g) return -1;
    if (width) *width = g->w;
    if (height) *height = g->h;
    return 0;
}

int CreateDrawableScreen(int width, int height, int alphaFlag) {
    if (width <= 0 || height <= 0 || width > kMaxScreenSide || height > kMaxScreenSide) return -1;
    const bool alpha = alphaFlag != 0;
    auto surface = std::make_shared<KitSurface>(width, height, alpha ? 0u : 0xFF000000u);
    return kit::detail::AddWholeGraph(std::move(surface), alpha, true);
}

// The flag is read at creation, so changing it later does not affect screens that already exist.
int MakeDrawableScreen(int width, int height) { return CreateDrawableScreen(width, height, g_drawableAlpha ? 1 : 0); }

int SetDrawableAlphaFlag(int flag) {
    g_drawableAlpha = flag != 0;
    return 0;
}

int GetDrawScreenGraph(int x1, int y1, int x2, int y2, int handle, int) {
    GraphImage* g = FindGraph(handle);
    if (!g) return -1;
    const KitSurface& target = kit::CurrentTarget();
    const int sx0 = std::clamp(x1, 0, target.width), sy0 = std::clamp(y1, 0, target.height);
    const int sx1 = std::clamp(x2, 0, target.width), sy1 = std::clamp(y2, 0, target.height);
    // The rectangle's top-left goes to the graphic's top-left.
    const long long ox = static_cast<long long>(sx0) - x1, oy = static_cast<long long>(sy0) - y1;
    const long long w = std::min<long long>(sx1 - sx0, g->w - ox), h = std::min<long long>(sy1 - sy0, g->h - oy);
    // A rectangle that is empty, reversed or wholly outside counts as success and changes nothing.
    if (w <= 0 || h <= 0) return 0;
    // A graphic without alpha stays opaque whatever the target held: made so
    // in the same pass, unless the graphic is the target itself.
    const bool opaqueCopy = !g->hasAlpha && g->surface.get() != &target;
    for (long long r = 0; r < h; ++r) {
        const uint32_t* from = target.Row(static_cast<int>(sy0 + r)) + sx0;
        uint32_t* to = g->surface->Row(static_cast<int>(g->y + oy + r)) + g->x + ox;
        if (opaqueCopy) {
            kit::CopyRowOpaque(to, from, static_cast<int>(w), kit::BlendParams{});
            continue;
        }
        // memmove, because both rows can overlap when the graphic lies on the target's own
        // surface.
        std::memmove(to, from, static_cast<size_t>(w) * 4);
        if (!g->hasAlpha)
            for (long long i = 0; i < w; ++i) to[i] |= 0xFF000000u;
    }
    return 0;
}

int FillGraphColor(int handle, int r, int g, int b) {
    GraphImage* image = FindGraph(handle);
    if (!image) return -1;
    // Alpha is set to full even for a graphic with an alpha channel.
    const uint32_t colour = 0xFF000000u | PackColor(r, g, b);
    for (int y = 0; y < image->h; ++y) {
        uint32_t* row = image->surface->Row(image->y + y) + image->x;
        std::fill(row, row + image->w, colour);
    }
    return 0;
}

int MoveScreenPicture(int from, int to) {
    GraphImage* a = FindGraph(from);
    GraphImage* b = FindGraph(to);
    if (!a || !b || !a->drawable || !b->drawable || a->w != b->w || a->h != b->h) return -1;
    if (from == to) return 0;
    // A screen that is all of its pixels, which nothing else shares.
    auto whole = [](const GraphImage* g) {
        return g->x == 0 && g->y == 0 && g->w == g->surface->width && g->h == g->surface->height &&
               g->surface.use_count() == 1;
    };
    // A screen with alpha cannot trade with one without, since the receiver's pixels must be made
    // opaque; that case takes the copy below.
    if (whole(a) && whole(b) && (b->hasAlpha || !a->hasAlpha)) {
        std::swap(a->surface, b->surface);
    } else {
        for (int r = 0; r < a->h; ++r) {
            const uint32_t* row = a->surface->Row(a->y + r) + a->x;
            uint32_t* out = b->surface->Row(b->y + r) + b->x;
            if (b->hasAlpha) {
                std::memmove(out, row, static_cast<size_t>(a->w) * 4);
            } else {
                for (int i = 0; i < a->w; ++i) out[i] = row[i] | 0xFF000000u;
            }
        }
    }
    // After a swap `a` holds the old pixels of `b`, so clearing is needed on both paths. It must
    // come last, as the copy still reads from `a`.
    const uint32_t clear = a->hasAlpha ? 0u : 0xFF000000u;
    for (int r = 0; r < a->h; ++r) {
        uint32_t* row = a->surface->Row(a->y + r) + a->x;
        std::fill(row, row + a->w, clear);
    }
    return 0;
}

int PlayGraphMovie(int handle, int, int) {
    (void)handle;
    return -1;
}

int SetGraphTextureSplit(int) { return 0; }

int SaveGraphPng(int handle, const char* path) {
    const GraphImage* g = FindGraph(handle);
    if (!g) return -1;
    // The writer takes a whole surface, so the graphic's rectangle is first copied to one of its
    // own size; otherwise a cell would save its entire sheet.
    KitSurface copy(g->w, g->h, 0);
    for (int y = 0; y < g->h; ++y) std::memcpy(copy.Row(y), g->surface->Row(g->y + y) + g->x, static_cast<size_t>(g->w) * 4);
    return kit::SaveSurfacePng(copy, path, g->hasAlpha);
}
