/*
 * Keeps a screen-sized plane of one byte a pixel, 0 or 1, and copies loaded masks into it.
 * LoadMaskImage turns a picture into such cells behind a handle; DrawMaskHandle and TileMaskHandle
 * write them to the shared plane, clipped to the screen. StartMaskScreen must come first, since
 * both return -1 while no plane exists.
 */
#include "kit/mask.h"

#include "kit/handle_table.h"
#include "kit/image_load.h"
#include "kit/mask_plane.h"
#include "kit/surface.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {
using kit::detail::GetMaskPlane;

struct MaskImage {
    int w = 0, h = 0;
    std::vector<uint8_t> cells;   // 1 light, 0 dark
    uint8_t At(int x, int y) const { return cells[static_cast<size_t>(y) * w + x]; }
};

kit::detail::HandleTable<MaskImage>& Masks() {
    // Graphics use tag 1, so a graphic's handle finds nothing in this table.
    static kit::detail::HandleTable<MaskImage> table(2);
    return table;
}

uint8_t* PlaneRow(int y) {
    return GetMaskPlane().cells.data() + static_cast<size_t>(y) * kit::kScreenWidth;
}
}  // namespace

int StartMaskScreen() {
    auto& plane = GetMaskPlane();
    // A repeated start also wipes what was drawn before.
    plane.cells.assign(static_cast<size_t>(kit::kScreenWidth) * kit::kScreenHeight, 0);
    plane.exists = true;
    plane.inUse = true;
    return 0;
}

int EndMaskScreen() {
    auto& plane = GetMaskPlane();
    plane.inUse = false;
    plane.exists = false;
    plane.cells.clear();
    // Clearing alone keeps the capacity; this asks for the memory back.
    plane.cells.shrink_to_fit();
    return 0;
}

int SetMaskScreenUse(int use) {
    // Only the flag changes: the cells stay as drawn.
    GetMaskPlane().inUse = use != 0;
    return 0;
}

int ClearMaskScreen(int value) {
    auto& plane = GetMaskPlane();
    if (!plane.exists) return -1;
    std::fill(plane.cells.begin(), plane.cells.end(), value != 0 ? 1 : 0);
    return 0;
}

int LoadMaskImage(const char* path) {
    kit::DecodedImage image;
    if (!path || !kit::LoadImageFile(path, image)) return -1;
    MaskImage mask;
    mask.w = image.surface.width;
    mask.h = image.surface.height;
    mask.cells.reserve(image.surface.pixels.size());
    for (uint32_t p : image.surface.pixels) {
        // A plain mean that ignores alpha: pure red gives 255 / 3 = 85 and is dark, yellow gives
        // 170 and is light.
        const uint32_t grey = (((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF)) / 3;
        mask.cells.push_back(grey >= 128 ? 1 : 0);
    }
    return Masks().Add(std::move(mask));
}

int DrawMaskHandle(int x, int y, int mask, int transMode) {
    const MaskImage* m = Masks().Find(mask);
    if (!m || !GetMaskPlane().exists) return -1;
    const uint8_t skip = transMode == 2 ? 1 : 0;   // mode 1 leaves dark pixels out, mode 2 light ones
    // The sums are 64-bit so that a far-off x plus the width cannot overflow. With x = -10 and a
    // width of 50, columns 0 to 39 are written from mask columns 10 to 49.
    const long long x0 = std::max(x, 0), y0 = std::max(y, 0);
    const long long x1 = std::min(static_cast<long long>(x) + m->w, static_cast<long long>(kit::kScreenWidth));
    const long long y1 = std::min(static_cast<long long>(y) + m->h, static_cast<long long>(kit::kScreenHeight));
    for (long long py = y0; py < y1; ++py) {
        uint8_t* row = PlaneRow(static_cast<int>(py));
        for (long long px = x0; px < x1; ++px) {
            const uint8_t v = m->At(static_cast<int>(px - x), static_cast<int>(py - y));
            if (v != skip) row[px] = v;
        }
    }
    return 0;
}

int TileMaskHandle(int x1, int y1, int x2, int y2, int mask) {
    const MaskImage* m = Masks().Find(mask);
    if (!m || !GetMaskPlane().exists || m->w <= 0 || m->h <= 0) return -1;
    // The corners may come in either order, and the right and bottom edges are not drawn. Tiling
    // writes dark and light cells alike.
    const int left = std::min(x1, x2), top = std::min(y1, y2);
    const int right = std::max(x1, x2), bottom = std::max(y1, y2);
    const int xStart = std::max(left, 0), xEnd = std::min(right, kit::kScreenWidth);
    if (xStart >= xEnd) return 0;
    // Every row is the mask row repeated from the rectangle's left edge:
    // copied in runs, the first one from the phase where the clipped row starts.
    const int phase = static_cast<int>((static_cast<long long>(xStart) - left) % m->w);
    for (int py = std::max(top, 0); py < std::min(bottom, kit::kScreenHeight); ++py) {
        const int my = static_cast<int>((static_cast<long long>(py) - top) % m->h);
        const uint8_t* source = m->cells.data() + static_cast<size_t>(my) * m->w;
        uint8_t* out = PlaneRow(py) + xStart;
        int remaining = xEnd - xStart;
        // With left = -5 and a mask 4 wide the phase is 5 % 4 = 1: the first run copies columns 1
        // to 3, later ones start at column 0.
        int from = phase;
        while (remaining > 0) {
            const int run = std::min(m->w - from, remaining);
            std::memcpy(out, source + from, static_cast<size_t>(run));
            out += run;
            remaining -= run;
            from = 0;
        }
    }
    return 0;
}

int DeleteMaskHandle(int mask) { return Masks().Remove(mask) ? 0 : -1; }

int DeleteAllMaskHandles() {
    // The table's numbering carries on after this, so masks loaded next do not take over the old
    // handles at once.
    Masks().Clear();
    return 0;
}
