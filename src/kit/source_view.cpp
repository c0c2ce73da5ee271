/*
 * Describes a graphic's rectangle for the drawing code and lends out a shared scratch row.
 */
#include "kit/source_view.h"

#include "kit/graph_store.h"

#include <vector>

namespace kit {
bool ResolveSource(int handle, int transparent, SourceView& out) {
    const detail::GraphImage* g = detail::FindGraph(handle);
    if (!g) return false;
    out.pixels = g->surface->Row(g->y) + g->x;
    // The pitch is the whole surface's width, since the graphic may be part of a wider picture.
    out.pitch = g->surface->width;
    out.w = g->w;
    out.h = g->h;
    out.opaqueTexels = !g->hasAlpha;
    if (!transparent) out.kind = SourceKind::Opaque;
    else out.kind = g->hasAlpha ? SourceKind::Alpha : SourceKind::KeyBlack;
    return true;
}

uint32_t* ScratchRow(int n) {
    static std::vector<uint32_t> row;
    // The row only grows, and growing may move it, which invalidates pointers handed out earlier.
    if (row.size() < static_cast<size_t>(n)) row.resize(static_cast<size_t>(n));
    return row.data();
}
}  // namespace kit
