// The files the sample scenes name beyond the shared event pictures and the
// sample events' portraits: the picture a face is replaced by and the sound
// of the picture show. Music, sounds and pictures they name that other parts
// make already ("town", "event01", "ev_chime", "sample_room" …) are not
// repeated here.
#include "catalogue.h"

namespace {
using S = PictureStyle;

Register eventScenes([](Catalogue& c) {
    c.Picture("graphic/S/sample_next.png", 240, 360, S::Sprite);
    c.Sound("sound/se/ev_sparkle.ogg", 0.4);
});
}  // namespace
