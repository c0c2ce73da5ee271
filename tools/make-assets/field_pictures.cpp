// The tile set of the field renderer's fixture floor: the floor, top and pit
// images as JPEG data under extension-less names, the wall face, exit, weed
// and well rim as PNG with transparent parts. The three alternative floors
// each show a large numeral in a colour of their own, and the wall face an
// asymmetric label, so that cycling and mirroring show in captures.
#include "catalogue.h"

#include <cstdio>
#include <string>

namespace {
using S = PictureStyle;

Register fieldPictures([](Catalogue& c) {
    for (int i = 0; i <= 10; ++i) {
        char path[96];
        std::snprintf(path, sizeof path, "graphic/M_piece/fieldtest/%04d", i);
        const bool png = i == 4 || i == 6 || i == 7 || i == 10;
        auto& p = c.Picture(path, 64, i == 7 ? 83 : 64, png ? S::Sprite : S::Backdrop);
        p.jpeg = !png;
        p.label = i >= 1 && i <= 3 ? std::to_string(i) : i == 4 ? "F4>" : "t" + std::to_string(i);
    }
});
}  // namespace
