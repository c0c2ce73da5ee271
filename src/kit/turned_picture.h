// Where a scaled, turned picture lands: the corners and the map back from
// target points to texels, shared by the single and the batched draws.
#pragma once

#include "kit/raster.h"
#include "kit/texture_map.h"

namespace kit::detail {
// The picture of w × h texels with its point (cx, cy) at (x, y), scaled,
// turned by `angle` radians and mirrored first when `mirror` is set.
void TurnedPicture(double x, double y, double cx, double cy, double scale, double angle, int w, int h, int mirror,
                   Point2 (&corners)[4], TexMap& map);
}  // namespace kit::detail
