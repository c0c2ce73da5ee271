/*
 * Graphics live in one table with tag 1, so the first handle given out is 0x1000001; callers hold
 * the int and look the record up through it.
 */
#include "kit/graph_store.h"

#include "kit/handle_table.h"

namespace kit::detail {
namespace {
HandleTable<GraphImage>& Graphs() {
    static HandleTable<GraphImage> table(1);
    return table;
}
}  // namespace

// The pointer stays valid while other graphics are added, until this one is removed.
GraphImage* FindGraph(int handle) { return Graphs().Find(handle); }
int AddGraph(GraphImage image) { return Graphs().Add(std::move(image)); }
bool RemoveGraph(int handle) { return Graphs().Remove(handle); }
void RemoveAllGraphs() { Graphs().Clear(); }

int AddWholeGraph(std::shared_ptr<KitSurface> surface, bool hasAlpha, bool drawable) {
    GraphImage image;
    image.w = surface->width;
    image.h = surface->height;
    image.surface = std::move(surface);
    image.hasAlpha = hasAlpha;
    image.drawable = drawable;
    return AddGraph(std::move(image));
}
}  // namespace kit::detail
