// The world map: the town's and the field's backgrounds, the marks of new
// and next dungeons, and the dungeon panel's thumbnails.
#include "catalogue.h"

namespace {
using S = PictureStyle;

void WorldMapPictures(Catalogue& c) {
    c.Picture("graphic/WMap/town01.jpg", 960, 720, S::Backdrop);
    c.Picture("graphic/WMap/field01.jpg", 1280, 480, S::Backdrop);
    c.Picture("graphic/O/newmap.png", 40, 22, S::Sprite);
    c.Picture("graphic/O/wmap_nextmap__0000.png", 48, 48, S::Sprite);
    c.Picture("graphic/O/wmap_nextmap__0001.png", 48, 48, S::Sprite);
    for (const char* thumb : {"cellar01", "caves01", "tunnel01", "trial01"}) {
        c.Picture(std::string("graphic/Wmap_thumb/") + thumb + ".png", 200, 100, S::Panel);
    }
}

const Register registered(WorldMapPictures);
}  // namespace
