// The dungeon panel's thumbnails of the sample dungeons beyond the town's
// first two and the trial: the casters' garden, the old well, the Gaia's
// arena and the Alra's flower garden.
#include "catalogue.h"

namespace {
void SampleDungeonThumbnails(Catalogue& c) {
    for (const char* thumb : {"garden01", "well01", "arena01", "flower01"}) {
        c.Picture(std::string("graphic/Wmap_thumb/") + thumb + ".png", 200, 100, PictureStyle::Panel);
    }
}

const Register registered(SampleDungeonThumbnails);
}  // namespace
