/*
 * Keeps decoded pictures in a handle table, lets callers read and write single pixels, and copies
 * a finished picture into the graph store. Calls given an unknown handle return -1 and change
 * nothing.
 */
#include "kit/soft_image.h"

#include "kit/graph_store.h"
#include "kit/handle_table.h"
#include "kit/image_load.h"

#include <algorithm>
#include <memory>

namespace {
kit::detail::HandleTable<KitSurface>& SoftImages() {
    static kit::detail::HandleTable<KitSurface> table(3);
    return table;
}

// Checks handle and bounds together, so both pixel calls may index the row directly once this
// returns non-null.
KitSurface* FindPixel(int soft, int x, int y) {
    KitSurface* image = SoftImages().Find(soft);
    return image && image->Contains(x, y) ? image : nullptr;
}
}  // namespace

int LoadSoftImageFile(const char* path) {
    kit::DecodedImage image;
    if (!path || !kit::LoadImageFile(path, image)) return -1;
    return SoftImages().Add(std::move(image.surface));
}

int GetSoftImagePixel(int soft, int x, int y, int* r, int* g, int* b, int* a) {
    const KitSurface* image = FindPixel(soft, x, y);
    if (!image) return -1;
    const uint32_t p = image->At(x, y);
    if (r) *r = static_cast<int>((p >> 16) & 0xFF);
    if (g) *g = static_cast<int>((p >> 8) & 0xFF);
    if (b) *b = static_cast<int>(p & 0xFF);
    if (a) *a = static_cast<int>(p >> 24);
    return 0;
}

int SetSoftImagePixel(int soft, int x, int y, int r, int g, int b, int a) {
    KitSurface* image = FindPixel(soft, x, y);
    if (!image) return -1;
    auto part = [](int v, int shift) { return static_cast<uint32_t>(std::clamp(v, 0, 255)) << shift; };
    // Red 300, green 0 and blue -5 with alpha 255 clamp to 255, 0, 0 and pack to 0xFFFF0000.
    image->Row(y)[x] = part(a, 24) | part(r, 16) | part(g, 8) | part(b, 0);
    return 0;
}

int QuerySoftImageSize(int soft, int* width, int* height) {
    const KitSurface* image = SoftImages().Find(soft);
    if (!image) return -1;
    if (width) *width = image->width;
    if (height) *height = image->height;
    return 0;
}

int DeleteSoftImage(int soft) { return SoftImages().Remove(soft) ? 0 : -1; }

int DeleteAllSoftImages() {
    SoftImages().Clear();
    return 0;
}

int CreateGraphFromSoftImage(int soft) {
    const KitSurface* image = SoftImages().Find(soft);
    if (!image) return -1;
    // The graphic gets its own copy of the pixels, so later edits or deletion of the soft image do
    // not reach it.
    return kit::detail::AddWholeGraph(std::make_shared<KitSurface>(*image), true, false);
}
