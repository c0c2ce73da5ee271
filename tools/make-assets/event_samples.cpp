// The pictures and sounds the sample events name beyond the shared event
// pictures: the portrait parts of each row of data/sc.ddb (all the size of
// the base picture; only the row's rectangle of the face parts is pasted)
// and two event sounds.
#include "catalogue.h"

#include <string>

namespace {
using S = PictureStyle;
constexpr int kPortraitWidth = 240, kPortraitHeight = 360;

void PortraitParts(Catalogue& c, const std::string& row) {
    const std::string folder = "graphic/S/c/" + row + "/";
    c.Picture(folder + "a1f01.png", kPortraitWidth, kPortraitHeight, S::Sprite);
    c.Picture(folder + "f01m01.png", kPortraitWidth, kPortraitHeight, S::Panel);
    c.Picture(folder + "a1F.png", kPortraitWidth, kPortraitHeight, S::Sprite).label = row + " F";
}

Register eventSamples([](Catalogue& c) {
    PortraitParts(c, "mo");
    PortraitParts(c, "ke");
    c.Sound("sound/se/ev_chime.ogg", 0.5);
    c.Sound("sound/se/ev_door.ogg", 0.4);
});
}  // namespace
