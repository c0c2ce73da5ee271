// Where the kit's text pictures go: the current draw target, under its blend
// mode, strength and tint.
#pragma once

#include "kit/surface.h"

namespace kit::detail {
void DrawTextImage(const KitSurface& image, int x, int y);
}  // namespace kit::detail
