// The masks of the event pictures' transitions under "graphic\Mask\": each
// set runs from all light (the picture hidden) to all dark (shown).
#include "catalogue.h"

#include <cstdio>

namespace {
void MaskSet(Catalogue& c, const char* pattern, int count, int size, MaskShape shape) {
    for (int i = 0; i < count; ++i) {
        char path[96];
        std::snprintf(path, sizeof path, pattern, i);
        auto& spec = c.Picture(std::string("graphic/Mask/") + path, size, size, PictureStyle::Mask);
        spec.maskShape = shape;
        spec.maskStep = i;
        spec.maskSteps = count;
    }
}

Register masks([](Catalogue& c) {
    MaskSet(c, "square_%04d.png", 12, 40, MaskShape::Square);
    MaskSet(c, "circle_%04d.png", 10, 24, MaskShape::Disc);
    MaskSet(c, "daia_%04d.png", 40, 32, MaskShape::Diamond);
    MaskSet(c, "scircle_%04d.png", 6, 8, MaskShape::WipeLeft);
    const MaskShape checks[] = {MaskShape::WipeLeft, MaskShape::WipeTop, MaskShape::WipeRight, MaskShape::WipeBottom};
    for (int v = 0; v < 4; ++v) {
        char pattern[32];
        std::snprintf(pattern, sizeof pattern, "check_%d_%%04d.png", v);
        MaskSet(c, pattern, 21, 40, checks[v]);
    }
});
}  // namespace
