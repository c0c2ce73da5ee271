// The graphic handles' table: loaded images, their cells and sub-images
// (which share the pixels of their source) and drawable screens.
#pragma once

#include "kit/surface.h"

#include <memory>

namespace kit::detail {
struct GraphImage {
    std::shared_ptr<KitSurface> surface;  // shared by the cells of one image
    int x = 0, y = 0, w = 0, h = 0;       // this graphic's rectangle in it
    bool hasAlpha = false;                // the pixels carry coverage
    bool drawable = false;                // may be a draw target
};

// Null for -1, deleted, unknown or other kinds of handles.
GraphImage* FindGraph(int handle);
int AddGraph(GraphImage image);
bool RemoveGraph(int handle);
void RemoveAllGraphs();

// A whole surface as a graphic.
int AddWholeGraph(std::shared_ptr<KitSurface> surface, bool hasAlpha, bool drawable);
}  // namespace kit::detail
