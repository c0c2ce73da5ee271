// The general store: the shop's seal that flares after a trade and the
// shopkeeper's ten voice lines.
#include "catalogue.h"

#include <cstdio>

namespace {
using S = PictureStyle;

void StorePictures(Catalogue& c) {
    c.Picture("graphic/F_msg/shopapply.jpg", 342, 160, S::Panel);
    char path[64];
    for (int k = 0; k < 10; ++k) {
        std::snprintf(path, sizeof path, "sound/vo/11m%d.ogg", k);
        c.Sound(path, 0.8);
    }
}

const Register registered(StorePictures);
}  // namespace
